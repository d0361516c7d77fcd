// The Linux platform configuration object.
#pragma once

#include <memory>
#include <string>

#include "dbus/dbuseventlistener.h"
#include "linux/profilesettings.h"
#include "os/osconfigurationbase.h"

namespace nrv {

class RuntimeData;
class SettingElement;
class SettingHandlerBase;

// The worker's entry into everything Linux-specific about a run: which
// distributions are supported, where session.properties lives, and the
// configured SSID and EAP method of the selected profile. Made by the session
// state on first use and owned by it; may also be made on the stack for one
// question, so construction opens no connection.
class OsConfiguration : public OsConfigurationBase {
public:
    explicit OsConfiguration(RuntimeData* runtimeData);
    ~OsConfiguration() override;

    SettingHandlerBase* getNewSettingHandler(SettingElement* setting) override;
    // Stores the value-only settings of the profile into the profile-settings store and checks
    // every other setting through its handler.
    int settingNeedsToBeFixed(SettingElement* setting, bool complain) override;
    // A new network of a chained configuration starts from an empty store and no CA file, so
    // nothing of the network before is written into its connection.
    void startNewNetworkConfiguration() override;

    // 1 supported (Ubuntu 12 or later, Fedora 18 or later), 0 not supported,
    // 2 when there is no OS data to decide on.
    int currentOsIsSupported() override;
    std::string getEapMethodFromConfiguration() override;
    std::string getSsidFromConfiguration() override;
    // The absolute form of "./session.properties" (the file in the working
    // directory), or that relative path when no absolute one can be formed.
    std::string getOsSpecificSessionPropertiesPath() override;
    void populateValueOnlySettingIds() override;
    void populateDeprecatedSettingIds() override;

    // The one signal listener of the run; it lives as long as this object.
    DBusEventListener* getDBusEventListener() override;
    // The session's interface layer: NetworkManager's view of the machine's interfaces.
    OsInterfacesBase* createOsInterfacesObject() override;
    std::string getFinalConfigurationPath();
    void setCurrentCaCertificatePath(std::string path);
    std::string getCurrentCaCertificatePath();
    // The profile-settings store; null until the first setting was checked.
    ProfileSettings* getProfileSettings();

private:
    DBusEventListener eventListener;
    std::string finalConfigurationPath;
    std::string currentCaCertificatePath;
    bool workaroundsChecked = false;
    std::unique_ptr<ProfileSettings> profileSettings;
};

}  // namespace nrv
