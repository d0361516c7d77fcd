var mHelpLinkText = "";
var mHelpLinkUrl = "";

function init() {
    var form = LibNrvWorkerApi.getCredentialFormData();
    if (!Utils.isEmpty(form)) {
        mHelpLinkText = form.HelpLinkText;
        mHelpLinkUrl = form.HelpLinkUrl;
        Logger.logDebug("Help link text : " + mHelpLinkText);
        Logger.logDebug("Help link URL : " + mHelpLinkUrl);
        if (Utils.isEmpty(mHelpLinkUrl)) {
            Logger.logDebug("Setting help link to be invisible.");
            helpLink_Id.visible = false;
        } else {
            helpLink_Id.text = Utils.isEmpty(mHelpLinkText) ? qsTr("Forgot your password?") : mHelpLinkText;
        }
        // Placeholders are hints only: the fields start empty and nothing unseen is submitted.
        if (!Utils.isEmpty(form.DefaultUsername))
            username_Id.placeholderText = form.DefaultUsername;
        else if (!Utils.isEmpty(form.UsernameLabel))
            username_Id.placeholderText = form.UsernameLabel;
        if (!Utils.isEmpty(form.PasswordLabel))
            password_Id.placeholderText = form.PasswordLabel;
        instructions_Id.text = form.Instructions;
    } else {
        helpLink_Id.visible = false;
    }
    var view = credentialsForm_Id.activityStack;
    if (view && view.depth <= 2) {
        Logger.logDebug("This is the first widget that we can 'go back' to.  Not showing the back button!");
        back_Id.visible = false;
    }
    username_Id.forceActiveFocus();
}

// The worker rewrites the name by the configuration's rules; an empty answer means it could
// not, and has logged why. An empty field has nothing to rewrite. While a step runs (Next moves
// the focus on) the worker is busy, and the step rewrites the name itself.
function usernameEditingFinished() {
    if (Utils.isEmpty(username_Id.text) || LibNrvWorkerApi.stepRunning)
        return;
    var decorated = LibNrvWorkerApi.getDecoratedUsername(username_Id.text);
    if (!Utils.isEmpty(decorated))
        username_Id.text = decorated;
}

function submitCredentials(username, password) {
    if (LibNrvWorkerApi.stepRunning) {
        Logger.logDebug("The credentials are not submitted again while a step runs.");
        return;
    }
    if (Utils.isEmpty(username) || Utils.isEmpty(password)) {
        Logger.logWarning("Either the user name, or password was empty when the 'next' button was clicked on the credentials screen!");
        error_Id.text = qsTr("Both the user name and password fields must be populated.");
        return;
    }
    if (!LibNrvWorkerApi.setCredentials(username, password, true)) {
        Logger.logWarning("The credentials were rejected by the worker object.  Showing an error message, and not moving on.");
        error_Id.text = qsTr("Your user name does not meet the requirements for this network.  Please try again.");
        return;
    }
    LibNrvWorkerApi.execute();
}

function helpLinkClicked() {
    Logger.logDebug("Forgot password was clicked!");
    if (Utils.isEmpty(mHelpLinkUrl)) {
        Logger.logError("The 'forgot password' link was clicked, but we don't have a URL to show!?");
        return;
    }
    if (!LibNrvWorkerApi.launchBrowser(mHelpLinkUrl))
        Logger.logError("Unable to launch a browser to show the help URL!");
}

function backClicked() {
    var view = credentialsForm_Id.activityStack;
    if (view)
        view.backClicked();
}

function becameVisibleAgain() {
    username_Id.forceActiveFocus();
    LibNrvWorkerApi.goBackToPhase(StatusEventValues.status_credential_phase);
    LibNrvWorkerApi.execute();
}
