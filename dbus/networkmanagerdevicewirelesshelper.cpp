/*
 * Queries one wireless NetworkManager device over D-Bus and registers listeners for access points
 * coming and going. The constructor sets the target for the inherited calls. Single values are
 * property reads that log their own failures, while the visible access points come from a method
 * call with a longer timeout.
 */
#include "dbus/networkmanagerdevicewirelesshelper.h"

#include "util/logger.h"

namespace nrv {

namespace {

// Returns false so that getters can chain it after || and log only when the read failed.
bool failed(const char* text) {
    Logger::getInstance()->logError(text);
    return false;
}

// A scan list can take NetworkManager a while to assemble.
constexpr int kAccessPointsTimeoutMs = 30000;

}  // namespace

NetworkManagerDeviceWirelessHelper::NetworkManagerDeviceWirelessHelper(RuntimeData* runtime, std::string devicePath)
    : DBusCallerHelperBase(runtime) {
    objectPath = devicePath;
    dbusInterface = "org.freedesktop.NetworkManager.Device.Wireless";
    serviceName = "org.freedesktop.NetworkManager";
}

NetworkManagerDeviceWirelessHelper::~NetworkManagerDeviceWirelessHelper() = default;

// Redirects later calls only; listeners registered before are not moved here.
void NetworkManagerDeviceWirelessHelper::setDevicePath(std::string devicePath) { objectPath = devicePath; }

// Fetches object paths, not network names; details of an access point have to be read from the
// object at that path.
bool NetworkManagerDeviceWirelessHelper::getAccessPointsVisible(std::vector<std::string>& accessPoints) {
    if (!buildSystemDBusMessage("GetAccessPoints")) {
        return failed("Unable to call the Network Manager 'GetAccessPoints' method!");
    }
    // Cleared only after the message was built: a failed build leaves the caller's list as it was,
    // a failed send does not.
    accessPoints.clear();
    return dbusHelper.sendMessageForStringArrayResult(kAccessPointsTimeoutMs, accessPoints);
}

bool NetworkManagerDeviceWirelessHelper::getActiveAccessPoint(std::string& path) {
    return getStringResultFromSystemProperty("ActiveAccessPoint", path) ||
           failed("Unable to get the access point this interface is connected to!");
}

bool NetworkManagerDeviceWirelessHelper::getHwAddress(std::string& address) {
    return getStringResultFromSystemProperty("HwAddress", address) ||
           failed("Unable to get the current hardware address of a wireless interface!");
}

bool NetworkManagerDeviceWirelessHelper::getPermHwAddress(std::string& address) {
    return getStringResultFromSystemProperty("PermHwAddress", address) ||
           failed("Unable to get the burned in hardware address of the wireless interface!");
}

// NetworkManager reports kilobits per second, so 54000 means 54 Mb/s.
bool NetworkManagerDeviceWirelessHelper::getBitrate(unsigned int& bitrate) {
    return getUint32ResultFromSystemProperty("Bitrate", bitrate) ||
           failed("Unable to get the current bitrate of the wireless interface!");
}

bool NetworkManagerDeviceWirelessHelper::getMode(unsigned int& mode) {
    return getUint32ResultFromSystemProperty("Mode", mode) ||
           failed("Unable to get the current mode of the wireless interface!");
}

bool NetworkManagerDeviceWirelessHelper::getWirelessCapabilities(unsigned int& capabilities) {
    return getUint32ResultFromSystemProperty("WirelessCapabilities", capabilities) ||
           failed("Unable to get the capabilities of the wireless interface!");
}

// Adding and removing use the same signal name and callback pointer; a change to one name must be
// made in both methods.
bool NetworkManagerDeviceWirelessHelper::listenToAccessPointAdded(DBusSignalInterface* callback) {
    return addListener("AccessPointAdded", false, callback);
}

bool NetworkManagerDeviceWirelessHelper::removeAccessPointAddedListener(DBusSignalInterface* callback) {
    return removeListener("AccessPointAdded", callback);
}

bool NetworkManagerDeviceWirelessHelper::listenToAccessPointRemoved(DBusSignalInterface* callback) {
    return addListener("AccessPointRemoved", false, callback);
}

bool NetworkManagerDeviceWirelessHelper::removeAccessPointRemovedListener(DBusSignalInterface* callback) {
    return removeListener("AccessPointRemoved", callback);
}

}  // namespace nrv
