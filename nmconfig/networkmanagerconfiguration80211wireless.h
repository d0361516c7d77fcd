// The "802-11-wireless" setting group.
#pragma once

#include <string>
#include <vector>

#include "nmconfig/networkmanagerdeviceconfigurationbase.h"
#include "os/ssiddata.h"

namespace nrv {

// The network's SSID with its hidden state, the mode, the reference to the security group and the
// device binding.
class NetworkManagerConfiguration80211Wireless : public NetworkManagerDeviceConfigurationBase {
public:
    // The container's table and error texts repeat this name as a literal, so a change must be
    // made there too.
    static constexpr const char* kGroup = "802-11-wireless";
    // Shared by parseData and getVariantConfig. These are the spellings used on the D-Bus side, so
    // a changed one no longer matches stored profiles.
    struct Keys {
        static constexpr const char* kAssignedMacAddress = "assigned-mac-address";
        static constexpr const char* kBand = "band";
        static constexpr const char* kBssid = "bssid";
        static constexpr const char* kChannel = "channel";
        static constexpr const char* kHidden = "hidden";
        static constexpr const char* kMacAddressRandomization = "mac-address-randomization";
        static constexpr const char* kMode = "mode";
        static constexpr const char* kName = "name";
        static constexpr const char* kPowersave = "powersave";
        static constexpr const char* kSecurity = "security";
        static constexpr const char* kSeenBssids = "seen-bssids";
        static constexpr const char* kSsid = "ssid";
        static constexpr const char* kTxPower = "tx-power";
    };
    // Both the starting value of mode and the only mode that is written.
    static constexpr const char* kInfrastructure = "infrastructure";

    explicit NetworkManagerConfiguration80211Wireless(RuntimeData* runtimeData);

    Variant* getVariantConfig();
    bool parseData(Variant* content);
    std::string toString();

    // Gives a copy; a change to it takes effect only through setSsid.
    SsidData getSsid() const { return ssid; }
    // Replaces the hidden state along with the name.
    void setSsid(const SsidData& value) { ssid = value; }
    unsigned int getMacAddressRandomization() const { return macAddressRandomization; }
    void setMacAddressRandomization(unsigned int value) { macAddressRandomization = value; }
    std::string getAssignedMacAddress() const { return assignedMacAddress; }
    void setAssignedMacAddress(std::string value) { assignedMacAddress = std::move(value); }
    // May differ from what is written: a stored "adhoc" is returned here, yet getVariantConfig
    // still writes "infrastructure".
    std::string getMode() const { return mode; }

private:
    std::string band;
    // All zeros stands for no BSSID.
    unsigned char bssid[6] = {0, 0, 0, 0, 0, 0};
    unsigned int channel = 0;
    unsigned int macAddressRandomization = 0;
    std::string assignedMacAddress;
    // Holds until a parsed "mode" key replaces it.
    std::string mode = kInfrastructure;
    unsigned int powersave = 0;
    std::vector<std::string> seenBssids;
    SsidData ssid;
    unsigned int txPower = 0;
};

}  // namespace nrv
