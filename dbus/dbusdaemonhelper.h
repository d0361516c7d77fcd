// Proxy of the bus itself, for who owns a service name.
#pragma once

#include <string>

#include "dbus/dbuscallerhelperbase.h"

namespace nrv {

class DBusSignalInterface;
class RuntimeData;

// A restarted service comes back under a new unique name: comparing the owner before and after
// tells a restart from a service that stayed.
class DBusDaemonHelper : public DBusCallerHelperBase {
public:
    explicit DBusDaemonHelper(RuntimeData* runtimeData);
    ~DBusDaemonHelper() override;

    // The unique name that owns the service on the system bus; "" when nobody does (quietly).
    std::string ownerOf(const std::string& service);
    // NameOwnerChanged(s name, s old, s new) of the bus, for every name.
    bool listenToNameOwnerChanged(DBusSignalInterface* callback);
};

}  // namespace nrv
