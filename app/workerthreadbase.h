// Base of a named background job run on Qt's thread pool.
#pragma once

#include <QObject>
#include <QRunnable>
#include <QString>

class LibNrvWorkerInterface;

// The pool never deletes a finished job: its owner does, after handling
// signalDone (emitted on the pool thread, so queued to a GUI-thread owner).
class WorkerThreadBase : public QObject, public QRunnable {
    Q_OBJECT
public:
    WorkerThreadBase(QString name, QObject* parent);
    ~WorkerThreadBase() override;

    void run() override = 0;

signals:
    void signalDone(int success);

protected:
    void done(int success);

private:
    QString name;
    LibNrvWorkerInterface* bridge;
};
