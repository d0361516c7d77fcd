function hideShowMenu() {
    var row = menuButton_Id.mainRow;
    if (!row)
        return;
    if (row.state === "hideSideBar") {
        row.state = "showSideBar";
        if (menuButton_Id.activeFocus && menuButton_Id.sideBar)
            menuButton_Id.sideBar.focusFirstEntry();
        else if (menuButton_Id.activityStack)
            menuButton_Id.activityStack.forceActiveFocus();
    } else {
        row.state = "hideSideBar";
    }
}

function activate() {
    if (menuButton_Id.closeIconShown) {
        if (menuButton_Id.screenStack)
            menuButton_Id.screenStack.closePage();
    } else {
        hideShowMenu();
    }
}

function keyPressed(event) {
    switch (event.key) {
    case Qt.Key_Enter:
    case Qt.Key_Return:
    case Qt.Key_Space:
        event.accepted = true;
        activate();
        return;
    case Qt.Key_Tab:
    case Qt.Key_Backtab:
        event.accepted = true;
        var forward = event.key === Qt.Key_Tab;
        if (menuButton_Id.mainRow && menuButton_Id.mainRow.state === "showSideBar") {
            if (menuButton_Id.sideBar)
                menuButton_Id.sideBar.focusFirstEntry();
            return;
        }
        var target = menuButton_Id.closeIconShown ? menuButton_Id.screenStack : menuButton_Id.activityStack;
        if (!target)
            return;
        if (forward)
            target.focusOnFirstWidget();
        else
            target.focusOnLastWidget();
        return;
    }
}
