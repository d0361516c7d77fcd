// The NetworkManager proxies and the stable-connection wait against the real
// NetworkManager 1.42 of the test bed, with a real wired activation and DHCP
// lease on its veth.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dbus/connecthelper.h"
#include "dbus/dbussignalinterface.h"
#include "dbus/networkmanagerconnectionactivehelper.h"
#include "dbus/networkmanagerdevicehelper.h"
#include "dbus/networkmanagerdevicewiredhelper.h"
#include "dbus/networkmanagerdhcp4confighelper.h"
#include "dbus/networkmanagerhelper.h"
#include "dbus/networkmanagersettingsconnectionhelper.h"
#include "dbus/networkmanagersettingshelper.h"
#include "tests/dbus/dbustestsupport.h"
#include "tests/dbus/nmtestsupport.h"

using namespace nrv;
using namespace nrvtest;

namespace {

// Runs the NetworkManager proxies against a live daemon: it reads manager, device and wired
// properties, switches the managed flag, and takes a wired profile from storage through activation
// and lease to deletion. The fixture first turns the bed's interface name into a device path,
// which the tests then hand to the proxies. Activation goes on after the call that starts it
// returns, so the tests follow it through ConnectHelper's wait, through signals kept by
// StateRecorder, or by polling deviceReaches. The daemon is shared, so the tests that store a
// profile take the device down and delete the profile at their end.
long millisecondsSince(std::chrono::steady_clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// Builds the group-to-settings tree that addConnection takes; the caller owns the result. With
// autoconnect off, the profile comes up when a test activates it, not by itself, and the interface
// name ties it to the bed's device.
Variant* wiredProfile(const std::string& uuid, const std::string& iface) {
    return array({
        entry("connection", array({entry("id", var(str("Vantrel Wired"))), entry("type", var(str("802-3-ethernet"))),
                                   entry("uuid", var(str(uuid))), entry("autoconnect", var(boolean(false))),
                                   entry("interface-name", var(str(iface)))})),
        entry("802-3-ethernet", array({entry("auto-negotiate", var(boolean(false)))})),
        entry("ipv4", array({entry("method", var(str("auto")))})),
        entry("ipv6", array({entry("method", var(str("disabled")))})),
    });
}

// Keeps the new-state numbers of the StateChanged signals it receives.
class StateRecorder : public DBusSignalInterface {
public:
    // The first argument of StateChanged is the new state. A signal with no arguments is dropped
    // instead of dereferenced, and the lock lets delivery and saw run on different threads.
    void eventTriggered(std::string, std::string member, Variant* args) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (member == "StateChanged" && args != nullptr && args->getFromArrayIndex(0) != nullptr) {
            states.push_back(args->getFromArrayIndex(0)->getUInt32());
        }
    }
    // Searches the whole recorded history, so a state the device has already left still counts. It
    // tries 200 times with 10 ms between, about 2 seconds, before giving up, because a signal may
    // arrive after the test asks.
    bool saw(unsigned int state) {
        for (int i = 0; i < 200; ++i) {
            {
                // The inner block frees the lock before the sleep; holding it longer would keep
                // eventTriggered from adding the state awaited here.
                std::lock_guard<std::mutex> lock(mutex);
                if (std::find(states.begin(), states.end(), state) != states.end()) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Guards states.
    std::mutex mutex;
    std::vector<unsigned int> states;
};

class NmProxyRealTest : public ::testing::Test {
protected:
    // Device numbers are given out by the daemon, so the path is looked up by interface name for
    // each test. An ASSERT that fails here keeps the test body from running with an empty path.
    void SetUp() override {
        iface = env("NMTB_IFACE");
        ASSERT_FALSE(iface.empty()) << "run inside testbed/run-with-nm";
        NetworkManagerHelper manager(nullptr);
        std::vector<std::string> devices;
        ASSERT_TRUE(manager.getDevicePaths(devices));
        for (const std::string& path : devices) {
            NetworkManagerDeviceHelper device(nullptr, path);
            std::string name;
            // A device whose name can't be read is passed over; the check after the loop catches
            // the case where none matched.
            if (device.getInterfaceName(name) && name == iface) devicePath = path;
        }
        ASSERT_FALSE(devicePath.empty());
        log.mark();
    }
    // Waits (real time, bounded) until the device reports state.
    bool deviceReaches(unsigned int wanted) {
        NetworkManagerDeviceHelper device(nullptr, devicePath);
        // 200 tries at 25 ms give about 5 seconds plus the time of the reads. The sleep bypasses
        // nrv::Sleeper, so it stays real even while a ScriptedSleeper is installed.
        for (int i = 0; i < 200; ++i) {
            unsigned int state = 0;
            // A failed read counts as not there yet and is tried again.
            if (device.getState(state) && state == wanted) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }
    LogCapture log;
    std::string iface;
    std::string devicePath;
};

}  // namespace

TEST_F(NmProxyRealTest, ManagerAndDeviceReads) {
    NetworkManagerHelper manager(nullptr);
    std::string version;
    ASSERT_TRUE(manager.getVersion(version));
    // rfind with position 0 can match only at the start, so this is a prefix test that accepts any
    // 1.42 release.
    EXPECT_EQ(version.rfind("1.42", 0), 0u) << version;
    unsigned int state = 0;
    EXPECT_TRUE(manager.getState(state));
    EXPECT_GE(state, 10u);
    bool enabled = false;
    EXPECT_TRUE(manager.getNetworkingEnabled(enabled));
    EXPECT_TRUE(enabled);
    std::string primary;
    EXPECT_TRUE(manager.getPrimaryConnection(primary));
    // The root path is how NetworkManager says that a property names no object.
    EXPECT_EQ(primary, "/");  // nothing is connected yet
    unsigned int metered = 99;
    EXPECT_TRUE(manager.getMetered(metered));

    NetworkManagerDeviceHelper device(nullptr, devicePath);
    unsigned int reason = 99;
    ASSERT_TRUE(device.getStateReason(state, reason));
    EXPECT_EQ(state, 30u);
    bool flag = false;
    EXPECT_TRUE(device.getManaged(flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(device.getReal(flag));
    EXPECT_TRUE(flag);
    // Set to the opposite of the expected answer, so a getter that succeeds without writing its
    // output is caught.
    flag = true;
    EXPECT_TRUE(device.getNmPluginMissing(true, flag));
    EXPECT_FALSE(flag);
    unsigned int mtu = 0;
    EXPECT_TRUE(device.getMtu(mtu));
    EXPECT_EQ(mtu, 1500u);
    std::string text;
    EXPECT_TRUE(device.getUdi(text));
    std::string address;
    ASSERT_TRUE(device.getIPv4Address(address));  // no address yet
    EXPECT_EQ(address, "0.0.0.0");

    NetworkManagerDeviceWiredHelper wired(nullptr, devicePath);
    bool carrier = false;
    EXPECT_TRUE(wired.getCarrier(carrier));
    EXPECT_TRUE(carrier);
    EXPECT_TRUE(wired.getHwAddress(text));
    // Six two-digit pairs and five separators: 12 + 5 = 17.
    EXPECT_EQ(text.size(), 17u);
}

TEST_F(NmProxyRealTest, ManagedIsWrittenAndReadBack) {
    // Must be installed before setManaged, whose pauses go through nrv::Sleeper; its destructor
    // puts the previous sleeper back.
    ScriptedSleeper clock;
    // NetworkManager applies the write on its own time: each scripted second
    // lasts a little real time, so the read-backs span more than a moment.
    clock.onSleep = [](std::size_t) { std::this_thread::sleep_for(std::chrono::milliseconds(50)); };
    NetworkManagerDeviceHelper device(nullptr, devicePath);
    ASSERT_TRUE(device.setManaged(false));
    bool managed = true;
    EXPECT_TRUE(device.getManaged(managed));
    EXPECT_FALSE(managed);
    // Besides testing the other direction, this hands the device back to NetworkManager, which the
    // activation tests need.
    ASSERT_TRUE(device.setManaged(true));
    EXPECT_TRUE(device.getManaged(managed));
    EXPECT_TRUE(managed);
    EXPECT_TRUE(log.contains("The managed state has been changed as requested."));
}

TEST_F(NmProxyRealTest, WiredProfileIsStoredActivatedAndReportedStable) {
    const std::string uuid = "6c0ffee0-1111-4222-8333-444455556666";
    std::unique_ptr<Variant> profile(wiredProfile(uuid, iface));
    NetworkManagerSettingsHelper settings(nullptr);
    std::string path;
    {
        // Confined to this block, so the later activation is waited for in real time. The 3000 ms
        // are added up, not slept.
        ScriptedSleeper clock;  // the settle pause after storing
        ASSERT_TRUE(settings.addConnection(profile.get(), path)) << log.dump();
        EXPECT_EQ(clock.totalMs(), 3000);
    }
    std::vector<std::string> paths;
    ASSERT_TRUE(settings.listConnections(paths));
    EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end());
    std::string found;
    ASSERT_TRUE(settings.getConnectionByUuid(uuid, found));
    EXPECT_EQ(found, path);

    // NetworkManager answers with its full key set, not only what was sent.
    NetworkManagerSettingsConnectionHelper connection(nullptr, path);
    Variant* raw = nullptr;
    ASSERT_TRUE(connection.getSettings(&raw));
    std::unique_ptr<Variant> stored(raw);
    // getSettings yields the dictionary of groups itself, so the lookup starts at the top of the
    // tree, not at a first argument.
    Variant* group = lookUp(stored.get(), "connection");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(lookUp(group, "uuid")->getVariant()->getString(), uuid);
    EXPECT_EQ(lookUp(group, "interface-name")->getVariant()->getString(), iface);
    // wiredProfile sends exactly five keys in this group, so a sixth must come from the daemon.
    EXPECT_GT(group->getArrayLength(), 5u);
    EXPECT_EQ(lookUp(lookUp(stored.get(), "ipv6"), "method")->getVariant()->getString(), "disabled");

    // A real activation: the device's StateChanged signals reach a subscriber,
    // and the wait reports it within the activation's own time.
    Session session(devicePath, INTERFACE_TYPE_WIRED);
    StateRecorder recorder;
    NetworkManagerDeviceHelper watched(&session.runtime, devicePath);
    // Subscribed before activateConnection, so that no early state change is missed.
    ASSERT_TRUE(watched.listenToStateChanged(&recorder));
    NetworkManagerHelper manager(&session.runtime);
    std::string active;
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(manager.activateConnection(path, devicePath, active)) << log.dump();
    EXPECT_EQ(active.rfind("/org/freedesktop/NetworkManager/ActiveConnection/", 0), 0u);
    {
        ConnectHelper helper(&session.runtime);
        helper.followActivation(active, path, uuid);
        SsidData wired;
        EXPECT_TRUE(helper.waitForStableConnection(wired, 30)) << log.dump();
        EXPECT_EQ(helper.getDeviceState(), 100u);
    }
    // Taken after the block has ended, so the time covers the activation call, the wait and the
    // helper's destruction.
    long elapsed = millisecondsSince(start);
    EXPECT_LT(elapsed, 3000);
    // The wait may return before this subscriber has had its own signal, hence the polling check.
    EXPECT_TRUE(recorder.saw(100));
    EXPECT_TRUE(watched.removeStateChangedListener(&recorder));
    // Zero shows that the helper, already destroyed, left no registration behind either.
    EXPECT_EQ(session.listener()->registeredSignalCount(), 0u);

    // Already activated before the wait began: no tick to wait for.
    {
        log.mark();
        ScriptedSleeper clock;
        ConnectHelper again(&session.runtime);
        again.followActivation(active, path, uuid);
        SsidData wired;
        EXPECT_TRUE(again.waitForStableConnection(wired, 30));
        // The device is already in state 100, so the wait must succeed from a read, without asking
        // for any sleep.
        EXPECT_EQ(clock.totalMs(), 0);
        EXPECT_TRUE(log.contains("Interface state (polled) : Activated"));
    }

    // The lease: address, configuration objects and DHCP options agree.
    NetworkManagerDeviceHelper device(nullptr, devicePath);
    std::string address;
    ASSERT_TRUE(device.getIPv4Address(address));
    EXPECT_EQ(address.rfind(env("NMTB_NET") + ".", 0), 0u) << address;
    NetworkManagerConnectionActiveHelper activeProxy(nullptr, active);
    std::string text;
    EXPECT_TRUE(activeProxy.getConnection(text));
    EXPECT_EQ(text, path);
    EXPECT_TRUE(activeProxy.getUuid(text));
    EXPECT_EQ(text, uuid);
    EXPECT_TRUE(activeProxy.getId(text));
    EXPECT_EQ(text, "Vantrel Wired");
    unsigned int state = 0;
    EXPECT_TRUE(activeProxy.getState(state));
    EXPECT_EQ(state, 2u);
    bool isDefault = false;
    EXPECT_TRUE(activeProxy.getDefault(isDefault));
    EXPECT_TRUE(activeProxy.getIpv4Config(text));
    EXPECT_NE(text, "/");
    std::string ip4Config;
    EXPECT_TRUE(device.getIPv4ConfigPath(ip4Config));
    // The device and the active connection must name the same configuration object; the DHCP paths
    // are compared in the same way below.
    EXPECT_EQ(ip4Config, text);
    std::string dhcpPath;
    ASSERT_TRUE(activeProxy.getDhcp4Config(dhcpPath));
    EXPECT_TRUE(device.getIPv4DhcpConfigPath(text));
    EXPECT_EQ(text, dhcpPath);
    NetworkManagerDhcp4ConfigHelper dhcp(nullptr, dhcpPath);
    Variant* options = nullptr;
    ASSERT_TRUE(dhcp.getOptions(&options));
    std::unique_ptr<Variant> reply(options);
    // getOptions leaves the reply in its outer form, one argument holding a variant, so the test
    // unwraps both layers before looking up an option.
    ASSERT_TRUE(reply && reply->getArrayLength() == 1 && reply->getFromArrayIndex(0)->isVariant());
    Variant* leased = lookUp(reply->getFromArrayIndex(0)->getVariant(), "ip_address");
    ASSERT_NE(leased, nullptr);
    EXPECT_EQ(leased->getVariant()->getString(), address);

    ASSERT_TRUE(manager.deactivateConnection(active));
    // Deactivation also finishes after its call returns; the profile is deleted once the device
    // has settled.
    EXPECT_TRUE(deviceReaches(30));
    ASSERT_TRUE(connection.deleteConnection());
    ASSERT_TRUE(settings.listConnections(paths));
    // paths still held this profile from the first listing, so the check also shows that
    // listConnections replaces the old contents.
    EXPECT_EQ(std::find(paths.begin(), paths.end(), path), paths.end());
    // A failed lookup must clear its output, not leave an earlier path that a caller could take
    // for a result.
    found = "stale";
    EXPECT_FALSE(settings.getConnectionByUuid(uuid, found));
    EXPECT_TRUE(found.empty());
}

TEST_F(NmProxyRealTest, DisconnectAndRefusedActivation) {
    const std::string uuid = "6c0ffee0-1111-4222-8333-444455557777";
    std::unique_ptr<Variant> profile(wiredProfile(uuid, iface));
    // Stays installed for the whole test and absorbs the pause after addConnection; deviceReaches
    // still waits in real time.
    ScriptedSleeper clock;
    NetworkManagerSettingsHelper settings(nullptr);
    std::string path;
    ASSERT_TRUE(settings.addConnection(profile.get(), path));
    NetworkManagerHelper manager(nullptr);
    std::string active = "stale";
    // NetworkManager refuses a profile path that does not exist.
    EXPECT_FALSE(manager.activateConnection("/org/freedesktop/NetworkManager/Settings/999", devicePath, active));
    // A refused activation empties the output too.
    EXPECT_TRUE(active.empty());
    ASSERT_TRUE(manager.activateConnection(path, devicePath, active));
    // The device has to be fully up first, so that the later state 30 is the result of disconnect
    // and not a state from before the activation.
    ASSERT_TRUE(deviceReaches(100));
    NetworkManagerDeviceHelper device(nullptr, devicePath);
    ASSERT_TRUE(device.disconnect());
    EXPECT_TRUE(deviceReaches(30));
    NetworkManagerSettingsConnectionHelper connection(nullptr, path);
    EXPECT_TRUE(connection.deleteConnection());
}
