function lineAdded(line) {
    logModel_Id.append({ "line": line });
    if (autoScroll_Id.checked)
        logList_Id.listView.positionViewAtEnd();
}

function readExistingLines() {
    var lines = LibNrvWorkerApi.getExistingLogLines();
    if (Utils.isEmpty(lines) || lines.length === 0) {
        Logger.logDebug("No data returned from the logger!");
        return;
    }
    for (var i = 0; i < lines.length; ++i) {
        if (!Utils.isEmpty(lines[i]))
            logModel_Id.append({ "line": lines[i] });
    }
    if (autoScroll_Id.checked)
        logList_Id.listView.positionViewAtEnd();
}

function init() {
    LibNrvWorkerApi.signalLogLineAdded.connect(lineAdded);
    readExistingLines();
    logList_Id.forceActiveFocus();
}

function cleanUp() {
    LibNrvWorkerApi.signalLogLineAdded.disconnect(lineAdded);
}

// The switch is in force when the call returns. The lines are read again from a 0 ms timer, after
// the line the switch itself logged has arrived as a queued report, so that it is not shown twice.
function showDebugToggled(checked) {
    LibNrvWorkerApi.setDebugLogging(checked);
    Utils.queueTimedAction(uiLogger_Id, 0, function() {
        logModel_Id.clear();
        readExistingLines();
    });
}

function copyToClipboard() {
    var helper = Utils.createHelperUtilsObject(uiLogger_Id);
    if (Utils.isEmpty(helper)) {
        Logger.logError("Unable to create a helper utils object!");
        toastManager_Id.showWithTextColor(qsTr("Unable to copy text to the clipboard!"), 5000, "red");
        return;
    }
    var text = "";
    for (var i = 0; i < logModel_Id.count; ++i)
        text += logModel_Id.get(i).line + "\n";
    var copied = helper.copyTextToClipboard(text);
    helper.destroy();
    if (!copied)
        toastManager_Id.showWithTextColor(qsTr("Failed to copy the text to the clipboard!"), 5000, "red");
    else
        toastManager_Id.show(qsTr("Data copied to the clipboard"));
}
