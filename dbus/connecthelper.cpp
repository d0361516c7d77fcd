/*
 * Follows one activation until it counts as stable, has ended or runs out of time.
 * followActivation names the active connection and profile, then waitForStableConnection
 * subscribes to NetworkManager and wpa_supplicant and runs ticks on the calling thread. The
 * listener thread enters through eventTriggered, stores what a signal says in atomics or under
 * stateMutex, and wakes the wait through stateChanged when the news may matter to it. Each tick
 * asks checkActivation for a verdict built from those stored values and from properties read at
 * that moment. After a failed wait, failureIsFinal and refusalReason judge the stored reasons, so
 * they must be asked of the same object.
 */
#include "dbus/connecthelper.h"

#include <chrono>

#include "dbus/variant.h"
#include "os/networkinterfacedata.h"
#include "os/osinterfacesbase.h"
#include "os/ssiddata.h"
#include "util/logger.h"
#include "util/stoprequest.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

constexpr uint32_t kActivated = 100;
constexpr uint32_t kFailed = 120;

// States of an active connection.
constexpr uint32_t kActiveActivating = 1;
constexpr uint32_t kActiveActivated = 2;
constexpr uint32_t kActiveDeactivated = 4;

const char* const kActiveInterface = "org.freedesktop.NetworkManager.Connection.Active";
// Ticks on which the SSID must match, counted in all and not in a row: a tick without a match
// leaves the count as it is.
constexpr unsigned int kStableTicks = 10;
// The seconds argument of waitForStableConnection counts ticks of this length, so another value
// here changes how long a caller's number lasts.
constexpr std::chrono::milliseconds kTick(1000);

// Row of the lookup tables below. Their numbers may have gaps, so textOf searches for a number
// instead of indexing: device reason 12, for example, has no row and gets the caller's fallback
// text.
struct NumberText {
    unsigned int number;
    const char* text;
};

constexpr NumberText kStates[] = {
    {0, "Unknown"},      {10, "Unmanaged"},    {20, "Unavailable"}, {30, "Disconnected"}, {40, "Prepare"},
    {50, "Config"},      {60, "Need auth"},    {70, "IP config"},   {80, "IP check"},     {90, "Secondaries"},
    {100, "Activated"},  {110, "Deactivating"}, {120, "Failed"},
};

constexpr NumberText kReasons[] = {
    {0, "No reason given"},
    {1, "Unknown error"},
    {2, "Device is now managed"},
    {3, "Device is now unmanaged"},
    {4, "The device could not be readied for configuration"},
    {5, "IP configuration could not be reserved (no available address, timeout, etc)"},
    {6, "The IP config is no longer valid"},
    {7, "Secrets were required, but not provided"},
    {8, "802.1X supplicant disconnected"},
    {9, "802.1X supplicant configuration failed"},
    {10, "802.1X supplicant failed"},
    {11, "802.1X supplicant took too long to authenticate"},
    {15, "DHCP client failed to start"},
    {16, "DHCP client error"},
    {17, "DHCP client failed"},
    {18, "Shared connection service failed to start"},
    {19, "Shared connection service failed"},
    {20, "AutoIP service failed to start"},
    {21, "AutoIP service error"},
    {22, "AutoIP service failed"},
    {35, "Necessary firmware for the device may be missing"},
    {36, "The device was removed"},
    {37, "NetworkManager went to sleep"},
    {38, "The device's active connection disappeared"},
    {39, "Device disconnected by user or client"},
    {40, "Carrier/link changed"},
    {41, "The device's existing connection was assumed"},
    {42, "The supplicant is now available"},
    {50, "A dependency of the connection failed"},
    {53, "The WiFi network could not be found"},
    {60, "New connection activiation was enqueued"},
    {61, "The device's parent changed"},
    {62, "The device parent's management changed"},
};

constexpr NumberText kActiveStates[] = {
    {0, "Unknown"}, {1, "Activating"}, {2, "Activated"}, {3, "Deactivating"}, {4, "Deactivated"},
};

constexpr NumberText kActiveReasons[] = {
    {0, "Unknown"},
    {1, "No reason given"},
    {2, "Disconnected by the user"},
    {3, "The device was disconnected"},
    {4, "The VPN service stopped"},
    {5, "The IP configuration was invalid"},
    {6, "The connection attempt timed out"},
    {7, "The VPN service took too long to start"},
    {8, "The VPN service failed to start"},
    {9, "Secrets were required, but not provided"},
    {10, "The login was refused"},
    {11, "The connection was removed"},
    {12, "A dependency of the connection failed"},
    {13, "The device could not be created"},
    {14, "The device was removed"},
};

// The supplicant refused the profile's 802.1X settings: another attempt with the same profile
// ends the same way, whatever the network does.
constexpr unsigned int kSettingsRefusedDeviceReasons[] = {9};
// NetworkManager asked for new secrets and none came. It says so when the authentication server
// refused the login and also when it never answered (a time-out): only with the supplicant's
// word, or the same end twice in a row, is it the network's refusal.
constexpr unsigned int kSecretsDeviceReasons[] = {7};
// Numbers of the active connection's own reason list, not the device's: 9 means missing secrets
// here but a failed supplicant configuration in kReasons. The two lists must be tested against
// their own variables.
constexpr unsigned int kSecretsActiveReasons[] = {9, 10};

template <std::size_t N>
bool listed(unsigned int number, const unsigned int (&table)[N]) {
    for (unsigned int entry : table) {
        if (entry == number) return true;
    }
    return false;
}

template <std::size_t N>
const char* textOf(unsigned int number, const NumberText (&table)[N]) {
    for (const NumberText& entry : table) {
        if (entry.number == number) return entry.text;
    }
    return nullptr;
}

// Shows the number as a signed value, so 4294967295 appears in the log as -1.
std::string signedText(unsigned int number) { return std::to_string(static_cast<int>(number)); }

}  // namespace

// The object paths of both NetworkManager helpers are set later: the active connection's by
// followActivation, the device's by waitForStableConnection or activationIsCurrent.
ConnectHelper::ConnectHelper(RuntimeData* runtime)
    : deviceHelper(runtime, ""), activeHelper(runtime, ""), supplicant(runtime), runtimeData(runtime) {}

ConnectHelper::~ConnectHelper() {
    // Deliveries come into this object: none may be under way once it starts going.
    supplicant.removeAllListeners();
    activeHelper.removeAllListeners();
    deviceHelper.removeAllListeners();
}

// Must run before the wait or activationIsCurrent. The path is also handed to activeHelper,
// because its state reads and its StateChanged subscription both work on that object.
void ConnectHelper::followActivation(std::string activeConnectionPath, std::string profile, std::string uuid) {
    activePath = activeConnectionPath;
    profilePath = profile;
    profileUuid = uuid;
    activeHelper.setConnectionPath(activePath);
}

std::string ConnectHelper::getActiveConnectionStateAsString(unsigned int state) {
    const char* text = textOf(state, kActiveStates);
    return text != nullptr ? text : "Unknown active connection state " + signedText(state) + "!";
}

std::string ConnectHelper::getActiveConnectionStateReason(unsigned int reason) {
    const char* text = textOf(reason, kActiveReasons);
    return text != nullptr ? text : "Unknown/unexpected reason code " + signedText(reason) + "!";
}

// Device reason 9 is final by itself. A refused login needs two witnesses: NetworkManager ending
// the attempt for want of secrets, and the supplicant's EAP failure. With device reason 7 but no
// EAP failure the answer is false.
bool ConnectHelper::failureIsFinal() const {
    if (listed(deviceFailureReason.load(), kSettingsRefusedDeviceReasons)) return true;
    return eapRefused.load() && !refusalReason().empty();
}

// The prefix keeps the two number spaces apart when texts are compared: device reason 7 gives
// "device 7", active connection reason 10 gives "connection 10". The device's reason is tried
// first, so one attempt yields one text even when both are present.
std::string ConnectHelper::refusalReason() const {
    if (listed(deviceFailureReason.load(), kSecretsDeviceReasons)) {
        return "device " + std::to_string(deviceFailureReason.load());
    }
    // activeStateReason is stored with whatever state a signal carries, so it explains an end only
    // once the state is deactivated.
    if (activeState.load() == kActiveDeactivated && listed(activeStateReason.load(), kSecretsActiveReasons)) {
        return "connection " + std::to_string(activeStateReason.load());
    }
    return "";
}

std::string ConnectHelper::getInterfaceConnectionStateAsString(unsigned int state) {
    const char* text = textOf(state, kStates);
    if (text != nullptr) return text;
    return "INVALID INTERFACE CONNECTION STATE! (" + signedText(state) + ")";
}

std::string ConnectHelper::getInterfaceConnectionStateChangeReason(unsigned int reason) {
    const char* text = textOf(reason, kReasons);
    if (text != nullptr) return text;
    return "Unknown/unexpected reason code " + signedText(reason) + "!";
}

// Speaks for the device alone and not for the connection it runs. The device can still be
// activated on the previous connection, which is why checkActivation goes on to compare paths.
bool ConnectHelper::areConnectedAndAuthenticated() { return deviceState.load() == kActivated; }

// Entry point for the subscriptions made in waitForStableConnection, called on the listener
// thread. The two NetworkManager interfaces are routed by interface alone and their handlers check
// the member; the supplicant's signals are matched on both.
void ConnectHelper::eventTriggered(std::string interface, std::string member, Variant* args) {
    if (interface == "org.freedesktop.NetworkManager.Device") {
        processActiveDeviceEvent(member, args);
        return;
    }
    if (interface == kActiveInterface) {
        processActiveConnectionEvent(member, args);
        return;
    }
    if (interface == WpaSupplicantHelper::kService && member == "InterfaceAdded") {
        processSupplicantInterfaceAdded(args);
        return;
    }
    if (interface == WpaSupplicantHelper::kInterface && member == "EAP") {
        processSupplicantEap(args);
        return;
    }
    log()->logDebug("No handler for signal '" + member + "' with interface '" + interface + "'!");
}

// Expects the new state, the previous state and the reason, in that order. For (120, 60, 7) it
// stores the three values and keeps 7 as the failure reason; a later (30, 120, 0) overwrites
// stateReason, while deviceFailureReason stays 7 for refusalReason.
void ConnectHelper::processActiveDeviceEvent(std::string member, Variant* args) {
    if (member != "StateChanged") {
        log()->logError("Got an event that wasn't a 'state changed' event!");
        return;
    }
    if (args == nullptr) {
        log()->logWarning("Got a device status update that didn't contain any status information?!");
        return;
    }
    if (!args->isArray()) {
        log()->logError("Got a device status update that is in the incorrect format!");
        return;
    }
    if (args->getArrayLength() != 3) {
        log()->logError("Got a device status update that is formatted incorrectly!");
        return;
    }
    struct Field {
        std::atomic<uint32_t>& target;
        const char* wrongType;
    };
    Field fields[] = {
        {deviceState, "The first device status entry value wasn't an integer!"},
        {previousDeviceState, "The second device status entry value wasn't an integer!"},
        {stateReason, "The third device status entry value wasn't an integer!"},
    };
    bool complete = true;
    {
        // One lock spans all three stores and the counter, so a poll in pollActiveDeviceState sees
        // either none of this signal or all that was taken from it.
        std::lock_guard<std::mutex> lock(stateMutex);
        for (unsigned int index = 0; index < 3; ++index) {
            Variant* value = args->getFromArrayIndex(index);
            if (value == nullptr || !value->isUInt32()) {
                log()->logError(fields[index].wrongType);
                complete = false;
                break;
            }
            fields[index].target.store(value->getUInt32());
            // Counted as soon as the state itself is stored: even if a later entry is malformed,
            // an older poll answer must not replace this state.
            if (index == 0) ++signalsHandled;
        }
        // The device fails before the active connection it ran ends: keep why.
        if (complete && deviceState.load() == kFailed) deviceFailureReason.store(stateReason.load());
    }
    // Whatever part was stored may be the news the waiting thread sleeps for.
    stateChanged.raise();
    if (!complete) return;
    log()->logDebug("Interface state : " + getInterfaceConnectionStateAsString(deviceState.load()));
    log()->logDebug("Previous state  : " + getInterfaceConnectionStateAsString(previousDeviceState.load()));
    log()->logDebug("Change reason   : " + getInterfaceConnectionStateChangeReason(stateReason.load()));
}

void ConnectHelper::processActiveConnectionEvent(std::string member, Variant* args) {
    if (member != "StateChanged" || args == nullptr || !args->isArray() || args->getArrayLength() != 2) return;
    Variant* state = args->getFromArrayIndex(0);
    Variant* reason = args->getFromArrayIndex(1);
    if (state == nullptr || reason == nullptr || !state->isUInt32() || !reason->isUInt32()) {
        log()->logError("Got an active connection status update that is formatted incorrectly!");
        return;
    }
    // The reason goes in before the state. The waiting thread acts when it sees the deactivated
    // state and then reads the reason, so the other order could let it log or judge a stale one.
    activeStateReason.store(reason->getUInt32());
    activeState.store(state->getUInt32());
    stateChanged.raise();
    log()->logDebug("Connection state  : " + getActiveConnectionStateAsString(state->getUInt32()));
    log()->logDebug("Connection reason : " + getActiveConnectionStateReason(reason->getUInt32()));
}

void ConnectHelper::processSupplicantInterfaceAdded(Variant* args) {
    if (args == nullptr || !args->isArray() || args->getArrayLength() != 2) return;
    Variant* path = args->getFromArrayIndex(0);
    Variant* properties = args->getFromArrayIndex(1);
    if (path == nullptr || !path->isString() || properties == nullptr) return;
    // The properties arrive as a list of key and value entries. The first valid "Ifname" entry
    // settles the matter: another interface's name ends the search without storing anything.
    for (unsigned int i = 0; i < properties->getArrayLength(); ++i) {
        Variant* entry = properties->getFromArrayIndex(i);
        if (entry == nullptr || !entry->isStringKeyedDictionary() || entry->getString() != "Ifname") continue;
        Variant* value = entry->getDictionary();
        // The value may sit in a variant, so one layer is taken off before the type check.
        if (value != nullptr && value->isVariant()) value = value->getVariant();
        if (value == nullptr || !value->isString() || value->getString() != supplicantInterfaceName) return;
        {
            // The path is a string shared with followSupplicant on the waiting thread, and a
            // string, unlike the atomics, cannot be copied while it is being assigned.
            std::lock_guard<std::mutex> lock(stateMutex);
            announcedSupplicantPath = path->getString();
        }
        // The waiting thread subscribes to its reports before the authentication gets far.
        stateChanged.raise();
        return;
    }
}

void ConnectHelper::processSupplicantEap(Variant* args) {
    if (args == nullptr || !args->isArray() || args->getArrayLength() != 2) return;
    Variant* status = args->getFromArrayIndex(0);
    Variant* parameter = args->getFromArrayIndex(1);
    if (status == nullptr || parameter == nullptr || !status->isString() || !parameter->isString()) return;
    // Only the pair "completion" and "failure" counts as a refusal; other stages of the exchange
    // and a successful completion are ignored.
    if (status->getString() != "completion" || parameter->getString() != "failure") return;
    // The flag is never lowered again, so an object reused for a second attempt would carry the
    // first one's refusal. It wakes nobody, since it does not end the wait but only explains an
    // end that NetworkManager reports.
    eapRefused.store(true);
    log()->logInfo("The supplicant reports that the network's authentication server refused the login.");
}

// Runs on the waiting thread and may be called repeatedly: it does nothing once a subscription
// stands, and a step that fails is simply tried again on the next call.
void ConnectHelper::followSupplicant() {
    if (!followedSupplicantPath.empty() || supplicantInterfaceName.empty()) return;
    std::string path;
    {
        // Only the copy is made under the lock. The D-Bus calls below can take time, and the
        // listener thread needs stateMutex to store signals meanwhile.
        std::lock_guard<std::mutex> lock(stateMutex);
        path = announcedSupplicantPath;
    }
    // An announced path saves the question; asking covers an interface object that existed before
    // we listened for announcements.
    if (path.empty() && !supplicant.getInterface(supplicantInterfaceName, path)) return;
    if (!supplicant.listenToEap(path, this)) return;
    followedSupplicantPath = path;
    log()->logDebug("Following the supplicant's reports at : " + path);
}

// Reads the device state without holding the lock during the call, and uses the signal counter to
// detect a race. If the count was 4 before the read and is 5 afterwards, the answer is dropped. A
// failed read leaves the stored values alone, and previousDeviceState is not touched by a poll.
void ConnectHelper::pollActiveDeviceState() {
    unsigned long signalsBefore;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        signalsBefore = signalsHandled;
    }
    unsigned int state = 0;
    unsigned int reason = 0;
    if (!deviceHelper.getStateReason(state, reason)) {
        log()->logWarning("Unable to get the current interface connection state and change reason!");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        // A signal handled while the read was on its way is newer than the read.
        if (signalsHandled != signalsBefore) return;
        deviceState.store(state);
        stateReason.store(reason);
    }
    log()->logDebug("Interface state (polled) : " + getInterfaceConnectionStateAsString(state));
    log()->logDebug("Change reason (polled)   : " + getInterfaceConnectionStateChangeReason(reason));
}

void ConnectHelper::sleepUntilNewsOrTick(bool firstTick) {
    Sleeper* sleeper = Sleeper::get();
    std::chrono::milliseconds remaining = kTick;
    bool decideNow = firstTick;
    // News that decides nothing does not restart the tick. Woken after 300 ms, the loop sleeps the
    // remaining 700 ms, so a burst of signals cannot stretch the tick.
    while (remaining.count() > 0 && !StopRequest::raised()) {
        if (decideNow && (areConnectedAndAuthenticated() || activeState.load() == kActiveDeactivated)) break;
        std::chrono::milliseconds slept = sleeper->sleepUnlessWoken(remaining, stateChanged);
        if (slept >= remaining) break;
        remaining -= slept;
        // Woken by news: it may be the supplicant's object, or what decides the attempt.
        followSupplicant();
        decideNow = true;
    }
}

// Returns the verdict so that a check can log and leave in one statement. The device's reason is
// added only if a failure signal stored one, as 0 is the initial value.
ConnectHelper::Activation ConnectHelper::ended(const std::string& why) {
    log()->logWarning(why);
    if (deviceFailureReason.load() != 0) {
        log()->logInfo("NetworkManager ended the attempt : " +
                       getInterfaceConnectionStateChangeReason(deviceFailureReason.load()));
    }
    return Activation::Ended;
}

// Checks run from the end of the activation towards its full confirmation, and the first that does
// not hold decides. Reads that fail on the way give Pending, to be repeated on the next tick,
// except where the code treats the failure as an end.
ConnectHelper::Activation ConnectHelper::checkActivation() {
    if (activeState.load() == kActiveDeactivated) {
        return ended("The connection this attempt activated has ended : " +
                     getActiveConnectionStateReason(activeStateReason.load()));
    }
    // Read on every tick too: a NetworkManager that sends no StateChanged for it, or a signal
    // that never came, must not leave an ended attempt waiting out its time.
    unsigned int state = 0;
    // NetworkManager drops the object of an active connection that is over, so an unreadable state
    // is taken as an end and not as a passing error.
    if (!activeHelper.getState(state)) {
        return ended("The connection this attempt activated is gone.");
    }
    if (state == kActiveDeactivated) {
        // Stored as if a signal had brought it, because refusalReason looks at activeState after
        // the wait.
        activeState.store(state);
        return ended("The connection this attempt activated has ended.");
    }
    if (!areConnectedAndAuthenticated()) return Activation::Pending;
    std::string onDevice;
    if (!deviceHelper.getActiveConnection(onDevice, false)) return Activation::Pending;
    if (onDevice != activePath) {
        // NetworkManager may still be taking the device's previous connection down: ours waits
        // its turn while it is activating, and only then.
        if (state == kActiveActivating) return Activation::Pending;
        // Ours is past activating, yet the device names another path, so waiting longer would only
        // confirm somebody else's connection.
        return ended("Another connection is active on the interface (" + onDevice +
                     "), not the one this attempt activated.");
    }
    if (state != kActiveActivated) return Activation::Pending;
    std::string running;
    if (!activeHelper.getConnection(running)) return Activation::Pending;
    if (running != profilePath) {
        return ended("The active connection runs the profile at " + running + ", not the one this run committed.");
    }
    std::string uuid;
    // The uuid is compared only when the caller supplied one. If it did, a failed read ends the
    // attempt just like a different uuid.
    if (!profileUuid.empty() && (!activeHelper.getUuid(uuid) || uuid != profileUuid)) {
        return ended("The active connection's profile is not the one this run committed.");
    }
    return Activation::Ours;
}

// Answers true once the activation is ours and, for a wireless target, the SSID has matched on
// kStableTicks ticks. With matches on ticks 3 to 12 the tenth comes on tick 12 and ends the loop.
bool ConnectHelper::ticks(SsidData& targetSsid, unsigned int seconds, bool pollInstead) {
    Sleeper* sleeper = Sleeper::get();
    SsidData currentSsid;
    unsigned int matchCount = 0;
    bool activatedSeen = false;
    for (unsigned int tick = 1; tick <= seconds; ++tick) {
        // After the activation was seen, every tick lasts its full length. Otherwise signals could
        // cut ticks short and ten matches would no longer stand for about ten seconds.
        if (pollInstead || activatedSeen) {
            sleeper->sleep(kTick);
        } else {
            sleepUntilNewsOrTick(tick == 1);
        }
        // Tested right after the sleep, so that a stop ends the wait before more D-Bus calls are
        // made.
        if (StopRequest::raised()) {
            log()->logInfo("Stopped while waiting for the connection.");
            return false;
        }
        if (pollInstead) pollActiveDeviceState();
        followSupplicant();
        const Activation activation = checkActivation();
        if (activation == Activation::Ended) return false;
        if (activation == Activation::Pending) continue;
        activatedSeen = true;
        log()->logDebug("The interface is connected...");
        // No SSID bytes means a wired target: there is nothing to match, and the activation alone
        // suffices.
        if (targetSsid.getSsidBytes() == nullptr) return true;
        if (!runtimeData->getOsInterfacesObject()->getCurrentSsid(currentSsid, false)) {
            log()->logWarning("Unable to determine the current SSID.  Will wait a bit longer!");
            continue;
        }
        if (currentSsid.isEmpty() || !currentSsid.equals(targetSsid)) continue;
        if (matchCount == 0) {
            log()->logDebug("The current SSID and the target SSID match!");
            matchCount = 1;
            continue;
        }
        if (++matchCount >= kStableTicks) {
            log()->logInfo("The interface is connected and stable...  Getting an IP address...");
            return true;
        }
    }
    // No match at all means there is nothing to complete, so no extra time is granted.
    if (matchCount == 0) return false;
    log()->logDebug("Connect timer expired before our stable timer could complete...  Will wait a few more seconds.");
    // matchCount is below kStableTicks here, because reaching it returns above, so the unsigned
    // subtraction cannot wrap. With 6 matches the extra sleep is 4 seconds, followed by one last
    // look.
    sleeper->sleep(kTick * (kStableTicks - matchCount));
    if (StopRequest::raised()) return false;
    if (runtimeData->getOsInterfacesObject()->getCurrentSsid(currentSsid, false) && !currentSsid.isEmpty() &&
        currentSsid.equals(targetSsid) && checkActivation() == Activation::Ours) {
        log()->logDebug("The connection appears stable... Moving on.. (2)");
        return true;
    }
    return false;
}

// Polls first because no subscription need exist at this point. Pending counts as false, just like
// an ended activation.
bool ConnectHelper::activationIsCurrent() {
    NetworkInterfaceData* selected = runtimeData != nullptr ? runtimeData->getSelectedInterface() : nullptr;
    if (selected == nullptr || activePath.empty() || profilePath.empty()) return false;
    deviceHelper.setInterfacePath(selected->osSpecificName);
    pollActiveDeviceState();
    return checkActivation() == Activation::Ours;
}

bool ConnectHelper::waitForStableConnection(SsidData& targetSsid, unsigned int seconds) {
    NetworkInterfaceData* selected = runtimeData != nullptr ? runtimeData->getSelectedInterface() : nullptr;
    if (selected == nullptr) {
        log()->logError("Unable to wait for a stable connection!  No interface is selected!");
        return false;
    }
    // NetworkManager uses "/" where there is no object, so such a path names no activation that
    // could be followed.
    if (activePath.empty() || activePath == "/" || profilePath.empty()) {
        log()->logError("Unable to wait for a stable connection!  No activation to follow!");
        return false;
    }
    log()->logDebug("Active connection is using interface path : " + selected->osSpecificName);
    log()->logDebug("Following the active connection : " + activePath);
    deviceHelper.setInterfacePath(selected->osSpecificName);

    // Subscribed before the first read, so that no change falls between the two. NetworkManager
    // before 1.8 sends no StateChanged for an active connection: its State is read as well.
    const bool followsActive = activeHelper.addListener("StateChanged", false, this);
    bool subscribed = deviceHelper.listenToStateChanged(this);
    if (subscribed) {
        // The device may have got there before we listened: ask it once.
        pollActiveDeviceState();
    } else {
        log()->logError("Unable to listen for state change events on the target interface.  Will poll instead.");
    }
    // What the supplicant says of an 802.1X authentication tells a refusal from a silent network.
    supplicantInterfaceName = selected->interfaceName;
    // The interface name is set before this call because the listener thread reads it without a
    // lock. Listening also comes before followSupplicant asks for an existing object, so one
    // created in between is not missed.
    supplicant.listenToInterfaceAdded(this);
    followSupplicant();
    log()->logDebug("Waiting for connection events...");
    // Zero seconds answers false without a single check. A refused device subscription switches
    // ticks to polling.
    bool result = seconds != 0 && ticks(targetSsid, seconds, !subscribed);
    // All subscriptions made here are undone before returning, whatever the result, so that no
    // signal alters the stored reasons while the caller evaluates them.
    supplicant.removeAllListeners();
    if (subscribed && !deviceHelper.removeStateChangedListener(this)) {
        log()->logError("Unable to remove the state changed event listener for the target interface!");
    }
    if (followsActive) activeHelper.removeListener("StateChanged", this);
    log()->logDebug("No longer waiting for connection events...");
    return result;
}

}  // namespace nrv
