/*
 * Runs requests on the worker library's singleton and reports back by signals. The constructor
 * binds the library to the application, and the slots that use it first test the shared worker
 * pointer, so a request that comes after slotTerminate has cleared it never reaches the library.
 * Step results pass through isStepError to decide which signal carries them.
 */
#include "app/threadedworker.h"

#include <QThread>

#include "app/appcallback.h"
#include "app/stepresult.h"
#include "app/workeruiapi.h"
#include "worker/libnrvworker.h"

namespace nrv {

namespace {

std::string toStd(const QString& text)
{
    return text.toUtf8().toStdString();
}

}  // namespace

ThreadedWorker::ThreadedWorker(QString appName, QString appVersion, AppCallback* callbacks, QObject* parent)
    : QObject(parent), worker(LibNrvWorker::getInstance())
{
    LibNrvWorker* library = worker.load();
    // Without a library the pointer stays null and the slots drop their work.
    if (library == nullptr) {
        return;
    }
    library->setAppNameAndVersion(toStd(appName), toStd(appVersion));
    library->setCallbackObject(callbacks);
}

ThreadedWorker::~ThreadedWorker()
{
    // After slotTerminate the pointer is already null, so the library is not destroyed a second
    // time.
    if (worker != nullptr) {
        LibNrvWorker::destroy();
        worker = nullptr;
    }
}

void ThreadedWorker::slotLogLine(int level, QString line)
{
    if (worker == nullptr) {
        return;
    }
    const std::string text = toStd(line);
    switch (level) {
    case 0:
        worker.load()->log_info(text);
        break;
    case 1:
        worker.load()->log_warning(text);
        break;
    case 2:
        worker.load()->log_error(text);
        break;
    case 3:
        worker.load()->log_debug(text);
        break;
    case 4:
        worker.load()->log_debug_obfuscated(text);
        break;
    // A level outside 0 to 4 drops the line without a trace.
    default:
        break;
    }
}

void ThreadedWorker::slotExecute()
{
    if (worker == nullptr) {
        emit signalRequestDone();
        return;
    }
    const int result = worker.load()->execute();
    emit signalRequestDone();
    // For example, 99 and 4160 go out as signalError, while 0, -1, 100 and 4159 go out as
    // signalExecuteResult.
    if (isStepError(result)) {
        emit signalError(result);
    } else {
        emit signalExecuteResult(result);
    }
}

void ThreadedWorker::slotGenerateSupportFile(QString destinationPath)
{
    if (worker != nullptr) {
        worker.load()->generateSupportFile(toStd(destinationPath));
    }
    emit signalRequestDone();
}

void ThreadedWorker::slotEnableExcessiveLogging(bool enabled)
{
    if (worker == nullptr) {
        return;
    }
    worker.load()->enableExcessiveLogging(enabled);
}

void ThreadedWorker::slotRefreshSettingsToFix()
{
    if (worker == nullptr) {
        // Here signalToFixRefreshed is left out, since no list was refreshed.
        emit signalRequestDone();
        return;
    }
    // The screen re-reads the list either way, so the result is not needed.
    worker.load()->refreshSettingsToFixList();
    emit signalRequestDone();
    emit signalToFixRefreshed();
}

void ThreadedWorker::slotTerminate()
{
    if (worker != nullptr) {
        LibNrvWorker::destroy();
        worker = nullptr;
    }
    // The thread is null until setThreadObject has been called.
    if (workerThread != nullptr) {
        workerThread->quit();
    }
}

}  // namespace nrv
