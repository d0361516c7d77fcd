/*
 * Asks the GConf server object over the session bus for the path of its default database. Each
 * request first goes through the service check, which connects, starts GConf by name and remembers
 * success, and then builds the message, adds its argument and sends it, in that order.
 */
#include "proxy/gconfserverhelper.h"

#include "util/logger.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

constexpr const char* kService = "org.gnome.GConf";
constexpr int kCallTimeoutMs = 30000;

}  // namespace

// GConf proxies never subscribe to signals, so they need no listener.
GConfServerHelper::GConfServerHelper(RuntimeData* runtimeData) : DBusCallerHelperBase(runtimeData, nullptr) {
    serviceName = kService;
    objectPath = "/org/gnome/GConf/Server";
    dbusInterface = "org.gnome.GConf.Server";
}

GConfServerHelper::~GConfServerHelper() = default;

// The flag belongs to the caller, so each proxy keeps its own state while sharing this code. Only
// success is remembered: after a failure the flag stays false and the next call tries again.
bool GConfServerHelper::ensureServiceRunning(DBusCallerHelperBase& proxy, bool& serviceRunning) {
    if (serviceRunning) return true;
    if (!proxy.areConnected(true)) {
        log()->logError("Unable to connect to the session bus in checkGConfServiceRunning()!");
        return false;
    }
    if (!proxy.getDBusHelper()->startService(kService, false)) {
        log()->logDebug("Unable to start the GConf service... It may not be used on this version of Linux...");
        return false;
    }
    serviceRunning = true;
    return true;
}

bool GConfServerHelper::checkGConfServiceRunning() { return ensureServiceRunning(*this, mServiceRunning); }

bool GConfServerHelper::getDefaultDatabase(std::string& path) {
    if (!checkGConfServiceRunning()) return false;
    if (!buildSessionDBusMessage("GetDefaultDatabase")) {
        log()->logError("Failed to create a D-Bus message to get the GConf default database!");
        return false;
    }
    if (!dbusHelper.addStringArg("empty")) {
        log()->logError("Unable to add the 'empty' argument to the 'GetDefaultDatabase' method!");
        return false;
    }
    // This wait is blocking and bounded by kCallTimeoutMs, 30 seconds.
    return dbusHelper.sendMessageForStringResult(kCallTimeoutMs, path);
}

}  // namespace nrv
