// Runs the QML tests with the Vantrel modules registered as the application registers them,
// the worker API replaced by a scripted stand-in.
#include <QtQml>
#include <QtQuickTest>

namespace {

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        const char* singletons[][2] = {
            {"Vantrel.StyleSingleton", "StyleSingleton"},
            {"Vantrel.StatusEventValues", "StatusEventValues"},
            {"Vantrel.SettingIds", "SettingIds"},
        };
        qmlRegisterSingletonType(QUrl("qrc:///standins/FakeWorkerApi.qml"), "Vantrel.LibNrvWorkerSingleton", 1, 0,
                                 "LibNrvWorkerApi");
        for (const auto& s : singletons)
            qmlRegisterSingletonType(QUrl(QString("qrc:///supporting/%1.qml").arg(s[1])), s[0], 1, 0, s[1]);
        const char* types[] = {"HelperUtils", "UserInterventionActivity", "Branding"};
        for (const char* t : types) {
            const QByteArray uri = QByteArray("Vantrel.") + t;
            qmlRegisterType(QUrl(QString("qrc:///standins/%1.qml").arg(t)), uri.constData(), 1, 0, t);
        }
    }

    // The screenshot run is told where to write its pictures.
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->rootContext()->setContextProperty("nrvScreenshotDir", qEnvironmentVariable("NRV_SCREENSHOT_DIR"));
    }
};

}  // namespace

QUICK_TEST_MAIN_WITH_SETUP(qml_test, Setup)

#include "qmltestmain.moc"
