var user_activity_install_software = 1;
var user_activity_launch_help_link = 3;
var user_activity_skip = 6;

var mUiData = null;
var mAutomaticInstall = true;

function init() {
    mUiData = LibNrvWorkerApi.getUserInterventionData();
    if (Utils.isEmpty(mUiData)) {
        Logger.logError("Unable to get the user intervention data needed to populate the additional software form!");
        return;
    }
    mAutomaticInstall = true;
    header_Id.text = mUiData.ActivityRequiredDisplayText;
    skip_Id.visible = !mUiData.IsRequired;
    if (Utils.isEmpty(mUiData.HelpLink)) {
        Logger.logDebug("No helplink provided.  Will hide the download manually button...");
        download_Id.visible = false;
    }
    listArea_Id.forceActiveFocus();
}

// The command line with which the worker may start the program again after an installation.
// It names the network and the account, never a password.
function restartCommandLine() {
    var api = LibNrvWorkerApi;
    var line = api.getApplicationFilePath() + " -name " + api.getSelectedNetworkName();
    var guid = api.getEnrollmentGuid();
    if (Utils.isEmpty(guid))
        line += " -username " + api.getUsername();
    else
        line += " -enrollmentGuid " + guid + " -authorizationToken " + api.getAuthorizationToken();
    return line;
}

function leaveAndContinue() {
    var view = additionalSoftware_Id.activityStack;
    if (view)
        view.popScreen();
    LibNrvWorkerApi.execute();
}

function showMessage(text) {
    var view = additionalSoftware_Id.activityStack;
    if (view)
        view.showSimpleTextScreenWithButtons(text, StyleSingleton.buttonOk, function() {});
}

function respondWithRestartCommand(code, automatic) {
    var activity = Utils.createUserInterventionActivity(additionalSoftware_Id);
    activity.ActivityResponse = code;
    activity.ShortAppName = LibNrvWorkerApi.productName();
    activity.RestartAppCommandLine = restartCommandLine();
    var accepted = LibNrvWorkerApi.executeUserInterventionActivity(activity);
    activity.destroy();
    if (!accepted) {
        showMessage(automatic ? qsTr("Unable to start an automatic install.  Please use the manual install instead.")
                              : qsTr("Unable to start a manual install.  Please use the automated install instead."));
        return;
    }
    leaveAndContinue();
}

function installClicked() {
    if (mAutomaticInstall) {
        Logger.logDebug("Automatic install selected..");
        respondWithRestartCommand(user_activity_install_software, true);
    } else {
        Logger.logDebug("Manual install selected..");
    }
}

function setAutomaticMode(automatic) {
    mAutomaticInstall = automatic;
    download_Id.buttonText = automatic ? qsTr("Download Manually") : qsTr("Automatic Install");
    install_Id.buttonText = automatic ? qsTr("Install") : qsTr("Continue");
}

function downloadManuallyClicked() {
    Logger.logDebug("The user clicked the 'download manually' button.");
    if (mAutomaticInstall) {
        respondWithRestartCommand(user_activity_launch_help_link, false);
        setAutomaticMode(false);
    } else {
        setAutomaticMode(true);
        installClicked();
    }
}

function skipClicked() {
    Logger.logDebug("Attempting to skip the installation of this software.");
    var activity = Utils.createUserInterventionActivity(additionalSoftware_Id);
    activity.ActivityResponse = user_activity_skip;
    activity.ShortAppName = LibNrvWorkerApi.productName();
    var accepted = LibNrvWorkerApi.executeUserInterventionActivity(activity);
    activity.destroy();
    if (!accepted) {
        Logger.logError("The user intervention handler returned an error when we attempted to skip the application to be installed!");
        showMessage(qsTr("An error was returned while attempting to skip the installation of the application!"));
        return;
    }
    leaveAndContinue();
}
