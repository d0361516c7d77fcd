// The wizard's real window, bridge, worker and Linux layer, walked by a script that presses the
// buttons a user would press. It runs inside the 802.1X test bed (tests/e2e/run-walk sets it up):
// the configuration comes from the organisation's server on loopback, the connection is written
// into the bed's NetworkManager and authenticates against its authenticator.
//
// Everything it needs arrives in the environment, so that the bridge sees an empty command line:
//   NRV_E2E_URL       the configuration's URL
//   NRV_E2E_LOG       the log file
//   NRV_E2E_NETWORK   the network to choose
//   NRV_E2E_USER, NRV_E2E_PASSWORD   the credentials to type
//   NRV_E2E_EXPECT    the outcome to reach: "success" or "connect-error"
//   NRV_E2E_IFACE     the interface to choose
//   NRV_E2E_SHOTS     where a picture of every screen passed goes (optional)
#include <QDir>
#include <QtQml>
#include <QtQuickTest>

#include "app/libnrvworkerinterface.h"
#include "app/qmltypes.h"
#include "worker/libnrvworker.h"

namespace {

QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() { registerQmlTypes(); }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        QDir().mkpath(QDir::homePath() + "/Desktop");
        LibNrvWorkerInterface* bridge = LibNrvWorkerInterface::getInstance();
        bridge->createWorkerThread();
        nrv::LibNrvWorker* worker = nrv::LibNrvWorker::getInstance();
        if (!env("NRV_E2E_LOG").isEmpty()) {
            worker->setLoggingPath(env("NRV_E2E_LOG").toStdString());
        }
        worker->setConfigurationFileUrl(env("NRV_E2E_URL").toStdString());
        QQmlContext* context = engine->rootContext();
        context->setContextProperty("e2eNetwork", env("NRV_E2E_NETWORK"));
        context->setContextProperty("e2eUser", env("NRV_E2E_USER"));
        context->setContextProperty("e2ePassword", env("NRV_E2E_PASSWORD"));
        context->setContextProperty("e2eExpect", env("NRV_E2E_EXPECT"));
        context->setContextProperty("e2eShots", env("NRV_E2E_SHOTS"));
        context->setContextProperty("e2eInterface", env("NRV_E2E_IFACE"));
        context->setContextProperty("nrvHome", QDir::homePath());
    }
};

}  // namespace

QUICK_TEST_MAIN_WITH_SETUP(vantrel_walk, Setup)

#include "walkmain.moc"
