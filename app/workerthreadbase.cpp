/*
 * Logs a pool job's creation, completion and destruction under its name, and disables auto-delete
 * so the job outlives run().
 */
#include "app/workerthreadbase.h"

#include "app/libnrvworkerinterface.h"

WorkerThreadBase::WorkerThreadBase(QString name, QObject* parent)
    : QObject(parent), name(name), bridge(LibNrvWorkerInterface::getInstance())
{
    setAutoDelete(false);
    bridge->logDebug(QStringLiteral(" -- Thread '") + name + QStringLiteral("' has been created."));
}

WorkerThreadBase::~WorkerThreadBase()
{
    bridge->logDebug(QStringLiteral(" -- Thread '") + name + QStringLiteral("' has been destroyed."));
    bridge = nullptr;
}

void WorkerThreadBase::done(int success)
{
    // Logged before the emit, since a directly connected slot could delete the job and name with
    // it.
    bridge->logDebug(QStringLiteral(" -- Thread '") + name + QStringLiteral("' is signaling that it has completed."));
    emit signalDone(success);
}
