// The small helpers QML uses: file tests, the desktop path, the start-up hook,
// copying a resource out, and the screen measurements.
#include <QJSEngine>
#include <QTemporaryDir>
#include <QtTest>

#include "app/extracthelperfiles.h"
#include "app/helperutils.h"
#include "app/screenmetrics.h"
#include "tests/app/apptesthelpers.h"

// Runs the helpers against temporary directories, a bare script engine and plain numbers, so no
// window is needed. Each slot makes what it uses and its directories vanish when it ends, so no
// slot relies on another.
class HelperUtilsTest : public QObject {
    Q_OBJECT
private slots:
    // Only the pair of calls tells a plain file from a directory: fileExists is true for both,
    // directoryExists is false for the file.
    void fileTests()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("plain.txt"));
        QVERIFY(apptest::writeFile(file, "x"));
        HelperUtils helper;
        QCOMPARE(helper.fileExists(dir.path()), true);  // a directory counts
        QCOMPARE(helper.fileExists(file), true);
        QCOMPARE(helper.fileExists(dir.filePath(QStringLiteral("missing"))), false);
        QCOMPARE(helper.directoryExists(dir.path()), true);
        QCOMPARE(helper.directoryExists(file), false);
    }

    // With the slash in place, a file name can be appended directly to the path.
    void desktopPathEndsWithSlash()
    {
        HelperUtils helper;
        QVERIFY(helper.desktopPath().endsWith(QLatin1Char('/')));
    }

    // Linux has no start-up work: the callback runs with 1 before the call returns.
    void startupHook()
    {
        QJSEngine engine;
        // Preset to a value the hook does not pass, so a callback that never ran would still show
        // -1.
        engine.globalObject().setProperty(QStringLiteral("got"), QJSValue(-1));
        QJSValue callback = engine.evaluate(QStringLiteral("(function(result) { got = result; })"));
        HelperUtils helper;
        QCOMPARE(helper.executeOsSpecificStartup(callback), true);
        QCOMPARE(engine.globalObject().property(QStringLiteral("got")).toInt(), 1);

        // Has to be set up before the call, and the text must match exactly, both double spaces
        // included. The test fails if the message does not come. The hook still returns true for a
        // value that cannot be called.
        QTest::ignoreMessage(QtCriticalMsg, "Unable to call the OS specific callback!  It doesn't appear to be callable!");
        QCOMPARE(helper.executeOsSpecificStartup(QJSValue(42)), true);
    }

    void extractFile()
    {
        QTemporaryDir source;
        QTemporaryDir target;
        const QString full = source.filePath(QStringLiteral("helper.sh"));
        const QString empty = source.filePath(QStringLiteral("empty.txt"));
        QVERIFY(apptest::writeFile(full, "#!/bin/sh\necho hi\n"));
        QVERIFY(apptest::writeFile(empty, QByteArray()));
        // The old file has 23 bytes and the new content 18. A copy that did not truncate would
        // leave "tent" and a newline at the end.
        QVERIFY(apptest::writeFile(target.filePath(QStringLiteral("helper.sh")), "old and longer content\n"));

        ExtractHelperFiles extractor(target.path());
        QCOMPARE(extractor.extractFile(full), true);
        QCOMPARE(apptest::readFile(target.filePath(QStringLiteral("helper.sh"))), QStringLiteral("#!/bin/sh\necho hi\n"));

        // An empty source is a failure, though the target was created.
        QCOMPARE(extractor.extractFile(empty), false);
        // The target's presence is therefore no sign of success; only the return value is.
        QVERIFY(QFile::exists(target.filePath(QStringLiteral("empty.txt"))));

        QCOMPARE(extractor.extractFile(source.filePath(QStringLiteral("missing"))), false);

        // An explicit directory wins over the base path.
        QTemporaryDir other;
        QCOMPARE(extractor.extractFile(full, other.path()), true);
        QVERIFY(QFile::exists(other.filePath(QStringLiteral("helper.sh"))));
    }

    // Scale is the density divided by 96, so 192 gives 2. Inches are millimetres divided by 25.4,
    // so 254 gives 10, and a negative length gives 0 instead of a negative size.
    void screenMetrics()
    {
        QCOMPARE(ScreenMetrics::scale(192.0), 2.0);
        QCOMPARE(ScreenMetrics::scale(96.0), 1.0);
        QCOMPARE(ScreenMetrics::scale(0.0), 0.0);
        QCOMPARE(ScreenMetrics::inches(254.0), 10.0);
        QCOMPARE(ScreenMetrics::inches(0.0), 0.0);
        QCOMPARE(ScreenMetrics::inches(-3.0), 0.0);
    }
};

QTEST_MAIN(HelperUtilsTest)
#include "helperutils_test.moc"
