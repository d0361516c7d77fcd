// The command line: what the parser accepts, how the raw line is shown, and
// what reaches the worker and the log, with no secret ever written out.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/commandlineparameters.h"
#include "app/libnrvworkerinterface.h"
#include "app/programarguments.h"
#include "app/threadedworker.h"
#include "tests/app/apptesthelpers.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "util/encoder.h"
#include "util/logger.h"
#include "worker/libnrvworker.h"

namespace {

// Exercises the handling of the command line at three depths: static parsing and masking functions
// on plain argument lists, the bridge's parseCommandLine against a real worker and its log file,
// and ProgramArguments over a writable argv as main would receive it. The table-driven slots take
// their rows from the matching _data slots. One worker, one session and one growing log are shared
// by the whole run, so what an earlier slot stores or logs is still there for a later one. The
// last slot relies on this: it searches everything logged so far for the secrets used before it.
const char kUser[] = "jdoe.secret";
const char kPassword[] = "Pa55-w0rd!x";
const char kGuid[] = "Enrollment-5f1e2d3c";
const char kToken[] = "TOKEN-9a8b7c6d";

// Gives the form in which the tests hand a DPSK to the -dpsk option. The encoder returns a C
// buffer that the caller must release with free, hence the explicit deleter. Two calls with the
// same text must give the same result, because programArguments builds its expected value with a
// second call.
QString obfuscated(const char* plain)
{
    nrv::Encoder encoder;
    std::unique_ptr<char, decltype(&std::free)> hex(encoder.nrvObfuscate(plain), &std::free);
    return hex ? QString::fromLatin1(hex.get()) : QString();
}

// The functions under test take the program path as element 0, as argv has it, so each row lists
// only what follows. The expected masked lines begin with the same path.
QStringList args(const QStringList& rest)
{
    return QStringList{QStringLiteral("/usr/bin/vantrel")} + rest;
}

}  // namespace

// Qt Test calls initTestCase before the other slots and cleanupTestCase after them, wherever they
// are declared; the test slots run in the order of declaration. That order matters from applied
// onwards, since those slots change the worker's session or read what has been logged.
class CommandLineTest : public QObject {
    Q_OBJECT
private:
    LibNrvWorkerInterface* bridge = LibNrvWorkerInterface::getInstance();
    QTemporaryDir dir;
    QString logPath;
    // Computed once when the test object is built, so the row that passes the value in and the
    // final search of the log use the same text.
    QString dpsk = obfuscated("dpsk-plain-value");

    QString log() { return apptest::readFile(logPath); }
    // Waits until the worker thread has written everything queued so far.
    void flushLog()
    {
        // The number makes each marker new, so one left by an earlier flush cannot end the wait
        // too soon. The closing dashes keep numbers apart as well: "--- mark 1 ---" is not
        // contained in "--- mark 11 ---".
        const QString marker = QStringLiteral("--- mark %1 ---").arg(++marks);
        bridge->logInfo(marker);
        // The log lines are written on the worker thread, so the file is polled while events are
        // processed. A timeout marks the test as failed but returns only from this helper, and the
        // calling slot goes on.
        QTRY_VERIFY(log().contains(marker));
    }
    int marks = 0;

private slots:
    void parser_data()
    {
        // For rows with ok false the last three columns are only placeholders, because parser
        // returns before it compares them.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("debug");
        QTest::newRow("nothing") << args({}) << true << "" << "" << false;
        QTest::newRow("one dash switch") << args({"-d"}) << true << "" << "" << true;
        QTest::newRow("two dashes") << args({"--name", "Staff", "--d"}) << true << "Staff" << "" << true;
        // Only the first equals sign separates the option from its value: "-password=s3cr=t" gives
        // "s3cr=t", with the second sign kept.
        QTest::newRow("equals form") << args({"-password=s3cr=t"}) << true << "" << "s3cr=t" << false;
        QTest::newRow("last value counts") << args({"-name", "A", "-name", "B"}) << true << "B" << "" << false;
        QTest::newRow("ignored options") << args({"-temp", "x", "-ip", "10.0.0.1"}) << true << "" << "" << false;
        QTest::newRow("unknown option") << args({"-bogus"}) << false << "" << "" << false;
        QTest::newRow("missing value") << args({"-name"}) << false << "" << "" << false;
        QTest::newRow("no help option") << args({"-help"}) << false << "" << "" << false;
    }

    void parser()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, ok);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, debug);
        CommandLineParameters params;
        QCOMPARE(params.parse(arguments), ok);
        // A refused command line has to explain itself with a text; what the fields hold after a
        // failed parse is not checked.
        if (!ok) {
            QVERIFY(!params.errorText().isEmpty());
            return;
        }
        QCOMPARE(params.name, name);
        QCOMPARE(params.password, password);
        QCOMPARE(params.debug, debug);
    }

    void maskedLine_data()
    {
        // In the expected text every argument is followed by one space, the last one included, so
        // the trailing space in each row is part of the comparison.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("shown");
        QTest::newRow("separate values")
            << args({"-username", "bob", "-password", "pw", "-name", "Staff"})
            << "/usr/bin/vantrel -username <provided> -password <provided> -name Staff ";
        QTest::newRow("equals form") << args({"--dpsk=abcd", "-url=http://x/"})
                                     << "/usr/bin/vantrel --dpsk=<provided> -url=http://x/ ";
        // A value that looks like an option is still the value.
        QTest::newRow("dash value") << args({"-password", "-d", "-e"})
                                    << "/usr/bin/vantrel -password <provided> -e ";
        // With no value there is nothing to hide, so no placeholder appears and the option stands
        // alone.
        QTest::newRow("missing value") << args({"-enrollmentGuid"}) << "/usr/bin/vantrel -enrollmentGuid ";
        // What the program cannot place may be a secret given in a wrong form.
        QTest::newRow("after the end of options") << args({"--", "-password", "pw"})
                                                  << "/usr/bin/vantrel -- <provided> <provided> ";
        // The unknown option's own name stays readable, but the argument after it may be its value
        // and is masked. Parsing then picks up again at -name, whose value is shown.
        QTest::newRow("mistyped option") << args({"-pasword", "Typo-Secret-77", "-name", "Staff", "-d"})
                                         << "/usr/bin/vantrel -pasword <provided> -name Staff -d ";
        QTest::newRow("mistyped option, equals form, switch with a value")
            << args({"-pasword=Typo-Secret-77", "-d=x", "-e"}) << "/usr/bin/vantrel -pasword=<provided> -d=<provided> -e ";
        QTest::newRow("stray argument") << args({"Stray-Secret", "-name", "Staff"})
                                        << "/usr/bin/vantrel <provided> -name Staff ";
        // The argument after an unknown option is not taken as its value when it is itself a known
        // option. Otherwise -name would be masked and "Staff" would become a stray argument.
        QTest::newRow("unknown option before a known one") << args({"-bogus", "-name", "Staff"})
                                                           << "/usr/bin/vantrel -bogus -name Staff ";
        // Only the parts of the URL that carry credentials are replaced: user name, password and
        // the dpsk value. Host, path and the unrelated x=y stay, so the log still shows where the
        // hand-off pointed.
        QTest::newRow("URL pieces") << args({"-url", "nrvs://ed:pw@h/c.xml?dpsk=D1&x=y"})
                                    << "/usr/bin/vantrel -url nrvs://<provided>:<provided>@h/c.xml?dpsk=<provided>&x=y ";
    }

    void maskedLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, shown);
        QCOMPARE(CommandLineParameters::maskedCommandLine(arguments), shown);
    }

    // Everything sensitive the command line carries, by place: "s" a secret, "l" a login, "u" a
    // value the program cannot place.
    void sensitiveSpans_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("option values") << args({"-username", "bob", "--password=pw", "-name", "Staff", "-dpsk", "AB"})
                                       << QStringList{"l bob", "s pw", "s AB"};
        QTest::newRow("a one-letter login is no search pattern") << args({"-username", "e", "-password", "secret-pw"})
                                                                 << QStringList{"l e", "s secret-pw"};
        // The same option yields a different kind depending on its value: with the "Enrollment-"
        // prefix the user name counts as a secret instead of a login. The guidSwap slot shows the
        // matching treatment in the worker.
        QTest::newRow("a GUID in the user name's place") << args({"-username", "Enrollment-x1", "-password", "T"})
                                                         << QStringList{"s Enrollment-x1", "s T"};
        QTest::newRow("hand-off query, a value the prefix of a later one")
            << args({"-url", "nrvs://h/network_config.xml?enrollmentGuid=G1&authorizationToken=abc&dpsk=abc-and-more&x=y"})
            << QStringList{"s G1", "s abc", "s abc-and-more"};
        QTest::newRow("query keys in either case, equals form")
            << args({"-url=nrv://h/?ENROLLMENTGUID=G2&AuthorizationToken=T2"}) << QStringList{"s G2", "s T2"};
        // The password begins with the user name. Because each piece is given by its position, the
        // password is reported whole and the shorter name does not cut it up.
        QTest::newRow("user information of a URL, the password holding the user name")
            << args({"-configFile", "https://user:user2024!x@h/c.xml", "-url", "nrvs://solo@h/"})
            << QStringList{"l user", "s user2024!x", "l solo"};
        // A value that only looks like an option is still the secret; after "--" nothing is placed.
        QTest::newRow("dash value, end of options") << args({"-password", "-d", "--", "-password", "pw"})
                                                    << QStringList{"s -d", "u -password", "u pw"};
        QTest::newRow("mistyped option") << args({"-pasword", "Typo-Secret-77", "-e", "-x=1", "stray"})
                                         << QStringList{"u Typo-Secret-77", "u 1", "u stray"};
        QTest::newRow("nothing sensitive") << args({"-name", "Staff", "-url", "nrvs://h/network_config.xml", "-d"})
                                           << QStringList{};
    }

    void sensitiveSpans()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, pieces);
        // A span's offset and length count bytes, not QString characters, so the arguments are
        // converted before the call and the pieces are cut from the same byte strings.
        std::vector<std::string> bytes;
        for (const QString& arg : arguments) {
            bytes.push_back(arg.toStdString());
        }
        QStringList found;
        for (const CommandLineParameters::Span& span : CommandLineParameters::sensitiveSpans(bytes)) {
            // The letters are picked by the numeric value of the span's kind, so this string must
            // follow the order of that enumeration: secret, login, unplaced. For "--password=pw"
            // in the first row the span has index 3, offset 11 and length 2, which gives "s pw".
            const char* kinds = "slu";
            found.append(QString(QLatin1Char(kinds[static_cast<int>(span.kind)])) + QLatin1Char(' ') +
                         QString::fromStdString(bytes[span.index].substr(span.offset, span.length)));
        }
        // Sorting both lists leaves the order of the spans open, while a missing, additional or
        // repeated span still fails the comparison.
        found.sort();
        pieces.sort();
        QCOMPARE(found, pieces);
    }

    // The program's own options and their values, and what is left for Qt.
    void ownArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // One character per argument: "-" for the program path, "+" for the program's own, "." for
        // what goes to Qt. In the first row "-display :1" gives "..", "-name Staff" gives "++",
        // "-platform xcb" gives ".." and the last two give "++", together "-..++..++".
        QTest::addColumn<QString>("own");
        QTest::newRow("X11 options around the program's")
            << args({"-display", ":1", "-name", "Staff", "-platform", "xcb", "--d", "-url=nrvs://h/"}) << "-..++..++";
        QTest::newRow("a value that looks like Qt's option") << args({"-name", "-display"}) << "-++";
        QTest::newRow("an option neither knows") << args({"-bogus", "-e"}) << "-.+";
        // The "--" and everything after it belong to the program, even an argument spelled like
        // one of Qt's options. Before it, -style and its value still go to Qt.
        QTest::newRow("end of options") << args({"-style", "x", "--", "-platform"}) << "-..++";
        QTest::newRow("value missing") << args({"-platform", "xcb", "-name"}) << "-..+";
    }

    void ownArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, own);
        // This local string hides the counter of the same name that flushLog uses.
        QString marks;
        for (bool mine : CommandLineParameters::ownArguments(arguments)) {
            marks += mine ? QLatin1Char('+') : QLatin1Char('.');
        }
        marks[0] = QLatin1Char('-');  // the program path belongs to both
        QCOMPARE(marks, own);
    }

    // The working directory and the log path are set before the worker is created, so that its
    // thread starts with both in place and its files stay inside the temporary directory.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QDir::setCurrent(dir.path()));
        logPath = dir.filePath(QStringLiteral("test.log"));
        bridge->setLogFileForWorker(logPath);
        nrv::linuxdouble::reset();
        QVERIFY(bridge->createWorkerThread());
    }

    void cleanupTestCase() { bridge->teardown(); }

    // Rows run one after another against the one worker of the process.
    void applied_data()
    {
        // The lines column holds pieces of text that must occur somewhere in the log, not complete
        // lines: the masked raw command line, for example, is only given up to its second
        // placeholder.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("nothing") << args({}) << true
                                 << QStringList{"Command line parameters passed in : ",
                                                "\tNo parameters were passed in from the command line."};
        QTest::newRow("debug switch") << args({"-d"}) << true << QStringList{"\tDebug logging will be enabled."};
        QTest::newRow("ignored options") << args({"-temp", "x", "-ip", "y"}) << true
                                         << QStringList{"\tNo parameters were passed in from the command line."};
        QTest::newRow("unknown option")
            << args({"-bogus"}) << false
            << QStringList{"Error parsing command line arguments!  Error : Unknown option 'bogus'."};
        QTest::newRow("name without value")
            << args({"-name"}) << false
            << QStringList{"Error parsing command line arguments!  Error : Missing value after '-name'."};
        // The DPSK is passed in its encoded form here, while the final slot searches for both that
        // form and the plain text it was made from.
        QTest::newRow("every secret")
            << args({"-username", kUser, "-password", kPassword, "-enrollmentGuid", kGuid, "-authorizationToken",
                     kToken, "-dpsk", dpsk, "-name", "Staff"})
            << true
            << QStringList{"\tSelected Network Name : Staff", "\tUsername : <provided>", "\tPassword : <provided>",
                           "\tEnrollment GUID : <provided>", "\tAuthorization Token : <provided>",
                           "\tDPSK value : <provided>", "Raw command line passed in : /usr/bin/vantrel -username "
                                                        "<provided> -password <provided>"};
        // The token is acceptable by itself, yet the whole command line is refused because the
        // GUID lacks the expected form. The return value therefore covers storing the values as
        // well as parsing them.
        QTest::newRow("refused enrolment GUID")
            << args({"-enrollmentGuid", "not-a-guid", "-authorizationToken", kToken}) << false
            << QStringList{"Unable to store the enrollment token and/or authorization token!"};
        // The query's values are masked before the first line, not once the worker holds them.
        QTest::newRow("hand-off")
            << args({"-url", "nrvs://127.0.0.1:9/network_config.xml?enrollmentGuid=Enrollment-early&"
                             "authorizationToken=TOKEN-early&dpsk=dpsk-early"})
            << true
            << QStringList{"Raw command line passed in : /usr/bin/vantrel -url nrvs://127.0.0.1:9/network_config.xml?"
                           "enrollmentGuid=<provided>&authorizationToken=<provided>&dpsk=<provided>"};
        QTest::newRow("refused DPSK") << args({"-dpsk", "zz"}) << false
                                      << QStringList{"Unable to store the DPSK value provided to this application!"};
    }

    void applied()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, ok);
        QFETCH(QStringList, lines);
        QCOMPARE(bridge->parseCommandLine(arguments), ok);
        // parseCommandLine can return before its lines are in the file, so the queue is flushed
        // before the log is read.
        flushLog();
        const QString text = log();
        for (const QString& line : lines) {
            QVERIFY2(text.contains(line), qPrintable(line));
        }
    }

    // A user name that starts with "Enrollment-" is stored as the enrollment GUID and the password
    // beside it as the authorization token. The three calls build on each other: the second and
    // third are checked by finding the values of the first still stored.
    void guidSwap()
    {
        QVERIFY(bridge->parseCommandLine(args({"-username", "Enrollment-swap-1", "-password", "TOKEN-swap-1"})));
        QCOMPARE(bridge->getEnrollmentGuid(), QStringLiteral("Enrollment-swap-1"));
        QCOMPARE(bridge->getAuthorizationToken(), QStringLiteral("TOKEN-swap-1"));
        flushLog();
        QVERIFY(log().contains(QLatin1String("Swapping GUID token in to the proper location.")));

        // The prefix is compared case-sensitively.
        QVERIFY(bridge->parseCommandLine(args({"-username", "enrollment-swap-2", "-password", "TOKEN-swap-2"})));
        QCOMPARE(bridge->getEnrollmentGuid(), QStringLiteral("Enrollment-swap-1"));

        // A token alone is logged, not stored.
        QVERIFY(bridge->parseCommandLine(args({"-authorizationToken", "TOKEN-alone"})));
        QCOMPARE(bridge->getAuthorizationToken(), QStringLiteral("TOKEN-swap-1"));
    }

    // Outside the credential phase a given user name does not stop the
    // program: the worker keeps it for that phase.
    void usernameIsKeptForTheCredentialPhase()
    {
        // The user name has no "Enrollment-" prefix, so this is an ordinary login and no swap
        // takes place. The password is searched for again in the log at the end.
        QVERIFY(bridge->parseCommandLine(args({"-username", "later.user", "-password", "later-pass"})));
        nrv::RuntimeData* session = nrv::LibNrvWorker::getInstance()->getRuntimeData();
        QCOMPARE(session->getPreSetUsername(), std::string("later.user"));
        QCOMPARE(session->getPreSetPassword(), std::string("later-pass"));
    }

    // argv as main gets it: the program takes its options out before Qt sees them, masks
    // their secrets in the log and overwrites them in argv.
    void programArguments()
    {
        // One URL carries a user name, a password and all three query values. The token ends in
        // "%2B%2F", the percent-encoded "+/", so that its written and its decoded form differ and
        // both can be checked against the masking.
        const QString url = QStringLiteral(
            "nrvs://url.user.x:url-pass-x@h/network_config.xml?enrollmentGuid=Enrollment-argv&"
            "authorizationToken=TOKEN-argv%2B%2F&dpsk=dpsk-argv");
        const QStringList given = args({"-platform", "offscreen", "-name", "Staff wired", "-password", "argv-pass",
                                        "-url", url, "-dpsk", obfuscated("dpsk-plain-argv"), "-e"});
        std::vector<QByteArray> storage;
        std::vector<char*> argv;
        for (const QString& arg : given) {
            storage.push_back(arg.toLocal8Bit());
        }
        // The pointers are taken in a second loop, when storage has stopped growing. The non-const
        // data() gives each argument its own writable bytes, which are overwritten in place;
        // storage must outlive their use.
        for (QByteArray& arg : storage) {
            argv.push_back(arg.data());
        }
        // As in main, argv ends with a null pointer that the argument count does not include.
        argv.push_back(nullptr);

        ProgramArguments arguments(static_cast<int>(given.size()), argv.data());

        QStringList qt;
        for (int i = 0; i < arguments.qtArgc(); ++i) {
            qt.append(QString::fromLocal8Bit(arguments.qtArgv()[i]));
        }
        QCOMPARE(qt, args({"-platform", "offscreen"}));
        // The list for Qt has to end with a null pointer too, at its own shorter count.
        QCOMPARE(arguments.qtArgv()[arguments.qtArgc()], nullptr);
        // What Qt leaves of its share (here: the test's own command line) follows the program's options.
        QCOMPARE(ProgramArguments::forProgram().mid(0, given.size() - 2),
                 args({"-name", "Staff wired", "-password", "argv-pass", "-url", url, "-dpsk",
                       obfuscated("dpsk-plain-argv"), "-e"}));

        QString cmdline;
        // The loop runs over the original count: argv keeps all its entries, and only bytes inside
        // them change.
        for (int i = 0; i < static_cast<int>(given.size()); ++i) {
            cmdline += QString::fromLocal8Bit(argv[i]) + QLatin1Char(' ');
        }
        for (const QString& secret : {QStringLiteral("argv-pass"), QStringLiteral("url.user.x"),
                                      QStringLiteral("url-pass-x"), QStringLiteral("Enrollment-argv"),
                                      QStringLiteral("TOKEN-argv"), QStringLiteral("dpsk-argv"),
                                      obfuscated("dpsk-plain-argv")}) {
            QVERIFY2(!cmdline.contains(secret), qPrintable(secret));
        }
        // The overwriting keeps the length, nine characters for the nine of "argv-pass", and
        // leaves the option names and the network name readable.
        QVERIFY(cmdline.contains(QLatin1String("-name Staff wired -password xxxxxxxxx -url nrvs://")));

        // Masked before anything is logged: as given, percent-decoded, and the DPSK's own key; the
        // URL's user name as a login.
        const std::string masked = nrv::Logger::getInstance()->maskSensitive(
            "argv-pass url.user.x url-pass-x Enrollment-argv TOKEN-argv%2B%2F TOKEN-argv+/ dpsk-argv dpsk-plain-argv");
        // Eight words go in and eight replacements come out. The second differs because a login is
        // shown with its own marker.
        QCOMPARE(QString::fromStdString(masked), QStringLiteral("<provided> [NetworkIdentity] <provided> <provided> "
                                                                "<provided> <provided> <provided> <provided>"));
    }

    // argv once the program has read it: every sensitive byte overwritten where it stands, found
    // in the arguments as given (nothing decoded, nothing searched); the rest as given.
    void argvIsOverwrittenByPlace_data()
    {
        // Byte arrays instead of strings, because a real argv need not be valid UTF-8 and a
        // conversion could change the number of bytes to overwrite.
        QTest::addColumn<QByteArrayList>("given");
        QTest::addColumn<QByteArray>("want");
        QTest::newRow("URL password holding the user name")
            << QByteArrayList{"-url", "https://user:user2024!x@h/c.xml"} << QByteArray("-url https://xxxx:xxxxxxxxxx@h/c.xml");
        QTest::newRow("one-letter login") << QByteArrayList{"-username", "e", "-password", "secret-pw"}
                                          << QByteArray("-username x -password xxxxxxxxx");
        QTest::newRow("query value the prefix of a later one")
            << QByteArrayList{"-url", "nrvs://h/c.xml?authorizationToken=abc&dpsk=abc-and-more"}
            << QByteArray("-url nrvs://h/c.xml?authorizationToken=xxx&dpsk=xxxxxxxxxxxx");
        // The password is six bytes long, two of them 0xE9, and gives six "x". The same byte in
        // the network name must come through unchanged.
        QTest::newRow("bytes that are not UTF-8") << QByteArrayList{"-password", "Pw-\xe9t\xe9", "-name", "St\xe9"}
                                                  << QByteArray("-password xxxxxx -name St\xe9");
        QTest::newRow("mistyped option") << QByteArrayList{"-pasword", "Typo-Secret-77", "-name", "Staff"}
                                         << QByteArray("-pasword xxxxxxxxxxxxxx -name Staff");
        QTest::newRow("after the end of options") << QByteArrayList{"-d", "--", "-password", "pw"}
                                                  << QByteArray("-d -- xxxxxxxxx xx");
    }

    void argvIsOverwrittenByPlace()
    {
        QFETCH(QByteArrayList, given);
        QFETCH(QByteArray, want);
        // The path is added before the pointers are taken, because inserting at the front moves
        // the list's elements.
        given.prepend("/usr/bin/vantrel");
        std::vector<char*> argv;
        for (QByteArray& arg : given) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        ProgramArguments arguments(static_cast<int>(given.size()), argv.data());
        QByteArray shown;
        // Starts after the program path and stops before the closing null pointer. With four
        // arguments argv has six entries: i runs from 1 to 4, and a space follows the first three
        // only.
        for (std::size_t i = 1; i + 1 < argv.size(); ++i) {
            shown += QByteArray(argv[i]) + (i + 2 < argv.size() ? " " : "");
        }
        QCOMPARE(shown, want);
    }

    // Has to stay the last test slot, since it can only vouch for what was logged before it.
    // Flushing first brings in lines that are still queued on the worker thread.
    void noSecretInTheLog()
    {
        flushLog();
        const QString text = log();
        for (const QString& secret : {QString::fromLatin1(kUser), QString::fromLatin1(kPassword),
                                      QString::fromLatin1(kGuid), QString::fromLatin1(kToken), dpsk,
                                      QStringLiteral("dpsk-plain-value"), QStringLiteral("later-pass"),
                                      QStringLiteral("TOKEN-swap-1")}) {
            QVERIFY2(!text.contains(secret), qPrintable(secret));
        }
    }
};

// Supplies main with an application object, whose event processing the polling in flushLog depends
// on. The moc output is included below because the Q_OBJECT class is defined in a source file, not
// in a header.
QTEST_MAIN(CommandLineTest)
#include "commandline_test.moc"
