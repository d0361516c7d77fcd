// Runs the QML tests with the Vantrel modules registered as the application registers them,
// the worker API and the branding loader replaced by scripted stand-ins, and the engine's
// network access limited as the application limits it.
#include <QTcpServer>
#include <QTcpSocket>
#include <QtQml>
#include <QtQuickTest>

#include <memory>

#include "app/helperutils.h"
#include "app/localonlynetworkaccessmanagerfactory.h"
#include "app/uiuserinterventionactivity.h"

namespace {

// A server on loopback that counts the connections made to it, for tests that a screen
// fetches nothing: "nrvLoopback.port" and "nrvLoopback.connections" in QML.
class LoopbackServer : public QObject {
    Q_OBJECT
    Q_PROPERTY(int port READ port CONSTANT)
    Q_PROPERTY(int connections READ connections NOTIFY connectionsChanged)
public:
    LoopbackServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        // Connections are counted from the event loop, in whichever test step waits.
        connect(&server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++count;
                socket->close();
                socket->deleteLater();
            }
            emit connectionsChanged();
        });
    }
    int port() const { return server.serverPort(); }
    int connections() const { return count; }

signals:
    void connectionsChanged();

private:
    QTcpServer server;
    int count = 0;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        loopback = std::make_unique<LoopbackServer>();
        const char* singletons[][2] = {
            {"Vantrel.StyleSingleton", "StyleSingleton"},
            {"Vantrel.StatusEventValues", "StatusEventValues"},
            {"Vantrel.SettingIds", "SettingIds"},
        };
        qmlRegisterSingletonType(QUrl("qrc:///standins/FakeWorkerApi.qml"), "Vantrel.LibNrvWorkerSingleton", 1, 0,
                                 "LibNrvWorkerApi");
        for (const auto& s : singletons)
            qmlRegisterSingletonType(QUrl(QString("qrc:///supporting/%1.qml").arg(s[1])), s[0], 1, 0, s[1]);
        qmlRegisterType<HelperUtils>("Vantrel.HelperUtils", 1, 0, "HelperUtils");
        qmlRegisterType<UiUserInterventionActivity>("Vantrel.UserInterventionActivity", 1, 0, "UserInterventionActivity");
        qmlRegisterType(QUrl("qrc:///standins/Branding.qml"), "Vantrel.Branding", 1, 0, "Branding");
    }

    // The screenshot run is told where to write its pictures.
    void qmlEngineAvailable(QQmlEngine* engine) {
        LocalOnlyNetworkAccessManagerFactory::install(engine);
        engine->rootContext()->setContextProperty("nrvScreenshotDir", qEnvironmentVariable("NRV_SCREENSHOT_DIR"));
        engine->rootContext()->setContextProperty("nrvLoopback", loopback.get());
    }

private:
    // Made once the application exists: its socket needs the event loop.
    std::unique_ptr<LoopbackServer> loopback;
};

}  // namespace

QUICK_TEST_MAIN_WITH_SETUP(qml_test, Setup)

#include "qmltestmain.moc"
