/*
 * Reads the properties of one active NetworkManager connection, the running instance of a stored
 * connection profile. The constructor sets the inherited service, path and interface fields, and
 * each getter passes a property name to the inherited call that fits its type. A failed read is
 * logged and returned as false. Several getters yield the path of another D-Bus object rather than
 * the data itself, so a caller needs a further proxy on that path to learn more.
 */
#include "dbus/networkmanagerconnectionactivehelper.h"

#include "util/logger.h"

namespace nrv {

namespace {

// Gives false in every case, so that it can stand to the right of "||" in the getters: it is
// evaluated only after a failed read, and its value becomes the getter's result. The message does
// not include the object path.
bool failed(const char* text) {
    Logger::getInstance()->logError(text);
    return false;
}

}  // namespace

NetworkManagerConnectionActiveHelper::NetworkManagerConnectionActiveHelper(RuntimeData* runtime,
                                                                           std::string activeConnectionPath)
    : DBusCallerHelperBase(runtime) {
    serviceName = "org.freedesktop.NetworkManager";
    objectPath = activeConnectionPath;
    dbusInterface = "org.freedesktop.NetworkManager.Connection.Active";
}

NetworkManagerConnectionActiveHelper::~NetworkManagerConnectionActiveHelper() = default;

// Points the same helper at another active connection. Nothing read earlier is stored in this
// class, so values a caller already holds still describe the previous one.
void NetworkManagerConnectionActiveHelper::setConnectionPath(std::string activeConnectionPath) {
    objectPath = activeConnectionPath;
}

// This is the path of the stored profile, not of the active connection itself, which is the one in
// objectPath.
bool NetworkManagerConnectionActiveHelper::getConnection(std::string& path) {
    return getStringResultFromSystemProperty("Connection", path) ||
           failed("Unable to get the connection path from the active connection!");
}

// What the path refers to depends on the connection type; for Wi-Fi it is the access point in use.
bool NetworkManagerConnectionActiveHelper::getSpecificObject(std::string& path) {
    return getStringResultFromSystemProperty("SpecificObject", path) ||
           failed("Unable to get the specific object from the active connection!");
}

bool NetworkManagerConnectionActiveHelper::getId(std::string& id) {
    return getStringResultFromSystemProperty("Id", id) || failed("Unable to get the Id object from the active connection!");
}

bool NetworkManagerConnectionActiveHelper::getUuid(std::string& uuid) {
    return getStringResultFromSystemProperty("Uuid", uuid) ||
           failed("Unable to get the UUID object from the active connection!");
}

bool NetworkManagerConnectionActiveHelper::getType(std::string& type) {
    return getStringResultFromSystemProperty("Type", type) ||
           failed("Unable to get the type object from the active connection!");
}

// The property is an array of object paths, since one connection can span several devices, so it
// needs the string array call.
bool NetworkManagerConnectionActiveHelper::getDevices(std::vector<std::string>& paths) {
    return getStringArrayResultFromSystemProperty("Devices", paths) ||
           failed("Unable to get the devices object from the active connection!");
}

// The state is handed on as NetworkManager's number; no translation into text is done here.
bool NetworkManagerConnectionActiveHelper::getState(unsigned int& state) {
    return getUint32ResultFromSystemProperty("State", state) ||
           failed("Unable to get the state value from the active connection!");
}

bool NetworkManagerConnectionActiveHelper::getDefault(bool& isDefault) {
    return getBoolResultFromSystemProperty("Default", isDefault, false) ||
           failed("Unable to get the default value from the active connection!");
}

// NetworkManager uses the path "/" where there is no such object. That is still a successful read,
// so callers have to check for it before using the path; the same goes for the DHCP and IPv6 paths
// below.
bool NetworkManagerConnectionActiveHelper::getIpv4Config(std::string& path) {
    return getStringResultFromSystemProperty("Ip4Config", path) ||
           failed("Unable to get the IPv4 configuration path from the active connection!");
}

bool NetworkManagerConnectionActiveHelper::getDhcp4Config(std::string& path) {
    return getStringResultFromSystemProperty("Dhcp4Config", path) ||
           failed("Unable to get the IPv4 DHCP configuration path from the active connection!");
}

bool NetworkManagerConnectionActiveHelper::getDefault6(bool& isDefault) {
    return getBoolResultFromSystemProperty("Default6", isDefault, false) ||
           failed("Unable to get the default value for IPv6!");
}

bool NetworkManagerConnectionActiveHelper::getIpv6Config(std::string& path) {
    return getStringResultFromSystemProperty("Ip6Config", path) ||
           failed("Unable to get the path to the IPv6 configuration!");
}

bool NetworkManagerConnectionActiveHelper::getDhcp6Config(std::string& path) {
    return getStringResultFromSystemProperty("Dhcp6Config", path) ||
           failed("Unable to get the path to the IPv6 DHCP configuration!");
}

bool NetworkManagerConnectionActiveHelper::getVpn(bool& vpn) {
    return getBoolResultFromSystemProperty("Vpn", vpn, false) ||
           failed("Unable to get the VPN value from the active connection!");
}

// Like the configuration getters, this returns an object path, and a connection without a master
// is not a failed read.
bool NetworkManagerConnectionActiveHelper::getMaster(std::string& path) {
    return getStringResultFromSystemProperty("Master", path) ||
           failed("Unable to get the master value from the active connection!");
}

}  // namespace nrv
