// The QML engine's network access: local resources only.
#pragma once

#include <QQmlNetworkAccessManagerFactory>

class QQmlEngine;

// Every network access manager the engine makes (for images, fonts, QML
// files and XMLHttpRequest) serves the resource tree and local files and
// refuses everything else, so no text shown on a screen can make the program
// fetch from or report to a remote address. The program's own downloads go
// through the worker, not through the engine; the wizard's images are in the
// resource tree or come through its image provider.
class LocalOnlyNetworkAccessManagerFactory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager* create(QObject* parent) override;

    // Sets the process-wide factory on the engine; before the engine loads anything.
    static void install(QQmlEngine* engine);
};
