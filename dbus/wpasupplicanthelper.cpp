#include "dbus/wpasupplicanthelper.h"

#include <memory>

#include "dbus/variant.h"

namespace nrv {

namespace {

constexpr const char* kPath = "/fi/w1/wpa_supplicant1";
constexpr int kCallTimeoutMs = 2000;

}  // namespace

WpaSupplicantHelper::WpaSupplicantHelper(RuntimeData* runtime) : DBusCallerHelperBase(runtime) {
    serviceName = kService;
    objectPath = kPath;
    dbusInterface = kService;
}

WpaSupplicantHelper::~WpaSupplicantHelper() = default;

bool WpaSupplicantHelper::getInterface(const std::string& interfaceName, std::string& path) {
    path.clear();
    if (interfaceName.empty() || !buildSystemDBusMessage("GetInterface")) return false;
    if (!dbusHelper.addStringArg(interfaceName)) return false;
    // Not having an object for the interface is the supplicant's answer as long as no 802.1X
    // activation runs there: no error line.
    Variant* raw = nullptr;
    if (!dbusHelper.sendMessageForResponse(kCallTimeoutMs, &raw, true) || raw == nullptr) return false;
    std::unique_ptr<Variant> reply(raw);
    Variant* first = reply->isArray() ? reply->getFromArrayIndex(0) : nullptr;
    if (first == nullptr || !first->isString()) return false;
    path = first->getString();
    return !path.empty();
}

bool WpaSupplicantHelper::listenToInterfaceAdded(DBusSignalInterface* callback) {
    return addListener(kService, "InterfaceAdded", kPath, false, callback);
}

bool WpaSupplicantHelper::listenToEap(const std::string& path, DBusSignalInterface* callback) {
    return addListener(kInterface, "EAP", path, false, callback);
}

}  // namespace nrv
