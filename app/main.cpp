// The program's entry point.
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

#include "app/coredumps.h"
#include "app/libnrvworkerinterface.h"
#include "app/localonlynetworkaccessmanagerfactory.h"
#include "app/programarguments.h"
#include "app/qmltypes.h"
#include "app/quitonsignal.h"
#include "app/qtmessagehandler.h"
#include "app/singleinstance.h"

int main(int argc, char* argv[])
{
    forbidCoreDumps();
    // Before Qt reads the command line and before anything is logged.
    ProgramArguments arguments(argc, argv);
    qInstallMessageHandler(logQtLibraryMessages);

    QApplication app(arguments.qtArgc(), arguments.qtArgv());
    // Made before the engine so that a signal while the QML tree goes is still only a request.
    QuitOnSignal quitOnSignal;
    QQmlApplicationEngine engine;
    LocalOnlyNetworkAccessManagerFactory::install(&engine);

    SingleInstance instance;
    const int handedOver = instance.exitCodeIfNotAlone(5000);
    if (handedOver >= 0) {
        return handedOver;
    }

    // From here on a logout, a shutdown, kill or Ctrl-C closes the program as its window's close
    // does. Before, while it may still hand over to another instance, a signal ends it at once:
    // it has made nothing to clean up.
    if (quitOnSignal.install()) {
        QObject::connect(&quitOnSignal, &QuitOnSignal::signalReceived, &app,
                         [&app](int number) { app.exit(QuitOnSignal::exitStatusFor(number)); });
    }

    // The bridge's thread and pixmap must go while the application object
    // still exists; the bridge itself outlives the engine that references it.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, []() { LibNrvWorkerInterface::getInstance()->teardown(); });

    registerQmlTypes();
    engine.load(QUrl(QStringLiteral("qrc:///screens/Main.qml")));
    return app.exec();
}
