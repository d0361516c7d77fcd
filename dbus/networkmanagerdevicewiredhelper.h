// Proxy of one wired NetworkManager device (org.freedesktop.NetworkManager.Device.Wired).
#pragma once

#include <string>

#include "dbus/dbuscallerhelperbase.h"

namespace nrv {

// Used by pointer only, so the full definition is not needed here.
class RuntimeData;

// Covers only the wired-specific properties; state, driver and IP settings belong to the general
// device interface.
class NetworkManagerDeviceWiredHelper : public DBusCallerHelperBase {
public:
    NetworkManagerDeviceWiredHelper(RuntimeData* runtimeData, std::string devicePath);
    ~NetworkManagerDeviceWiredHelper() override;

    void setDevicePath(std::string devicePath);

    bool getCarrier(bool& carrier);
    bool getHwAddress(std::string& address);
    bool getPermHwAddress(std::string& address);
    // In Mb/s, unlike the wireless proxy's bitrate, which is in Kb/s.
    bool getSpeed(unsigned int& speed);
};

}  // namespace nrv
