// The program's window: the root QML file loads from the embedded resources
// with every registration, shows a window and draws into it. The picture is
// kept beside the test as vantrel-window.png, with the run's log.
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "app/libnrvworkerinterface.h"
#include "app/qmltypes.h"
#include "tests/app/apptesthelpers.h"

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void windowShows()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(apptest::writeFile(dir.filePath(QStringLiteral("network_config.xml")), apptest::signedConfiguration()));
        LibNrvWorkerInterface::getInstance()->setLogFileForWorker(dir.filePath(QStringLiteral("test.log")));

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
        // Let the start-up script run its first step and the screen settle.
        QTest::qWait(1500);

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
