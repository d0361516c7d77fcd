// The GConf server object on the session bus.
#pragma once

#include <string>

#include "dbus/dbuscallerhelperbase.h"

namespace nrv {

class RuntimeData;

// Finds GConf's default configuration database. Construction sends nothing; the first call opens
// this proxy's own session-bus connection and asks the bus to start GConf when it is installed
// but not running.
class GConfServerHelper : public DBusCallerHelperBase {
public:
    explicit GConfServerHelper(RuntimeData* runtimeData);
    ~GConfServerHelper() override;

    bool checkGConfServiceRunning();
    bool getDefaultDatabase(std::string& path);

    // The service check of any GConf proxy: connects the proxy to the session bus and starts the
    // service by name, until that has once succeeded. A desktop without GConf gets debug lines
    // only.
    static bool ensureServiceRunning(DBusCallerHelperBase& proxy, bool& serviceRunning);

private:
    bool mServiceRunning = false;
};

}  // namespace nrv
