// Proxy of one wireless NetworkManager device (org.freedesktop.NetworkManager.Device.Wireless).
#pragma once

#include <string>
#include <vector>

#include "dbus/dbuscallerhelperbase.h"

namespace nrv {

// Both types are used by pointer only, so forward declarations suffice.
class DBusSignalInterface;
class RuntimeData;

// One object serves one device at a time and covers only the wireless-specific interface.
class NetworkManagerDeviceWirelessHelper : public DBusCallerHelperBase {
public:
    NetworkManagerDeviceWirelessHelper(RuntimeData* runtimeData, std::string devicePath);
    ~NetworkManagerDeviceWirelessHelper() override;

    void setDevicePath(std::string devicePath);

    // The access points in range, in NetworkManager's order; the list is
    // cleared first.
    bool getAccessPointsVisible(std::vector<std::string>& accessPoints);
    // The path is "/" while the device is not connected to an access point, so success alone does
    // not mean there is one.
    bool getActiveAccessPoint(std::string& path);
    bool getHwAddress(std::string& address);
    bool getPermHwAddress(std::string& address);
    // In Kb/s: divide by 1000 to compare it with a wired speed.
    bool getBitrate(unsigned int& bitrate);
    bool getMode(unsigned int& mode);
    bool getWirelessCapabilities(unsigned int& capabilities);

    // To end a registration, pass the same callback pointer to the matching remove method.
    bool listenToAccessPointAdded(DBusSignalInterface* callback);
    bool removeAccessPointAddedListener(DBusSignalInterface* callback);
    bool listenToAccessPointRemoved(DBusSignalInterface* callback);
    bool removeAccessPointRemovedListener(DBusSignalInterface* callback);
};

}  // namespace nrv
