// One running instance: two real processes of the program hand over the
// wake-up message; a live first instance that does not answer is never taken for absent; a lock left
// by a process that is gone, or that goes while the next start waits for an answer, lets the next one
// start; a lock that cannot be made, or only where another user could take it, is no proof of
// another instance: the program starts and says why.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/app/apptesthelpers.h"

class SingleInstanceTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir runtimeDir;
    QTemporaryDir home;

    QString base() const
    {
        return runtimeDir.path() + QStringLiteral("/Vantrel-") + QString::number(getuid());
    }

    void start(QProcess& process)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(NRV_APP_BINARY),
                      {QStringLiteral("-configFile"), home.filePath(QStringLiteral("none.xml"))});
        QVERIFY(process.waitForStarted(5000));
    }

    // Starts the program in a mount namespace of its own, after the shell commands in setup have
    // run there, with privateTmp standing for /tmp (where its log goes) and holding its home.
    // Without runtime, no XDG_RUNTIME_DIR is set.
    void startInNamespace(QProcess& process, const QString& setup, const QString& runtime, const QString& privateTmp)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.remove(QStringLiteral("TMPDIR"));
        if (!runtime.isEmpty()) {
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        }
        QVERIFY(QDir(privateTmp).mkpath(QStringLiteral("home")));
        env.insert(QStringLiteral("HOME"), QStringLiteral("/tmp/home"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        const QString inside = setup + QStringLiteral(" && mount --bind '") + privateTmp +
                               QStringLiteral("' /tmp && exec \"$@\"");
        process.start(QStringLiteral("unshare"),
                      {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                       QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), inside, QStringLiteral("sh"),
                       QStringLiteral(NRV_APP_BINARY), QStringLiteral("-configFile"),
                       QStringLiteral("/tmp/home/none.xml")});
        QVERIFY(process.waitForStarted(5000));
    }

    static void stop(QProcess& process)
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(runtimeDir.isValid());
        QVERIFY(home.isValid());
        // Qt uses a runtime directory only when it is private to the user.
        QVERIFY(QFile::setPermissions(runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void secondStartWakesTheFirst()
    {
        QProcess first;
        start(first);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(base() + QStringLiteral(".socket")), 10000);

        QProcess second;
        QElapsedTimer timer;
        timer.start();
        start(second);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(first.state(), QProcess::Running);
        stop(first);
    }

    // A live process holds the lock but does not answer: the second start is no second wizard.
    // It says why on standard error and ends.
    void silentLiveFirstInstanceIsNeverTakenForAbsent()
    {
        QFile::remove(base() + QStringLiteral(".socket"));
        QLockFile lock(base() + QStringLiteral(".lock"));
        QVERIFY(lock.tryLock(0));
        QProcess second;
        start(second);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(second.readAllStandardError().contains("already running"));
        lock.unlock();
    }

    // The first instance holds its lock and takes the message but does not answer (it is stalled,
    // or closing), and ends while the second start waits: the second one takes over and says so,
    // instead of refusing with "did not answer".
    void aFirstInstanceThatEndsUnansweredLetsTheSecondStart()
    {
        QFile::remove(base() + QStringLiteral(".socket"));
        QLockFile lock(base() + QStringLiteral(".lock"));
        QVERIFY(lock.tryLock(0));
        QLocalServer stalled;
        stalled.setSocketOptions(QLocalServer::UserAccessOption);
        QVERIFY(stalled.listen(base() + QStringLiteral(".socket")));
        QProcess second;
        const auto ended = qScopeGuard([&second] { stop(second); });
        start(second);
        QVERIFY(stalled.waitForNewConnection(10000));
        lock.unlock();
        delete stalled.nextPendingConnection();
        stalled.close();

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(base() + QStringLiteral(".socket")) ||
                                     second.state() == QProcess::NotRunning,
                                 10000);
        const QByteArray said = second.readAllStandardError();
        QVERIFY2(second.state() == QProcess::Running, said.constData());
        QVERIFY2(said.contains("has ended since"), said.constData());
        QVERIFY2(!said.contains("did not answer."), said.constData());
    }

    // Where the lock cannot be made, nothing proves that another instance runs: the wizard
    // starts, and standard error says what failed. A directory that another user owns or may
    // write to is not used, so another local user cannot keep the wizard from starting.
    void aLockThatCannotBeMadeStartsTheWizardAndSaysWhy_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("runtimeSet");
        QTest::addColumn<QString>("says");
        QTest::newRow("read-only runtime directory")
            << QStringLiteral("mount -t tmpfs -o ro,mode=700 tmpfs \"$R\"") << true
            << QStringLiteral("read-only file system");
        QTest::newRow("full runtime directory")
            << QStringLiteral("mount -t tmpfs -o size=16k,mode=700 tmpfs \"$R\" && "
                              "{ cat /dev/zero > \"$R/fill\" 2>/dev/null; true; }")
            << true << QStringLiteral("may be full");
        QTest::newRow("runtime directory others may write to")
            << QStringLiteral("chmod 777 \"$R\"") << true << QStringLiteral("other users may write to");
        // Without XDG_RUNTIME_DIR the lock goes to the temporary directory, here a read-only one.
        QTest::newRow("no runtime directory, read-only temporary directory")
            << QStringLiteral("mount -t tmpfs -o ro,mode=755 tmpfs \"$R\" && export TMPDIR=\"$R\"") << false
            << QStringLiteral("cannot be made (Read-only file system)");
        // Without XDG_RUNTIME_DIR, another user has made first every name in /tmp that the
        // program might use for its lock, one claiming a live process.
        QTest::newRow("another user's directories in /tmp")
            << QStringLiteral("for d in \"$T/vantrel-runtime-$U\" \"$T/runtime-$N\"; do "
                              "mkdir -m 777 \"$d\" && chown 65534 \"$d\"; done && "
                              "printf '%s\\nvantrel\\n\\n' $$ > \"$T/Vantrel-$U.lock\" && "
                              "chown 65534 \"$T/Vantrel-$U.lock\"")
            << false << QStringLiteral("belongs to another user");
    }

    void aLockThatCannotBeMadeStartsTheWizardAndSaysWhy()
    {
        QFETCH(QString, setup);
        QFETCH(bool, runtimeSet);
        QFETCH(QString, says);
        if (geteuid() != 0) {
            QSKIP("needs root for a mount namespace");
        }
        // Both lie outside /tmp, which the program's namespace covers.
        const QString outside = QStringLiteral(NRV_TEST_BINARY_DIR "/singleinstance-XXXXXX");
        if (outside.startsWith(QLatin1String("/tmp/"))) {
            QSKIP("the build lies under /tmp, which the program's namespace covers");
        }
        QTemporaryDir runtime(outside);
        QTemporaryDir privateTmp(outside);
        QVERIFY(runtime.isValid() && privateTmp.isValid());
        QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const struct passwd* user = getpwuid(getuid());
        QVERIFY(user != nullptr);
        setup.replace(QLatin1String("$R"), runtime.path())
            .replace(QLatin1String("$T"), privateTmp.path())
            .replace(QLatin1String("$U"), QString::number(getuid()))
            .replace(QLatin1String("$N"), QString::fromLocal8Bit(user->pw_name));

        QProcess wizard;
        const auto ended = qScopeGuard([&wizard] { stop(wizard); });
        startInNamespace(wizard, setup, runtimeSet ? runtime.path() : QString(), privateTmp.path());
        const QString log = privateTmp.filePath(QStringLiteral("Vantrel.log"));
        QTRY_VERIFY_WITH_TIMEOUT(apptest::readFile(log).contains(QLatin1String("Startup Phase entered!")) ||
                                     wizard.state() == QProcess::NotRunning,
                                 20000);
        const QByteArray said = wizard.readAllStandardError();
        QVERIFY2(wizard.state() == QProcess::Running, said.constData());
        QVERIFY2(said.contains("cannot make sure that it runs only once") && said.contains(says.toUtf8()),
                 said.constData());
        QVERIFY2(!said.contains("already running"), said.constData());
    }

    // A lock file whose process is gone (a crash) does not block later starts.
    void staleLockIsTakenOver()
    {
        QFile stale(base() + QStringLiteral(".lock"));
        QVERIFY(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The pid of a process that cannot exist, on this host.
        stale.write("2147483646\nvantrel\n" + QHostInfo::localHostName().toUtf8() + "\n");
        stale.close();
        QFile::remove(base() + QStringLiteral(".socket"));

        QProcess first;
        start(first);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(base() + QStringLiteral(".socket")), 10000);
        QCOMPARE(first.state(), QProcess::Running);
        stop(first);
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "singleinstance_test.moc"
