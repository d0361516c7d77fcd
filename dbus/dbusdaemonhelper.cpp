#include "dbus/dbusdaemonhelper.h"

#include <memory>

#include "dbus/variant.h"

namespace nrv {

namespace {

constexpr int kCallTimeoutMs = 2000;

}  // namespace

DBusDaemonHelper::DBusDaemonHelper(RuntimeData* runtime) : DBusCallerHelperBase(runtime) {
    serviceName = "org.freedesktop.DBus";
    objectPath = "/org/freedesktop/DBus";
    dbusInterface = "org.freedesktop.DBus";
}

DBusDaemonHelper::~DBusDaemonHelper() = default;

std::string DBusDaemonHelper::ownerOf(const std::string& service) {
    if (!buildSystemDBusMessage("GetNameOwner") || !dbusHelper.addStringArg(service)) return "";
    // No owner is an error reply: the answer, not a failure worth a line.
    Variant* raw = nullptr;
    if (!dbusHelper.sendMessageForResponse(kCallTimeoutMs, &raw, true) || raw == nullptr) return "";
    std::unique_ptr<Variant> reply(raw);
    Variant* first = reply->isArray() ? reply->getFromArrayIndex(0) : nullptr;
    return first != nullptr && first->isString() ? first->getString() : "";
}

bool DBusDaemonHelper::listenToNameOwnerChanged(DBusSignalInterface* callback) {
    return addListener("org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus", false, callback);
}

}  // namespace nrv
