// Copies a file from the embedded resources into a directory.
#pragma once

#include <QString>

class ExtractHelperFiles {
public:
    explicit ExtractHelperFiles(QString basePath);

    bool extractFile(QString resourcePath);
    // The directory is targetDirectory, else the base path, else the
    // executable's directory; an existing target is replaced.
    bool extractFile(QString resourcePath, QString targetDirectory);

private:
    QString basePath;
};
