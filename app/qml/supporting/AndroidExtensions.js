.import Vantrel.LibNrvWorkerSingleton 1.0 as WorkerApi

// The extensions exist only on Android; this build never reaches the two getters.
function isAndroid() {
    return Qt.platform.os === "android";
}

function haveAndroidExtensions() {
    if (!isAndroid())
        return false;
    var api = WorkerApi.LibNrvWorkerApi;
    return typeof api.haveAndroidExtensions === "function" && api.haveAndroidExtensions();
}

function getAndroidExtensions() {
    if (!haveAndroidExtensions())
        return null;
    return WorkerApi.LibNrvWorkerApi.getAndroidExtensions();
}
