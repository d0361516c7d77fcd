// Waits until a freshly activated connection counts as stable.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "dbus/dbussignalinterface.h"
#include "dbus/networkmanagerdevicehelper.h"
#include "util/sleeper.h"

namespace nrv {

class RuntimeData;
class SsidData;
class Variant;

// Follows the selected device's state, from its StateChanged signal (or, when
// the subscription is refused, by reading StateReason each tick), once a
// second until NetworkManager reports it activated and, for a wireless
// network, until the device has been on the target SSID on ten ticks in all.
// Lives on the caller's stack for one connect attempt.
class ConnectHelper : public DBusSignalInterface {
public:
    explicit ConnectHelper(RuntimeData* runtimeData);
    ~ConnectHelper() override;

    // An empty targetSsid (a wired connection) is stable as soon as the
    // device is activated. seconds is the number of one-second ticks.
    bool waitForStableConnection(SsidData& targetSsid, unsigned int seconds);

    // Listener thread.
    void eventTriggered(std::string interface, std::string member, Variant* args) override;
    void processActiveDeviceEvent(std::string member, Variant* args);
    void pollActiveDeviceState();
    bool areConnectedAndAuthenticated();

    static std::string getInterfaceConnectionStateAsString(unsigned int state);
    static std::string getInterfaceConnectionStateChangeReason(unsigned int reason);

    unsigned int getDeviceState() const { return deviceState.load(); }
    unsigned int getPreviousDeviceState() const { return previousDeviceState.load(); }
    unsigned int getStateReason() const { return stateReason.load(); }

private:
    // One tick before the device was first seen activated: a second, ended
    // early by a StateChanged that brings it to activated.
    void sleepUntilActivatedOrTick();
    bool ticks(SsidData& targetSsid, unsigned int seconds, bool pollInstead);

    // Written by the listener thread (signals) or the waiting thread (polls),
    // read by the waiting thread.
    std::atomic<uint32_t> deviceState{0};
    std::atomic<uint32_t> previousDeviceState{0};
    std::atomic<uint32_t> stateReason{0};
    // A poll answered before a signal was handled must not overwrite what the
    // signal said: stores go under stateMutex, and a poll stores only when no
    // signal came in since it was asked.
    std::mutex stateMutex;
    unsigned long signalsHandled = 0;
    Sleeper::Wake stateChanged;
    NetworkManagerDeviceHelper deviceHelper;
    RuntimeData* runtimeData;  // not owned
};

}  // namespace nrv
