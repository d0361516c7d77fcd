// Branding from files beside the configuration and from the configuration
// server (a loopback web server), the colour rules, the logo choice and the
// image provider.
#include <QDir>
#include <QImage>
#include <QJSEngine>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/branding.h"
#include "app/brandingimageprovider.h"
#include "app/libnrvworkerinterface.h"
#include "tests/app/apptesthelpers.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "worker/libnrvworker.h"

// Runs the branding code against two temporary directories: one holds the configuration and local
// files, the other is served by a Python web server on the loopback address. The setup starts that
// server, signs a configuration that names its port and runs the worker once, so that the bridge
// knows the server's address. Tests that load branding empty both directories first, because
// directories, log and bridge are shared by the whole class. Where an outcome shows only in the
// log, a test flushes the log before reading it.
class BrandingTest : public QObject {
    Q_OBJECT
private:
    LibNrvWorkerInterface* bridge = LibNrvWorkerInterface::getInstance();
    QTemporaryDir configDir;  // the configuration and the local branding files
    QTemporaryDir web;        // what the configuration server serves
    QProcess server;
    QString logPath;

    QString log() { return apptest::readFile(logPath); }
    // Writes a numbered marker and waits until it appears in the file, so that lines logged
    // earlier can be expected there. The number keeps an older marker from ending the wait. On a
    // timeout QTRY_VERIFY leaves only this helper: the test is marked as failed but runs on.
    void flushLog()
    {
        const QString marker = QStringLiteral("--- mark %1 ---").arg(++marks);
        bridge->logInfo(marker);
        QTRY_VERIFY(log().contains(marker));
    }
    int marks = 0;

    void clearFiles()
    {
        for (QTemporaryDir* d : {&configDir, &web}) {
            QDir dir(d->path());
            for (const QString& name : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
                // Both files live in the configuration directory and serve the whole run, so they
                // must survive the clearing between tests.
                if (name != QLatin1String("network_config.xml") && name != QLatin1String("test.log")) {
                    // QDir::remove deletes files only, so a directory such as images needs the
                    // recursive call.
                    QFileInfo(dir.filePath(name)).isDir() ? QDir(dir.filePath(name)).removeRecursively()
                                                          : dir.remove(name);
                }
            }
        }
    }

    static QByteArray png(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(configDir.isValid() && web.isValid());
        QVERIFY(QDir::setCurrent(configDir.path()));
        // Python's server writes its request log to standard error; kept apart, it can't mix with
        // the banner read below.
        server.setProcessChannelMode(QProcess::SeparateChannels);
        // Port 0 lets the system pick a free port, which the banner then reveals. Without -u
        // Python would buffer its output to the pipe and the banner might not arrive in time.
        server.start(QStringLiteral("python3"), {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                                 "--directory", web.path()});
        QVERIFY(server.waitForStarted(5000));
        QString banner;
        // The condition reads as it polls: each try appends what has arrived since, because the
        // banner may come in pieces.
        QTRY_VERIFY_WITH_TIMEOUT((banner += QString::fromUtf8(server.readAllStandardOutput())).contains(" port "),
                                 10000);
        const QString port = QRegularExpression(QStringLiteral(" port (\\d+)")).match(banner).captured(1);
        QVERIFY(!port.isEmpty());

        const QString config = configDir.filePath(QStringLiteral("network_config.xml"));
        // Can be written only now, since the signed text contains the port.
        QVERIFY(apptest::writeFile(
            config, apptest::signedConfiguration("http://127.0.0.1:" + port.toStdString() + "/pipe/postData.php")));
        logPath = configDir.filePath(QStringLiteral("test.log"));
        bridge->setLogFileForWorker(logPath);
        nrv::linuxdouble::reset();
        QVERIFY(bridge->createWorkerThread());
        // The doubles go into the runtime data of the worker, so the worker is created first, and
        // they must be in place before execute starts the run.
        nrv::linuxdouble::installInterfaces(nrv::LibNrvWorker::getInstance()->getRuntimeData());
        bridge->setConfigurationFilePath(config);
        bridge->setDebugLogging(true);
        QSignalSpy statuses(bridge, &LibNrvWorkerInterface::signalStatusUpdate);
        bridge->execute();
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(QLatin1String("Server address is")) ||
                                     !bridge->getServerUri().startsWith(QLatin1Char('/')),
                                 10000);
        // The bridge keeps only the root of the configured address: /pipe/postData.php is gone and
        // a single slash remains.
        QCOMPARE(bridge->getServerUri(), QStringLiteral("http://127.0.0.1:") + port + QLatin1Char('/'));
    }

    void cleanupTestCase()
    {
        bridge->teardown();
        server.kill();
        // Waits for the killed process to end, so that the QProcess isn't destroyed while it still
        // runs.
        server.waitForFinished(5000);
    }

    // Has to stay ahead of the tests that fetch a logo, because a loaded image outlives its
    // Branding object. Qt Test runs the slots in the order of their declaration.
    void noLogoMeansNoPixmap()
    {
        BrandingImageProvider provider;
        // An unusual starting size shows that the provider leaves the output alone when it has no
        // image.
        QSize size(7, 7);
        QVERIFY(provider.requestPixmap(QStringLiteral("brandingImage"), &size, QSize(0, 60)).isNull());
        QCOMPARE(size, QSize(7, 7));
    }

    void colours_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("foreground");
        // An older key holding the default grey, in either letter case, counts as not set and
        // gives an empty string, while a gen2 key is taken even with that value. For older text
        // colours 000000 stays black, 040404 counts as the default, and 123456 turns into white.
        QTest::newRow("gen1 default background") << QByteArray("scheme.background_color=ececec\n") << "" << "";
        QTest::newRow("gen1 background") << QByteArray("scheme.background_color=3366cc\n") << "#3366cc" << "";
        QTest::newRow("gen2 wins, never rejected")
            << QByteArray("scheme.gen2_background_color=ECECEC\nscheme.background_color=3366cc\n") << "#ECECEC"
            << "";
        QTest::newRow("numeric background") << QByteArray("260=112233\n") << "#112233" << "";
        QTest::newRow("numeric default background") << QByteArray("260=ECECEC\n") << "" << "";
        QTest::newRow("gen2 text") << QByteArray("scheme.gen2_font_color=ECECEC\n267=000000\n") << "" << "#ECECEC";
        QTest::newRow("gen1 text not black") << QByteArray("267=123456\n") << "" << "#FFFFFF";
        QTest::newRow("gen1 text black") << QByteArray("267=000000\n") << "" << "#000000";
        QTest::newRow("gen1 default text") << QByteArray("267=040404\n") << "" << "";
    }

    void colours()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, background);
        QFETCH(QString, foreground);
        clearFiles();
        // Despite its name the file holds plain key=value lines, not XML.
        QVERIFY(apptest::writeFile(configDir.filePath(QStringLiteral("system_config.xml")), file));
        Branding branding;
        // Loading comes first; populatePropertyValues then turns what was loaded into the
        // properties compared below.
        QVERIFY(branding.loadBranding());
        branding.populatePropertyValues();
        QCOMPARE(branding.backgroundColor(), background);
        QCOMPARE(branding.foregroundColor(), foreground);
    }

    // The first name is looked for beside the configuration and on the server
    // before the second name is tried.
    void secondFileNameAfterTheServer()
    {
        clearFiles();
        // Only the second name exists, so the search for the first has to fail in both places
        // before this file is used.
        QVERIFY(apptest::writeFile(configDir.filePath(QStringLiteral("resources.properties")),
                                   "scheme.background_color=abcdef\n"));
        Branding branding;
        QVERIFY(branding.loadBranding());
        branding.populatePropertyValues();
        QCOMPARE(branding.backgroundColor(), QStringLiteral("#abcdef"));
        flushLog();
        const QString text = log();
        // The log also holds lines of earlier tests, so the last match of each text is taken.
        // Their positions in the file then give the order of events.
        const int remote = text.lastIndexOf(QLatin1String("Full URI to download is : ") + bridge->getServerUri() +
                                            QLatin1String("system_config.xml"));
        const int local = text.lastIndexOf(QLatin1String("Branding information was loaded from : ") +
                                           configDir.filePath(QStringLiteral("resources.properties")));
        // Needed beside the comparison: a missing line gives -1, and any local match would then
        // pass as later.
        QVERIFY(remote >= 0);
        QVERIFY(local > remote);
    }

    void nothingFound()
    {
        clearFiles();
        Branding branding;
        QVERIFY(!branding.loadBranding());
        QCOMPARE(branding.imagePath(), QString());
        flushLog();
        QVERIFY(log().contains(QLatin1String("No branding information was found.  Using the default values.")));
    }

    void logoBesideTheConfiguration()
    {
        clearFiles();
        // The logo named here doesn't exist. Of the two files that do, customlogo.jpg must win
        // over logo.png.
        QVERIFY(apptest::writeFile(configDir.filePath(QStringLiteral("system_config.xml")), "logo_file=x.png\n"));
        QVERIFY(apptest::writeFile(configDir.filePath(QStringLiteral("logo.png")), png(4, 4)));
        // PNG bytes under a .jpg name are enough, as only the chosen path is compared.
        QVERIFY(apptest::writeFile(configDir.filePath(QStringLiteral("customlogo.jpg")), png(4, 4)));
        Branding branding;
        QVERIFY(branding.loadBranding());
        QCOMPARE(branding.imagePath(), QStringLiteral("file://") + configDir.filePath(QStringLiteral("customlogo.jpg")));
    }

    // Everything from the server, through the thread and the QML callback.
    void brandingFromTheServer()
    {
        clearFiles();
        QVERIFY(QDir(web.path()).mkpath(QStringLiteral("images")));
        QVERIFY(apptest::writeFile(web.filePath(QStringLiteral("system_config.xml")),
                                   "scheme.gen2_background_color=102030\nlogo_file=images/logo.png\n"));
        QVERIFY(apptest::writeFile(web.filePath(QStringLiteral("images/logo.png")), png(200, 100)));

        QJSEngine engine;
        // The array is shared with the script, so its length counts the calls of the callback.
        QJSValue calls = engine.newArray();
        engine.globalObject().setProperty(QStringLiteral("calls"), calls);
        QJSValue callback = engine.evaluate(QStringLiteral("(function() { calls.push(1); })"));
        Branding* branding = new Branding();
        QVERIFY(branding->getBrandingData(callback));
        // QTRY keeps the event loop running while it waits, which lets the result of the
        // background work be delivered.
        QTRY_COMPARE_WITH_TIMEOUT(calls.property(QStringLiteral("length")).toInt(), 1, 10000);
        QCOMPARE(branding->backgroundColor(), QStringLiteral("#102030"));
        QCOMPARE(branding->imagePath(), QStringLiteral("image://branding/brandingImage"));
        // Deleted before the provider is asked, which shows that the image is held by the bridge
        // and not by this object.
        delete branding;

        QVERIFY(bridge->getBrandingImage() != nullptr);
        BrandingImageProvider provider;
        QSize size;
        const QPixmap scaled = provider.requestPixmap(QStringLiteral("brandingImage"), &size, QSize(0, 60));
        // The output size is that of the original image, not of the scaled one. A width of 0
        // leaves that side open: height 60 of a 200 by 100 image gives width 120.
        QCOMPARE(size, QSize(200, 100));
        QCOMPARE(scaled.height(), 60);
        QCOMPARE(scaled.width(), 120);
        QCOMPARE(provider.requestPixmap(QString(), &size, QSize(50, 0)).width(), 50);
        // A box with both sides set keeps the proportions, so 50 by 50 yields 50 by 25. The
        // invalid default QSize below asks for no scaling.
        QCOMPARE(provider.requestPixmap(QString(), &size, QSize(50, 50)).size(), QSize(50, 25));
        QCOMPARE(provider.requestPixmap(QString(), &size, QSize()).size(), QSize(200, 100));
    }

    // A logo name without an extension still loads: the format is guessed.
    void logoWithoutExtension()
    {
        clearFiles();
        QVERIFY(QDir(web.path()).mkpath(QStringLiteral("images")));
        QVERIFY(apptest::writeFile(web.filePath(QStringLiteral("system_config.xml")), "logo_file=images/logo\n"));
        QVERIFY(apptest::writeFile(web.filePath(QStringLiteral("images/logo")), png(10, 10)));
        Branding branding;
        QVERIFY(branding.loadBranding());
        QCOMPARE(branding.imagePath(), QStringLiteral("image://branding/brandingImage"));
        flushLog();
        // The path alone wouldn't show that the extension was missed; the warning does.
        QVERIFY(log().contains(QLatin1String("<WARNING> Unable to infer the extension for the file name : images/logo")));
    }

    void extensions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        // The extension is what follows the last dot: logo.tar.gz gives gz, while a trailing dot,
        // no dot or an empty name gives an empty string.
        QTest::newRow("path") << "images/logo.png" << "png";
        QTest::newRow("none") << "images/logo" << "";
        QTest::newRow("trailing dot") << "logo." << "";
        QTest::newRow("two dots") << "logo.tar.gz" << "gz";
        QTest::newRow("empty") << "" << "";
    }

    void extensions()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QCOMPARE(Branding::getFilenameExtension(name), extension);
    }
};

QTEST_MAIN(BrandingTest)
#include "branding_test.moc"
