var phaseToReturnTo;
var mPreviousPhase = 0;

var criticalText = "This program encountered an unexpected critical error.  Please save the log file and contact your support organization.";

// How each code ends: "final" shows the text after mapping its variables, a phase number
// offers Retry back to that phase.
var errorTable = {
    1: ["final", criticalText],
    2: ["final", criticalText],
    3: ["final", "The configuration file didn't contain the information necessary to determine which types of interfaces can be used with the configuration.   Please report this to your help desk."],
    4: ["final", "There are no configuration profiles that support the interfaces that are available on this device."],
    5: ["final", "This device does not have the type of interface that the network configuration requires.   Please contact your help desk to determine what type of network interface your device requires to use this network."],
    6: [400, "The pre-configuration URL check failed.  Please contact your help desk for additional assistance."],
    7: [700, "The post-connection URL validation failed.  Your computer is now configured to use the network, but it may not be connecting properly!"],
    8: [700, "The post-connection script defined by the network administrator failed.  Please contact your help desk for additional support."],
    9: ["final", "Unable to transition to the next network to be configured."],
    10: ["final", "Unable to disable or delete conflicting SSID configurations on this device."],
    11: ["final", "Operating system specific pre-configuration steps couldn't be executed successfully!"],
    14: ["final", "The network administrator configured this network to launch a web browser once this network was configured and connected to.   However, this application was unable to launch the web browser.  Your network connection should be properly configured, and you should be connected to the network.  Please contact the help desk for additional information."],
    15: [1400, "The network administrator configured a script to run before a connection to the network was attempted.  However, this script either couldn't be written to your device, or the execution failed.  Please contact the help desk for additional assistance."],
    16: ["final", "Unable to parse the configuration file that provides instructions on how to configure this device.  Please return to the configuration web site, download a fresh copy of this app, and try again."],
    17: ["final", "The configuration provided by the network administrator is not valid on this operating system.  Please contact your help desk for additional support."],
    18: ["final", "We were unable to write the configuration profile to the operating system.  Please save your log and contact your support organization."],
    21: ["final", "The configuration file contains more certificates that can be installed on this device.  Please contact your support desk for additional assistance!"],
    22: ["final", "The OS specific startup sequence in this application has failed.  Please save your log file, and contact your help desk for additional assistance."],
    23: ["final", "You appear to have chosen not to configure a lock screen on your device.  This version of Android requires that you enable a lock screen in order to securely connect to this network.   Please run the app again and configure the lock screen to connect to the network."],
    24: ["final", "The key store on this device is in a broken state.   Our attempts to repair it have also failed.  Please contact the device manufacturer for assistance in repairing the key store."],
    25: ["final", "The lock screen couldn't be enabled on this device.  However, a lock screen is required by this version of Android in order to connect to this network.  Please try again, or contact your help desk for additional assistance."],
    26: ["final", "The attempt to work around a Windows 10 Creators Edition (and up) user certificate bug failed.   Please try again, or contact your help desk for additional assistance."],
    27: ["final", "This computer has already been configured for the wireless network by the administrator.  To connect to the wireless network, click the network icon and select the network."],
    28: ["final", "This application was unable to delete, or overwrite the network '${SSID}'.   Please manually delete the SSID and try the configuration again."],
    29: ["final", "The attempt to enable a work profile on this device failed, or was cancelled.  If you cancelled the work profile creation, please return to the onboarding web site, restart the process, and allow the profile to be created.  If you did not cancel the creation of the work profile, you device may not be compatible with this network."],
    // NetworkManager may come back (started, or the system bus restored): Retry lists the interfaces again.
    30: [1000, "This program couldn't reach NetworkManager, which manages the network connections of this device.  Please make sure that NetworkManager is running, and try again.  If this error persists, please save the log file and contact your support organization."],
    95: ["final", "Unable to execute the OS specific startup code on this device!  Please contact your help desk for additional support."],
    4160: ["final", "The attempt to get the user certificate for the network failed.  Please try again in a few minutes.  If this error persists, please contact your help desk."],
    4161: ["final", "Unable to establish a secure connection to the web server.   Please try again in a few minutes.  If this error persists, please contact your help desk."],
    4162: ["final", "Unable to acquire a user certificate from the remote server.  Please try again in a few minutes.  If this error persists, please contact your help desk."],
    4163: ["final", "The user certificate server returned invalid data.  Please try again in a few minutes.  If this error persists, please contact your help desk."],
    4164: ["final", "The user certificate server returned an error.  Please try again in a few minutes.  If this error persists, please contact your help desk."],
    4165: ["final", "The private key generated didn't match the certificate the server signed.  This usually happens when this app is run a second time without going through the web based workflow.  Please return to the web page, go through the workflow, and try again."],
    4166: ["final", "The tokens that are required to get a user certificate could not be found.   Please return to the onboarding web site, download a new package, and try again."],
    4193: ["final", "The user certificate couldn't be written to this device.   Please verify that the \".certificates\" directory exists in your home directory, and that you have rights to write to that directory."]
};

function setPreviousPhase(phase) {
    mPreviousPhase = phase;
    Logger.logDebug("Set previous phase to : " + phase);
}

function activityStack() {
    return successFailure_Id.activityStack;
}

// A text from a server's reply is shown as it is written: markup in it (an image that would
// be fetched, a link) is not the program's own.
function showFinalError(text, fromServer) {
    var view = activityStack();
    if (view)
        view.setCurrentBubbleState("failure");
    message_Id.textFormat = fromServer ? Text.PlainText : Text.AutoText;
    message_Id.text = LibNrvWorkerApi.mapVariables(text);
    retry_Id.visible = false;
    changeCredentials_Id.visible = false;
    supportFile_Id.visible = true;
}

function showRetryError(text, phase, canChangeCredentials) {
    message_Id.text = text;
    phaseToReturnTo = phase;
    retry_Id.visible = true;
    changeCredentials_Id.visible = canChangeCredentials;
    supportFile_Id.visible = true;
}

function showSuccess(text) {
    message_Id.text = VarMap.successTextMap(text);
    retry_Id.visible = false;
    changeCredentials_Id.visible = false;
    supportFile_Id.visible = false;
}

// The configuration's own success text wins, once: it is cleared as soon as it is read.
function customSuccessText() {
    var api = LibNrvWorkerApi;
    var custom = api.getSuccessText();
    if (custom === "")
        return "";
    var mapped = api.mapVariables(custom);
    api.clearSuccessText();
    return mapped;
}

function connectedText() {
    var custom = customSuccessText();
    if (custom !== "")
        return custom;
    var ip = LibNrvWorkerApi.mapVariables("${IP_ADDRESS}");
    if (ip === "" || ip === "${IP_ADDRESS}")
        return qsTr("Congratulations!  You are now connected to the network.<br/><br/>You may now close this app and continue to use the network.");
    return qsTr("Congratulations!  You are now connected to the network.<br/><br/>Your device has been assigned an IP address of %1.<br/><br/>You may now close this app and continue to use the network.").arg(ip);
}

function configuredText() {
    var custom = customSuccessText();
    if (custom !== "")
        return custom;
    var ssid = LibNrvWorkerApi.mapVariables("${SSID}");
    if (ssid === "" || ssid === "${SSID}")
        return qsTr("Congratulations!  You are now configured to use the network.");
    return qsTr("Congratulations!  You are now configured to use the network with an SSID of '%1'.").arg(ssid);
}

function interfaceNotUp() {
    var name = LibNrvWorkerApi.mapVariables("${PHYSICAL_NIC_NAME}");
    if (name === "") {
        showFinalError(qsTr("The interface needed to connect to the network couldn't be brought up.   Please manually bring the interface up and try again."));
        return;
    }
    // A failure while the interface was being chosen goes back to choosing it.
    var phase = mPreviousPhase === 1000 ? 1000 : 600;
    showRetryError(qsTr("The interface '%1' could not be brought up.   Please manually bring this interface up, and try again.").arg(name), phase, false);
}

function connectionFailed() {
    var api = LibNrvWorkerApi;
    var selected = api.getSelectedInterface();
    if (Utils.isEmpty(selected)) {
        showFinalError(qsTr(criticalText));
        return;
    }
    var text;
    if (selected.InterfaceType === 2) {
        var ssid = api.mapVariables("${SSID}");
        Logger.logDebug("Mapped SSID : " + ssid);
        text = qsTr("The network interface couldn't connect to the wireless network '%1'.   If you believe this is in error, please try again.").arg(ssid);
    } else {
        text = qsTr("The network interface couldn't connect to the wired network.   If you believe this is in error, please try again.");
    }
    showRetryError(text, 600, api.canChangeCredentials());
}

// The configuration's own text where it gives one; the built-in text otherwise (no configuration
// read yet, or one without a message of its own), never an empty screen.
function unsupportedOs() {
    var data = LibNrvWorkerApi.getUnsupportedOsData();
    if (Utils.isEmpty(data) || Utils.isEmpty(data.Message) || data.Message.trim() === "") {
        showFinalError(qsTr("Your operating system is not currently supported for automated configuration. This may be the result of a network operator choice or by limitations of this application.  Please contact the support desk for manual configuration instructions."));
        return;
    }
    showFinalError(data.Message);
}

function setErrorCode(code) {
    switch (code) {
    case 12: interfaceNotUp(); return;
    case 13: connectionFailed(); return;
    case 19:
    case 20: unsupportedOs(); return;
    case 1200: showSuccess(connectedText()); return;
    case 1201: showSuccess(configuredText()); return;
    }
    var entry = errorTable[code];
    if (entry === undefined) {
        showFinalError(qsTr("Unknown error code : ") + code);
        return;
    }
    if (entry[0] === "final")
        showFinalError(qsTr(entry[1]));
    else
        showRetryError(qsTr(entry[1]), entry[0], false);
}

function setErrorCodeWithString(code, text) {
    if (code === StatusEventValues.setting_error_getting_user_cert_es_error) {
        showFinalError(text, true);
        return;
    }
    Logger.logError("An unknown error code of '" + code + "' along with the error string '" + text + "' was provided to setErrorWithString()!");
    showFinalError(qsTr("An unexpected error has occurred.   Please try again.  If this error persists, please contact your help desk."));
}

function goBackAndRun(phase) {
    if (!LibNrvWorkerApi.goBackToPhase(phase)) {
        Logger.logError("Unable to return to phase " + phase + "!");
        return;
    }
    var view = activityStack();
    if (view)
        view.clearProgressBar();
    LibNrvWorkerApi.execute();
}

function retryClicked() {
    Logger.logDebug("User clicked the retry button.");
    if (!(phaseToReturnTo > 0)) {
        Logger.logError("User requested that we go to an invalid phase.  This usually indicates a developer error!");
        return;
    }
    goBackAndRun(phaseToReturnTo);
}

function changeCredentialsClicked() {
    Logger.logDebug("User clicked the 'change credentials' button.");
    goBackAndRun(300);
}

// The side menu's own action, so that the page, its Ok and the menu button behave as from there.
function supportFileClicked() {
    Logger.logDebug("User clicked the 'support file' button.");
    var view = activityStack();
    if (!view || !view.sideBar) {
        Logger.logError("Unable to reach the side menu to generate the support file!");
        return;
    }
    view.sideBar.generateSupportFile();
}

// A text too long for the screen gets smaller until the buttons fit under it.
function fitText() {
    // Queued with callLater: the screen may have gone in the meantime.
    if (!filler_Id || !message_Id || !layout_Id)
        return;
    var step = StyleSingleton.displayScale;
    var overflowing = layout_Id.implicitHeight > layout_Id.height + 0.5;
    if (filler_Id.height <= 0 && overflowing && successFailure_Id.fontSize > step)
        successFailure_Id.fontSize = successFailure_Id.fontSize - step;
}
