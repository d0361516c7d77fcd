// Waits until a freshly activated connection counts as stable.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "dbus/dbussignalinterface.h"
#include "dbus/networkmanagerconnectionactivehelper.h"
#include "dbus/networkmanagerdevicehelper.h"
#include "dbus/wpasupplicanthelper.h"
#include "util/sleeper.h"

namespace nrv {

class RuntimeData;
class SsidData;
class Variant;

// Follows one activation this run started: the active connection that
// ActivateConnection (or AddAndActivateConnection) answered with, from its
// StateChanged signal and State property, and the selected device's state,
// from its StateChanged signal (or, when the subscription is refused, by
// reading StateReason each tick). The activation counts only while the device
// is activated on that very active connection and it runs the profile this
// run committed; for a wireless network the device must also have been on the
// target SSID on ten ticks in all. The active connection ending, or another
// profile activated on the device in its place, ends the wait as a failed
// attempt at once, and so does a stop request. Lives on the caller's stack for
// one connect attempt.
class ConnectHelper : public DBusSignalInterface {
public:
    explicit ConnectHelper(RuntimeData* runtimeData);
    ~ConnectHelper() override;

    // The activation the wait follows: the active connection's object path,
    // and the stored profile it must run (its object path and, when known,
    // its uuid). Without one the wait answers false.
    void followActivation(std::string activeConnectionPath, std::string profilePath, std::string profileUuid);

    // An empty targetSsid (a wired connection) is stable as soon as the
    // activation is. seconds is the number of one-second ticks.
    bool waitForStableConnection(SsidData& targetSsid, unsigned int seconds);

    // After a failed wait: NetworkManager ended the activation with a reason
    // that another attempt with the same profile and secrets ends the same way:
    // the supplicant refused the profile's 802.1X settings, or the secrets were
    // refused and the supplicant saw the network's authentication server say
    // so during this attempt. NetworkManager's "secrets were required" alone is
    // no refusal: it says the same when the server never answered.
    bool failureIsFinal() const;
    // After a failed wait that NetworkManager ended wanting other secrets: its
    // reason as one comparable text; "" after any other end. Two attempts in a
    // row that end the same way are a refusal without the supplicant's word.
    std::string refusalReason() const;
    // Whether the supplicant reported the network's refusal during the wait.
    bool networkRefused() const { return eapRefused.load(); }

    // Whether the followed activation is, right now, the one the device runs: activated, on the
    // device, running the committed profile. One look, no wait.
    bool activationIsCurrent();

    // Listener thread.
    void eventTriggered(std::string interface, std::string member, Variant* args) override;
    void processActiveDeviceEvent(std::string member, Variant* args);
    void processActiveConnectionEvent(std::string member, Variant* args);
    void processSupplicantInterfaceAdded(Variant* args);
    void processSupplicantEap(Variant* args);
    void pollActiveDeviceState();
    bool areConnectedAndAuthenticated();

    static std::string getInterfaceConnectionStateAsString(unsigned int state);
    static std::string getInterfaceConnectionStateChangeReason(unsigned int reason);

    unsigned int getDeviceState() const { return deviceState.load(); }
    unsigned int getPreviousDeviceState() const { return previousDeviceState.load(); }
    unsigned int getStateReason() const { return stateReason.load(); }

    static std::string getActiveConnectionStateAsString(unsigned int state);
    static std::string getActiveConnectionStateReason(unsigned int reason);

private:
    enum class Activation { Pending, Ours, Ended };

    // One tick before the activation was first seen complete: a second, ended
    // early by news that may decide it. Only the first tick may end at once on
    // what was already known: a device that stays activated on the connection
    // before ours must not make every tick end at once.
    void sleepUntilNewsOrTick(bool firstTick);
    // Subscribes to the supplicant's EAP reports of the selected interface once
    // the supplicant has an object for it.
    void followSupplicant();
    bool ticks(SsidData& targetSsid, unsigned int seconds, bool pollInstead);
    // Where the followed activation stands, read from NetworkManager.
    Activation checkActivation();
    // The one way every check ends an attempt: a line saying why.
    Activation ended(const std::string& why);

    // Written by the listener thread (signals) or the waiting thread (polls),
    // read by the waiting thread.
    std::atomic<uint32_t> deviceState{0};
    std::atomic<uint32_t> previousDeviceState{0};
    std::atomic<uint32_t> stateReason{0};
    // The followed active connection's state and reason from its signal, and
    // the reason the device gave when it failed during the wait.
    std::atomic<uint32_t> activeState{0};
    std::atomic<uint32_t> activeStateReason{0};
    std::atomic<uint32_t> deviceFailureReason{0};
    // What the supplicant told during the wait: the object path it announced
    // for the selected interface (under stateMutex), and whether it reported
    // an EAP failure there.
    std::string announcedSupplicantPath;
    std::string followedSupplicantPath;  // waiting thread only
    std::string supplicantInterfaceName;  // set before the subscriptions
    std::atomic<bool> eapRefused{false};
    // A poll answered before a signal was handled must not overwrite what the
    // signal said: stores go under stateMutex, and a poll stores only when no
    // signal came in since it was asked.
    std::mutex stateMutex;
    unsigned long signalsHandled = 0;
    Sleeper::Wake stateChanged;
    NetworkManagerDeviceHelper deviceHelper;
    NetworkManagerConnectionActiveHelper activeHelper;
    WpaSupplicantHelper supplicant;
    std::string activePath;
    std::string profilePath;
    std::string profileUuid;
    RuntimeData* runtimeData;  // not owned
};

}  // namespace nrv
