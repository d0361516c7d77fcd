// Proxy of one active NetworkManager connection.
#pragma once

#include <string>
#include <vector>

#include "dbus/dbuscallerhelperbase.h"

namespace nrv {

// Only pointers to it appear in this header, so a forward declaration is enough.
class RuntimeData;

// The getters return whether the read worked and deliver the value through the reference, so a
// false isDefault or vpn must not be confused with a failed read.
class NetworkManagerConnectionActiveHelper : public DBusCallerHelperBase {
public:
    NetworkManagerConnectionActiveHelper(RuntimeData* runtimeData, std::string activeConnectionPath);
    ~NetworkManagerConnectionActiveHelper() override;

    void setConnectionPath(std::string activeConnectionPath);

    // The stored profile this connection runs.
    bool getConnection(std::string& path);
    bool getSpecificObject(std::string& path);
    bool getId(std::string& id);
    bool getUuid(std::string& uuid);
    bool getType(std::string& type);
    // Appended to what the caller passes.
    bool getDevices(std::vector<std::string>& paths);
    bool getState(unsigned int& state);
    // Concerns the IPv4 default route; getDefault6 is the IPv6 counterpart, and one connection can
    // hold either, both or neither.
    bool getDefault(bool& isDefault);
    bool getIpv4Config(std::string& path);
    bool getDhcp4Config(std::string& path);
    bool getDefault6(bool& isDefault);
    bool getIpv6Config(std::string& path);
    bool getDhcp6Config(std::string& path);
    bool getVpn(bool& vpn);
    bool getMaster(std::string& path);
};

}  // namespace nrv
