// Proxy of NetworkManager's settings service (stored connection profiles).
#pragma once

#include <string>
#include <vector>

#include "dbus/dbuscallerhelperbase.h"

namespace nrv {

class DBusSignalInterface;
class RuntimeData;
class Variant;

class NetworkManagerSettingsHelper : public DBusCallerHelperBase {
public:
    explicit NetworkManagerSettingsHelper(RuntimeData* runtimeData);
    ~NetworkManagerSettingsHelper() override;

    // Every stored profile's object path; the list is cleared first.
    bool listConnections(std::vector<std::string>& connectionPaths);
    bool getConnectionByUuid(std::string uuid, std::string& connectionPath);
    // Stores a new profile (settings stays the caller's) and pauses three
    // seconds after success so that NetworkManager has settled on it.
    bool addConnection(Variant* settings, std::string& connectionPath);
    bool saveHostname(std::string hostname);
    bool getCanModify(bool& canModify);
    bool getHostname(std::string& hostname);

    bool listenToNewConnection(DBusSignalInterface* callback);
    bool removeNewConnectionListener(DBusSignalInterface* callback);
};

}  // namespace nrv
