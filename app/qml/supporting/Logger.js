.import Vantrel.LibNrvWorkerSingleton 1.0 as WorkerApi

// Every line from the interface is marked so that it can be told from the worker's own lines.
var prefix = "[UI] ";

function logInfo(line) { WorkerApi.LibNrvWorkerApi.logInfo(prefix + line); }
function logDebug(line) { WorkerApi.LibNrvWorkerApi.logDebug(prefix + line); }
function logDebugObfuscated(line) { WorkerApi.LibNrvWorkerApi.logDebugObfuscated(prefix + line); }
function logWarning(line) { WorkerApi.LibNrvWorkerApi.logWarning(prefix + line); }
function logError(line) { WorkerApi.LibNrvWorkerApi.logError(prefix + line); }
