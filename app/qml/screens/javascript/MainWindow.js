// Small, dense screens get a little less than their dots-per-pixel ratio so that the
// 320 x 480 design still fits; a ratio below 1 is never used.
function chooseScale(reportedScale, physicalHeight) {
    if (reportedScale > 3 && physicalHeight < 4.25)
        return reportedScale / 1.25;
    if (reportedScale < 1)
        return 1;
    return reportedScale;
}

function init() {
    var api = LibNrvWorkerApi;
    api.createWorkerThread();

    var reported = api.getScale();
    Logger.logDebug("DPPX: " + reported);
    var chosen = chooseScale(reported, reported > 3 ? api.getPhysicalHeight() : 0);
    if (chosen !== reported)
        Logger.logDebug("DPPX changed to: " + chosen);
    mainWindow_Id.scale = chosen;
    StyleSingleton.displayScale = chosen;

    var win = mainWindow_Id.appWindow;
    if (chosen > 1 && win) {
        win.width = win.width * chosen;
        win.height = win.height * chosen;
    }
    // The side menu measured itself before the scale was known.
    mainWindow_Id.sideBar.measure();

    if (!api.parseCommandLineParameters()) {
        mainWindow_Id.activityStack.showSimpleTextScreenWithButtons(
            qsTr("Invalid command line parameter data was provided to this application.  The application will now close."),
            StyleSingleton.buttonClose,
            function() { mainWindow_Id.activityStack.quitApplication(); });
        return;
    }

    var helper = Utils.createHelperUtilsObject(mainWindow_Id);
    if (Utils.isEmpty(helper) || !helper.executeOsSpecificStartup(startWorkerLibrary)) {
        Logger.logError("Unable to start the OS specific worker code!");
        mainWindow_Id.activityStack.showSuccessOrFailureScreen(StatusEventValues.error_ui_os_specific_startup_failed, "");
    }
}

function startWorkerLibrary(result) {
    switch (result) {
    case 0:
        Logger.logError("The OS specific (UI) startup code failed to execute!");
        mainWindow_Id.activityStack.showSuccessOrFailureScreen(StatusEventValues.error_ui_os_specific_startup_failed, "");
        break;
    case 1:
        LibNrvWorkerApi.execute();
        Logger.logDebug("Library should be working...");
        break;
    case 2:
        break;
    default:
        Logger.logError("Unknown/unexpected result code returned from OS specific startup code.  Code : " + result);
    }
}
