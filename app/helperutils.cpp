/*
 * Offers scripts a few desktop services and a start-up handshake, in which the script's callback
 * is stored and then called with a result number.
 */
#include "app/helperutils.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QtGlobal>

HelperUtils::HelperUtils(QObject* parent) : QObject(parent)
{
}

HelperUtils::~HelperUtils()
{
    delete backgroundJob;
}

bool HelperUtils::fileExists(QString filename)
{
    return QFileInfo::exists(filename);
}

bool HelperUtils::directoryExists(QString path)
{
    return QDir(path).exists();
}

bool HelperUtils::copyTextToClipboard(QString text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->setText(text, QClipboard::Clipboard);
    return true;
}

bool HelperUtils::executeOsSpecificStartup(QJSValue callback)
{
    // Stored before the completion call, which takes the callback from this member.
    startupCallback = callback;
    osSpecificStartupCompleted(1);
    return true;
}

QString HelperUtils::desktopPath()
{
    QString path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Callers can append a file name directly: a path ending in Desktop gains a slash, one that
    // has it is kept.
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path;
}

void HelperUtils::osSpecificStartupCompleted(int result)
{
    if (!startupCallback.isCallable()) {
        qCritical("Unable to call the OS specific callback!  It doesn't appear to be callable!");
        return;
    }
    startupCallback.call(QJSValueList{QJSValue(result)});
}

void HelperUtils::slotWorkerThreadDone(int success)
{
    osSpecificStartupCompleted(success);
    delete backgroundJob;
    // Cleared so that the destructor's delete gets null and does not free the job twice.
    backgroundJob = nullptr;
}
