/*
 * Gives access to the DHCPv4 options of one NetworkManager configuration object, whose path is set
 * at construction and can be replaced later.
 */
#include "dbus/networkmanagerdhcp4confighelper.h"

namespace nrv {

NetworkManagerDhcp4ConfigHelper::NetworkManagerDhcp4ConfigHelper(RuntimeData* runtime, std::string configPath)
    : DBusCallerHelperBase(runtime) {
    serviceName = "org.freedesktop.NetworkManager";
    objectPath = configPath;
    dbusInterface = "org.freedesktop.NetworkManager.DHCP4Config";
}

NetworkManagerDhcp4ConfigHelper::~NetworkManagerDhcp4ConfigHelper() = default;

void NetworkManagerDhcp4ConfigHelper::setDhcpv4ConfigObjectPath(std::string configPath) { objectPath = configPath; }

// Passes the reply through unparsed and adds no log line of its own on failure.
bool NetworkManagerDhcp4ConfigHelper::getOptions(Variant** options) {
    return getPropertyFromSystemBus("Options", options, false);
}

}  // namespace nrv
