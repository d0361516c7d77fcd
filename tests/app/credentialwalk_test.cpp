// Credentials given on the command line answer the credential phase: the
// wizard walks on the doubled machine past the credential phase without
// showing the credentials form, and the password never reaches the log.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/libnrvworkerinterface.h"
#include "app/threadedworker.h"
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

        QSignalSpy statuses(bridge, &LibNrvWorkerInterface::signalStatusUpdate);
        QSignalSpy errors(bridge, &LibNrvWorkerInterface::signalError);
        QSignalSpy results(bridge->workerObject(), &nrv::ThreadedWorker::signalExecuteResult);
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
            const int before = results.count();
            bridge->execute();
            QTRY_VERIFY_WITH_TIMEOUT(results.count() > before || !errors.isEmpty(), 20000);
        }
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
