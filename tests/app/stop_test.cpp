// A step that hangs on a configuration server which takes the connection and never answers,
// with the real bridge and worker: what the screens call on the GUI thread answers at once, the
// debug-log switch is in force at once, a help link's browser is never waited for, and closing
// stops the worker within two seconds, without killing its thread.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <functional>

#include <signal.h>
#include <unistd.h>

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

    // A help link whose browser runs for 20 s (xdg-open without a desktop runs $BROWSER and waits
    // for it), or whose program does, while a step runs: the screen's call returns at once, so the
    // close that follows is not held up by either.
    void helpLinksNeverHoldTheWindow()
    {
        const QString browser = dir.filePath(QStringLiteral("browser.sh"));
        QFile script(browser);
        QVERIFY(script.open(QIODevice::WriteOnly));
        const QString pids = dir.filePath(QStringLiteral("pids"));
        script.write("#!/bin/sh\necho $$ >> '" + pids.toUtf8() + "'\nexec sleep 20\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", "/usr/local/bin:/usr/bin:/bin");
        for (const char* desktop : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"}) {
            qunsetenv(desktop);
        }
        qputenv("BROWSER", browser.toUtf8());

        QElapsedTimer timer;
        timer.start();
        QVERIFY(bridge->launchBrowser(QStringLiteral("https://help.example.test/reset")));
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        timer.restart();
        QCOMPARE(bridge->executeBinary(browser), 0);
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(bridge->stepRunning());

        // Both run, each in a session of its own, which the test ends.
        QTRY_COMPARE_WITH_TIMEOUT(apptest::readFile(pids).count(QLatin1Char('\n')), 2, 10000);
        for (const QString& line : apptest::readFile(pids).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const pid_t session = getsid(static_cast<pid_t>(line.toInt()));
            QVERIFY(session > 0 && session != getsid(0));
            kill(-session, SIGKILL);
        }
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
