// Routes Qt's own messages into the application log.
#pragma once

#include <QtGlobal>

// Installed with qInstallMessageHandler before anything else. Lines are
// marked "[QT] " and dropped while the worker thread does not exist yet.
void logQtLibraryMessages(QtMsgType type, const QMessageLogContext& context, const QString& message);
