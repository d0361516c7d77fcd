/*
 * Makes the program's C++ classes and shared QML files importable from the screens. One function
 * registers them all, using two helpers that build the module name from the QML name. It has to
 * run before the engine loads the main screen, because the imports there are resolved against
 * these registrations.
 */
#include "app/qmltypes.h"

#include <QQmlEngine>
#include <QUrl>

#include "app/branding.h"
#include "app/helperutils.h"
#include "app/libnrvworkerinterface.h"
#include "app/uiconfigurationchangeitem.h"
#include "app/uicredentialformdata.h"
#include "app/uigeneralconfigurationchanges.h"
#include "app/uiinterfacedata.h"
#include "app/uiinterfacesdata.h"
#include "app/uinetworkconfigurationsdata.h"
#include "app/uisinglenetworkdata.h"
#include "app/uitofix.h"
#include "app/uiunsupportedosdata.h"
#include "app/uiuserinterventionactivity.h"
#include "app/uiuserinterventiondata.h"

namespace {

// T must be a complete QObject type with a default constructor, since QML creates the instances
// itself.
template <typename T>
void registerType(const char* name)
{
    // Every type lives alone in a module named after it.
    const QByteArray module = QByteArray("Vantrel.") + name;
    qmlRegisterType<T>(module.constData(), 1, 0, name);
}

void registerFileSingleton(const char* name)
{
    const QByteArray module = QByteArray("Vantrel.") + name;
    const QUrl url(QStringLiteral("qrc:///supporting/") + QLatin1String(name) + QStringLiteral(".qml"));
    qmlRegisterSingletonType(url, module.constData(), 1, 0, name);
}

}  // namespace

void registerQmlTypes()
{
    // Registered directly because the module and type names differ here; the engine gets the
    // object through the factory function.
    qmlRegisterSingletonType<LibNrvWorkerInterface>("Vantrel.LibNrvWorkerSingleton", 1, 0, "LibNrvWorkerApi",
                                                    &LibNrvWorkerInterface::getQmlInstance);
    registerFileSingleton("StyleSingleton");
    registerFileSingleton("StatusEventValues");
    registerFileSingleton("SettingIds");
    registerType<UiSingleNetworkData>("SingleNetworkData");
    registerType<UiNetworkConfigurationsData>("NetworkConfigurationsData");
    registerType<UiInterfacesData>("InterfacesData");
    registerType<UiInterfaceData>("InterfaceData");
    registerType<UiCredentialFormData>("CredentialFormData");
    registerType<UiUnsupportedOsData>("UnsupportedOsData");
    registerType<UiUserInterventionData>("UserInterventionData");
    registerType<UiUserInterventionActivity>("UserInterventionActivity");
    // QML sees the name passed here, not the C++ one: UiToFix is ToFixData in the screens.
    registerType<UiToFix>("ToFixData");
    registerType<UiGeneralConfigurationChanges>("GeneralConfigurationChanges");
    registerType<UiConfigurationChangeItem>("ConfigurationChangeItem");
    registerType<Branding>("Branding");
    registerType<HelperUtils>("HelperUtils");
}
