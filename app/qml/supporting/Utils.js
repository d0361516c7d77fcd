.import "Logger.js" as Logger

// "\n" counts as empty: a text field that only received Return holds it.
function isEmpty(paramToTest) {
    return paramToTest === undefined || paramToTest === null || paramToTest === "" || paramToTest === "\n";
}

function getNewObject(componentPath, rootId) {
    var component = Qt.createComponent(componentPath);
    if (isEmpty(component)) {
        Logger.logError("Unable to create the component : " + componentPath);
        return null;
    }
    var created = component.createObject(rootId);
    if (isEmpty(created)) {
        if (component.status === 3 /* Component.Error */)
            Logger.logDebug(component.errorString());
        Logger.logError("Unable to create the object for component : " + componentPath);
        return null;
    }
    return created;
}

function getTimerObject(rootId) {
    return Qt.createQmlObject("import QtQuick 2.0; import QtQml 2.2; Timer {}", rootId);
}

// The timer stays a child of rootId; it is not destroyed after it fired.
function queueTimedAction(rootId, timeout, action) {
    var timer = getTimerObject(rootId);
    if (isEmpty(timer))
        return false;
    timer.interval = timeout;
    timer.repeat = false;
    timer.triggered.connect(action);
    timer.start();
    return true;
}

// Runs the action from the event loop, after everything already queued.
function queueAction(rootId, action) {
    return queueTimedAction(rootId, 0, action);
}

function executeQueuedIfPossible(rootId, toRun) {
    if (!queueAction(rootId, toRun)) {
        Logger.logDebug("Unable to delay execute a function.  Will attempt to execute it directly.");
        toRun();
    }
}

// Status 0 is what a local file or a resource answers.
function readTextDataFromURL(urlToRead, callback) {
    var request = new XMLHttpRequest();
    request.onreadystatechange = function() {
        if (request.readyState === XMLHttpRequest.DONE && (request.status === 200 || request.status === 0))
            callback(urlToRead, request.responseText);
    };
    request.open("GET", urlToRead);
    request.send();
}

function blockingReadTextDataFromURL(urlToRead) {
    var request = new XMLHttpRequest();
    request.open("GET", urlToRead, false);
    request.send();
    if (request.status === 200 || request.status === 0)
        return request.responseText;
    return null;
}

function startsWith(stringToCheck, stringToMatch) {
    if (stringToCheck.length < stringToMatch.length)
        return false;
    for (var i = 0; i < stringToMatch.length; ++i) {
        if (stringToCheck.charAt(i) !== stringToMatch.charAt(i))
            return false;
    }
    return true;
}

function endsWith(stringToCheck, stringToMatch) {
    if (stringToCheck.length < stringToMatch.length)
        return false;
    var offset = stringToCheck.length - stringToMatch.length;
    for (var i = 0; i < stringToMatch.length; ++i) {
        if (stringToCheck.charAt(offset + i) !== stringToMatch.charAt(i))
            return false;
    }
    return true;
}

function createHelperUtilsObject(parentId) {
    return Qt.createQmlObject("import QtQuick 2.0; import Vantrel.HelperUtils 1.0;  HelperUtils {}", parentId);
}

function withHelperUtils(parentId, use) {
    var helper = createHelperUtilsObject(parentId);
    if (isEmpty(helper))
        return undefined;
    var answer = use(helper);
    helper.destroy();
    return answer;
}

function fileExists(filename, parentId) {
    return withHelperUtils(parentId, function(helper) { return helper.fileExists(filename); }) === true;
}

function directoryExists(path, parentId) {
    return withHelperUtils(parentId, function(helper) { return helper.directoryExists(path); }) === true;
}

function getDesktopPath(parentId) {
    var path = withHelperUtils(parentId, function(helper) { return helper.desktopPath(); });
    return path === undefined ? "" : path;
}

function createUserInterventionActivity(parent_Id) {
    return Qt.createQmlObject("import QtQuick 2.0; import Vantrel.UserInterventionActivity 1.0; UserInterventionActivity { }", parent_Id);
}
