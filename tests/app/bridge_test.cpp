// The bridge against the real worker library on its own thread: the log path
// before and after the worker exists, Qt's messages, one real step and its
// statuses, and shutting the thread down.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "app/libnrvworkerinterface.h"
#include "app/qtmessagehandler.h"
#include "app/threadedworker.h"
#include "tests/app/apptesthelpers.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "worker/libnrvworker.h"

class BridgeTest : public QObject {
    Q_OBJECT
private:
    LibNrvWorkerInterface* bridge = LibNrvWorkerInterface::getInstance();
    QTemporaryDir dir;
    QString logPath;

    QString log() { return apptest::readFile(logPath); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // session.properties and the default configuration are looked for here.
        QVERIFY(QDir::setCurrent(dir.path()));
        logPath = dir.filePath(QStringLiteral("test.log"));
        bridge->setLogFileForWorker(logPath);
        qInstallMessageHandler(logQtLibraryMessages);
        nrv::linuxdouble::reset();
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(nullptr);
        bridge->teardown();
    }

    void withoutWorker()
    {
        QSignalSpy lines(bridge, &LibNrvWorkerInterface::signalLogLine);
        bridge->logInfo(QStringLiteral("dropped before the worker"));
        qWarning("an early Qt warning");
        QCOMPARE(lines.count(), 0);

        const QStringList existing = bridge->getExistingLogLines();
        QCOMPARE(existing.size(), 1);
        QVERIFY(existing.first().startsWith(QLatin1String("The worker object was not available")));

        QCOMPARE(bridge->goBackToPhase(300), false);
        QCOMPARE(bridge->skipOptionalSetting(-1), false);
        QCOMPARE(bridge->executeUserInterventionActivity(nullptr), false);
        QCOMPARE(bridge->getUsername(), QString());
        QVERIFY(bridge->getUserInterventionData() == nullptr);
        QVERIFY(bridge->getSettingsToBeFixed().isEmpty());
        QVERIFY(!bridge->getApplicationFilePath().isEmpty());
    }

    void createWorkerThreadOnce()
    {
        QVERIFY(bridge->createWorkerThread());
        nrv::linuxdouble::installInterfaces(nrv::LibNrvWorker::getInstance()->getRuntimeData());
        QVERIFY(bridge->workerThreadObject()->isRunning());
        QCOMPARE(bridge->workerObject()->thread(), bridge->workerThreadObject());

        QCOMPARE(bridge->createWorkerThread(), false);
        QTRY_VERIFY(log().contains(QLatin1String("[!!! ERROR !!!] Attempted to create another worker object!  Ignoring!")));
        QTRY_VERIFY(log().contains(QLatin1String("*DEBUG* [QT] Starting up... (Lower level log verification.)")));
        QVERIFY(!log().contains(QLatin1String("dropped before the worker")));
        QVERIFY(!log().contains(QLatin1String("an early Qt warning")));
    }

    void qtMessagesByLevel()
    {
        qWarning("a QML warning");
        qCritical("a critical message");
        qInfo("an informational message");
        QTRY_VERIFY(log().contains(QLatin1String("<WARNING> [QT] a QML warning")));
        QTRY_VERIFY(log().contains(QLatin1String("[!!! ERROR !!!] [QT] a critical message")));
        QTRY_VERIFY(log().contains(QLatin1String("s] [QT] an informational message")));

        // Qt aborts right after a fatal message: its line is written at once.
        logQtLibraryMessages(QtFatalMsg, QMessageLogContext(), QStringLiteral("a fatal message"));
        QVERIFY(log().contains(QLatin1String("[!!! ERROR !!!] [QT][ !!! FATAL !!! ] a fatal message")));
        QVERIFY(!log().contains(QLatin1String("[QT] a fatal message")));
    }

    // A line from QML is written on the worker thread and comes back as the
    // logger wrote it.
    void logLineRoundTrip()
    {
        QSignalSpy added(bridge, &LibNrvWorkerInterface::signalLogLineAdded);
        bridge->logInfo(QStringLiteral("[UI] hello from the screens"));
        auto cameBack = [&added]() {
            for (const QList<QVariant>& args : added) {
                if (args.at(0).toString().endsWith(QLatin1String("] [UI] hello from the screens"))) {
                    return true;
                }
            }
            return false;
        };
        QTRY_VERIFY(cameBack());
        QTRY_VERIFY(bridge->getExistingLogLines().join(QLatin1Char('\n')).contains(QLatin1String("[UI] hello from the screens")));
    }

    void firstStep()
    {
        const QString config = dir.filePath(QStringLiteral("network_config.xml"));
        QVERIFY(apptest::writeFile(config, apptest::signedConfiguration()));
        bridge->setConfigurationFilePath(config);

        QSignalSpy statuses(bridge, &LibNrvWorkerInterface::signalStatusUpdate);
        QSignalSpy errors(bridge, &LibNrvWorkerInterface::signalError);
        bridge->execute();
        // The step ends with a status for the screens or an error.
        QTRY_VERIFY_WITH_TIMEOUT(errors.count() > 0 || (statuses.count() > 0 && statuses.last().at(0).toInt() > 103 &&
                                                        statuses.last().at(0).toInt() % 100 != 0),
                                 10000);
        QVERIFY(!statuses.isEmpty());
        QCOMPARE(statuses.first().at(0).toInt(), 100);

        QCOMPARE(bridge->getConfigurationFilePath(), QDir(dir.path()).absolutePath() + QLatin1Char('/'));
        QCOMPARE(bridge->getServerUri(), QStringLiteral("http://127.0.0.1:9/"));
    }

    // A line logged inside a worker operation that QML called reaches QML from
    // the event loop, once the operation (and the worker's locks) are done.
    void reportsOnTheGuiThreadArriveLater()
    {
        QSignalSpy added(bridge, &LibNrvWorkerInterface::signalLogLineAdded);
        // Refused once a configuration was parsed, with an error line.
        bridge->setConfigurationFilePath(dir.filePath(QStringLiteral("other.xml")));
        QCOMPARE(added.count(), 0);
        QTRY_VERIFY(added.count() > 0);
    }

    void shutdown()
    {
        QSignalSpy terminated(bridge, &LibNrvWorkerInterface::signalWorkerTerminated);
        bridge->shutdownThread();
        QVERIFY(!bridge->workerThreadObject()->isRunning());
        QTRY_COMPARE(terminated.count(), 1);
        QVERIFY(bridge->workerObject()->getWorkerObject() == nullptr);

        // Once the worker is gone every operation answers its neutral value.
        QCOMPARE(bridge->getUsername(), QString());
        QCOMPARE(bridge->getExistingLogLines().size(), 1);
        QSignalSpy executed(bridge, &LibNrvWorkerInterface::signalStatusUpdate);
        bridge->execute();
        QTest::qWait(50);
        QCOMPARE(executed.count(), 0);

        bridge->shutdownThread();
        QCOMPARE(log().count(QLatin1String("Got a request to terminate the worker thread.")), 2);

        // A late request to the object of the ended thread does nothing at all.
        nrv::ThreadedWorker* worker = bridge->workerObject();
        QSignalSpy refreshed(worker, &nrv::ThreadedWorker::signalToFixRefreshed);
        QSignalSpy results(worker, &nrv::ThreadedWorker::signalExecuteResult);
        worker->slotTerminate();
        worker->slotRefreshSettingsToFix();
        worker->slotExecute();
        QCOMPARE(refreshed.count(), 0);
        QCOMPARE(results.count(), 0);
        QVERIFY(worker->getWorkerObject() == nullptr);
    }
};

QTEST_MAIN(BridgeTest)
#include "bridge_test.moc"
