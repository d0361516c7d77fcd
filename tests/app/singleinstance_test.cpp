// One running instance: two real processes of the program hand over the
// wake-up message; a live first instance that does not answer is never taken for absent; a lock left
// by a process that is gone lets the next one start.
#include <QElapsedTimer>
#include <QFile>
#include <QHostInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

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
