// Proxy of one stored NetworkManager connection profile.
#pragma once

#include <string>

#include "dbus/dbuscallerhelperbase.h"

namespace nrv {

class DBusSignalInterface;
class RuntimeData;
class Variant;

class NetworkManagerSettingsConnectionHelper : public DBusCallerHelperBase {
public:
    NetworkManagerSettingsConnectionHelper(RuntimeData* runtimeData, std::string connectionPath);
    ~NetworkManagerSettingsConnectionHelper() override;

    void setConnectionPath(std::string connectionPath);

    // The profile's settings dictionary (a{sa{sv}}, without secrets) as a new
    // tree that the caller owns and deletes; *settings is written only on
    // success.
    bool getSettings(Variant** settings);
    // Replaces the profile; settings stays the caller's.
    bool update(Variant* settings);
    bool deleteConnection();

    bool listenToRemoved(DBusSignalInterface* callback);
    bool removeRemovedListener(DBusSignalInterface* callback);
    bool listenToUpdated(DBusSignalInterface* callback);
    bool removeUpdatedListener(DBusSignalInterface* callback);
};

}  // namespace nrv
