// Proxy of one NetworkManager DHCPv4 configuration object.
#pragma once

#include <string>

#include "dbus/dbuscallerhelperbase.h"

namespace nrv {

class RuntimeData;
class Variant;

class NetworkManagerDhcp4ConfigHelper : public DBusCallerHelperBase {
public:
    NetworkManagerDhcp4ConfigHelper(RuntimeData* runtimeData, std::string configPath);
    ~NetworkManagerDhcp4ConfigHelper() override;

    void setDhcpv4ConfigObjectPath(std::string configPath);

    // The raw reply of the Options read (an array holding the a{sv} in a
    // variant); the caller deletes it.
    bool getOptions(Variant** options);
};

}  // namespace nrv
