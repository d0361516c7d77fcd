import QtQuick 2.0
import Vantrel.LibNrvWorkerSingleton 1.0

// Answers file tests from the worker stand-in's list and runs the start-up hook at once,
// as the application's helper does on Linux.
QtObject {
    function fileExists(filename) { return LibNrvWorkerApi.existingFiles.indexOf(filename) !== -1; }
    function directoryExists(path) { return LibNrvWorkerApi.existingFiles.indexOf(path + "/") !== -1; }
    function copyTextToClipboard(text) { LibNrvWorkerApi.clipboard = text; return true; }
    function desktopPath() { return LibNrvWorkerApi.desktop; }
    function executeOsSpecificStartup(callback) {
        LibNrvWorkerApi.record("executeOsSpecificStartup");
        callback(1);
        return true;
    }
}
