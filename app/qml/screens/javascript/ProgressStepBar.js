// The number of the newest bubble; it keeps counting when old bubbles are trimmed away.
var steps = 0;

function rowWidth() {
    return bubbleModel_Id.count * progressBarLayout_Id.bubbleSize;
}

function nextBubbleState(label) {
    resizeProgressBar();
    if (bubbleModel_Id.count > 0)
        bubbleModel_Id.setProperty(0, "activeState", "success");
    console.log("Adding new bubble of event " + label);
    bubbleModel_Id.insert(0, { "activeState": "current", "stateNumber": steps + 1 });
    steps += 1;
}

function setCurrentBubbleState(state) {
    Logger.logDebug("Setting current bubble state to '" + state + "'.");
    if (bubbleModel_Id.count > 0)
        bubbleModel_Id.set(0, { "activeState": state, "stateNumber": steps });
}

function clear() {
    Logger.logDebug("Clearing progress bar!");
    bubbleModel_Id.clear();
    steps = 0;
}

function backButtonClicked() {
    Logger.logDebug("Back button clicked.");
    if (bubbleModel_Id.count === 0)
        return;
    bubbleModel_Id.remove(0);
    steps -= 1;
    if (bubbleModel_Id.count > 0)
        bubbleModel_Id.setProperty(0, "activeState", "current");
}

// Drops the oldest bubble while the row would not fit beside the menu button.
function resizeProgressBar() {
    if (bubbleModel_Id.count > 0 && rowWidth() > progressBarLayout_Id.maximumRowWidth) {
        console.info("Removing last bubble.");
        bubbleModel_Id.remove(bubbleModel_Id.count - 1);
    }
}
