#include "dbus/dbusdaemonhelper.h"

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
    // No owner is an error reply: the answer, not a failure worth a line.
    std::string owner;
    return lookUpQuietly("GetNameOwner", service, kCallTimeoutMs, owner) ? owner : "";
}

bool DBusDaemonHelper::listenToNameOwnerChanged(DBusSignalInterface* callback) {
    return addListener("org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus", false, callback);
}

}  // namespace nrv
