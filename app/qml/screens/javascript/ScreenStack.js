function showPage(url, name) {
    var top = screenStack_Id.currentItem;
    if (top && top.objectName === name)
        return;
    Logger.logDebug("Showing Screen Stack page " + name + "...");
    // The support file page has its own Ok; the menu button comes back when it closes.
    if (name === "SupportFile" && screenStack_Id.menuButton)
        screenStack_Id.menuButton.visible = false;
    screenStack_Id.push({ item: url });
}

function closePage() {
    var top = screenStack_Id.currentItem;
    if (top && top.objectName === "SupportFile" && screenStack_Id.menuButton)
        screenStack_Id.menuButton.visible = true;
    screenStack_Id.pop();
}

// An open page turns the menu button into its close icon.
function updateMenuButton() {
    if (screenStack_Id.menuButton)
        screenStack_Id.menuButton.closeIconShown = screenStack_Id.depth > 1;
}
