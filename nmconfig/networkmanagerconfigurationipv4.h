// The "ipv4" setting group.
#pragma once

#include <string>

#include "nmconfig/networkmanagerconfigurationipvxcommon.h"

namespace nrv {

// Every profile the program writes asks for DHCP with the host name sent; the group's fields are
// only filled by a reader and shown in the diagnostic text.
class NetworkManagerConfigurationIPv4 : public NetworkManagerConfigurationIPvXCommon {
public:
    static constexpr const char* kGroup = "ipv4";
    struct OwnKeys {
        static constexpr const char* kDhcpClientId = "dhcp-client-id";
        static constexpr const char* kDhcpFqdn = "dhcp-fqdn";
    };

    explicit NetworkManagerConfigurationIPv4(RuntimeData* runtimeData);
    ~NetworkManagerConfigurationIPv4() override;

    Variant* getVariantConfig();
    bool parseData(Variant* content);
    std::string toString();

    bool parseInnerAddressesData(Variant* element, _addressData& out) override;
    bool parseInnerRoutesArray(Variant* element, _routesData& out) override;

    void setDhcpClientId(std::string value) { dhcpClientId = std::move(value); }
    std::string getDhcpClientId() const { return dhcpClientId; }

private:
    std::string dhcpClientId;
    std::string dhcpFqdn;
};

}  // namespace nrv
