function init() {
    var message = LibNrvWorkerApi.getUserMessage();
    if (Utils.isEmpty(message)) {
        Logger.logError("Unable to get the user message to be displayed!  Will skip it, and move on.");
        LibNrvWorkerApi.execute();
        return;
    }
    message_Id.text = message;
    var view = networkAdminMessage_Id.activityStack;
    if (view && view.depth <= 2) {
        Logger.logDebug("This is the first widget that we can 'go back' to.  Not showing the back button!");
        back_Id.visible = false;
    }
    networkAdminMessage_Id.forceActiveFocus();
}

function backClicked() {
    var view = networkAdminMessage_Id.activityStack;
    if (view)
        view.backClicked();
}

function becameVisibleAgain() {
    networkAdminMessage_Id.forceActiveFocus();
    LibNrvWorkerApi.goBackToPhase(StatusEventValues.status_userinformation_phase);
    LibNrvWorkerApi.execute();
}
