function entries() {
    return [helpDesk_Id, log_Id, supportFile_Id, startOver_Id, about_Id, deviceChanges_Id];
}

function entryByName(name) {
    switch (name) {
    case "helpDesk": return helpDesk_Id;
    case "log": return log_Id;
    case "supportFile": return supportFile_Id;
    case "startOver": return startOver_Id;
    case "about": return about_Id;
    case "deviceChanges": return deviceChanges_Id;
    }
    return null;
}

function setEntryEnabled(name, enabled) {
    if (name === "startOver") {
        sideBar_Id.startOverOffered = enabled;
        return;
    }
    var entry = entryByName(name);
    if (entry)
        entry.enabled = enabled;
}

// Entries' texts start under the middle of the headset image.
function entryTextMargin() {
    return headSetImage_Id.x + headSetImage_Id.width / 2;
}

function getScaledHeight() {
    Logger.logDebug("The height of the device is " + LibNrvWorkerApi.getPhysicalHeight());
    return supportText_Id.implicitHeight * 1.5;
}

function windowWidth() {
    return sideBar_Id.appWindow ? sideBar_Id.appWindow.width : 320 * StyleSingleton.displayScale;
}

// Narrow screens give the menu two thirds of the window; on a large display the share
// shrinks as the window grows (320 pixels give 213).
function widthFor(windowWidthValue) {
    var physicalWidth = LibNrvWorkerApi.getPhysicalWidth();
    if (physicalWidth < 10)
        return windowWidthValue / 1.5;
    return windowWidthValue / (0.5 + windowWidthValue / 320);
}

function getScaledWidth() {
    Logger.logDebug("The width of the device is " + LibNrvWorkerApi.getPhysicalWidth());
    return widthFor(windowWidth());
}

// A translated entry that would not fit widens the menu, up to the window's width.
function getLargestSideBarItemWidth(startWidth) {
    var largest = headSetImage_Id.width + supportText_Id.implicitWidth;
    var list = entries();
    for (var i = 0; i < list.length; ++i)
        largest = Math.max(largest, list[i].textWidth);
    var limit = widthFor(windowWidth());
    if (largest > limit && largest < windowWidth()) {
        sideBar_Id.headSetIconLeftMargin = sideBar_Id.headSetIconLeftMargin / 2;
        return helpDesk_Id.textLeftMargin + 1.25 * largest;
    }
    return startWidth;
}

function computeWidth() {
    sideBar_Id.width = getLargestSideBarItemWidth(getScaledWidth());
}

// Measured again once the window knows its display scale.
function measure() {
    sideBar_Id.sideBarItemHeight = getScaledHeight();
    computeWidth();
}

function init() {
    measure();
    helpDesk_Id.enabled = false;
    deviceChanges_Id.enabled = false;
}

function hideMenu() {
    if (sideBar_Id.mainRow)
        sideBar_Id.mainRow.state = "hideSideBar";
}

function focusFirstEntry() {
    if (helpDesk_Id.enabled)
        helpDesk_Id.forceActiveFocus();
    else
        log_Id.forceActiveFocus();
}

// Up and Down go round the entries, passing over the disabled ones.
function moveFocus(from, step) {
    var list = entries();
    var index = list.indexOf(from);
    for (var n = 0; n < list.length; ++n) {
        index = (index + step + list.length) % list.length;
        if (list[index].enabled) {
            list[index].forceActiveFocus();
            return;
        }
    }
}

function showHelpDesk() {
    hideMenu();
    if (sideBar_Id.screenStack)
        sideBar_Id.screenStack.showHelpDeskInfo();
}

function showLog() {
    var win = sideBar_Id.appWindow;
    var move = 1;
    if (win && win.screen && win.width * 2 + win.x + 10 > win.screen.width)
        move = -1;
    Logger.logDebug("Creating logger as window for other os.");
    var logWindow = Utils.getNewObject("qrc:///screens/UiLoggerWindow.qml", win ? win : sideBar_Id);
    if (Utils.isEmpty(logWindow)) {
        Logger.logError("Unable to create the logging window object!");
        return;
    }
    if (win) {
        logWindow.width = win.width;
        logWindow.height = win.height;
        logWindow.x = win.x + win.width * move + 10 * move;
        logWindow.y = win.y;
    }
    logWindow.visible = true;
    hideMenu();
}

function generateSupportFile() {
    if (sideBar_Id.screenStack)
        sideBar_Id.screenStack.generateSupportFile();
    hideMenu();
}

function startOver() {
    hideMenu();
    if (!LibNrvWorkerApi.startOver()) {
        Logger.logError("Unable to start over!");
        return;
    }
    if (sideBar_Id.activityStack)
        sideBar_Id.activityStack.clearProgressBar();
    LibNrvWorkerApi.execute();
}

function showAbout() {
    hideMenu();
    if (sideBar_Id.screenStack)
        sideBar_Id.screenStack.showAbout();
}

function showDeviceChanges() {
    hideMenu();
    if (sideBar_Id.screenStack)
        sideBar_Id.screenStack.showDeviceChanges();
}
