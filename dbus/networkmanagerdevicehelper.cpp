/*
 * Reads and controls one NetworkManager device over the D-Bus system bus. The constructor sets the
 * object path, interface and service name that the inherited calls work with, and setInterfacePath
 * points the same object at another device. The plain getters fetch one property, log a failure
 * and return false. getStateReason and getIPv4Address go further and unpack nested Variant
 * replies, the latter falling back to a second D-Bus object when the device itself reports no
 * address. setManaged follows its write with polling through getManaged.
 */
#include "dbus/networkmanagerdevicehelper.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <chrono>
#include <memory>

#include "dbus/variant.h"
#include "util/logger.h"
#include "util/sleeper.h"
#include "util/stoprequest.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

// Shared by the constructor and the calls that pass the interface explicitly, so both kinds
// address the same interface.
constexpr const char* kDeviceInterface = "org.freedesktop.NetworkManager.Device";
// Each round is a one-second sleep followed by a read, so the time the reads take comes on top of
// the 60 seconds.
constexpr int kManagedReadBackRounds = 60;

// Returns false so that a getter can end in "read || failed(text)": the right side runs only when
// the read failed, and the whole expression is then false.
bool failed(const char* text) {
    log()->logError(text);
    return false;
}

}  // namespace

// The path is stored without a check or a D-Bus call, so a wrong one only shows up when the first
// property is read.
NetworkManagerDeviceHelper::NetworkManagerDeviceHelper(RuntimeData* runtime, std::string devicePath)
    : DBusCallerHelperBase(runtime) {
    objectPath = devicePath;
    dbusInterface = kDeviceInterface;
    serviceName = "org.freedesktop.NetworkManager";
}

NetworkManagerDeviceHelper::~NetworkManagerDeviceHelper() = default;

// Changes the target of later reads and calls only; listeners added earlier are not touched here.
void NetworkManagerDeviceHelper::setInterfacePath(std::string devicePath) { objectPath = devicePath; }

bool NetworkManagerDeviceHelper::getCapabilities(unsigned int& capabilities) {
    return getUint32ResultFromSystemProperty("Capabilities", capabilities) ||
           failed("Unable to get the interface capabilities!");
}

bool NetworkManagerDeviceHelper::getDeviceType(unsigned int& type) {
    return getUint32ResultFromSystemProperty("DeviceType", type) || failed("Unable to get the interface type!");
}

// This can differ from getInterfaceName: a modem's control port and the interface that carries its
// IP traffic have separate names.
bool NetworkManagerDeviceHelper::getIpInterface(std::string& name) {
    return getStringResultFromSystemProperty("IpInterface", name) ||
           failed("Unable to get the data interface for our interface from D-Bus!");
}

bool NetworkManagerDeviceHelper::getDriverVersion(std::string& version) {
    return getStringResultFromSystemProperty("DriverVersion", version) ||
           failed("Unable to get the interface driver version from D-Bus!");
}

bool NetworkManagerDeviceHelper::getFirmwareVersion(std::string& version) {
    return getStringResultFromSystemProperty("FirmwareVersion", version) ||
           failed("Unable to get the interface firmware version from D-Bus!");
}

// Both log levels return false alike; logAsError changes only how loudly the failure is reported.
bool NetworkManagerDeviceHelper::getActiveConnection(std::string& path, bool logAsError) {
    if (getStringResultFromSystemProperty("ActiveConnection", path)) return true;
    const char* text = "Unable to get the interface active connection path from D-Bus!";
    if (logAsError) {
        log()->logError(text);
    } else {
        log()->logDebug(text);
    }
    return false;
}

bool NetworkManagerDeviceHelper::getIPv6ConfigPath(std::string& path) {
    return getStringResultFromSystemProperty("Ip6Config", path) ||
           failed("Unable to get the interface IPv6 configuration path from D-Bus!");
}

bool NetworkManagerDeviceHelper::getIPv6DhcpConfigPath(std::string& path) {
    return getStringResultFromSystemProperty("Dhcp6Config", path) ||
           failed("Unable to get the interface DHCPv6 configuration path from D-Bus!");
}

bool NetworkManagerDeviceHelper::getIPv4DhcpConfigPath(std::string& path) {
    return getStringResultFromSystemProperty("Dhcp4Config", path) ||
           failed("Unable to get the IPv4 DHCP configuration path from D-Bus!");
}

bool NetworkManagerDeviceHelper::getDriver(std::string& driver) {
    return getStringResultFromSystemProperty("Driver", driver) ||
           failed("Unable to get the interface driver name from D-Bus!");
}

bool NetworkManagerDeviceHelper::getInterfaceName(std::string& name) {
    return getStringResultFromSystemProperty("Interface", name) ||
           failed("Unable to get the interface name from D-Bus!");
}

// Delivers the object path of the IPv4 configuration, not an address. NetworkManager gives "/"
// when there is none, so a true result does not prove that a configuration exists.
bool NetworkManagerDeviceHelper::getIPv4ConfigPath(std::string& path) {
    return getStringResultFromSystemProperty("Ip4Config", path) ||
           failed("Unable to get the interface IPv4 address from D-Bus!");
}

// The return value tells whether the read worked, the parameter what was read. setManaged polls
// through here, so each failed poll also writes an error line.
bool NetworkManagerDeviceHelper::getManaged(bool& managed) {
    return getBoolResultFromSystemProperty("Managed", managed, false) ||
           failed("Unable to get the interface managed state!");
}

bool NetworkManagerDeviceHelper::getState(unsigned int& state) {
    return getUint32ResultFromSystemProperty("State", state) || failed("Unable to get the interface state!");
}

bool NetworkManagerDeviceHelper::getAutoconnect(bool& autoconnect) {
    return getBoolResultFromSystemProperty("Autoconnect", autoconnect, false) ||
           failed("Unable to get the interface autoconnect state!");
}

bool NetworkManagerDeviceHelper::getFirmwareMissing(bool& missing) {
    return getBoolResultFromSystemProperty("FirmwareMissing", missing, false) ||
           failed("Unable to get the interface 'firmware missing' state!");
}

// quiet is passed down to the property read as well as silencing the line here, and the return
// value still reports the failure.
bool NetworkManagerDeviceHelper::getNmPluginMissing(bool quiet, bool& missing) {
    if (getBoolResultFromSystemProperty("NmPluginMissing", missing, quiet)) return true;
    if (!quiet) log()->logError("Unable to get the interface network manager plugin missing state!");
    return false;
}

// Names path and interface explicitly; objectPath is read at call time, so a change made by
// setInterfacePath is honoured.
bool NetworkManagerDeviceHelper::getAvailableConnections(std::vector<std::string>& paths) {
    return getStringArrayResultFromSystemProperty(objectPath, kDeviceInterface, "AvailableConnections", paths) ||
           failed("Unable to get the list of available connections from D-Bus!");
}

bool NetworkManagerDeviceHelper::getPhysicalPortId(std::string& id) {
    return getStringResultFromSystemProperty("PhysicalPortId", id) ||
           failed("Unable to get the interface physical port id from D-Bus!");
}

bool NetworkManagerDeviceHelper::getMtu(unsigned int& mtu) {
    return getUint32ResultFromSystemProperty("Mtu", mtu) || failed("Unable to get the interface MTU!");
}

bool NetworkManagerDeviceHelper::getMetered(unsigned int& metered) {
    return getUint32ResultFromSystemProperty("Metered", metered) ||
           failed("Unable to determine if the interface is metered!");
}

bool NetworkManagerDeviceHelper::getReal(bool& real) {
    return getBoolResultFromSystemProperty("Real", real, false) ||
           failed("Unable to get the interface real/virtual state!");
}

bool NetworkManagerDeviceHelper::getUdi(std::string& udi) {
    return getStringResultFromSystemProperty("Udi", udi) || failed("Unable to get the interface Udi from D-Bus!");
}

// Unwraps the reply layer by layer: an outer array of one element, a variant in it, then an array
// of two unsigned integers. A reply of [variant([100, 0])] gives state 100 and reason 0. Every
// layer is checked before it is used, because the accessors depend on the actual type.
bool NetworkManagerDeviceHelper::getStateReason(unsigned int& state, unsigned int& reason) {
    Variant* raw = nullptr;
    if (!getPropertyFromSystemBus(objectPath, kDeviceInterface, "StateReason", &raw, false)) {
        return failed("Unable to get the current state, and reason for that state, from D-Bus!");
    }
    // Owns the whole reply from here on, so each early return below frees it. The nested pointers
    // are not deleted separately and must not be used after this function returns.
    std::unique_ptr<Variant> reply(raw);
    if (!reply) return failed("Got NULL result data from the D-Bus property request!?");
    if (!reply->isArray()) return failed("The result D-Bus data for our property request wasn't an array type!");
    // A property read answers with exactly one value, so any other length means the reply is not
    // the expected one.
    if (reply->getArrayLength() != 1) return failed("The 'state reson' result didn't contain the internal structure!");
    Variant* wrapped = reply->getFromArrayIndex(0);
    if (wrapped == nullptr || !wrapped->isVariant()) {
        return failed("The first value in the response array wasn't a variant!");
    }
    // A structure arrives as an array of its members.
    Variant* pair = wrapped->getVariant();
    if (pair == nullptr || !pair->isArray()) return failed("The data type for the 2nd array, wasn't an array!");
    // Checked before indexing, so that both reads below stay within the pair.
    if (pair->getArrayLength() != 2) return failed("The 'state reason' result didn't contain exactly 2 values!");
    Variant* first = pair->getFromArrayIndex(0);
    if (first == nullptr || !first->isUInt32()) {
        return failed("The first value in our 'state reason' result wasn't the expected type!");
    }
    // Copied out as a plain number, so it stays valid once the reply is freed.
    state = first->getUInt32();
    Variant* second = pair->getFromArrayIndex(1);
    if (second == nullptr || !second->isUInt32()) {
        return failed("The second value in our 'state reason' result wasn't the expected type!");
    }
    reason = second->getUInt32();
    return true;
}

// Returns true only once NetworkManager itself reports the requested value. The call blocks its
// thread while waiting, and a value that already matches still costs one round, since the sleep
// comes before the first read.
bool NetworkManagerDeviceHelper::setManaged(bool managed) {
    if (!setBoolPropertyToSystemBus("Managed", managed, false)) {
        return failed("Unable to change the interface managed state!");
    }
    // The write is not answered: NetworkManager's own value tells when it took effect.
    for (int round = 0; round < kManagedReadBackRounds; ++round) {
        // Sleeping first gives the write time to take effect and keeps failed reads from turning
        // the loop into a busy one.
        Sleeper::get()->sleep(std::chrono::seconds(1));
        // Tested right after the sleep, so a stop request ends the wait within about a second
        // instead of after all rounds. The write has already been sent by then and is not undone.
        if (StopRequest::raised()) {
            return failed("Stopped while waiting for the interface's managed state to change!");
        }
        // Starts as the opposite of the wanted value, so only a value really read from
        // NetworkManager can count as a match.
        bool now = !managed;
        // A failed read does not end the wait; it just uses up one of the rounds.
        if (getManaged(now) && now == managed) {
            log()->logDebug("The managed state has been changed as requested.");
            return true;
        }
    }
    return false;
}

bool NetworkManagerDeviceHelper::getIPv4Address(std::string& address) {
    log()->logDebug("Getting IP address from : " + objectPath);
    unsigned int value = 0;
    // Only a value of 0 leads to the fallback below; a read that fails outright ends the call
    // here.
    if (!getUint32ResultFromSystemProperty("Ip4Address", value)) {
        return failed("Unable to get the interface IPv4 address from D-Bus!");
    }
    const std::string signedValue = std::to_string(static_cast<int32_t>(value));
    log()->logDebug("Got an IPv4 uint32_t address of : " + signedValue);
    // Newer NetworkManager versions keep Ip4Address at 0 even with a lease;
    // the address then lives in the device's IPv4 configuration object.
    std::string configured;
    // A separate string receives the fallback result, so a failed lookup leaves the caller's
    // address untouched.
    if (value == 0 && addressFromIpv4Config(configured)) {
        address = configured;
        log()->logDebug("IPv4 address string is : " + address);
        return true;
    }
    // The value is already in network byte order.
    struct in_addr raw;
    raw.s_addr = value;
    char text[INET_ADDRSTRLEN] = {0};
    if (inet_ntop(AF_INET, &raw, text, sizeof(text)) == nullptr) {
        log()->logError("Unable to convert the uint32_t address to an IPv4 string!  (uint32_t value = " + signedValue +
                        ")");
        return false;
    }
    address = text;
    log()->logDebug("IPv4 address string is : " + address);
    return true;
}

// Follows the device's Ip4Config path to the configuration object and takes the "address" entry of
// the first AddressData dictionary. Failures return false without a log line here, because
// getIPv4Address treats them as "no address" and carries on.
bool NetworkManagerDeviceHelper::addressFromIpv4Config(std::string& address) {
    std::string path;
    // "/" is how D-Bus expresses "no object" where a path is required, so there is nothing to
    // query in that case.
    if (!getStringResultFromSystemProperty("Ip4Config", path) || path.empty() || path == "/") return false;
    Variant* raw = nullptr;
    // Both path and interface are given explicitly, since objectPath and dbusInterface still
    // describe the device and not its configuration.
    if (!getPropertyFromSystemBus(path, "org.freedesktop.NetworkManager.IP4Config", "AddressData", &raw, true)) {
        return false;
    }
    // Keeps the tree alive while the pointers below walk through it; the address is copied out
    // before it is freed.
    std::unique_ptr<Variant> reply(raw);
    // aa{sv}: one dictionary per address, the first being the primary one.
    Variant* list = reply && reply->isArray() ? reply->getFromArrayIndex(0) : nullptr;
    // Removes the variant wrapper if there is one; a bare list is accepted as well.
    if (list != nullptr && list->isVariant()) list = list->getVariant();
    // A null result also covers a device without addresses, and the next line turns it into false.
    Variant* first = list != nullptr && list->isArray() ? list->getFromArrayIndex(0) : nullptr;
    if (first == nullptr || !first->isArray()) return false;
    for (unsigned int index = 0; index < first->getArrayLength(); ++index) {
        Variant* entry = first->getFromArrayIndex(index);
        // For an entry, getString gives the key and getDictionary the value. The kind is tested
        // first, so other elements are passed over.
        if (entry == nullptr || !entry->isStringKeyedDictionary() || entry->getString() != "address") continue;
        Variant* value = entry->getDictionary();
        // Values in an a{sv} dictionary are variants, so the text sits one level deeper.
        if (value != nullptr && value->isVariant()) value = value->getVariant();
        if (value == nullptr || !value->isString()) return false;
        address = value->getString();
        // An empty text counts as not found, so the caller falls back to the converted numeric
        // value.
        return !address.empty();
    }
    return false;
}

// Builds the message and then sends it; the method takes no arguments, so nothing is added in
// between. Success means the call was answered without an error within 3000 ms.
bool NetworkManagerDeviceHelper::disconnect() {
    if (!buildSystemDBusMessage("Disconnect")) {
        log()->logError("Unable to request that NetworkManager disconnect on interface '" + objectPath + "!");
        return false;
    }
    if (!dbusHelper.sendMessageForSuccessFailure(3000)) return failed("Unable to send a D-Bus message!");
    return true;
}

// The signal name must match the one in removeStateChangedListener, which finds the registration
// by that name and the callback pointer.
bool NetworkManagerDeviceHelper::listenToStateChanged(DBusSignalInterface* callback) {
    return addListener("StateChanged", false, callback);
}

bool NetworkManagerDeviceHelper::removeStateChangedListener(DBusSignalInterface* callback) {
    return removeListener("StateChanged", callback);
}

}  // namespace nrv
