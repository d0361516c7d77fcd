#include "dbus/connecthelper.h"

#include <chrono>

#include "dbus/variant.h"
#include "os/networkinterfacedata.h"
#include "os/osinterfacesbase.h"
#include "os/ssiddata.h"
#include "util/logger.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

constexpr uint32_t kActivated = 100;
constexpr unsigned int kStableTicks = 10;
constexpr std::chrono::milliseconds kTick(1000);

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

template <std::size_t N>
const char* textOf(unsigned int number, const NumberText (&table)[N]) {
    for (const NumberText& entry : table) {
        if (entry.number == number) return entry.text;
    }
    return nullptr;
}

std::string signedText(unsigned int number) { return std::to_string(static_cast<int>(number)); }

}  // namespace

ConnectHelper::ConnectHelper(RuntimeData* runtime) : deviceHelper(runtime, ""), runtimeData(runtime) {}

ConnectHelper::~ConnectHelper() = default;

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

bool ConnectHelper::areConnectedAndAuthenticated() { return deviceState.load() == kActivated; }

void ConnectHelper::eventTriggered(std::string interface, std::string member, Variant* args) {
    if (interface == "org.freedesktop.NetworkManager.Device") {
        processActiveDeviceEvent(member, args);
        return;
    }
    log()->logDebug("No handler for signal '" + member + "' with interface '" + interface + "'!");
}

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
        std::lock_guard<std::mutex> lock(stateMutex);
        for (unsigned int index = 0; index < 3; ++index) {
            Variant* value = args->getFromArrayIndex(index);
            if (value == nullptr || !value->isUInt32()) {
                log()->logError(fields[index].wrongType);
                complete = false;
                break;
            }
            fields[index].target.store(value->getUInt32());
            if (index == 0) ++signalsHandled;
        }
    }
    // Whatever part was stored may be the news the waiting thread sleeps for.
    stateChanged.raise();
    if (!complete) return;
    log()->logDebug("Interface state : " + getInterfaceConnectionStateAsString(deviceState.load()));
    log()->logDebug("Previous state  : " + getInterfaceConnectionStateAsString(previousDeviceState.load()));
    log()->logDebug("Change reason   : " + getInterfaceConnectionStateChangeReason(stateReason.load()));
}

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

void ConnectHelper::sleepUntilActivatedOrTick() {
    Sleeper* sleeper = Sleeper::get();
    std::chrono::milliseconds remaining = kTick;
    while (remaining.count() > 0 && !areConnectedAndAuthenticated()) {
        std::chrono::milliseconds slept = sleeper->sleepUnlessWoken(remaining, stateChanged);
        if (slept >= remaining) break;
        remaining -= slept;
    }
}

bool ConnectHelper::ticks(SsidData& targetSsid, unsigned int seconds, bool pollInstead) {
    Sleeper* sleeper = Sleeper::get();
    SsidData currentSsid;
    unsigned int matchCount = 0;
    bool activatedSeen = false;
    for (unsigned int tick = 1; tick <= seconds; ++tick) {
        if (pollInstead || activatedSeen) {
            sleeper->sleep(kTick);
        } else {
            sleepUntilActivatedOrTick();
        }
        if (pollInstead) pollActiveDeviceState();
        if (!areConnectedAndAuthenticated()) continue;
        activatedSeen = true;
        log()->logDebug("The interface is connected...");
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
    if (matchCount == 0) return false;
    log()->logDebug("Connect timer expired before our stable timer could complete...  Will wait a few more seconds.");
    sleeper->sleep(kTick * (kStableTicks - matchCount));
    if (runtimeData->getOsInterfacesObject()->getCurrentSsid(currentSsid, false) && !currentSsid.isEmpty() &&
        currentSsid.equals(targetSsid)) {
        log()->logDebug("The connection appears stable... Moving on.. (2)");
        return true;
    }
    return false;
}

bool ConnectHelper::waitForStableConnection(SsidData& targetSsid, unsigned int seconds) {
    NetworkInterfaceData* selected = runtimeData != nullptr ? runtimeData->getSelectedInterface() : nullptr;
    if (selected == nullptr) {
        log()->logError("Unable to wait for a stable connection!  No interface is selected!");
        return false;
    }
    log()->logDebug("Active connection is using interface path : " + selected->osSpecificName);
    deviceHelper.setInterfacePath(selected->osSpecificName);

    bool subscribed = deviceHelper.listenToStateChanged(this);
    if (subscribed) {
        // The device may have got there before we listened: ask it once.
        pollActiveDeviceState();
    } else {
        log()->logError("Unable to listen for state change events on the target interface.  Will poll instead.");
    }
    log()->logDebug("Waiting for connection events...");
    bool result = seconds != 0 && ticks(targetSsid, seconds, !subscribed);
    if (subscribed && !deviceHelper.removeStateChangedListener(this)) {
        log()->logError("Unable to remove the state changed event listener for the target interface!");
    }
    log()->logDebug("No longer waiting for connection events...");
    return result;
}

}  // namespace nrv
