// Proxy of one NetworkManager device (org.freedesktop.NetworkManager.Device).
#pragma once

#include <string>
#include <vector>

#include "dbus/dbuscallerhelperbase.h"

namespace nrv {

class DBusSignalInterface;
class RuntimeData;

class NetworkManagerDeviceHelper : public DBusCallerHelperBase {
public:
    NetworkManagerDeviceHelper(RuntimeData* runtimeData, std::string devicePath);
    ~NetworkManagerDeviceHelper() override;

    void setInterfacePath(std::string devicePath);

    bool getCapabilities(unsigned int& capabilities);
    bool getDeviceType(unsigned int& type);
    bool getIpInterface(std::string& name);
    bool getDriverVersion(std::string& version);
    bool getFirmwareVersion(std::string& version);
    // logAsError false writes the failure line at debug level: a device
    // without an active connection is normal for some callers.
    bool getActiveConnection(std::string& path, bool logAsError);
    bool getIPv6ConfigPath(std::string& path);
    bool getIPv6DhcpConfigPath(std::string& path);
    bool getIPv4DhcpConfigPath(std::string& path);
    bool getDriver(std::string& driver);
    bool getInterfaceName(std::string& name);
    bool getIPv4ConfigPath(std::string& path);
    bool getManaged(bool& managed);
    bool getState(unsigned int& state);
    bool getAutoconnect(bool& autoconnect);
    bool getFirmwareMissing(bool& missing);
    bool getNmPluginMissing(bool quiet, bool& missing);
    // Appended to what the caller passes.
    bool getAvailableConnections(std::vector<std::string>& paths);
    bool getPhysicalPortId(std::string& id);
    bool getMtu(unsigned int& mtu);
    bool getMetered(unsigned int& metered);
    bool getReal(bool& real);
    bool getUdi(std::string& udi);

    // The (state, reason) pair. state is written before reason is checked.
    bool getStateReason(unsigned int& state, unsigned int& reason);
    // Writes Managed, then reads it back once a second, up to a minute, until
    // NetworkManager reports the new value.
    bool setManaged(bool managed);
    // The device's IPv4 address as dotted-quad text; "0.0.0.0" for a device
    // without one.
    bool getIPv4Address(std::string& address);
    bool disconnect();

    // StateChanged of this device: (new state, old state, reason).
    bool listenToStateChanged(DBusSignalInterface* callback);
    bool removeStateChangedListener(DBusSignalInterface* callback);

private:
    // The first address of the device's IPv4 configuration object.
    bool addressFromIpv4Config(std::string& address);
};

}  // namespace nrv
