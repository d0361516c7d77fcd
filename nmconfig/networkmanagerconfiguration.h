// One NetworkManager connection profile as typed setting groups.
#pragma once

#include <memory>
#include <string>

namespace nrv {

class NetworkManagerConfiguration80211Wireless;
class NetworkManagerConfiguration80211WirelessSecurity;
class NetworkManagerConfiguration8021X;
class NetworkManagerConfiguration8023Ethernet;
class NetworkManagerConfigurationConnection;
class NetworkManagerConfigurationIPv4;
class NetworkManagerConfigurationIPv6;
class RuntimeData;
class Variant;

// The one place where NetworkManager's settings dictionary (a{sa{sv}}) is put together and taken
// apart as a whole. At most one section per group; every section was made by the container and is
// deleted by it. Getters lend the sections out.
class NetworkManagerConfiguration {
public:
    explicit NetworkManagerConfiguration(RuntimeData* runtimeData);
    ~NetworkManagerConfiguration();
    NetworkManagerConfiguration(const NetworkManagerConfiguration&) = delete;
    NetworkManagerConfiguration& operator=(const NetworkManagerConfiguration&) = delete;

    void clear();

    NetworkManagerConfiguration80211Wireless* get80211Wireless() { return wireless.get(); }
    NetworkManagerConfiguration8021X* get8021X() { return ieee8021x.get(); }
    NetworkManagerConfiguration8023Ethernet* get8023Ethernet() { return ethernet.get(); }
    NetworkManagerConfiguration80211WirelessSecurity* get80211WirelessSecurity() { return wirelessSecurity.get(); }
    NetworkManagerConfigurationConnection* getConnection() { return connection.get(); }
    NetworkManagerConfigurationIPv4* getIPv4() { return ipv4.get(); }
    NetworkManagerConfigurationIPv6* getIPv6() { return ipv6.get(); }

    // Null (with an error line) when the group is already present.
    NetworkManagerConfiguration80211Wireless* create80211Wireless();
    NetworkManagerConfiguration8021X* create8021X();
    NetworkManagerConfiguration8023Ethernet* create8023Ethernet();
    NetworkManagerConfiguration80211WirelessSecurity* create80211WirelessSecurity();
    NetworkManagerConfigurationConnection* createConnection();
    NetworkManagerConfigurationIPv4* createIPv4();
    NetworkManagerConfigurationIPv6* createIPv6();

    // A new settings dictionary owned by the caller, the groups in a fixed order; null when any
    // section cannot be written, so that a half profile is never sent.
    Variant* getVariantConfig();
    // Fills the container from a GetSettings reply's first argument (borrowed). Groups the program
    // does not read (ipv4, ipv6, proxy, ...) are passed over.
    bool buildFromVariant(Variant* settings);
    std::string toString();

    bool process80211WirelessSecurity(Variant* entry);
    bool process80211Wireless(Variant* entry);
    bool process8023Ethernet(Variant* entry);
    bool processConnection(Variant* entry);
    bool process8021X(Variant* entry);
    bool processIPv4(Variant* entry);
    bool processIPv6(Variant* entry);

private:
    std::unique_ptr<NetworkManagerConfiguration80211Wireless> wireless;
    std::unique_ptr<NetworkManagerConfiguration8021X> ieee8021x;
    std::unique_ptr<NetworkManagerConfiguration8023Ethernet> ethernet;
    std::unique_ptr<NetworkManagerConfiguration80211WirelessSecurity> wirelessSecurity;
    std::unique_ptr<NetworkManagerConfigurationConnection> connection;
    std::unique_ptr<NetworkManagerConfigurationIPv4> ipv4;
    std::unique_ptr<NetworkManagerConfigurationIPv6> ipv6;
    RuntimeData* runtimeData;
};

}  // namespace nrv
