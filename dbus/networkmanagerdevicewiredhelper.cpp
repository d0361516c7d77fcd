/*
 * Reads link state, hardware addresses and speed of one wired NetworkManager device over D-Bus.
 * The constructor stores the target that the inherited property reads use, and setDevicePath can
 * swap the device later. Each getter makes one read and logs an error when it fails.
 */
#include "dbus/networkmanagerdevicewiredhelper.h"

#include "util/logger.h"

namespace nrv {

namespace {

// Always false, so it can stand to the right of || and run only after a failed read.
bool failed(const char* text) {
    Logger::getInstance()->logError(text);
    return false;
}

}  // namespace

// The interface differs from that of the general device proxy although the object path is the
// same: one D-Bus object offers both.
NetworkManagerDeviceWiredHelper::NetworkManagerDeviceWiredHelper(RuntimeData* runtime, std::string devicePath)
    : DBusCallerHelperBase(runtime) {
    objectPath = devicePath;
    dbusInterface = "org.freedesktop.NetworkManager.Device.Wired";
    serviceName = "org.freedesktop.NetworkManager";
}

NetworkManagerDeviceWiredHelper::~NetworkManagerDeviceWiredHelper() = default;

void NetworkManagerDeviceWiredHelper::setDevicePath(std::string devicePath) { objectPath = devicePath; }

bool NetworkManagerDeviceWiredHelper::getCarrier(bool& carrier) {
    return getBoolResultFromSystemProperty("Carrier", carrier, false) ||
           failed("Unable to get the carrier state of the wired interface!");
}

// The address in use at the moment, which can differ from getPermHwAddress when a cloned or
// randomized address is set.
bool NetworkManagerDeviceWiredHelper::getHwAddress(std::string& address) {
    return getStringResultFromSystemProperty("HwAddress", address) ||
           failed("Unable to get the current hardware address of a wired interface!");
}

bool NetworkManagerDeviceWiredHelper::getPermHwAddress(std::string& address) {
    return getStringResultFromSystemProperty("PermHwAddress", address) ||
           failed("Unable to get the burned in hardware address of the wired interface!");
}

// NetworkManager reports this in megabits per second, so 1000 means a gigabit link.
bool NetworkManagerDeviceWiredHelper::getSpeed(unsigned int& speed) {
    return getUint32ResultFromSystemProperty("Speed", speed) ||
           failed("Unable to get the current speed of the wired interface!");
}

}  // namespace nrv
