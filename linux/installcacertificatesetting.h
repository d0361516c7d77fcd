// Setting 61302: a root or intermediate CA certificate that the profile's 802.1X server chains to.
#pragma once

#include <string>

#include "linux/oscertificatehandler.h"
#include "settings/settinghandlerbase.h"

namespace nrv {

class ProfileSettings;
class RuntimeData;
class SettingElement;

// Makes sure the certificate (the setting's unenforced value, PEM) is in the user's certificate
// directory and records the path of the file that holds it as the profile's root CA path, which
// the profile builder writes into the 802-1x group. The setting must also carry an additional
// value. Every CA installed in one run goes into the same file.
class InstallCaCertificateSetting : public SettingHandlerBase {
public:
    // profileSettings: the Linux configuration object's store, where the path is recorded (not owned).
    InstallCaCertificateSetting(RuntimeData* runtime, SettingElement* setting, unsigned long settingId,
                                ProfileSettings* profileSettings);
    ~InstallCaCertificateSetting() override;

    int settingNeedsToBeFixed() override;
    int fixSetting() override;

    static constexpr unsigned long kSettingId = 61302;

private:
    OsCertificateHandler certificateHandler;
    ProfileSettings* profileSettings;
};

}  // namespace nrv
