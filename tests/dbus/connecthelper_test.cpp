// The stable-connection wait without a bus: state and reason texts, signal
// parsing, and the poll path when the subscription is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "dbus/connecthelper.h"
#include "tests/dbus/dbustestsupport.h"
#include "tests/dbus/nmtestsupport.h"

using nrv::ConnectHelper;
using nrv::Variant;
using namespace nrvtest;

// Exercises ConnectHelper with no bus behind it. The two text tables are checked through its
// static functions. Signals are handed straight to eventTriggered() as Variant trees, and the
// outcome is read back through the getters and the captured log. The waiting tests drive
// waitForStableConnection() into endings that fail, by leaving out what it needs: an interface, an
// activation to follow, or a reachable bus. Expected values in the signal tests depend on what a
// helper has already been told, so the order of the signals matters.
TEST(ConnectHelperTest, StateTexts) {
    struct Case {
        unsigned int state;
        const char* text;
    };
    // The last two rows cover the fallback text. 55 lies between two known values, so a lookup
    // that rounded to a neighbour would show. 4294967295 is 2^32 - 1 and must appear as -1, which
    // pins that the fallback prints the number as signed.
    const Case cases[] = {
        {0, "Unknown"},      {10, "Unmanaged"},    {20, "Unavailable"}, {30, "Disconnected"}, {40, "Prepare"},
        {50, "Config"},      {60, "Need auth"},    {70, "IP config"},   {80, "IP check"},     {90, "Secondaries"},
        {100, "Activated"},  {110, "Deactivating"}, {120, "Failed"},
        {55, "INVALID INTERFACE CONNECTION STATE! (55)"},
        {4294967295u, "INVALID INTERFACE CONNECTION STATE! (-1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(ConnectHelper::getInterfaceConnectionStateAsString(c.state), c.text);
    }
}

TEST(ConnectHelperTest, ReasonTexts) {
    struct Case {
        unsigned int reason;
        const char* text;
    };
    // Numbers without a text of their own are tested next to ones that have it: 11 and 12, 22 and
    // 23, 34 and 35, 42 and 43, 50 and 51, 62 and 63. A table shifted by one entry therefore fails
    // here. 4294967294 is 2^32 - 2 and is printed as -2.
    const Case cases[] = {
        {0, "No reason given"},
        {5, "IP configuration could not be reserved (no available address, timeout, etc)"},
        {11, "802.1X supplicant took too long to authenticate"},
        {12, "Unknown/unexpected reason code 12!"},
        {14, "Unknown/unexpected reason code 14!"},
        {15, "DHCP client failed to start"},
        {22, "AutoIP service failed"},
        {23, "Unknown/unexpected reason code 23!"},
        {34, "Unknown/unexpected reason code 34!"},
        {35, "Necessary firmware for the device may be missing"},
        {38, "The device's active connection disappeared"},
        {42, "The supplicant is now available"},
        {43, "Unknown/unexpected reason code 43!"},
        {50, "A dependency of the connection failed"},
        {51, "Unknown/unexpected reason code 51!"},
        {53, "The WiFi network could not be found"},
        {60, "New connection activiation was enqueued"},
        {62, "The device parent's management changed"},
        {63, "Unknown/unexpected reason code 63!"},
        {4294967294u, "Unknown/unexpected reason code -2!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(ConnectHelper::getInterfaceConnectionStateChangeReason(c.reason), c.text);
    }
}

TEST(ConnectHelperTest, StateChangedSignalIsCheckedBeforeItCounts) {
    LogCapture log;
    ConnectHelper helper(nullptr);
    // The order of the arguments is new state, previous state, reason. The tree stays owned by the
    // test, which passes a plain pointer and frees it at the end of the scope.
    std::unique_ptr<Variant> good(array({u32(70), u32(50), u32(0)}));
    helper.eventTriggered("org.freedesktop.NetworkManager.Device", "StateChanged", good.get());
    EXPECT_EQ(helper.getDeviceState(), 70u);
    EXPECT_EQ(helper.getPreviousDeviceState(), 50u);
    EXPECT_EQ(helper.getStateReason(), 0u);
    EXPECT_TRUE(log.contains("Interface state : IP config"));
    EXPECT_TRUE(log.contains("Previous state  : Config"));
    EXPECT_TRUE(log.contains("Change reason   : No reason given"));

    struct Case {
        const char* name;
        const char* interface;
        const char* member;
        Variant* args;
        const char* line;
        unsigned int state, previous, reason;  // after the signal
    };
    // One helper goes through all rows, so each row starts from what the last one left. The first
    // five change nothing and keep the 70, 50, 0 of the good signal. "bad third" moves the helper
    // to 80 and 70 but keeps reason 0. "bad first" then has to leave 80, 70, 0, although its
    // second and third values have the right type: reading stops at the first wrong one.
    const Case cases[] = {
        {"two arguments", "org.freedesktop.NetworkManager.Device", "StateChanged", array({u32(100), u32(70)}),
         "Got a device status update that is formatted incorrectly!", 70, 50, 0},
        {"not an array", "org.freedesktop.NetworkManager.Device", "StateChanged", u32(100),
         "Got a device status update that is in the incorrect format!", 70, 50, 0},
        {"no arguments", "org.freedesktop.NetworkManager.Device", "StateChanged", nullptr,
         "Got a device status update that didn't contain any status information?!", 70, 50, 0},
        {"other member", "org.freedesktop.NetworkManager.Device", "StateChange", array({u32(100), u32(70), u32(0)}),
         "Got an event that wasn't a 'state changed' event!", 70, 50, 0},
        {"other interface", "org.freedesktop.NetworkManager", "StateChanged", array({u32(100), u32(70), u32(0)}),
         "No handler for signal 'StateChanged' with interface 'org.freedesktop.NetworkManager'!", 70, 50, 0},
        // Each value is taken once its own type is right: a bad third one
        // leaves the first two updated.
        {"bad third", "org.freedesktop.NetworkManager.Device", "StateChanged", array({u32(80), u32(70), i32(3)}),
         "The third device status entry value wasn't an integer!", 80, 70, 0},
        {"bad first", "org.freedesktop.NetworkManager.Device", "StateChanged", array({str("100"), u32(1), u32(2)}),
         "The first device status entry value wasn't an integer!", 80, 70, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table holds raw pointers made when it was initialised. Each row's tree is taken over
        // here, once, and freed at the end of the pass; the row without arguments holds a null,
        // which unique_ptr accepts.
        std::unique_ptr<Variant> args(c.args);
        // Without a new mark, a line logged for an earlier row could satisfy the check of this
        // one.
        log.mark();
        helper.eventTriggered(c.interface, c.member, args.get());
        EXPECT_TRUE(log.contains(c.line)) << log.dump();
        EXPECT_EQ(helper.getDeviceState(), c.state);
        EXPECT_EQ(helper.getPreviousDeviceState(), c.previous);
        EXPECT_EQ(helper.getStateReason(), c.reason);
        EXPECT_FALSE(helper.areConnectedAndAuthenticated());
    }
}

// With no bus to subscribe on, the wait reads StateReason on every tick
// instead; here the activation it follows cannot be read either, which ends
// the attempt as a failure on the first tick.
TEST(ConnectHelperTest, RefusedSubscriptionPollsAndAnUnreadableActivationFails) {
    // The socket path does not exist, so connecting to the system bus fails. The variable is not
    // put back, so tests that run later in the same process see this address too.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/vantrel-test-bus", 1);
    LogCapture log;
    ScriptedSleeper clock;
    Session session("/org/freedesktop/NetworkManager/Devices/7", nrv::INTERFACE_TYPE_WIRED);
    ConnectHelper helper(&session.runtime);
    // This has to come before the wait. A helper that follows no activation gives up with "No
    // activation to follow!", as the next test shows, and would not get as far as polling.
    helper.followActivation("/org/freedesktop/NetworkManager/ActiveConnection/3",
                            "/org/freedesktop/NetworkManager/Settings/2", "");
    nrv::SsidData wired;
    EXPECT_FALSE(helper.waitForStableConnection(wired, 4));
    EXPECT_TRUE(log.contains("Unable to listen for state change events on the target interface.  Will poll instead."));
    EXPECT_EQ(log.count("Unable to get the current interface connection state and change reason!"), 1u);
    EXPECT_TRUE(log.contains("The connection this attempt activated is gone."));
    // One tick of 1000 ms on the scripted clock, together with the single failed read counted
    // above, shows that the attempt ended on the first tick instead of using up its limit.
    EXPECT_EQ(clock.totalMs(), 1000);
    // No listener was added, so the cleanup must not try to remove one and complain that it
    // failed.
    EXPECT_FALSE(log.contains("Unable to remove the state changed event listener"));
    EXPECT_TRUE(log.contains("No longer waiting for connection events..."));
    // An activation that cannot be read says nothing about refused secrets or settings, so another
    // attempt is still allowed.
    EXPECT_FALSE(helper.failureIsFinal());
}

TEST(ConnectHelperTest, NothingToFollowIsAFailureNotACrash) {
    LogCapture log;
    nrv::RuntimeData runtime;
    ConnectHelper helper(&runtime);
    nrv::SsidData ssid = ssidOf("TestNet");
    EXPECT_FALSE(helper.waitForStableConnection(ssid, 30));
    EXPECT_TRUE(log.contains("Unable to wait for a stable connection!  No interface is selected!"));

    // With an interface selected, the wait passes the check that stopped it above and reaches the
    // next one, for an activation to follow.
    Session session("/org/freedesktop/NetworkManager/Devices/7", nrv::INTERFACE_TYPE_WIRED);
    ConnectHelper unfollowed(&session.runtime);
    nrv::SsidData wired;
    EXPECT_FALSE(unfollowed.waitForStableConnection(wired, 30));
    EXPECT_TRUE(log.contains("Unable to wait for a stable connection!  No activation to follow!"));
}

// Which endings of an attempt another attempt with the same profile and
// secrets cannot change: the device's reason when it fails, and the active
// connection's reason when it ends. NetworkManager wants other secrets both
// when the server refused the login and when it never answered: that is final
// only once the supplicant reported the server's refusal (EAP completion
// "failure"), and is then the ending a next attempt compares with.
TEST(ConnectHelperTest, OnlyRefusedSecretsOrSettingsAreFinal) {
    struct Case {
        const char* name;
        const char* interface;
        // The device signal carries state, previous state and reason, the active connection's
        // signal just state and reason. {120, 60, 7} is thus a failed device with reason 7, and
        // {4, 9} a connection in state 4 with reason 9.
        std::vector<uint32_t> args;
        bool finalAlone;      // without a word of the supplicant
        bool finalRefused;    // after the supplicant's EAP failure
        const char* refusal;  // refusalReason()
    };
    const char* device = "org.freedesktop.NetworkManager.Device";
    const char* active = "org.freedesktop.NetworkManager.Connection.Active";
    // A reason counts only together with the right state and sender. Device reason 7 can become
    // final in state 120 but not in state 30, and connection reason 9 in state 4 but not in state
    // 3. Reason 9 is final at once from the device, yet from the connection it needs the
    // supplicant's word.
    const Case cases[] = {
        {"device failed, no secrets", device, {120, 60, 7}, false, true, "device 7"},
        {"device failed, supplicant configuration", device, {120, 50, 9}, true, true, ""},
        {"device failed, supplicant time-out", device, {120, 50, 11}, false, false, ""},
        {"device failed, supplicant disconnected", device, {120, 50, 8}, false, false, ""},
        {"device failed, DHCP", device, {120, 70, 17}, false, false, ""},
        {"device disconnected, no secrets", device, {30, 60, 7}, false, false, ""},
        {"connection ended, no secrets", active, {4, 9}, false, true, "connection 9"},
        {"connection ended, login refused", active, {4, 10}, false, true, "connection 10"},
        {"connection ended, device disconnected", active, {4, 3}, false, false, ""},
        {"connection deactivating, no secrets", active, {3, 9}, false, false, ""},
    };
    const char* supplicant = "fi.w1.wpa_supplicant1.Interface";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh helper, because the refusal reported at the end of a row would
        // otherwise still count in the next.
        ConnectHelper helper(nullptr);
        std::vector<Variant*> values;
        for (uint32_t value : c.args) values.push_back(u32(value));
        std::unique_ptr<Variant> args(array(values));
        helper.eventTriggered(c.interface, "StateChanged", args.get());
        EXPECT_EQ(helper.failureIsFinal(), c.finalAlone);
        // The refusal reason is known as soon as the ending arrives, even where failureIsFinal()
        // is still false: the "device 7" row reports its reason here and becomes final further
        // down.
        EXPECT_EQ(helper.refusalReason(), c.refusal);
        // Reports of the supplicant that are no refusal change nothing.
        for (const char* status : {"started", "remote certificate verification"}) {
            // These reports match just the second half of a refusal, and the "completion" with
            // "success" below just the first half. Neither may count.
            std::unique_ptr<Variant> report(array({str(status), str("failure")}));
            helper.eventTriggered(supplicant, "EAP", report.get());
        }
        std::unique_ptr<Variant> success(array({str("completion"), str("success")}));
        helper.eventTriggered(supplicant, "EAP", success.get());
        EXPECT_EQ(helper.failureIsFinal(), c.finalAlone);
        std::unique_ptr<Variant> refused(array({str("completion"), str("failure")}));
        helper.eventTriggered(supplicant, "EAP", refused.get());
        EXPECT_EQ(helper.failureIsFinal(), c.finalRefused);
        // This holds for every row, including those that do not become final: a refusal by the
        // network makes an attempt final only when its ending fits, so the time-out with reason 11
        // stays open to a retry.
        EXPECT_TRUE(helper.networkRefused());
    }
}
