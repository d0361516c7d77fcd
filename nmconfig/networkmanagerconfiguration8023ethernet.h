// The "802-3-ethernet" setting group.
#pragma once

#include <string>

#include "nmconfig/networkmanagerdeviceconfigurationbase.h"

namespace nrv {

// A wired profile lets NetworkManager negotiate the link and binds the profile to the selected
// wired interface; reading a stored group records the wired values it finds.
class NetworkManagerConfiguration8023Ethernet : public NetworkManagerDeviceConfigurationBase {
public:
    static constexpr const char* kGroup = "802-3-ethernet";
    struct Keys {
        static constexpr const char* kAutoNegotiate = "auto-negotiate";
        static constexpr const char* kDuplex = "duplex";
        static constexpr const char* kName = "name";
        static constexpr const char* kPort = "port";
        static constexpr const char* kS390NetType = "s390-nettype";
        static constexpr const char* kS390Options = "s390-options";
        static constexpr const char* kS390Subchannels = "s390-subchannels";
        static constexpr const char* kWakeOnLan = "wake-on-lan";
        static constexpr const char* kWakeOnLanPassword = "wake-on-lan-password";
    };

    explicit NetworkManagerConfiguration8023Ethernet(RuntimeData* runtimeData);

    bool parseData(Variant* content);
    Variant* getVariantConfig();
    std::string toString();

    bool getAutoNegotiate() const { return autoNegotiate; }
    std::string getDuplex() const { return duplex; }
    std::string getPort() const { return port; }
    unsigned int getWakeOnLan() const { return wakeOnLan; }

private:
    bool autoNegotiate = true;
    std::string duplex;
    std::string port;
    unsigned int wakeOnLan = 0;
    std::string wakeOnLanPassword;
};

}  // namespace nrv
