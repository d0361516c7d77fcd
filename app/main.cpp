// The program's entry point.
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

#include "app/coredumps.h"
#include "app/libnrvworkerinterface.h"
#include "app/localonlynetworkaccessmanagerfactory.h"
#include "app/programarguments.h"
#include "app/qmltypes.h"
#include "app/qtmessagehandler.h"
#include "app/singleinstance.h"

int main(int argc, char* argv[])
{
    forbidCoreDumps();
    // Before Qt reads the command line and before anything is logged.
    ProgramArguments arguments(argc, argv);
    qInstallMessageHandler(logQtLibraryMessages);

    QApplication app(arguments.qtArgc(), arguments.qtArgv());
    QQmlApplicationEngine engine;
    LocalOnlyNetworkAccessManagerFactory::install(&engine);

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
