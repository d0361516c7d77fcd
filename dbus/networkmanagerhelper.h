// Proxy of NetworkManager's manager object.
#pragma once

#include <string>
#include <vector>

#include "dbus/dbuscallerhelperbase.h"

namespace nrv {

class DBusSignalInterface;
class RuntimeData;
class Variant;

// Devices, the global switches (networking, wireless, WWAN), adding and
// activating profiles and the running version. Made as a local by its users:
// construction reads the version once, later version queries are served from
// that cache.
class NetworkManagerHelper : public DBusCallerHelperBase {
public:
    explicit NetworkManagerHelper(RuntimeData* runtimeData);
    ~NetworkManagerHelper() override;

    bool getVersion(std::string& version);

    // settings stays the caller's.
    bool addAndActivateConnection(Variant* settings, std::string devicePath, std::string& connectionPath,
                                  std::string& activeConnectionPath);
    bool activateConnection(std::string connectionPath, std::string devicePath, std::string& activeConnectionPath);
    bool deactivateConnection(std::string activeConnectionPath);
    bool enable(bool on);
    bool getState(unsigned int& state);
    bool getDevicePaths(std::vector<std::string>& devicePaths);
    // The device of a kernel interface; false (quietly) when NetworkManager has none by that name.
    bool getDeviceByIpIface(const std::string& interfaceName, std::string& devicePath);

    bool getConnectivity(unsigned int& connectivity);
    bool getNetworkingEnabled(bool& enabled);
    bool getWirelessEnabled(bool& enabled);
    // Pauses a second after a write that reached the bus, so that a read
    // right after sees the new value.
    bool setWirelessEnabled(bool enabled);
    bool getWirelessHardwareEnabled(bool& enabled);
    bool getWwanEnabled(bool& enabled);
    bool getWwanHardwareEnabled(bool& enabled);
    bool getActiveConnections(std::vector<std::string>& paths);
    bool getPrimaryConnection(std::string& path);
    bool getPrimaryConnectionType(std::string& type);
    bool getMetered(unsigned int& metered);
    bool getActivatingConnection(std::string& path);
    bool getStartup(bool& startup);

    // The manager's signals, from whichever of its objects sends them.
    bool listenToDeviceAdded(DBusSignalInterface* callback);
    bool removeDeviceAddedListener(DBusSignalInterface* callback);
    bool listenToDeviceRemoved(DBusSignalInterface* callback);
    bool removeDeviceRemovedListener(DBusSignalInterface* callback);
    bool listenToCheckPermissions(DBusSignalInterface* callback);
    bool removeCheckPermissionsListener(DBusSignalInterface* callback);
    bool listenToStateChanged(DBusSignalInterface* callback);
    bool removeStateChangedListener(DBusSignalInterface* callback);

private:
    struct PropertyTexts;
    // Makes sure of the system bus, runs read, and logs the texts' lines on failure.
    template <typename Read>
    bool readProperty(const PropertyTexts& texts, Read read);

    std::string networkManagerVersion;
};

}  // namespace nrv
