// A step that hangs on a configuration server which takes the connection and never answers,
// with the real bridge and worker: what the screens call on the GUI thread answers at once, the
// debug-log switch is in force at once, and closing stops the worker within two seconds,
// without killing its thread.
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <functional>

#include "app/libnrvworkerinterface.h"
#include "tests/app/apptesthelpers.h"
#include "tests/support/stallingserver.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "worker/libnrvworker.h"

class StopTest : public QObject {
    Q_OBJECT
private:
    LibNrvWorkerInterface* bridge = LibNrvWorkerInterface::getInstance();
    QTemporaryDir dir;
    QString logPath;
    nrvtest::StallingServer server;

    QString log() { return apptest::readFile(logPath); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(server.port() > 0);
        logPath = dir.filePath(QStringLiteral("test.log"));
        bridge->setLogFileForWorker(logPath);
        nrv::linuxdouble::reset();
        QVERIFY(bridge->createWorkerThread());
        nrv::linuxdouble::installInterfaces(nrv::LibNrvWorker::getInstance()->getRuntimeData());

        bridge->setConfigurationFileUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
        bridge->execute();
        QVERIFY(server.awaitConnection(std::chrono::seconds(20)));
        QVERIFY(bridge->stepRunning());
    }

    void screensNeverWaitForTheStep()
    {
        struct Call {
            const char* name;
            std::function<void()> call;
        };
        const Call calls[] = {
            {"getHelpDeskName", [this] { bridge->getHelpDeskName(); }},
            {"getHelpDeskMessage", [this] { bridge->getHelpDeskMessage(); }},
            {"getHelpDeskUrl", [this] { bridge->getHelpDeskUrl(); }},
            {"mapVariables", [this] { bridge->mapVariables(QStringLiteral("${SSID}")); }},
            {"getUserMessage", [this] { bridge->getUserMessage(); }},
            {"deviceChangesAvailable", [this] { bridge->deviceChangesAvailable(); }},
            {"getDeviceChanges", [this] { bridge->getDeviceChanges(); }},
            {"getAvailableNetworkConfigurations", [this] { bridge->getAvailableNetworkConfigurations(false); }},
            {"getSettingsToBeFixed", [this] { bridge->getSettingsToBeFixed(); }},
            {"startOver", [this] { QVERIFY(!bridge->startOver()); }},
            {"goBackToPhase", [this] { QVERIFY(!bridge->goBackToPhase(900)); }},
        };
        for (const Call& c : calls) {
            QElapsedTimer timer;
            timer.start();
            c.call();
            QVERIFY2(timer.elapsed() < 100, c.name);
        }
        QVERIFY(bridge->stepRunning());
    }

    void theDebugSwitchIsInForceAtOnce()
    {
        const QLatin1String switched("Debug level logging has been enabled!!");
        QVERIFY(!bridge->getExistingLogLines().join(QLatin1Char('\n')).contains(switched));
        bridge->setDebugLogging(true);
        QVERIFY(bridge->getExistingLogLines().join(QLatin1Char('\n')).contains(switched));
        QVERIFY(bridge->stepRunning());
    }

    void closingStopsTheStepPromptly()
    {
        QElapsedTimer timer;
        timer.start();
        bridge->teardown();
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!bridge->workerThreadObject()->isRunning());
        QVERIFY(!log().contains(QLatin1String("Will force kill it")));
        // The step ended as a failure of its download, not as a result.
        QVERIFY(log().contains(QLatin1String("Failed to get page at 'http://127.0.0.1:")));
    }
};

QTEST_MAIN(StopTest)
#include "stop_test.moc"
