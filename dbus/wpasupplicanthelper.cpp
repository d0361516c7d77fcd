/*
 * Finds the supplicant's object for a network interface and subscribes to its signals; the path
 * from getInterface or InterfaceAdded is what listenToEap takes.
 */
#include "dbus/wpasupplicanthelper.h"

namespace nrv {

namespace {

constexpr const char* kPath = "/fi/w1/wpa_supplicant1";
constexpr int kCallTimeoutMs = 2000;

}  // namespace

WpaSupplicantHelper::WpaSupplicantHelper(RuntimeData* runtime) : DBusCallerHelperBase(runtime) {
    serviceName = kService;
    objectPath = kPath;
    // The supplicant's root interface bears the same name as its bus name, so one constant serves
    // both.
    dbusInterface = kService;
}

WpaSupplicantHelper::~WpaSupplicantHelper() = default;

bool WpaSupplicantHelper::getInterface(const std::string& interfaceName, std::string& path) {
    // The supplicant has no object for an interface while no 802.1X activation runs there.
    return lookUpQuietly("GetInterface", interfaceName, kCallTimeoutMs, path);
}

bool WpaSupplicantHelper::listenToInterfaceAdded(DBusSignalInterface* callback) {
    return addListener(kService, "InterfaceAdded", kPath, false, callback);
}

bool WpaSupplicantHelper::listenToEap(const std::string& path, DBusSignalInterface* callback) {
    // EAP belongs to the per-interface objects, hence kInterface and the caller's path instead of
    // kService and kPath.
    return addListener(kInterface, "EAP", path, false, callback);
}

}  // namespace nrv
