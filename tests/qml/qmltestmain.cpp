// Runs the QML tests with the Vantrel modules registered as the application registers them,
// the worker API and the branding loader replaced by scripted stand-ins.
#include <QtQml>
#include <QtQuickTest>

#include "app/helperutils.h"
#include "app/uiuserinterventionactivity.h"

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
        qmlRegisterType<HelperUtils>("Vantrel.HelperUtils", 1, 0, "HelperUtils");
        qmlRegisterType<UiUserInterventionActivity>("Vantrel.UserInterventionActivity", 1, 0, "UserInterventionActivity");
        qmlRegisterType(QUrl("qrc:///standins/Branding.qml"), "Vantrel.Branding", 1, 0, "Branding");
    }

    // The screenshot run is told where to write its pictures.
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->rootContext()->setContextProperty("nrvScreenshotDir", qEnvironmentVariable("NRV_SCREENSHOT_DIR"));
    }
};

}  // namespace

QUICK_TEST_MAIN_WITH_SETUP(qml_test, Setup)

#include "qmltestmain.moc"
