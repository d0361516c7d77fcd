/*
 * Copies an embedded resource to disk under its own file name, in a directory picked at call time.
 * Failures go to the bridge's log and come back as false.
 */
#include "app/extracthelperfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "app/libnrvworkerinterface.h"

ExtractHelperFiles::ExtractHelperFiles(QString basePath) : basePath(basePath)
{
}

bool ExtractHelperFiles::extractFile(QString resourcePath)
{
    return extractFile(resourcePath, QString());
}

bool ExtractHelperFiles::extractFile(QString resourcePath, QString targetDirectory)
{
    LibNrvWorkerInterface* bridge = LibNrvWorkerInterface::getInstance();
    const QString fileName = QFileInfo(resourcePath).fileName();
    bridge->logDebug(QStringLiteral("The filename to write is : ") + fileName);

    QString directory = targetDirectory;
    if (directory.isEmpty()) {
        // With both directories empty, a resource path ending in helpers/tool is written as tool
        // beside the executable.
        directory = basePath.isEmpty() ? QCoreApplication::applicationDirPath() : basePath;
    }
    const QString target = directory + QLatin1Char('/') + fileName;
    bridge->logDebug(QStringLiteral("The target file to write is : ") + target);

    QFile source(resourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        bridge->logError(QStringLiteral("Unable to open ") + fileName + QStringLiteral(" in our internal resources!"));
        return false;
    }
    QFile destination(target);
    // The source was opened first, so a missing resource leaves an old target untouched; from here
    // its contents are gone.
    if (!destination.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        bridge->logError(QStringLiteral("Unable to create the file '") + target + QStringLiteral("'!"));
        return false;
    }
    const qint64 written = destination.write(source.readAll());
    // write returns -1 on error and 0 for an empty resource, so both count as failures.
    if (written <= 0) {
        bridge->logError(QStringLiteral("Unable to copy data from our internal resources to '") + target +
                         QStringLiteral("'!"));
        return false;
    }
    return true;
}
