// The object that lives on the worker thread and runs the worker library there.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>

class QThread;

namespace nrv {

class AppCallback;
class LibNrvWorker;

// Constructed on the GUI thread (it binds the worker singleton to the
// application there), then moved to the worker thread, where only its slots
// run, one at a time in the order the bridge queued them. Once the worker
// library is destroyed every slot does nothing.
class ThreadedWorker : public QObject {
    Q_OBJECT
public:
    ThreadedWorker(QString appName, QString appVersion, AppCallback* callbacks, QObject* parent);
    ~ThreadedWorker() override;

    // Read on the GUI thread while slotTerminate may clear it on the worker thread.
    LibNrvWorker* getWorkerObject() { return worker.load(); }
    void setThreadObject(QThread* thread) { workerThread = thread; }

signals:
    void signalError(int error);
    void signalExecuteResult(int value);
    void signalToFixRefreshed();
    // Ends each request that holds the worker's library lock (a step, the
    // support file, the settings-to-fix refresh), also one the gone worker
    // dropped; sent before the request's own result.
    void signalRequestDone();

public slots:
    void slotLogLine(int level, QString line);
    void slotExecute();
    void slotGenerateSupportFile(QString destinationPath);
    void slotEnableExcessiveLogging(bool enabled);
    void slotRefreshSettingsToFix();
    void slotTerminate();

private:
    std::atomic<LibNrvWorker*> worker;
    QThread* workerThread = nullptr;
};

}  // namespace nrv
