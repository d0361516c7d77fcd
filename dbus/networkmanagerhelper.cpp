/*
 * Drives NetworkManager's central D-Bus object: it activates and deactivates connections, lists
 * devices, reads global state and registers signal listeners. Method calls follow one pattern, in
 * which a message is built, its arguments are added in the order of the D-Bus signature, and it is
 * sent through the inherited dbusHelper. Property accessors go through readProperty, which checks
 * the bus connection first and picks the log text that fits the failure. The version is read once
 * during construction and then served from networkManagerVersion.
 */
#include "dbus/networkmanagerhelper.h"

#include <chrono>
#include <memory>

#include "dbus/variant.h"
#include "util/logger.h"
#include "util/sleeper.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

// Serves as both the service name and the interface name, which are identical for the manager
// object.
constexpr const char* kManager = "org.freedesktop.NetworkManager";
constexpr const char* kManagerPath = "/org/freedesktop/NetworkManager";
// Limit for one method call in milliseconds; a caller can be blocked for about three seconds per
// call.
constexpr int kCallTimeoutMs = 3000;

}  // namespace

// Ties a property name to its two log texts, so that readProperty can tell a missing bus
// connection from a failed read.
struct NetworkManagerHelper::PropertyTexts {
    const char* property;
    const char* readFailure;
    const char* busFailure;
};

// The three target fields must be set before getVersion runs, because its property read names only
// the property and takes the rest from them.
NetworkManagerHelper::NetworkManagerHelper(RuntimeData* runtime) : DBusCallerHelperBase(runtime) {
    serviceName = kManager;
    objectPath = kManagerPath;
    dbusInterface = kManager;
    networkManagerVersion.clear();
    // The result is ignored on purpose: a failure leaves the version empty, and the next
    // getVersion call tries again.
    getVersion(networkManagerVersion);
}

NetworkManagerHelper::~NetworkManagerHelper() = default;

// Runs one property access behind a connection check. Read is a callable that takes the property
// name and returns success; each accessor passes a lambda that writes to its own output. Writes
// fit as well, as setWirelessEnabled shows.
template <typename Read>
bool NetworkManagerHelper::readProperty(const PropertyTexts& texts, Read read) {
    // Checked first, so that a missing bus connection is logged as such and not as a problem with
    // the property.
    if (!areConnected(false)) {
        log()->logError(texts.busFailure);
        return false;
    }
    if (!read(texts.property)) {
        log()->logError(texts.readFailure);
        return false;
    }
    return true;
}

// Answers from the cache once a read has succeeded. The value is not refreshed for the life of
// this object, even if NetworkManager is replaced by another version meanwhile.
bool NetworkManagerHelper::getVersion(std::string& version) {
    if (!StringTools::stringIsEmpty(networkManagerVersion)) {
        version = networkManagerVersion;
        return true;
    }
    if (!areConnected(false)) {
        log()->logError("Unable to connect to the system bus while attempting to get Network Manager version!");
        return false;
    }
    // Read into a local, because the constructor passes the cache itself as version. A failed read
    // thus changes neither the cache nor the caller's string.
    std::string read;
    if (!getStringResultFromSystemProperty("Version", read)) {
        log()->logError("Unable to read the version property!");
        return false;
    }
    version = read;
    // Filled only after a successful read, so a failure is never remembered as an answer.
    networkManagerVersion = read;
    log()->logDebug("Network Manager version in use : " + read);
    return true;
}

// ---- Method calls ----

bool NetworkManagerHelper::addAndActivateConnection(Variant* settings, std::string devicePath,
                                                    std::string& connectionPath, std::string& activeConnectionPath) {
    // Creates a stored profile from settings and activates it on the given device in one call. A
    // false result after sending does not prove that nothing happened: NetworkManager may have
    // added the profile although the reply was late or had an unexpected form.
    if (settings == nullptr) {
        log()->logError("No network configuration data was provided when calling addAndActivateConnection()!");
        return false;
    }
    if (StringTools::stringIsEmpty(devicePath)) {
        log()->logError("No device path was provided to bind the connection to!");
        return false;
    }
    if (!areConnected(false)) {
        log()->logError("Unable to connect to the system bus while attempting to add and activate a network connection!");
        return false;
    }
    // Starts the message that the argument calls below extend; they must follow in the order
    // settings, device, specific object, since D-Bus arguments are matched by position.
    if (!buildSystemDBusMessage("AddAndActivateConnection")) {
        log()->logError("Unable to call the Network Manager 'AddAndActivateConnection' method!");
        return false;
    }
    if (!dbusHelper.variantParameter(settings)) {
        log()->logError("Unable to add the new connection configuration to the D-Bus call!");
        return false;
    }
    if (!dbusHelper.addObjectArg(devicePath)) {
        log()->logError("Unable to add the device to connect to the D-Bus call in addAndActivateConnection()!");
        return false;
    }
    // An object path argument cannot be left empty, so "/" is passed to mean "none" and leaves the
    // choice to NetworkManager.
    if (!dbusHelper.addObjectArg("/")) {
        log()->logError("Unable to add the option to request that Network Manager choose the AP in addAndActivateConnection()!");
        return false;
    }
    Variant* raw = nullptr;
    if (!dbusHelper.sendMessageForResponse(kCallTimeoutMs, &raw, false)) {
        log()->logError("Error sending our AddAndActivateConnection D-Bus method call!");
        return false;
    }
    // Takes ownership before the checks, so every return below frees the reply. The entries are
    // read while it lives and their text is copied out.
    std::unique_ptr<Variant> reply(raw);
    if (!reply) {
        log()->logError("No data was returned from the AddAndActivateConnection D-Bus call!");
        return false;
    }
    if (!reply->isArray()) {
        log()->logError("The D-Bus return data wasn't contained in an array like we expected!");
        return false;
    }
    // The two entries are the path of the new profile and the path of the running connection, in
    // that order.
    if (reply->getArrayLength() != 2) {
        log()->logError("The D-Bus return data array didn't contain only 2 entries like we expected!");
        return false;
    }
    Variant* connection = reply->getFromArrayIndex(0);
    if (connection == nullptr || !connection->isString()) {
        log()->logError("The first array entry wasn't a string like we expected it to be!");
        return false;
    }
    // Written before the second entry is checked, so after a false result connectionPath can
    // already hold the new profile's path.
    connectionPath = connection->getString();
    Variant* active = reply->getFromArrayIndex(1);
    if (active == nullptr || !active->isString()) {
        log()->logError("The second array entry wasn't a string like we expected it to be!");
        return false;
    }
    activeConnectionPath = active->getString();
    return true;
}

// Starts an existing profile on a device. The profile path and the returned active path name
// different objects: the active one exists only while the connection is up and is what
// deactivateConnection needs.
bool NetworkManagerHelper::activateConnection(std::string connectionPath, std::string devicePath,
                                              std::string& activeConnectionPath) {
    if (StringTools::stringIsEmpty(connectionPath)) {
        log()->logError("The connection path was empty while trying to activate a connection!");
        return false;
    }
    if (StringTools::stringIsEmpty(devicePath)) {
        log()->logError("The device path was empty while trying to activate a connection!");
        return false;
    }
    // Cleared before the call, so a failure later on leaves no path from an earlier activation
    // behind.
    activeConnectionPath.clear();
    log()->logDebug("Attempting to activate : connection = '" + connectionPath + "',  device = '" + devicePath +
                    "',  path = '" + activeConnectionPath + "'");
    if (!buildSystemDBusMessage("ActivateConnection")) {
        log()->logError("Unable to call the Network Manager 'ActivateConnection' method!");
        return false;
    }
    if (!dbusHelper.addObjectArg(connectionPath)) {
        log()->logError("Unable to add the connection argument to the 'ActivateConnection' method!");
        return false;
    }
    if (!dbusHelper.addObjectArg(devicePath)) {
        log()->logError("Unable to add the device argument to the 'ActiveConnection' method!");
        return false;
    }
    // As above, "/" means no particular object, for example no specific access point for a
    // wireless profile.
    if (!dbusHelper.addObjectArg("/")) {
        log()->logError("Unable to add the 'specific object' argument to the 'ActiveConnection' method!");
        return false;
    }
    // The reply carries a single object path, read as a string. A failed send is returned without
    // a further log line here.
    return dbusHelper.sendMessageForStringResult(kCallTimeoutMs, activeConnectionPath);
}

// Expects the path delivered by an activation or listed by getActiveConnections, not the path of a
// stored profile. The profile itself stays and can be activated again.
bool NetworkManagerHelper::deactivateConnection(std::string activeConnectionPath) {
    if (StringTools::stringIsEmpty(activeConnectionPath)) {
        log()->logError("The connection path was empty while trying to deactivate a connection!");
        return false;
    }
    if (!buildSystemDBusMessage("DeactivateConnection")) {
        log()->logError("Unable to call the Network Manager 'DeactivateConnection' method!");
        return false;
    }
    if (!dbusHelper.addObjectArg(activeConnectionPath)) {
        log()->logError("Unable to add the connection argument to the 'DeactivateConnection' method!");
        return false;
    }
    return dbusHelper.sendMessageForSuccessFailure(kCallTimeoutMs);
}

// Switches networking as a whole, not a single device. The result says only whether the call
// succeeded; getNetworkingEnabled reads the resulting state.
bool NetworkManagerHelper::enable(bool on) {
    if (!buildSystemDBusMessage("Enable")) {
        log()->logError("Unable to call the Network Manager 'Enable' method!");
        return false;
    }
    if (!dbusHelper.addBoolArg(on)) {
        log()->logError("Unable to add the connection argument to the 'Enable' method!");
        return false;
    }
    return dbusHelper.sendMessageForSuccessFailure(kCallTimeoutMs);
}

bool NetworkManagerHelper::getState(unsigned int& state) {
    // Lower case is needed: D-Bus member names are case-sensitive, and NetworkManager declares
    // this method as "state".
    if (!buildSystemDBusMessage("state")) {
        log()->logError("Unable to get the current state of Network Manager!");
        return false;
    }
    // Received in a local first, so the caller's state keeps its value if the call fails.
    uint32_t value = 0;
    if (!dbusHelper.sendMessageForUInt32Result(kCallTimeoutMs, value)) return false;
    state = value;
    return true;
}

// Hands everything to lookUpQuietly and adds no log line, so callers must act on the return value.
bool NetworkManagerHelper::getDeviceByIpIface(const std::string& interfaceName, std::string& devicePath) {
    return lookUpQuietly("GetDeviceByIpIface", interfaceName, kCallTimeoutMs, devicePath);
}

// Lists the object paths of the devices NetworkManager knows. The list is emptied before anything
// can fail, so after a false result it holds no paths from an earlier call.
bool NetworkManagerHelper::getDevicePaths(std::vector<std::string>& devicePaths) {
    devicePaths.clear();
    if (!buildSystemDBusMessage("GetDevices")) {
        log()->logError("Unable to get the list of available devices from Network Manager!");
        return false;
    }
    Variant* raw = nullptr;
    if (!dbusHelper.sendMessageForResponse(kCallTimeoutMs, &raw, false)) {
        log()->logError("Failed to send a D-Bus message for a response!");
        return false;
    }
    // Frees the reply on every path out; the strings pushed below are copies and outlive it.
    std::unique_ptr<Variant> reply(raw);
    if (!reply) {
        log()->logError("No data was returned from our D-Bus 'GetDevices' call!?");
        return false;
    }
    if (!reply->isArray()) {
        log()->logError("The data returned wasn't an array, like we expected!  Failed to get device paths!");
        return false;
    }
    // The outer array holds the reply's arguments, and GetDevices has one: the list. Two devices
    // therefore arrive as [[path1, path2]], with outer length 1 and inner length 2.
    if (reply->getArrayLength() != 1) {
        log()->logError("Got an unexpected number of elements in the base array while getting device paths!");
        return false;
    }
    Variant* list = reply->getFromArrayIndex(0);
    if (list == nullptr) {
        log()->logError("Element 0 in the base array was NULL while getting the available devices!");
        return false;
    }
    devicePaths.clear();
    // An empty list skips the loop and still counts as success, with zero devices found.
    for (unsigned int index = 0; index < list->getArrayLength(); ++index) {
        Variant* element = list->getFromArrayIndex(index);
        // A null element becomes an empty string, so the result keeps the length and order of the
        // reply. Callers may have to skip empty entries.
        devicePaths.push_back(element != nullptr ? element->getString() : std::string());
    }
    log()->logDebug("Found " + std::to_string(devicePaths.size()) + " device(s)..");
    return true;
}

// ---- Properties ----

bool NetworkManagerHelper::getConnectivity(unsigned int& connectivity) {
    // Static, so the table is set up once; it holds only literals and is the same for every
    // object.
    static const PropertyTexts texts = {
        "Connectivity", "Unable to get the 'connectivity' property from Network Manager!",
        "Unable to connect to the system bus while attempting to get the connectivity state!"};
    // The lambda captures by reference and runs before readProperty returns, so connectivity is
    // written directly and no reference outlives the call.
    return readProperty(texts, [&](const char* p) { return getUint32ResultFromSystemProperty(p, connectivity); });
}

bool NetworkManagerHelper::getNetworkingEnabled(bool& enabled) {
    static const PropertyTexts texts = {
        "NetworkingEnabled", "Failed to determine if Network Manager has networking enabled!",
        "Unable to connect to the system bus while attempting to get network enabled/disabled state!"};
    return readProperty(texts, [&](const char* p) { return getBoolResultFromSystemProperty(p, enabled, false); });
}

// This is the software switch; getWirelessHardwareEnabled reports the hardware one, and both have
// to be on for wireless to work.
bool NetworkManagerHelper::getWirelessEnabled(bool& enabled) {
    static const PropertyTexts texts = {
        "WirelessEnabled", "Failed to determine if Network Manager has wireless networking enabled!",
        "Unable to connect to the system bus while attempting to get the state of wireless support in Network "
        "Manager!"};
    return readProperty(texts, [&](const char* p) { return getBoolResultFromSystemProperty(p, enabled, false); });
}

// Uses readProperty for a write: the lambda sets the property, and the connection check and
// failure logging stay the same.
bool NetworkManagerHelper::setWirelessEnabled(bool enabled) {
    static const PropertyTexts texts = {
        "WirelessEnabled", "Failed to set the state of wireless networking in Network Manager!",
        "Unable to connect to the system bus while attempting to set the state of wireless support in Network "
        "Manager!"};
    // Returns before the pause, so only an accepted write costs the extra second.
    if (!readProperty(texts, [&](const char* p) { return setBoolPropertyToSystemBus(p, enabled, false); })) {
        return false;
    }
    // The write is not answered; give NetworkManager time to apply it.
    Sleeper::get()->sleep(std::chrono::seconds(1));
    // Means that the write was sent, not that the new state was seen; read getWirelessEnabled to
    // confirm it.
    return true;
}

bool NetworkManagerHelper::getWirelessHardwareEnabled(bool& enabled) {
    static const PropertyTexts texts = {
        "WirelessHardwareEnabled", "Failed to determine if Network Manager has wireless networking hardware enabled!",
        "Unable to connect to the system bus while attempting to get the wireless hardware state!"};
    return readProperty(texts, [&](const char* p) { return getBoolResultFromSystemProperty(p, enabled, false); });
}

bool NetworkManagerHelper::getWwanEnabled(bool& enabled) {
    static const PropertyTexts texts = {
        "WwanEnabled", "Failed to determine if Network Manager has wwan networking enabled!",
        "Unable to connect to the system bus while attempting to get the WWAN support state!"};
    return readProperty(texts, [&](const char* p) { return getBoolResultFromSystemProperty(p, enabled, false); });
}

bool NetworkManagerHelper::getWwanHardwareEnabled(bool& enabled) {
    static const PropertyTexts texts = {
        "WwanHardwareEnabled", "Failed to determine if Network Manager has wwan networking hardware enabled!",
        "Unable to connect to the system bus while attempting to get the WWAN hardware state!"};
    return readProperty(texts, [&](const char* p) { return getBoolResultFromSystemProperty(p, enabled, false); });
}

bool NetworkManagerHelper::getActiveConnections(std::vector<std::string>& paths) {
    static const PropertyTexts texts = {
        "ActiveConnections", "Failed to determine which connections Network Manager thinks are active!",
        "Unable to connect to the system bus while attempting to get the active connections list!"};
    // paths is not cleared here, unlike in getDevicePaths, so pass an empty vector to get only the
    // current connections.
    return readProperty(texts, [&](const char* p) { return getStringArrayResultFromSystemProperty(p, paths); });
}

// NetworkManager gives "/" when there is no primary connection, so check the path as well as the
// return value.
bool NetworkManagerHelper::getPrimaryConnection(std::string& path) {
    static const PropertyTexts texts = {
        "PrimaryConnection", "Unable to read the primary connection property!",
        "Unable to connect to the system bus while attempting to get the primary connection!"};
    return readProperty(texts, [&](const char* p) { return getStringResultFromSystemProperty(p, path); });
}

bool NetworkManagerHelper::getPrimaryConnectionType(std::string& type) {
    static const PropertyTexts texts = {
        "PrimaryConnectionType", "Unable to read the primary connection type property!",
        "Unable to connect to the system bus while attempting to get the primary connection type!"};
    return readProperty(texts, [&](const char* p) { return getStringResultFromSystemProperty(p, type); });
}

// An unsigned code and not a flag, because NetworkManager also distinguishes unknown and guessed
// answers.
bool NetworkManagerHelper::getMetered(unsigned int& metered) {
    static const PropertyTexts texts = {
        "Metered", "Unable to get the 'metered' property from Network Manager!",
        "Unable to connect to the system bus while attempting to get metered connection information!"};
    return readProperty(texts, [&](const char* p) { return getUint32ResultFromSystemProperty(p, metered); });
}

// As with the primary connection, "/" is a successful answer and means that nothing is being
// activated.
bool NetworkManagerHelper::getActivatingConnection(std::string& path) {
    static const PropertyTexts texts = {
        "ActivatingConnection", "Unable to read the activating connection type property!",
        "Unable to connect to the system bus while attempting to get the activating network information!"};
    return readProperty(texts, [&](const char* p) { return getStringResultFromSystemProperty(p, path); });
}

// True in startup means NetworkManager is still bringing up its initial connections, so a missing
// connection may only be late.
bool NetworkManagerHelper::getStartup(bool& startup) {
    static const PropertyTexts texts = {
        "Startup", "Failed to get Network Manager startup state!",
        "Unable to connect to the system bus while attempting to get Network Manager startup state!"};
    return readProperty(texts, [&](const char* p) { return getBoolResultFromSystemProperty(p, startup, false); });
}

// ---- Signals ----

bool NetworkManagerHelper::listenToDeviceAdded(DBusSignalInterface* callback) {
    // The interface is passed explicitly, and the same interface, signal name and callback must be
    // used again to remove the listener.
    return addListener(kManager, "DeviceAdded", false, callback);
}

bool NetworkManagerHelper::removeDeviceAddedListener(DBusSignalInterface* callback) {
    return removeListener(kManager, "DeviceAdded", callback);
}

bool NetworkManagerHelper::listenToDeviceRemoved(DBusSignalInterface* callback) {
    return addListener(kManager, "DeviceRemoved", false, callback);
}

bool NetworkManagerHelper::removeDeviceRemovedListener(DBusSignalInterface* callback) {
    return removeListener(kManager, "DeviceRemoved", callback);
}

bool NetworkManagerHelper::listenToCheckPermissions(DBusSignalInterface* callback) {
    return addListener(kManager, "CheckPermissions", false, callback);
}

bool NetworkManagerHelper::removeCheckPermissionsListener(DBusSignalInterface* callback) {
    return removeListener(kManager, "CheckPermissions", callback);
}

// Reports the overall state of NetworkManager. A device has a signal of the same name on its own
// interface with different arguments, so one callback cannot parse both alike.
bool NetworkManagerHelper::listenToStateChanged(DBusSignalInterface* callback) {
    return addListener(kManager, "StateChanged", false, callback);
}

bool NetworkManagerHelper::removeStateChangedListener(DBusSignalInterface* callback) {
    // Removes the registration for this signal only; a callback used for several signals has to be
    // removed from each.
    return removeListener(kManager, "StateChanged", callback);
}

}  // namespace nrv
