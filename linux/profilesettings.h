// The profile values the Linux layer writes the NetworkManager connection from.
#pragma once

#include <string>

#include "settings/profilesettingsbase.h"

namespace nrv {

// Adds what only the Linux connection needs: the profile's name, the SSID security type as the
// configuration gives it, a forced PEAP version and the installed CA file.
class ProfileSettings : public ProfileSettingsBase {
public:
    explicit ProfileSettings(RuntimeData* runtimeData);

    // A ";"-separated list of methods names its preferred method first; only that one is used.
    bool setOuterEapMethod(std::string text) override;

    bool setProfileName(std::string text);
    std::string getProfileName();
    bool setSsidSecurityType(std::string text);
    std::string getSsidSecurityType();
    // "0" or "1", the PEAP versions NetworkManager accepts.
    bool setForcedPeapVersion(std::string text);
    std::string getForcedPeapVersion();
    bool setRootCaPath(std::string text);
    std::string getRootCaPath();

    // Every value back to those of a new store, in place.
    void clear();

private:
    std::string profileName;
    std::string ssidSecurityType;
    std::string forcedPeapVersion;
    std::string rootCaPath;
};

}  // namespace nrv
