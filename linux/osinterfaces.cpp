/*
 * Drives NetworkManager over the system bus for the session's selected interface: queries, profile
 * deletion, switching the radio on, and connecting. A connect attempt finds the target profile by
 * uuid and refreshes the device path, then activates the profile and follows that activation until
 * it is stable or over. setTargetUuid has to come first, since an empty uuid fails the look-up.
 * Followed activations leave their paths and refusal in members, which the next attempt and
 * connectionIsStillCurrent read. When NetworkManager's bus owner changed during a failed attempt,
 * connectToNetwork waits for its return before it reports the failure.
 */
#include "linux/osinterfaces.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "dbus/connecthelper.h"
#include "dbus/dbusdaemonhelper.h"
#include "dbus/dbussignalinterface.h"
#include "dbus/networkmanageraccesspoint.h"
#include "dbus/networkmanagerconnectionactivehelper.h"
#include "dbus/networkmanagerdevicehelper.h"
#include "dbus/networkmanagerdevicewirelesshelper.h"
#include "dbus/networkmanagerhelper.h"
#include "dbus/networkmanagersettingsconnectionhelper.h"
#include "dbus/networkmanagersettingshelper.h"
#include "dbus/networkmanagerutils.h"
#include "dbus/variant.h"
#include "linux/gatherinterfacedata.h"
#include "linux/osconfiguration.h"
#include "nmconfig/networkmanagerconfiguration.h"
#include "nmconfig/networkmanagerconfiguration80211wireless.h"
#include "nmconfig/networkmanagerconfigurationconnection.h"
#include "util/logger.h"
#include "util/sleeper.h"
#include "util/stoprequest.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

// Lets one check serve a caller for whom a no is an error and a polling loop that expects it; the
// loop passes false to keep the line at debug level.
void logAs(bool asError, const std::string& line) {
    if (asError) {
        log()->logError(line);
    } else {
        log()->logDebug(line);
    }
}

// Device states that nmIsManagingSelectedInterface rejects. A state not named here counts as
// usable, so another unusable one needs both a constant and a case there.
constexpr unsigned int kStateUnknown = 0;
constexpr unsigned int kStateUnmanaged = 10;
constexpr unsigned int kStateUnavailable = 20;

// The enable request is sent twice, the second time in case NetworkManager dropped the
// first while the radio was still coming up.
constexpr int kEnablePolls = 40;
// The polls at which the request goes out. An entry must stay below kEnablePolls: the loop counts
// from 0 to 39, so an entry of 40 would never be reached.
constexpr int kEnableRequestPolls[] = {0, 20};

// The one wait of an open network made on the fly; the connect phase's own attempts pass theirs.
constexpr unsigned int kOpenSsidWaitSeconds = 30;

constexpr const char* kNetworkManagerService = "org.freedesktop.NetworkManager";
// A NetworkManager that restarts is back within seconds; one that stays away ends the attempts.
constexpr unsigned int kNetworkManagerReturnSeconds = 60;

const char* const kNoSelection = "Either no interface is selected, or our runtime data is NULL!";

// Closes the descriptor on every way out of the scope that holds it. Copying is deleted because
// two owners would close the same number twice, and the second close could hit a descriptor opened
// since.
class SocketCloser {
public:
    explicit SocketCloser(int fd) : fd(fd) {}
    ~SocketCloser() {
        if (fd >= 0) close(fd);
    }
    SocketCloser(const SocketCloser&) = delete;
    SocketCloser& operator=(const SocketCloser&) = delete;

private:
    int fd;
};

// Raises its wake at every change of a bus name's owner.
class OwnerChanges : public DBusSignalInterface {
public:
    // The arguments are ignored: the waiting loop asks the bus for the current owner itself, so
    // the signal only has to cut its sleep short.
    void eventTriggered(std::string, std::string, Variant*) override { wake.raise(); }
    Sleeper::Wake wake;
};

}  // namespace

OsInterfaces::OsInterfaces(RuntimeData* runtime) : OsInterfacesBase(runtime) {}

OsInterfaces::~OsInterfaces() = default;

// A null runtime and a missing selection give the same null result, so a method that got a record
// from here may use mRuntime without testing it again.
NetworkInterfaceData* OsInterfaces::selectedInterface(const char* missingLine, bool logAsError) {
    NetworkInterfaceData* selected = mRuntime != nullptr ? mRuntime->getSelectedInterface() : nullptr;
    if (selected == nullptr) logAs(logAsError, missingLine);
    return selected;
}

std::vector<NetworkInterfaceData*> OsInterfaces::findInterfaces() {
    GatherInterfaceData gatherer(mRuntime);
    std::vector<NetworkInterfaceData*> records = gatherer.getInterfaceData();
    // Asked after the gathering, because it reports how that went. An empty list alone would not
    // tell a machine without interfaces from a NetworkManager that cannot be reached.
    deviceListRead = gatherer.deviceListRead();
    if (!deviceListRead) {
        log()->logError("Unable to reach NetworkManager on the system bus, so no interface of this device can be "
                        "listed.  Check that NetworkManager is running (systemctl status NetworkManager) and that "
                        "the system bus is available.");
    }
    return records;
}

// Repeats the outcome of the last findInterfaces and does not ask the bus again. Before the first
// one it is true, the member's initial value.
bool OsInterfaces::networkServiceReachable() { return deviceListRead; }

// Goes from the device to its active connection and on to the stored profile, and takes the SSID
// from that profile, not from the radio. A step that fails ends the search with false.
bool OsInterfaces::getCurrentSsid(SsidData& ssid, bool logAsError) {
    NetworkInterfaceData* selected = selectedInterface(
        "Unable to get the current SSID!  Either no interface is selected, or our runtime data is NULL!", logAsError);
    if (selected == nullptr) return false;
    std::string activePath;
    {
        NetworkManagerDeviceHelper device(mRuntime, selected->osSpecificName);
        if (!device.getActiveConnection(activePath, logAsError)) {
            logAs(logAsError, "Unable to determine our current connection information while attempting to get the "
                              "current SSID!");
            return false;
        }
    }
    // D-Bus has no empty object path, so "/" stands for no object. That is an answer and not a
    // failure: the SSID is cleared so that the caller's old value does not survive, and the result
    // is true.
    if (activePath == "/") {
        log()->logDebug("There isn't a currently active connection.");
        ssid.clear();
        return true;
    }
    log()->logDebug("The active connection is at : " + activePath);
    std::string profilePath;
    {
        NetworkManagerConnectionActiveHelper active(mRuntime, activePath);
        if (!active.getConnection(profilePath)) {
            logAs(logAsError, "Unable to acquire the setting for the current SSID information!");
            return false;
        }
    }
    NetworkManagerUtils utils(mRuntime);
    if (!utils.getSsidInfoFromConnectionPath(profilePath, ssid, logAsError)) {
        // A wired profile has no SSID: a connected wired interface lands here too.
        logAs(logAsError, "Unable to get the SSID information from the path : " + profilePath);
        return false;
    }
    log()->logDebug("Interface '" + selected->interfaceName + "' is currently connected to SSID '" +
                    ssid.getSsidAsString() + "'.");
    return true;
}

std::string OsInterfaces::getIpAddress() {
    NetworkInterfaceData* selected =
        selectedInterface("Unable to get the IP address!  Either no interface is selected, or our runtime data is NULL!");
    if (selected == nullptr) return "";
    std::string address;
    {
        NetworkManagerDeviceHelper device(mRuntime, selected->osSpecificName);
        // Clearing makes a failed read look like an empty address, which sends the next step to
        // the kernel.
        if (!device.getIPv4Address(address)) address.clear();
    }
    // An all-zero address counts as none, so the kernel is asked then too; it can know an address
    // that NetworkManager did not report.
    if (address.empty() || address == "0.0.0.0") address = altGetIpAddressForSelectedInterface();
    if (address.empty()) {
        log()->logError("Unable to determine the IPv4 address for interface '" + selected->interfaceName + "'!");
        return "";
    }
    selected->ipAddress = address;
    return address;
}

std::string OsInterfaces::altGetIpAddressForSelectedInterface() {
    NetworkInterfaceData* selected =
        selectedInterface("Unable to get the IP address for the selected interface!  Our runtime data is invalid!");
    if (selected == nullptr) return "";
    return kernelIpv4Address(selected->interfaceName);
}

std::string OsInterfaces::kernelIpv4Address(const std::string& interfaceName) {
    // Nothing is sent through this datagram socket; it only serves as the handle for the interface
    // request. SOCK_CLOEXEC keeps it from being inherited by a program that the process executes
    // meanwhile.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        log()->logError("Unable to get a socket for our selected interface!");
        return "";
    }
    SocketCloser closer(fd);
    struct ifreq request;
    std::memset(&request, 0, sizeof(request));
    request.ifr_addr.sa_family = AF_INET;
    // The kernel's names are at most IFNAMSIZ - 1 bytes; the zero fill terminates the copy.
    std::strncpy(request.ifr_name, interfaceName.c_str(), IFNAMSIZ - 1);
    // A failed request (no IPv4 address, no such interface) leaves the address at zero.
    (void)ioctl(fd, SIOCGIFADDR, &request);
    struct sockaddr_in address;
    // Copying the bytes avoids reading the generic sockaddr through a pointer to another type. The
    // address stays in network byte order, which is what inet_ntop expects.
    std::memcpy(&address, &request.ifr_addr, sizeof(address));
    char text[INET_ADDRSTRLEN] = {0};
    if (inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text)) == nullptr) return "0.0.0.0";
    return text;
}

bool OsInterfaces::getAvailableSsids(std::vector<SsidData>& list) {
    list.clear();
    NetworkInterfaceData* selected = selectedInterface(kNoSelection);
    if (selected == nullptr) return false;
    std::vector<std::string> accessPoints;
    {
        NetworkManagerDeviceWirelessHelper wireless(mRuntime, selected->osSpecificName);
        if (!wireless.getAccessPointsVisible(accessPoints)) {
            log()->logError("Unable to enumerate the access points that can be seen by interface '" +
                            selected->interfaceName + "'!");
            return false;
        }
    }
    // Adds one entry per access point, not per network: two access points with the same SSID give
    // two entries. One that cannot be read is skipped, so the result can be true with an empty
    // list.
    for (const std::string& path : accessPoints) {
        SsidData scratch;
        NetworkManagerAccessPoint accessPoint(mRuntime, path);
        if (accessPoint.getSsid(scratch)) {
            list.push_back(scratch);
        } else {
            log()->logWarning("Unable to get the SSID for at least one AP in the scan list.  It will be ignored!");
        }
    }
    return true;
}

bool OsInterfaces::getConfiguredSsids(std::vector<SsidData>& list) {
    list.clear();
    NetworkInterfaceData* selected = selectedInterface(
        "Either no interface is selected, or the runtime data is invalid when attempting to get configured SSIDs.");
    if (selected == nullptr) return false;
    NetworkManagerUtils utils(mRuntime);
    std::vector<std::string> paths;
    if (!utils.getConnectionPathListFromSelectedInterface(paths)) {
        log()->logError("Unable to get the list of connection paths for the selected interface!");
        return false;
    }
    // A profile that cannot be read is left out with a warning. True therefore means that the path
    // list was read, not that the result is complete: five paths with one unreadable give four
    // entries.
    for (const std::string& path : paths) {
        SsidData scratch;
        if (utils.getSsidInfoFromConnectionPath(path, scratch, true)) {
            list.push_back(scratch);
        } else {
            log()->logWarning("Unable to get the SSID information from the configuration at path '" + path +
                              "'!  Will attempt to continue anyway!");
        }
    }
    log()->logDebug("Found " + std::to_string(list.size()) +
                    " SSID(s) that are already configured on the selected interface.");
    return true;
}

// True means that the profile was deleted or that its deletion was handed to the configuration
// object, so the caller must not take it as gone already.
bool OsInterfaces::deleteConfigurationForSsid(SsidData& ssid) {
    std::string path;
    if (!storedConfigurationForSsid(ssid, path)) return false;
    // mRuntime is not null here, because the look-up above succeeded. The cast gives null for a
    // missing configuration object and for one of another type; with nothing to hand the deletion
    // to, it is then done at once.
    auto* configuration = dynamic_cast<OsConfiguration*>(mRuntime->getOsConfigurationObject());
    if (configuration == nullptr) return deleteStoredConfigurationForSsid(ssid);
    configuration->replaceSsidOnceConnected(ssid);
    log()->logDebug("The configuration for SSID '" + ssid.getSsidAsString() +
                    "' will be deleted once the new one has connected.");
    return true;
}

// Shared by the deferring and the deleting method, so that both choose a profile by the same rule.
// Finding none is logged at debug level only, since a network that is new to the interface has
// none.
bool OsInterfaces::storedConfigurationForSsid(SsidData& ssid, std::string& path) {
    NetworkInterfaceData* selected = selectedInterface(
        "Either no interface is selected, or the runtimedata is invalid while attempting to delete a configuration "
        "for an SSID!");
    if (selected == nullptr) return false;
    NetworkManagerUtils utils(mRuntime);
    if (!utils.getConnectionPathFromSsid(ssid, path)) {
        log()->logDebug("Unable to locate the SSID '" + ssid.getSsidAsString() + "' to delete!");
        return false;
    }
    return true;
}

bool OsInterfaces::deleteStoredConfigurationForSsid(SsidData& ssid) {
    std::string path;
    // Looked up again instead of being passed in: a deferred deletion can come much later, and
    // NetworkManager may have renumbered its paths by then.
    if (!storedConfigurationForSsid(ssid, path)) return false;
    NetworkManagerUtils utils(mRuntime);
    // Read before the profile goes, and its files deleted only after: while it stays, they are in use.
    std::unique_ptr<NetworkManagerConfiguration> stored(utils.getConfigurationByConnectionPath(path, true));
    NetworkManagerSettingsConnectionHelper profile(mRuntime, path);
    if (!profile.deleteConnection()) {
        log()->logError("Unable to delete the configuration for SSID '" + ssid.getSsidAsString() + "'!");
        return false;
    }
    log()->logDebug("Deleted the configuration for SSID '" + ssid.getSsidAsString() + "'!");
    // Without the stored configuration there is nothing to tell which files belong to the profile.
    // The profile itself is already gone at this point, so files left behind bring a warning and
    // the result stays true.
    if (!stored || !utils.deleteConfigurationRelatedFilesForConnection(stored.get())) {
        log()->logWarning("Unable to delete configuration files related to the SSID : " + ssid.getSsidAsString());
    }
    return true;
}

// Checks from the outside in: the global networking switch, then the radio, then the device.
// Networking that is switched off is reported and left alone; the wireless switch is the one
// setting changed from here.
bool OsInterfaces::ensureInterfaceIsUp() {
    NetworkInterfaceData* selected = selectedInterface(kNoSelection);
    if (selected == nullptr) return false;
    {
        NetworkManagerHelper manager(mRuntime);
        bool networking = false;
        if (!manager.getNetworkingEnabled(networking)) {
            log()->logError("Unable to determine the overall state of networking with Network Manager!");
            return false;
        }
        if (!networking) {
            log()->logError("Networking with Network Manager appears to be disabled.");
            return false;
        }
    }
    // For an interface that is not wireless the first test decides, so the wireless switch is
    // neither read nor changed. An enabled radio still leaves the device to be checked.
    if (selected->interfaceType != INTERFACE_TYPE_WIRELESS || wirelessIsEnabled()) {
        return nmIsManagingSelectedInterface(true);
    }
    log()->logDebug("The wireless interface is not enabled.  Will attempt to enable it...");
    return enableWireless() && nmIsManagingSelectedInterface(true);
}

// The hardware switch is looked at before the software one, because software cannot turn on a
// radio that is blocked in hardware. An unreadable hardware state does not stop the check, while
// an unreadable software state gives false.
bool OsInterfaces::wirelessIsEnabled() {
    NetworkManagerHelper manager(mRuntime);
    bool hardware = false;
    if (!manager.getWirelessHardwareEnabled(hardware)) {
        log()->logWarning("Unable to determine the state of the wireless hardware!  Will assume it is enabled and "
                          "continue!");
    } else if (!hardware) {
        log()->logError("The wireless hardware appears to be disabled.  Unable to continue.");
        return false;
    }
    bool software = false;
    if (!manager.getWirelessEnabled(software)) {
        log()->logError("Unable to enable wireless support in Network Manager!");
        return false;
    }
    return software;
}

// Polls until the radio is on and the device is usable. Polls 0 and 20 send the request and the
// other 38 only read the state. A failed request or read does not end the loop; success, a stop
// request or the last poll does.
bool OsInterfaces::enableWireless() {
    for (int poll = 0; poll < kEnablePolls; ++poll) {
        NetworkManagerHelper manager(mRuntime);
        for (int requestPoll : kEnableRequestPolls) {
            if (poll != requestPoll) continue;
            if (manager.setWirelessEnabled(true)) {
                log()->logDebug("Waiting for wireless support to show as enabled in Network Manager...");
            } else {
                log()->logWarning("Failed to request that wireless support be enabled on Network Manager!");
            }
        }
        bool enabled = false;
        if (!manager.getWirelessEnabled(enabled)) {
            log()->logDebug("Failed to request the current state of the wireless support in Network Manager!  Will "
                            "continue to check...");
        } else if (enabled && nmIsManagingSelectedInterface(false)) {
            // The switch alone is not enough: the device can still be unavailable just after the
            // radio comes on, so its state must agree too. That check runs with logAsError false,
            // because a no is expected while polling.
            log()->logInfo("Network Managers wireless support has been enabled.");
            return true;
        }
        // A short tick between polls; the real wait is the pause after each request.
        Sleeper::get()->sleep(std::chrono::milliseconds(1));
        if (StopRequest::raised()) break;
    }
    return false;
}

// Both the managed flag and the device state have to agree. logAsError sets the level for a clear
// no; a property that cannot be read is logged as an error whatever the caller passed.
bool OsInterfaces::nmIsManagingSelectedInterface(bool logAsError) {
    NetworkInterfaceData* selected = selectedInterface(
        "The runtime data is in an invalid state while checking if Network Manager is managing the selected interface!");
    if (selected == nullptr) return false;
    NetworkManagerDeviceHelper device(mRuntime, selected->osSpecificName);
    bool managed = false;
    if (!device.getManaged(managed)) {
        log()->logError("Unable to determine if the selected interface is managed by Network Manager!");
        return false;
    }
    if (!managed) {
        logAs(logAsError,
              "Network Manager is not configured to manage the interface '" + selected->osSpecificName + "'!");
        return false;
    }
    unsigned int state = 0;
    if (!device.getState(state)) {
        log()->logError("Unable to determine if the selected interface is in a functional state!");
        return false;
    }
    switch (state) {
    case kStateUnmanaged:
        logAs(logAsError, "The selected device isn't currently managed by Network Manager.");
        return false;
    case kStateUnavailable:
        logAs(logAsError, "The selected device is in an unmanageable state that we cannot fix.");
        return false;
    case kStateUnknown:
        logAs(logAsError, "The selected device is in an unknown state that we cannot fix.");
        return false;
    // Other states pass, for example 30 (disconnected) and 100 (activated): the question is
    // whether the device can be used, not whether it is connected.
    default:
        return true;
    }
}

// There is nothing to request, because NetworkManager obtains the address itself as part of an
// activation.
bool OsInterfaces::requestIpAddress() { return true; }

void OsInterfaces::updateSignalStrength(NetworkInterfaceData*) {}

// NetworkManager takes the link down and up itself when it reconnects; a bounce of our own
// would only race it.
bool OsInterfaces::bounceInterface(NetworkInterfaceData*) { return true; }

void OsInterfaces::setTargetUuid(std::string uuid) {
    targetUuid = uuid;
    // New credentials or a new profile: what the network said of the last ones is past.
    previousRefusal.clear();
}

std::string OsInterfaces::getTargetUuid() { return targetUuid; }

bool OsInterfaces::connectToNetwork(SsidData& target, unsigned char attempt, unsigned int timeoutSeconds) {
    NetworkInterfaceData* selected = mRuntime != nullptr ? mRuntime->getSelectedInterface() : nullptr;
    if (selected == nullptr) {
        log()->logError("No selected interface is available in connectToNetwork()!!");
        return false;
    }
    DBusDaemonHelper bus(mRuntime);
    // The owner is the unique name the bus gave to the running NetworkManager. A restarted one
    // gets another, say ":1.7" before and ":1.52" after, so comparing the two reveals a restart
    // even when the service is already back as the attempt fails.
    const std::string owner = bus.ownerOf(kNetworkManagerService);
    // Types other than wireless take the wired path, where the target SSID is not used.
    const bool connected = selected->interfaceType == INTERFACE_TYPE_WIRELESS
                               ? connectToWireless(target, attempt, static_cast<int>(timeoutSeconds))
                               : connectToWired(attempt, static_cast<int>(timeoutSeconds));
    // NetworkManager stopped or restarted under the attempt: the next one would fail the same way
    // until it is back, and its own start may well bring the run's profile up meanwhile.
    if (!connected && (owner.empty() || bus.ownerOf(kNetworkManagerService) != owner)) {
        // The result of the wait is not used: this attempt has failed either way, and the wait
        // serves the next one.
        waitForNetworkManager(kNetworkManagerReturnSeconds);
    }
    return connected;
}

bool OsInterfaces::waitForNetworkManager(unsigned int seconds) {
    NetworkInterfaceData* selected = selectedInterface("No selected interface is available to wait for!");
    if (selected == nullptr) return false;
    log()->logInfo("NetworkManager went away during the connect attempt.  Waiting for it to come back...");
    DBusDaemonHelper bus(mRuntime);
    // The bus tells when the name changes hands; each look-up of what the new NetworkManager has
    // ready waits for that or for the next second.
    OwnerChanges changes;
    // Without the listener the loop still works, but then notices a return only at its next
    // one-second look.
    const bool told = bus.listenToNameOwnerChanged(&changes);
    const std::chrono::milliseconds budget = std::chrono::seconds(seconds);
    std::chrono::milliseconds waited(0);
    while (!StopRequest::raised()) {
        // An owner for the name is not enough: a new process can hold it while it is still
        // starting and before it knows the device. The loop therefore also wants startup finished
        // and a device found for the interface name.
        if (!bus.ownerOf(kNetworkManagerService).empty()) {
            NetworkManagerHelper manager(mRuntime);
            bool starting = true;
            std::string device;
            if (manager.getStartup(starting) && !starting &&
                manager.getDeviceByIpIface(selected->interfaceName, device)) {
                // A new NetworkManager numbers its devices afresh.
                selected->osSpecificName = device;
                log()->logInfo("NetworkManager is back.");
                // The bus helper was given a pointer to the local changes, which is destroyed
                // before bus. It has to be withdrawn on both ways out of the method.
                if (told) bus.removeAllListeners();
                return true;
            }
        }
        // Tested after the look-up, so one more is made once the budget is used up: 60 seconds
        // with sleeps that run their full second give 61 look-ups, and zero seconds give one.
        if (waited >= budget) break;
        // Adds the time the sleep returns and not a flat second, so that a wake which cuts it
        // short is not charged in full.
        waited += Sleeper::get()->sleepUnlessWoken(std::chrono::seconds(1), changes.wake);
    }
    if (told) bus.removeAllListeners();
    if (!StopRequest::raised()) {
        log()->logWarning("NetworkManager did not come back within " + std::to_string(seconds) + " seconds.");
    }
    return false;
}

// Both connectToWired and connectToWireless reset this to false at their start, and
// activateAndWait alone sets it, so an attempt that fails before its activation is not final.
bool OsInterfaces::lastConnectFailureIsFinal() { return lastFailureFinal; }

bool OsInterfaces::connectionIsStillCurrent() {
    ConnectHelper helper(mRuntime);
    // The helper that followed the attempt is gone, so a new one is given the recorded paths and
    // uuid. connectToOpenSsid does not record its activation, so the answer here does not speak of
    // that one.
    helper.followActivation(lastActivePath, lastProfilePath, foundUuid);
    return helper.activationIsCurrent();
}

bool OsInterfaces::connectToWired(int attempt, int timeoutSeconds) {
    lastFailureFinal = false;
    std::string connectionPath;
    std::string devicePath;
    if (!prepareActivation(attempt, connectionPath, devicePath)) return false;
    // A wired connection has no SSID; the empty one only fills the parameter of the shared wait.
    SsidData wired;
    return activateAndWait(connectionPath, devicePath, wired, timeoutSeconds,
                           "Unable to activate the connection for the wired interface!");
}

bool OsInterfaces::connectToWireless(SsidData& target, int attempt, int timeoutSeconds) {
    lastFailureFinal = false;
    // Tested before prepareActivation, so a missing SSID neither bounces the interface nor changes
    // the record's device path.
    if (target.getSsidBytes() == nullptr || target.getSsidLength() == 0) {
        log()->logError("No SSID provided to connectToWireless()!!");
        return false;
    }
    std::string connectionPath;
    std::string devicePath;
    if (!prepareActivation(attempt, connectionPath, devicePath)) return false;
    const std::string name = target.getSsidAsString();
    log()->logDebug("Attempting to connect to '" + name + "'....");
    return activateAndWait(connectionPath, devicePath, target, timeoutSeconds,
                           "Unable to activate the connection for SSID '" + name + "'!");
}

bool OsInterfaces::activateAndWait(const std::string& connectionPath, const std::string& devicePath,
                                   SsidData& target, int timeoutSeconds, const std::string& refusedLine) {
    NetworkManagerHelper manager(mRuntime);
    std::string activePath;
    // Success only means that NetworkManager accepted the request and named an active connection;
    // the wait below decides whether it works. When the request is refused, the recorded paths and
    // previousRefusal keep their earlier values.
    if (!manager.activateConnection(connectionPath, devicePath, activePath)) {
        log()->logError(refusedLine);
        return false;
    }
    lastActivePath = activePath;
    lastProfilePath = connectionPath;
    ConnectHelper helper(mRuntime);
    helper.followActivation(activePath, connectionPath, foundUuid);
    // A negative timeout becomes 0; cast directly, -1 would turn into a wait of more than four
    // billion seconds.
    const bool stable =
        helper.waitForStableConnection(target, timeoutSeconds > 0 ? static_cast<unsigned int>(timeoutSeconds) : 0);
    const std::string refusal = stable ? std::string() : helper.refusalReason();
    if (!stable && helper.failureIsFinal()) {
        lastFailureFinal = true;
    } else if (!refusal.empty() && refusal == previousRefusal) {
        // A single refusal may come from a server that did not answer, so it leaves room for a
        // retry. The same text again counts as the network's own answer: if attempts 1 and 2 both
        // end with it, attempt 1 is not final and attempt 2 is.
        log()->logInfo("NetworkManager ended this attempt as it ended the one before : the network refuses the login.");
        lastFailureFinal = true;
    } else if (!refusal.empty()) {
        // The server may have refused or never answered: NetworkManager says the same of both.
        log()->logInfo("NetworkManager gave up on the authentication without an answer of the network to the login.  "
                       "It may not have answered.");
    }
    // Stored after stable attempts too, where it is empty. An attempt that ends without a refusal
    // thus breaks the row, and a later refusal starts a new one.
    previousRefusal = refusal;
    return stable;
}

bool OsInterfaces::prepareActivation(int attempt, std::string& connectionPath, std::string& devicePath) {
    NetworkInterfaceData* selected = mRuntime != nullptr ? mRuntime->getSelectedInterface() : nullptr;
    if (selected == nullptr) {
        log()->logError("No selected interface is available in connectToNetwork()!!");
        return false;
    }
    // Only the third attempt bounces. bounceInterface is virtual and in this class just returns
    // true, so the failure branch matters only for an override.
    if (attempt == 3) {
        log()->logInfo("Attempting to bounce the interface to get it to connect...");
        if (!bounceInterface(selected)) {
            log()->logError("Unable to bounce the selected interface.  Can't continue.");
            return false;
        }
    }
    if (!getTargetConfigurationPath(connectionPath)) {
        log()->logError("Unable to locate the Network Manager configuration path to connect with!");
        return false;
    }
    // NetworkManager numbers its devices afresh when it restarts: the interface's name stays.
    NetworkManagerHelper manager(mRuntime);
    std::string current;
    // The record is updated, so later queries use the fresh path too. If the look-up fails, the
    // path from before is kept, which still holds unless NetworkManager has restarted.
    if (manager.getDeviceByIpIface(selected->interfaceName, current)) selected->osSpecificName = current;
    devicePath = selected->osSpecificName;
    if (StringTools::stringIsEmpty(devicePath)) {
        log()->logError("The Network Manager interface path was empty!  Cannot connect!");
        return false;
    }
    return true;
}

bool OsInterfaces::getTargetConfigurationPath(std::string& path) {
    // Cleared first, so that a failed look-up does not leave an earlier profile's uuid behind for
    // connectionIsStillCurrent to use.
    foundUuid.clear();
    // Only the uuid names the run's profile: NetworkManager renumbers its paths when it restarts,
    // and a path remembered from the commit may name another profile by now.
    if (targetUuid.empty()) return false;
    NetworkManagerSettingsHelper settings(mRuntime);
    std::string found;
    if (!settings.getConnectionByUuid(targetUuid, found)) {
        log()->logDebug("Failed to get the connection by UUID.");
        return false;
    }
    // A successful reply without a path is treated as not found, since there would be nothing to
    // activate.
    if (found.empty()) {
        log()->logDebug("Failed to find the connection by UUID even though the result was true!?");
        return false;
    }
    log()->logDebug("Found the connection path by UUID at : " + found);
    path = found;
    foundUuid = targetUuid;
    return true;
}

// Builds a new profile and has NetworkManager add and activate it in one call, whereas the connect
// phase activates a profile that is already stored. targetUuid and the record of earlier refusals
// are left untouched.
bool OsInterfaces::connectToOpenSsid(SsidData& ssid) {
    NetworkInterfaceData* selected = mRuntime != nullptr ? mRuntime->getSelectedInterface() : nullptr;
    if (selected == nullptr) {
        log()->logError("No selected interface is available in connectToOpenSsid()!!");
        return false;
    }
    NetworkManagerConfiguration configuration(mRuntime);
    NetworkManagerConfiguration80211Wireless* wireless = configuration.create80211Wireless();
    if (wireless == nullptr) {
        log()->logError("Failed to allocate an 802.11 wireless section object while connecting to an open SSID!  "
                        "(Out of memory?)");
        return false;
    }
    wireless->setSsid(ssid);
    const std::string name = ssid.getSsidAsString();
    log()->logDebug("Setting SSID to connect to as '" + name + "'!");
    NetworkManagerConfigurationConnection* connection = configuration.createConnection();
    if (connection == nullptr) {
        log()->logError("Failed to allocate a connection object while connecting to an open SSID!  (Out of memory?)");
        return false;
    }
    connection->setAutoconnect(true);
    NetworkManagerUtils utils(mRuntime);
    const int priority = utils.getHighestNetworkPriorityValue();
    // Using the highest priority value keeps the new profile from ranking below the stored ones
    // when NetworkManager connects by itself. A negative result is not applied, and the priority
    // is then left unset.
    if (priority >= 0) connection->setAutoconnectPriority(priority);
    connection->setId("Open wireless connection");
    // Ties the profile to the selected interface, so that NetworkManager does not start it on
    // another wireless one.
    connection->setInterfaceName(selected->interfaceName);
    connection->setType("802-11-wireless");
    // The uuid has to be set before the settings are built. It is read again for followActivation,
    // so that the wait follows the very profile created here.
    connection->createNewUuid();

    // Called once both sections are filled in, because its result is what NetworkManager receives.
    // The unique_ptr keeps the variant alive through the request and frees it on return; a null
    // one is handled like a refused request.
    std::unique_ptr<Variant> settings(configuration.getVariantConfig());
    NetworkManagerHelper manager(mRuntime);
    std::string connectionPath;
    std::string activePath;
    if (!settings ||
        !manager.addAndActivateConnection(settings.get(), selected->osSpecificName, connectionPath, activePath)) {
        log()->logError("Unable to create and connect to the open wireless network connection for the ssid '" + name +
                        "'!");
        return false;
    }
    log()->logDebug("New connection path is : " + connectionPath);
    log()->logDebug("Active connection path is : " + activePath);
    ConnectHelper helper(mRuntime);
    helper.followActivation(activePath, connectionPath, connection->getUuid());
    return helper.waitForStableConnection(ssid, kOpenSsidWaitSeconds);
}

}  // namespace nrv
