// The program's window: the root QML file loads from the embedded resources
// with every registration, shows a window, walks to the credentials form and
// draws it. The picture is kept beside the test as vantrel-window.png, with
// the run's log.
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "app/libnrvworkerinterface.h"
#include "app/qmltypes.h"
#include "tests/app/apptesthelpers.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "worker/libnrvworker.h"

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void windowShows()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(apptest::writeFile(dir.filePath(QStringLiteral("network_config.xml")), apptest::credentialConfiguration()));
        LibNrvWorkerInterface::getInstance()->setLogFileForWorker(dir.filePath(QStringLiteral("test.log")));
        nrv::linuxdouble::reset();
        // The worker is made here, before the start-up script asks for it, so
        // that it runs on the doubled machine (the script's own request is
        // then refused with a log line, which it does not test).
        QVERIFY(LibNrvWorkerInterface::getInstance()->createWorkerThread());
        nrv::linuxdouble::installInterfaces(nrv::LibNrvWorker::getInstance()->getRuntimeData());

        QQmlApplicationEngine engine;
        registerQmlTypes();
        QStringList warnings;
        connect(&engine, &QQmlEngine::warnings, this, [&warnings](const QList<QQmlError>& list) {
            for (const QQmlError& error : list) {
                warnings.append(error.toString());
            }
        });
        engine.load(QUrl(QStringLiteral("qrc:///screens/Main.qml")));
        QVERIFY2(!engine.rootObjects().isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window, 10000));
        // The start-up script walks the doubled machine up to the credentials
        // form (its network and interface are chosen on their own).
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QObject*>(QStringLiteral("CredentialsForm")) != nullptr, 15000);
        QTest::qWait(500);  // let the screen's transition end

        const QImage picture = window->grabWindow();
        QVERIFY(!picture.isNull());
        QVERIFY(picture.width() >= 300 && picture.height() >= 300);
        QVERIFY(picture.save(QStringLiteral(NRV_TEST_BINARY_DIR "/vantrel-window.png")));
        // Something was drawn: not one colour all over.
        const QRgb first = picture.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < picture.height() && !varied; y += 7) {
            for (int x = 0; x < picture.width() && !varied; x += 7) {
                varied = picture.pixel(x, y) != first;
            }
        }
        QVERIFY(varied);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));

        window->close();
        LibNrvWorkerInterface::getInstance()->teardown();
        QFile::remove(QStringLiteral(NRV_TEST_BINARY_DIR "/vantrel-window.log"));
        QFile::copy(dir.filePath(QStringLiteral("test.log")), QStringLiteral(NRV_TEST_BINARY_DIR "/vantrel-window.log"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
