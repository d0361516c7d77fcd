// The values the ipv4 and ipv6 setting groups share.
#pragma once

#include <string>
#include <vector>

#include "nmconfig/networkmanagerconfigurationsettingsbase.h"

namespace nrv {

// One address of an IP group: prefix is the length in decimal or, for an IPv4 value above 32, a
// dotted netmask; gateway is empty when there is none.
struct _addressData {
    std::string address;
    std::string prefix;
    std::string gateway;
};

// One route of an IP group.
struct _routesData {
    std::string dest;
    std::string prefix;
    std::string nextHop;
    unsigned int metric = 0;
};

// Abstract base of the ipv4 and ipv6 groups. The IP version, fixed at construction, selects the
// IPv4 forms (uint32 addresses in network byte order, the netmask rule for prefixes) or the IPv6
// forms (16-byte arrays, decimal prefixes).
class NetworkManagerConfigurationIPvXCommon : public NetworkManagerConfigurationSettingsBase {
public:
    struct Keys {
        static constexpr const char* kDadTimeout = "dad-timeout";
        static constexpr const char* kDhcpHostname = "dhcp-hostname";
        static constexpr const char* kDhcpSendHostname = "dhcp-send-hostname";
        static constexpr const char* kDhcpTimeout = "dhcp-timeout";
        static constexpr const char* kDnsOptions = "dns-options";
        static constexpr const char* kDnsSearch = "dns-search";
        static constexpr const char* kGateway = "gateway";
        static constexpr const char* kIgnoreAutoDns = "ignore-auto-dns";
        static constexpr const char* kIgnoreAutoRoutes = "ignore-auto-routes";
        static constexpr const char* kMayFail = "may-fail";
        static constexpr const char* kMethod = "method";
        static constexpr const char* kName = "name";
        static constexpr const char* kNeverDefault = "never-default";
        static constexpr const char* kRouteMetric = "route-metric";
        static constexpr const char* kAddressData = "address-data";
        static constexpr const char* kRouteData = "route-data";
        static constexpr const char* kRoutes = "routes";
        static constexpr const char* kAddresses = "addresses";
        static constexpr const char* kDns = "dns";
    };

    NetworkManagerConfigurationIPvXCommon(RuntimeData* runtimeData, unsigned int ipVersion);
    virtual ~NetworkManagerConfigurationIPvXCommon();

    virtual bool parseInnerRoutesArray(Variant* element, _routesData& out) = 0;
    virtual bool parseInnerAddressesData(Variant* element, _addressData& out) = 0;

    std::string getMethod() const { return method; }
    void setMethod(std::string value) { method = std::move(value); }

    std::string toString();

    // 1: a shared key, read; 0: refused or unusable input (logged); -1: not a shared key.
    // value is the entry's value, the variant node wrapping the value node.
    int parseCommonValues(std::string key, Variant* value);

    bool parseAddresses(Variant* value);
    bool parseAddressData(Variant* value);
    bool parseRoutes(Variant* value);
    bool parseRouteData(Variant* value);
    bool parseDnsAddressArray(Variant* value, std::vector<std::string>& out);
    bool parseInnerAddressDataData(Variant* element, _addressData& out);
    bool parseInnerRouteData(Variant* element, _routesData& out);

    std::string uint32ToIpAddressString(unsigned int value);
    bool parseByteArrayVariantToIPv6String(Variant* value, std::string& out);

    const std::vector<std::string>& getDns() const { return dns; }
    const std::vector<_addressData>& getAddressData() const { return addressData; }
    const std::vector<_routesData>& getRouteData() const { return routeData; }
    const std::vector<_addressData>& getAddresses() const { return addresses; }
    const std::vector<_routesData>& getRoutes() const { return routes; }

protected:
    // The prefix text of an IPv4 or IPv6 value: above 32 in IPv4 it is a netmask.
    std::string prefixText(unsigned int value);

    int dadTimeout = 0;
    std::string dhcpHostname;
    int dhcpTimeout = 0;
    bool dhcpSendHostname = true;
    bool ignoreAutoDns = false;
    bool ignoreAutoRoutes = false;
    bool mayFail = false;
    bool neverDefault = false;
    std::string method;
    long long routeMetric = 0;
    std::vector<std::string> dnsOptions;
    std::vector<std::string> dnsSearch;
    std::string gateway;
    std::vector<_addressData> addressData;
    std::vector<_routesData> routeData;
    std::vector<_routesData> routes;
    std::vector<_addressData> addresses;
    std::vector<std::string> dns;
    unsigned int ipVersion;
};

}  // namespace nrv
