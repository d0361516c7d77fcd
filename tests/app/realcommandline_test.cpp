// The real program, started with hostile command lines and short identity names, seen as another
// local user and a help desk see it: its /proc/PID/cmdline once it has read its arguments, and its
// log. No secret may show in either; names are masked where they stand as names and never inside
// words; every value the program cannot place is hidden.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

#include "tests/app/apptesthelpers.h"

namespace {

// The markers the program puts in place of what it masks.
const char kMarkers[] = "Removed|provided|NetworkIdentity|LoggedOnUser|ComputerName|OSUsernameRemoved|"
                        "EnrollmentGuid|AuthorizationToken|DPSK";

// A marker glued to a letter or digit: a word the masking broke open.
const QRegularExpression kMarkerInWord(QStringLiteral("[A-Za-z0-9][\\[<](%1)[\\]>]|[\\[<](%1)[\\]>][A-Za-z0-9]")
                                           .arg(QLatin1String(kMarkers)));

// name standing as a whole name, in any case: no letter, digit, "_" or "-" on either side.
QRegularExpression wholeName(const QString& name)
{
    return QRegularExpression(QStringLiteral("(?<![A-Za-z0-9_\\-])%1(?![A-Za-z0-9_\\-])")
                                  .arg(QRegularExpression::escape(name)),
                              QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

class RealCommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStringLiteral(NRV_APP_BINARY).startsWith(QLatin1String("/tmp/"))) {
            QSKIP("the program lies under /tmp, which this test replaces with a /tmp of the program's own");
        }
    }

    void program_data()
    {
        QTest::addColumn<QByteArrayList>("arguments");  // after the program path
        QTest::addColumn<QString>("user");              // the home directory's name
        QTest::addColumn<QString>("computer");          // /etc/hostname
        QTest::addColumn<QByteArrayList>("secrets");    // in neither /proc/PID/cmdline nor the log
        QTest::addColumn<QStringList>("names");         // not in the log as whole names
        QTest::addColumn<QStringList>("lines");         // in the log

        QTest::newRow("short login on the command line")
            << QByteArrayList{"-username", "ed", "-password", "pw-Secret-1", "-name", "Staff wired", "-d"} << "u1"
            << "host1" << QByteArrayList{"pw-Secret-1", " ed "} << QStringList{"ed"}
            << QStringList{"\tSelected Network Name : Staff wired", "Raw command line passed in : "};
        QTest::newRow("login in another case, computer in a host name, sentence ends")
            << QByteArrayList{"-username", "Ed", "-password", "pw-Secret-2", "-d"} << "ed"
            << "li.example.org" << QByteArrayList{"pw-Secret-2"} << QStringList{"ed", "li", "li.example.org"}
            << QStringList{"/tmp/home/[NetworkIdentity]/network_config.xml"};
        QTest::newRow("one-letter user name")
            << QByteArrayList{"-username", "a", "-password", "pw-Secret-3", "-d"} << "a" << "b"
            << QByteArrayList{"pw-Secret-3"} << QStringList{}
            << QStringList{"/tmp/home/[NetworkIdentity]/network_config.xml", "Checking the OS version and parsing the "
                                                                              "configuration."};
        QTest::newRow("URL password holding the user name")
            << QByteArrayList{"-url", "http://user:user2024!x@127.0.0.1:9/network_config.xml", "-d"} << "u2" << "host2"
            << QByteArrayList{"user2024!x", "2024!x", "user:"} << QStringList{}
            << QStringList{"Raw command line passed in : "};
        QTest::newRow("one-letter login before a password holding its letter")
            << QByteArrayList{"-username", "e", "-password", "secret-pw", "-d"} << "u3" << "host3"
            << QByteArrayList{"secret-pw", "sxcrxt", "crxt"} << QStringList{} << QStringList{};
        QTest::newRow("query value the prefix of a later one")
            << QByteArrayList{"-url",
                              "nrv://127.0.0.1:9/network_config.xml?enrollmentGuid=Enrollment-abc&"
                              "authorizationToken=TOKEN-abc&dpsk=TOKEN-abc-and-more",
                              "-d"}
            << "u4" << "host4" << QByteArrayList{"Enrollment-abc", "TOKEN-abc", "-and-more"} << QStringList{}
            << QStringList{};
        QTest::newRow("password that is not UTF-8")
            << QByteArrayList{"-password", "Pw-\xe9t\xe9", "-username", "u5x", "-d"} << "u5" << "host5"
            << QByteArrayList{"Pw-\xe9t\xe9", "Pw-"} << QStringList{} << QStringList{};
        QTest::newRow("mistyped option")
            << QByteArrayList{"-pasword", "Typo-Secret-77", "-d"} << "u6" << "host6"
            << QByteArrayList{"Typo-Secret-77"} << QStringList{}
            << QStringList{"Raw command line passed in : ", "-pasword <provided>",
                           "Error parsing command line arguments!  Error : Unknown option 'pasword'."};
        QTest::newRow("after the end of options")
            << QByteArrayList{"-d", "--", "-pasword", "Typo-Secret-78"} << "u7" << "host7"
            << QByteArrayList{"Typo-Secret-78", "pasword"} << QStringList{} << QStringList{"-- <provided> <provided>"};
    }

    void program()
    {
        QFETCH(QByteArrayList, arguments);
        QFETCH(QString, user);
        QFETCH(QString, computer);
        QFETCH(QByteArrayList, secrets);
        QFETCH(QStringList, names);
        QFETCH(QStringList, lines);

        // A private /tmp holding the home, the log and the files that stand in for the machine's.
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString home = QStringLiteral("home/") + user;
        QVERIFY(QDir(tmp.path()).mkpath(home + QStringLiteral("/Desktop")));
        QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("runtime")));
        QVERIFY(QFile::setPermissions(tmp.filePath(QStringLiteral("runtime")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(apptest::writeFile(tmp.filePath(home + QStringLiteral("/network_config.xml")),
                                   apptest::signedConfiguration()));
        QVERIFY(apptest::writeFile(tmp.filePath(QStringLiteral("hostname")), computer.toUtf8() + "\n"));
        QVERIFY(apptest::writeFile(tmp.filePath(QStringLiteral("os-release")),
                                   "NAME=\"Ubuntu\"\nVERSION_ID=\"22.04\"\nID=ubuntu\n"));

        QByteArrayList given = arguments;
        if (!arguments.contains("-url") && !arguments.contains("--")) {
            given = QByteArrayList{"-configFile", "/tmp/" + home.toUtf8() + "/network_config.xml"} + given;
        }
        // The arguments reach the program through xargs -0, so that every byte arrives as given
        // (QProcess would hand them over as text).
        QByteArray list;
        for (const QByteArray& arg : given) {
            list += arg + '\0';
        }
        QVERIFY(apptest::writeFile(tmp.filePath(QStringLiteral("args")), list));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), QStringLiteral("/tmp/") + home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/tmp/runtime"));
        env.remove(QStringLiteral("TMPDIR"));
        QProcess runner;
        runner.setProcessEnvironment(env);
        runner.start(QStringLiteral("unshare"),
                     {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                      QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                      QStringLiteral("mount --bind \"$0/hostname\" /etc/hostname && "
                                     "mount --bind \"$0/os-release\" /etc/os-release && "
                                     "exec xargs -0 -a \"$0/args\" sh -c 'mount --bind \"$0\" /tmp && exec \"$@\"' "
                                     "\"$0\" \"$1\""),
                      tmp.path(), QStringLiteral(NRV_APP_BINARY)});
        QVERIFY(runner.waitForStarted(5000));
        // The program: the child of xargs that runs its binary.
        const QString children = QStringLiteral("/proc/%1/task/%1/children").arg(runner.processId());
        const QString binary = QFileInfo(QStringLiteral(NRV_APP_BINARY)).canonicalFilePath();
        auto program = [&children, &binary]() -> qint64 {
            for (const QString& child : apptest::readFile(children).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(child)).symLinkTarget() == binary) {
                    return child.toLongLong();
                }
            }
            return 0;
        };
        qint64 pid = 0;
        QTRY_VERIFY_WITH_TIMEOUT((pid = program()) > 0, 10000);
        const auto stop = qScopeGuard([&runner, pid] {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
            if (!runner.waitForFinished(10000)) {
                ::kill(static_cast<pid_t>(pid), SIGKILL);
                runner.waitForFinished(5000);
            }
        });

        const QString logPath = tmp.filePath(QStringLiteral("Vantrel.log"));
        auto settled = [&logPath] {
            const QString log = apptest::readFile(logPath);
            return log.contains(QLatin1String("[UI] Got an error code")) ||
                   log.contains(QLatin1String("Error parsing command line arguments"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 30000);
        QTest::qWait(500);

        QFile cmdlineFile(QStringLiteral("/proc/%1/cmdline").arg(pid));
        QVERIFY2(cmdlineFile.open(QIODevice::ReadOnly), qPrintable(apptest::readFile(logPath).right(1500)));
        QByteArray cmdline = cmdlineFile.readAll();
        QVERIFY2(cmdline.startsWith(QByteArray(NRV_APP_BINARY)), cmdline.constData());
        cmdline.replace('\0', ' ');
        QFile logFile(logPath);
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        const QByteArray logRaw = logFile.readAll();
        const QString log = QString::fromUtf8(logRaw);

        for (const QByteArray& secret : secrets) {
            QVERIFY2(!cmdline.contains(secret), cmdline.constData());
            QVERIFY2(!logRaw.contains(secret), secret.constData());
        }
        for (const QString& line : log.split(QLatin1Char('\n'))) {
            QVERIFY2(!kMarkerInWord.match(line).hasMatch(), qPrintable(line));
            for (const QString& name : names) {
                QVERIFY2(!wholeName(name).match(line).hasMatch(), qPrintable(name + QStringLiteral(": ") + line));
            }
        }
        for (const QString& line : lines) {
            QVERIFY2(log.contains(line), qPrintable(line));
        }
    }
};

QTEST_GUILESS_MAIN(RealCommandLineTest)
#include "realcommandline_test.moc"
