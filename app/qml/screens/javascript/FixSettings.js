// When Fix or Refresh was last clicked; the busy title stays at least a second after it.
var mStartTime;

function init() {
    LibNrvWorkerApi.signalStatusUpdate.connect(slotStatusUpdate);
    refreshList();
    settingsList_Id.forceActiveFocus();
}

function cleanUp() {
    LibNrvWorkerApi.signalStatusUpdate.disconnect(slotStatusUpdate);
    LibNrvWorkerApi.signalToFixRefreshed.disconnect(slotToFixRefreshed);
}

function refreshList() {
    LibNrvWorkerApi.signalToFixRefreshed.connect(slotToFixRefreshed);
    LibNrvWorkerApi.refreshSettingsToFix();
}

function slotToFixRefreshed() {
    LibNrvWorkerApi.signalToFixRefreshed.disconnect(slotToFixRefreshed);
    var list = LibNrvWorkerApi.getSettingsToBeFixed();
    if (Utils.isEmpty(list) || list.length === 0) {
        Logger.logError("No additional settings need to be fixed.  Moving on...");
        LibNrvWorkerApi.execute();
        return;
    }
    settingsModel_Id.clear();
    var anyAutoFix = false;
    for (var i = 0; i < list.length; ++i) {
        var entry = list[i];
        settingsModel_Id.append({ "rowSettingId": entry.SettingId, "rowSettingIndex": entry.SettingIndex,
                                  "rowToFixText": entry.IncorrectText, "rowIsRequired": entry.IsRequired,
                                  "rowHelpLink": entry.HelpLink });
        if (entry.CanBeAutoFixed)
            anyAutoFix = true;
    }
    fix_Id.visible = anyAutoFix;
    checkTimer();
}

function restoreTitle() {
    title_Id.text = qsTr("You may skip with 'x' and get more information with '?' whenever displayed.") + "\n"
            + qsTr("The following settings need to be addressed:");
    fix_Id.enabled = true;
    refresh_Id.enabled = true;
}

function checkTimer() {
    if (mStartTime !== undefined) {
        var elapsed = Date.now() - mStartTime;
        if (elapsed < 1000) {
            if (!Utils.queueTimedAction(fixSettings_Id, 1000 - elapsed, restoreTitle))
                Logger.logError("Unable to set a delay timer for changing indicators!");
            return;
        }
    }
    restoreTitle();
}

function markBusy(title) {
    mStartTime = Date.now();
    title_Id.text = title;
    fix_Id.enabled = false;
    refresh_Id.enabled = false;
}

function fixClicked() {
    if (settingsModel_Id.count === 0)
        return;
    Logger.logDebug("Set a delay to show fix settings 'please wait' dialog...");
    markBusy(qsTr("Please wait. Attempting to fix..."));
    LibNrvWorkerApi.execute();
}

function refreshClicked() {
    if (settingsModel_Id.count === 0) {
        LibNrvWorkerApi.execute();
        return;
    }
    Logger.logDebug("Set a delay to show refresh settings dialog...");
    markBusy(qsTr("Refreshing list of settings..."));
    refreshList();
}

// 501 is left to the routing, which calls checkTimer() while this screen is on top.
function slotStatusUpdate(status) {
    if (status === StatusEventValues.status_configuration_check_or_fix_failed)
        checkTimer();
    else if (status === StatusEventValues.status_configuration_check_or_fix_success)
        LibNrvWorkerApi.execute();
}

function settingSkipButtonClicked(index) {
    if (LibNrvWorkerApi.stepRunning) {
        Logger.logDebug("A setting cannot be skipped while a step runs.");
        return;
    }
    settingsList_Id.currentIndex = index;
    var row = index >= 0 && index < settingsModel_Id.count ? settingsModel_Id.get(index) : undefined;
    var id = row ? row.rowSettingId : undefined;
    if (Utils.isEmpty(id) || Utils.isEmpty(row.rowSettingIndex)) {
        Logger.logError("settingSkipButtonClicked() was called with an empty parameter!?");
        return;
    }
    Logger.logDebug("Attempting to skip setting ID : " + id);
    // The row's own setting: a profile may hold two settings of one id.
    if (!LibNrvWorkerApi.skipOptionalSetting(row.rowSettingIndex)) {
        var view = fixSettings_Id.activityStack;
        if (view)
            view.showSimpleTextScreenWithButtons(qsTr("Due to an internal error, this setting cannot be skipped even though the skip button is being shown."),
                                                 StyleSingleton.buttonOk, function() {});
        return;
    }
    settingsModel_Id.remove(index);
    Logger.logInfo("Setting ID " + id + " has been skipped.");
    if (settingsModel_Id.count === 0)
        LibNrvWorkerApi.execute();
}

// A "show:" target names a program or folder to open; it runs as one argument, never through
// a shell, and only when it exists here.
function helpCommandFor(target) {
    if (Utils.endsWith(target.toLowerCase(), ".cpl")) {
        if (target.indexOf("&&") !== -1) {
            Logger.logError("Discarding help link command '" + target + "' because it looks suspicious! (1)");
            return "";
        }
        var command = target.trim().toLowerCase();
        if (command === "wuaucpl.cpl")
            command = "control.exe /name Microsoft.WindowsUpdate";
        return command;
    }
    if (!Utils.fileExists(target, fixSettings_Id) && !Utils.directoryExists(target, fixSettings_Id)) {
        Logger.logError("Discarding help link command '" + target + "' because it looks suspicious! (2)");
        return "";
    }
    return target;
}

function settingHelpButtonClicked(index) {
    settingsList_Id.currentIndex = index;
    var link = index >= 0 && index < settingsModel_Id.count ? settingsModel_Id.get(index).rowHelpLink : "";
    if (Utils.isEmpty(link)) {
        Logger.logError("settingHelpButtonClicked() was called with an empty parameter!?");
        return;
    }
    if (Utils.startsWith(link, "http")) {
        Logger.logInfo("Launching help link URL : " + link);
        if (!LibNrvWorkerApi.launchBrowser(link))
            Logger.logError("Unable to launch the browser to show the help link!");
        return;
    }
    if (Utils.startsWith(link, "show:")) {
        var rest = link.substring(5);
        var end = rest.indexOf(";");
        var target = end === -1 ? rest : rest.substring(0, end);
        Logger.logDebug("Split help text : " + target);
        var command = helpCommandFor(target);
        if (command === "")
            return;
        if (LibNrvWorkerApi.executeBinary(command) !== 0)
            Logger.logError("Unable to start the program of the help link!");
        return;
    }
    toastManager_Id.show(qsTr(link), 5000);
}
