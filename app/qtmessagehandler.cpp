#include "app/qtmessagehandler.h"

#include <QString>

#include "app/libnrvworkerinterface.h"
#include "app/qtstrings.h"
#include "util/logger.h"

void logQtLibraryMessages(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    // A message produced while a line is being handed on (Qt warning about the
    // emission itself) must not come back here for ever.
    static thread_local bool handling = false;
    if (handling) {
        return;
    }
    handling = true;
    const QString line = QStringLiteral("[QT] ") + message;
    LibNrvWorkerInterface* bridge = LibNrvWorkerInterface::getInstance();
    switch (type) {
    case QtDebugMsg:
        bridge->logDebug(line);
        break;
    case QtWarningMsg:
        bridge->logWarning(line);
        break;
    case QtCriticalMsg:
        bridge->logError(line);
        break;
    case QtFatalMsg:
        // Qt aborts the process right after this returns, so a line queued to
        // the worker thread would never be written: write it here and now.
        if (bridge->workerObject() != nullptr) {
            nrv::Logger::getInstance()->logError(toUtf8String(QStringLiteral("[QT][ !!! FATAL !!! ] ") + message));
        }
        break;
    case QtInfoMsg:
        bridge->logInfo(line);
        break;
    }
    handling = false;
}
