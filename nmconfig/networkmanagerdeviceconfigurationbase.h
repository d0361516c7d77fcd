// The keys that tie a wired or wireless profile to one network device.
#pragma once

#include <string>
#include <vector>

#include "nmconfig/networkmanagerconfigurationsettingsbase.h"

namespace nrv {

// Base of the 802-3-ethernet and 802-11-wireless groups. The stored values are filled only by
// reading a stored connection; writing binds the profile to the selected interface's MAC.
class NetworkManagerDeviceConfigurationBase : public NetworkManagerConfigurationSettingsBase {
public:
    struct Keys {
        static constexpr const char* kClonedMacAddress = "cloned-mac-address";
        static constexpr const char* kMacAddress = "mac-address";
        static constexpr const char* kMacAddressBlacklist = "mac-address-blacklist";
        static constexpr const char* kMtu = "mtu";
        static constexpr const char* kRate = "rate";
        static constexpr const char* kSpeed = "speed";
    };

    explicit NetworkManagerDeviceConfigurationBase(RuntimeData* runtimeData);

    // 1: a device key, read; 0: not a device key (nothing logged); -1: refused (logged).
    int parseBaseData(Variant* entry);
    // Appends "mac-address" of the selected interface to groupArray; false when the profile
    // cannot be bound. A selected interface without a MAC text is a warning and true.
    bool getVariantBaseConfig(Variant* groupArray);

    unsigned char* getMacAddress() { return macAddress; }
    unsigned char* getClonedMacAddress() { return clonedMacAddress; }
    void setMacAddress(const unsigned char* mac);
    void setClonedMacAddress(const unsigned char* mac);
    std::vector<std::string> getMacAddressBlacklist() const { return macAddressBlacklist; }
    void setMacAddressBlacklist(std::vector<std::string> list) { macAddressBlacklist = std::move(list); }
    unsigned int getMtu() const { return mtu; }
    void setMtu(unsigned int value) { mtu = value; }
    unsigned int getSpeed() const { return speed; }
    void setSpeed(unsigned int value) { speed = value; }

private:
    unsigned char macAddress[6] = {0, 0, 0, 0, 0, 0};
    unsigned char clonedMacAddress[6] = {0, 0, 0, 0, 0, 0};
    std::vector<std::string> macAddressBlacklist;
    unsigned int mtu = 0;
    unsigned int speed = 0;
};

}  // namespace nrv
