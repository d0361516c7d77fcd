// Credentials given on the command line answer the credential phase: the
// wizard walks on the doubled machine past the credential phase without
// showing the credentials form, and the password never reaches the log.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/libnrvworkerinterface.h"
#include "tests/app/apptesthelpers.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "worker/libnrvworker.h"


class CredentialWalkTest : public QObject {
    Q_OBJECT
private slots:
    void commandLineCredentialsAnswerTheCredentialPhase()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        const QString config = dir.filePath(QStringLiteral("network_config.xml"));
        QVERIFY(apptest::writeFile(config, apptest::credentialConfiguration()));
        const QString logPath = dir.filePath(QStringLiteral("test.log"));

        LibNrvWorkerInterface* bridge = LibNrvWorkerInterface::getInstance();
        bridge->setLogFileForWorker(logPath);
        nrv::linuxdouble::reset();
        QVERIFY(bridge->createWorkerThread());
        nrv::linuxdouble::installInterfaces(nrv::LibNrvWorker::getInstance()->getRuntimeData());
        QVERIFY(bridge->parseCommandLine({QStringLiteral("vantrel"), QStringLiteral("-configFile"), config,
                                          QStringLiteral("-name"), QStringLiteral("Staff"),
                                          QStringLiteral("-username"), QStringLiteral("cli.user"),
                                          QStringLiteral("-password"), QStringLiteral("cli-Pass-42")}));

        // Only the bridge's signals, which reach this thread from its event loop: a spy on the
        // worker's own object would be filled by the worker thread while this one reads it.
        QSignalSpy statuses(bridge, &LibNrvWorkerInterface::signalStatusUpdate);
        QSignalSpy errors(bridge, &LibNrvWorkerInterface::signalError);
        // A step's result is the report that follows its end: the worker says it is done first.
        int reportsAtEnd = -1;
        const QMetaObject::Connection ends = connect(bridge, &LibNrvWorkerInterface::stepRunningChanged, this, [&]() {
            if (!bridge->stepRunning()) {
                reportsAtEnd = statuses.count() + errors.count();
            }
        });
        auto seen = [&statuses](int status) {
            for (const QList<QVariant>& args : statuses) {
                if (args.at(0).toInt() == status) {
                    return true;
                }
            }
            return false;
        };
        // Each step ends where the screens would let the user go on; go on at
        // once, until the configuration phase (after the credentials) is entered.
        for (int step = 0; step < 10 && errors.isEmpty() && !seen(500); ++step) {
            reportsAtEnd = -1;
            bridge->execute();
            QTRY_VERIFY_WITH_TIMEOUT(reportsAtEnd >= 0 && statuses.count() + errors.count() > reportsAtEnd, 20000);
        }
        disconnect(ends);
        QVERIFY(seen(300));
        QVERIFY(seen(500));
        QVERIFY2(!seen(301), "the credentials form was asked for");
        QCOMPARE(bridge->getUsername(), QStringLiteral("cli.user"));

        bridge->shutdownThread();
        QVERIFY(!apptest::readFile(logPath).contains(QLatin1String("cli-Pass-42")));
        bridge->teardown();
    }
};

QTEST_MAIN(CredentialWalkTest)
#include "credentialwalk_test.moc"
