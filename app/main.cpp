// The program's entry point.
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

#include "app/libnrvworkerinterface.h"
#include "app/qmltypes.h"
#include "app/qtmessagehandler.h"
#include "app/singleinstance.h"

int main(int argc, char* argv[])
{
    qInstallMessageHandler(logQtLibraryMessages);

    QApplication app(argc, argv);
    QQmlApplicationEngine engine;

    SingleInstance instance;
    const int handedOver = instance.exitCodeIfNotAlone(5000);
    if (handedOver >= 0) {
        return handedOver;
    }

    // The bridge's thread and pixmap must go while the application object
    // still exists; the bridge itself outlives the engine that references it.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, []() { LibNrvWorkerInterface::getInstance()->teardown(); });

    registerQmlTypes();
    engine.load(QUrl(QStringLiteral("qrc:///screens/Main.qml")));
    return app.exec();
}
