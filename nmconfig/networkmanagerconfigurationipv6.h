// The "ipv6" setting group.
#pragma once

#include <string>

#include "nmconfig/networkmanagerconfigurationipvxcommon.h"

namespace nrv {

// The program never writes an ipv6 group: its writer gives nothing.
class NetworkManagerConfigurationIPv6 : public NetworkManagerConfigurationIPvXCommon {
public:
    static constexpr const char* kGroup = "ipv6";
    struct OwnKeys {
        static constexpr const char* kAddrGenMode = "addr-gen-mode";
        static constexpr const char* kIp6Privacy = "ip6-privacy";
    };

    explicit NetworkManagerConfigurationIPv6(RuntimeData* runtimeData);
    ~NetworkManagerConfigurationIPv6() override;

    Variant* getVariantConfig();
    bool parseData(Variant* content);
    std::string toString();

    // The base class's list readers call these two for each child of the packed lists and keep the
    // record only after a true result.
    bool parseInnerAddressesData(Variant* element, _addressData& out) override;
    bool parseInnerRoutesArray(Variant* element, _routesData& out) override;

private:
    // For both fields 0 also stands for "not given": toString prints neither of them at that
    // value.
    int addrGenMode = 0;
    int ip6Privacy = 0;
};

}  // namespace nrv
