var buttonCallback = null;

function configureScreen(text, flags, callback) {
    simpleTextScreen_Id.buttonsToShow = flags;
    message_Id.text = text;
    buttonCallback = callback === undefined ? null : callback;
}

// The screen leaves before the callback runs, so that the callback may push the next one.
function buttonClicked(flag) {
    var view = simpleTextScreen_Id.activityStack;
    if (buttonCallback === null || typeof buttonCallback !== "function") {
        Logger.logError("No callback was set to call after a button was clicked on the SimpleTextScreen!");
        if (view)
            view.showSuccessOrFailureScreen(StatusEventValues.error_invalid_internal_state, "");
        return;
    }
    var callback = buttonCallback;
    if (view)
        view.popScreen();
    callback(flag);
}

// Return and Enter on the screen itself act as Next, where Next is shown.
function enterPressed() {
    if ((simpleTextScreen_Id.buttonsToShow & StyleSingleton.buttonNext) !== 0)
        buttonClicked(StyleSingleton.buttonNext);
}

// A text too long for the screen gets smaller until the buttons fit under it.
function fitText() {
    // Queued with callLater: the screen may have gone in the meantime.
    if (!filler_Id || !message_Id || !layout_Id)
        return;
    var step = StyleSingleton.displayScale;
    var overflowing = layout_Id.implicitHeight > layout_Id.height + 0.5;
    if (filler_Id.height <= 0 && overflowing && simpleTextScreen_Id.fontSize > step)
        simpleTextScreen_Id.fontSize = simpleTextScreen_Id.fontSize - step;
}
