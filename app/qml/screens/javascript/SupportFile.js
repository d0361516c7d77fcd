var stepTexts = {
    1503: "Support file generation started.",
    1504: "Gathering interface data.",
    1505: "Gathering network data.",
    1506: "Gathering OS log data.",
    1507: "Gathering OS process data.",
    1508: "Gathering SSID data.",
    1509: "Gathering web browser data.",
    1510: "Gathering other OS data.",
    1511: "Writing lead in.",
    1512: "Writing OS data.",
    1513: "Writing config data.",
    1514: "Writing log data."
};
var connected = false;

function init() {
    Logger.logDebug("Starting to generate a support file...");
    LibNrvWorkerApi.signalStatusUpdate.connect(statusUpdate);
    var directory = Utils.getDesktopPath(supportFile_Id);
    Logger.logDebug("Desktop path is located at " + directory);
    LibNrvWorkerApi.signalSupportFileGenerated.connect(generated);
    LibNrvWorkerApi.signalSupportGenerationFailed.connect(failed);
    connected = true;
    LibNrvWorkerApi.generateSupportFile(directory);
}

function disconnectHandlers() {
    if (!connected)
        return;
    connected = false;
    LibNrvWorkerApi.signalStatusUpdate.disconnect(statusUpdate);
    LibNrvWorkerApi.signalSupportFileGenerated.disconnect(generated);
    LibNrvWorkerApi.signalSupportGenerationFailed.disconnect(failed);
}

// The page may stay open while the wizard goes on: only the support-file steps count here.
function statusUpdate(code) {
    Logger.logDebug("SupportFile got new status update : " + code);
    var text = stepTexts[code];
    if (text !== undefined)
        stepText_Id.text = qsTr(text);
}

function finish(state, text) {
    disconnectHandlers();
    supportFile_Id.state = state;
    ok_Id.visible = true;
    stepText_Id.text = "";
    mainText_Id.text = text;
    ok_Id.forceActiveFocus();
}

function generated(path) {
    finish("success", qsTr("The support file has been created.\n It is stored on your device as a file named\n '%1'.").arg(path));
    Logger.logDebug("Generating Support File Success!");
}

function failed() {
    finish("failure", "Generation of support file was a failure.\n Click Ok to exit.");
    Logger.logDebug("Generating Support File Failed!");
}

function okClicked() {
    var stack = supportFile_Id.screenStack;
    if (stack && stack.closePage)
        stack.closePage();
}
