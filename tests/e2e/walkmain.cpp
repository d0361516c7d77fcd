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
//
// The walk's time budgets live here. The wait for the outcome is the longest: a wrong password
// ends only at NetworkManager's own verdict after its authentication time-outs (three tries of
// 30 s before a failed attempt ends them, about 25 s after), and under AddressSanitizer on a
// loaded machine the wizard's own steps before it take minutes instead of seconds.
#include <QDir>
#include <QtQml>
#include <QtQuickTest>

#include "app/libnrvworkerinterface.h"
#include "app/qmltypes.h"
#include "worker/libnrvworker.h"

namespace {

// From the first screen to the outcome: 90 s of authentication attempts at most, plus the steps
// around them, with a margin for a slow build on a busy machine.
constexpr int kOutcomeBudgetMs = 300 * 1000;
// Writing the support file runs the system's tools (ps, journalctl, ip) one after another.
constexpr int kSupportFileBudgetMs = 120 * 1000;
// The test function as a whole: both waits, the screens between them and a margin. It is QtTest's
// function time-out; the walk's own deadlines end it first with a message saying what was
// awaited (Qt 5.15's QML test runner has no watchdog of its own). The test's CTest time-out
// (CMakeLists.txt) gives the whole run, test bed included, more than this.
constexpr int kFunctionBudgetMs = kOutcomeBudgetMs + kSupportFileBudgetMs + 60 * 1000;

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
        context->setContextProperty("e2eOutcomeBudget", kOutcomeBudgetMs);
        context->setContextProperty("e2eSupportFileBudget", kSupportFileBudgetMs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    // Set before QtTest reads it, and never left to its default of five minutes.
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(kFunctionBudgetMs));
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "vantrel_walk", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "walkmain.moc"
