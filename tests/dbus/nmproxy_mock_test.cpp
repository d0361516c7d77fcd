// The NetworkManager proxies and the stable-connection wait against the
// Wi-Fi mock (python3-dbusmock's NetworkManager on a private system bus).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dbus/connecthelper.h"
#include "dbus/dbussignalinterface.h"
#include "dbus/networkmanageraccesspoint.h"
#include "dbus/networkmanagerconnectionactivehelper.h"
#include "dbus/networkmanagerdevicehelper.h"
#include "dbus/networkmanagerdevicewiredhelper.h"
#include "dbus/networkmanagerdevicewirelesshelper.h"
#include "dbus/networkmanagerhelper.h"
#include "dbus/networkmanagersettingsconnectionhelper.h"
#include "dbus/networkmanagersettingshelper.h"
#include "tests/dbus/dbustestsupport.h"
#include "tests/dbus/nmtestsupport.h"

using namespace nrv;
using namespace nrvtest;

namespace {

// The interface through which the mock itself is driven. Tests use it to change properties, add
// methods and devices, and read back the calls it received.
constexpr const char* kMock = "org.freedesktop.DBus.Mock";
constexpr const char* kManagerPath = "/org/freedesktop/NetworkManager";
// Goes into every profile from wifiProfile(). The tests then search the log for it, so it has to
// be a text that no other log line would hold.
constexpr const char* kSecret = "mock-psk-secret-4711";

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Builds the settings of a WPA-PSK network as a new tree that the caller owns. Autoconnect is off,
// so a stored profile becomes active only when a test activates it.
Variant* wifiProfile(const std::string& id, const std::string& uuid, const std::string& ssid) {
    return array({
        entry("connection", array({entry("id", var(str(id))), entry("type", var(str("802-11-wireless"))),
                                   entry("uuid", var(str(uuid))), entry("autoconnect", var(boolean(false)))})),
        entry("802-11-wireless", array({entry("ssid", var(bytes(ssid))), entry("mode", var(str("infrastructure")))})),
        entry("802-11-wireless-security",
              array({entry("key-mgmt", var(str("wpa-psk"))), entry("psk", var(str(kSecret)))})),
    });
}

// Receives signals and keeps each as its member name, a blank and its first argument, for
// waitFor() to look up. The mutex guards the list because a signal may be delivered while the test
// is waiting.
class Recorder : public DBusSignalInterface {
public:
    void eventTriggered(std::string, std::string member, Variant* args) override {
        std::lock_guard<std::mutex> lock(mutex);
        std::string first;
        // A signal may come without arguments. It is then recorded with nothing after the blank,
        // so a test would have to wait for "Name " with the blank at the end.
        if (args != nullptr && args->getFromArrayIndex(0) != nullptr) first = args->getFromArrayIndex(0)->getString();
        events.push_back(member + " " + first);
    }
    // Looks up to 1000 times with 2 ms in between, so a missing signal fails the test after about
    // two seconds. Events recorded before the call count too, which means a signal that arrives
    // early isn't lost.
    bool waitFor(const std::string& event) {
        for (int i = 0; i < 1000; ++i) {
            {
                // The inner block releases the lock before the sleep; held across it, it would
                // keep eventTriggered() from adding the event being waited for.
                std::lock_guard<std::mutex> lock(mutex);
                if (std::find(events.begin(), events.end(), event) != events.end()) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    std::mutex mutex;
    std::vector<std::string> events;
};

// Finds the mock's Wi-Fi device and its control object through the environment, and offers mock()
// to steer the mock and activate() to set up a connection for the wait tests.
class NmProxyMockTest : public ::testing::Test {
protected:
    void SetUp() override {
        wifi = env("NMTB_MOCK_WIFI_DEVICE");
        ASSERT_FALSE(wifi.empty()) << "run inside testbed/run-with-nm --mock";
        control = env("NMTB_MOCK_CONTROL_PATH");
    }
    // Asks the mock to act (its control interface on the root object).
    bool mock(const std::string& method, const std::function<bool(DBusHelper&)>& add) {
        // A failed call comes back as null, which becomes false here. The reply is freed at once,
        // so a test that needs its content has to use PeerCall directly.
        PeerCall call(control, kMock);
        return call.call(method, add) != nullptr;
    }
    // An activation for the wait to follow: a stored profile activated on the Wi-Fi device by the
    // mock's ActivateConnection (its active connection is "activated" at once), with the device's
    // own state then set to deviceState, for a script to drive from there.
    struct Activation {
        std::string active;
        std::string profile;
    };
    // Stores a profile, activates it and returns both paths. When a step fails, the failure is
    // recorded and the paths not yet known stay empty.
    Activation activate(const std::string& id, uint32_t deviceState) {
        Activation made;
        // The counter gives each profile of a test its own UUID: the first starts with 00000001,
        // the ninth with 00000009. The first group has its proper eight digits as long as the
        // counter has one, which covers the nine rows of the wait table.
        std::unique_ptr<Variant> settings(wifiProfile(id, "0000000" + std::to_string(++activations) +
                                                              "-0000-4000-8000-000000000000",
                                                      "TestNet-PSK"));
        PeerCall add("/org/freedesktop/NetworkManager/Settings", "org.freedesktop.NetworkManager.Settings");
        std::unique_ptr<Variant> reply = add.call("AddConnection", [&](DBusHelper& h) { return h.variantParameter(settings.get()); });
        EXPECT_TRUE(reply && reply->getFromArrayIndex(0) != nullptr);
        if (!reply || reply->getFromArrayIndex(0) == nullptr) return made;
        made.profile = reply->getFromArrayIndex(0)->getString();
        PeerCall manager(kManagerPath, "org.freedesktop.NetworkManager");
        reply = manager.call("ActivateConnection", [&](DBusHelper& h) {
            // The last argument is the specific object, such as an access point; "/" stands for
            // none.
            return h.addObjectArg(made.profile) && h.addObjectArg(wifi) && h.addObjectArg("/");
        });
        EXPECT_TRUE(reply && reply->getFromArrayIndex(0) != nullptr);
        if (!reply || reply->getFromArrayIndex(0) == nullptr) return made;
        made.active = reply->getFromArrayIndex(0)->getString();
        // State 100 is "activated", which is how the mock leaves the device. Any other state must
        // be written afterwards, in State and in StateReason alike, because the two properties are
        // read separately.
        if (deviceState != 100) {
            const std::pair<const char*, Variant*> properties[] = {
                {"State", var(u32(deviceState))}, {"StateReason", var(structure({u32(deviceState), u32(0)}))}};
            for (const auto& property : properties) {
                // Takes over the value made in the table, so each one is freed at the end of its
                // round.
                std::unique_ptr<Variant> value(property.second);
                EXPECT_TRUE(mock("SetProperty", [&](DBusHelper& h) {
                    return h.addStringArg(wifi) && h.addStringArg("org.freedesktop.NetworkManager.Device") &&
                           h.addStringArg(property.first) && h.variantParameter(value.get());
                }));
            }
        }
        return made;
    }
    LogCapture log;
    std::string wifi;
    std::string control;
    int activations = 0;
};

}  // namespace

TEST_F(NmProxyMockTest, ManagerReadsTheMockAndCachesItsVersion) {
    // Creating the helper already reads the version once, as the next line shows by finding the
    // log line before any getter was called. A null runtime is enough for plain property reads.
    NetworkManagerHelper manager(nullptr);
    EXPECT_EQ(log.count("Network Manager version in use : 0.9.6.0"), 1u);
    std::string version;
    EXPECT_TRUE(manager.getVersion(version));
    EXPECT_TRUE(manager.getVersion(version));
    EXPECT_EQ(version, "0.9.6.0");
    EXPECT_EQ(log.count("Network Manager version in use"), 1u);  // served from the cache

    unsigned int state = 0;
    EXPECT_TRUE(manager.getState(state));
    // 70 is NetworkManager's state for global connectivity, and the 4 read further down is its
    // value for full connectivity.
    EXPECT_EQ(state, 70u);
    std::vector<std::string> devices = {"stale"};
    ASSERT_TRUE(manager.getDevicePaths(devices));
    EXPECT_EQ(devices.size(), 2u);
    EXPECT_TRUE(contains(devices, wifi));
    EXPECT_TRUE(log.contains("Found 2 device(s).."));

    struct BoolRead {
        const char* name;
        bool (NetworkManagerHelper::*read)(bool&);
        bool want;
    };
    const BoolRead reads[] = {
        {"NetworkingEnabled", &NetworkManagerHelper::getNetworkingEnabled, true},
        {"WirelessEnabled", &NetworkManagerHelper::getWirelessEnabled, true},
        {"WirelessHardwareEnabled", &NetworkManagerHelper::getWirelessHardwareEnabled, true},
        {"WwanEnabled", &NetworkManagerHelper::getWwanEnabled, false},
        {"WwanHardwareEnabled", &NetworkManagerHelper::getWwanHardwareEnabled, true},
        {"Startup", &NetworkManagerHelper::getStartup, false},
    };
    for (const BoolRead& r : reads) {
        SCOPED_TRACE(r.name);
        // Starting from the opposite value means that a getter which returns true without writing
        // its output fails the next check.
        bool value = !r.want;
        EXPECT_TRUE((manager.*r.read)(value));
        EXPECT_EQ(value, r.want);
    }
    unsigned int connectivity = 0;
    EXPECT_TRUE(manager.getConnectivity(connectivity));
    EXPECT_EQ(connectivity, 4u);
    // The entry is there to show that an empty reply counts as a successful read and clears the
    // list.
    std::vector<std::string> active = {"kept"};
    EXPECT_TRUE(manager.getActiveConnections(active));
    EXPECT_TRUE(active.empty());  // an empty list empties what the caller passed

    // The mock's manager lacks PrimaryConnection: false, its own line, output kept.
    log.mark();
    std::string primary = "kept";
    // A property that can't be read gives false and leaves the output alone, unlike the empty list
    // above.
    EXPECT_FALSE(manager.getPrimaryConnection(primary));
    EXPECT_EQ(primary, "kept");
    EXPECT_TRUE(log.contains("Unable to read the primary connection property!"));
}

TEST_F(NmProxyMockTest, SwitchesAreWrittenOnceAndReadBack) {
    // Replaces the real sleep, so the pauses are added up instead of waited for, and their total
    // can be checked exactly.
    ScriptedSleeper clock;
    NetworkManagerHelper manager(nullptr);
    ASSERT_TRUE(manager.setWirelessEnabled(false));
    EXPECT_EQ(clock.totalMs(), 1000);  // the pause after a write
    // Starts as the opposite of the value just written, so the check proves a real read-back. The
    // same variable then serves the following reads.
    bool enabled = true;
    EXPECT_TRUE(manager.getWirelessEnabled(enabled));
    EXPECT_FALSE(enabled);
    ASSERT_TRUE(manager.setWirelessEnabled(true));
    EXPECT_TRUE(manager.getWirelessEnabled(enabled));
    EXPECT_TRUE(enabled);

    ASSERT_TRUE(manager.enable(false));
    EXPECT_TRUE(manager.getNetworkingEnabled(enabled));
    EXPECT_FALSE(enabled);
    ASSERT_TRUE(manager.enable(true));
    EXPECT_TRUE(manager.getNetworkingEnabled(enabled));
    EXPECT_TRUE(enabled);
    // Asks the mock for its record of Enable calls. The helper's own result wouldn't reveal a
    // request that was sent twice.
    PeerCall calls(kManagerPath, kMock);
    std::unique_ptr<Variant> logged =
        calls.call("GetMethodCalls", [](DBusHelper& h) { return h.addStringArg("Enable"); });
    ASSERT_TRUE(logged);
    EXPECT_EQ(logged->getFromArrayIndex(0)->getArrayLength(), 2u);  // each Enable sent once
}

TEST_F(NmProxyMockTest, ArgumentsAreCheckedBeforeAnyCall) {
    NetworkManagerHelper manager(nullptr);
    NetworkManagerSettingsHelper settings(nullptr);
    std::unique_ptr<Variant> profile(wifiProfile("x", "0f6a2a1e-1111-4222-8333-000000000001", "TestNet-PSK"));
    std::string connection = "kept";
    std::string active = "kept";
    struct Case {
        const char* name;
        std::function<bool()> call;
        const char* line;
    };
    // Each row leaves one required argument null, empty or made of blanks or a tab, and names the
    // log line for it. The other arguments are filled in, so the refusal can come from that one
    // alone.
    const Case cases[] = {
        {"no settings", [&] { return manager.addAndActivateConnection(nullptr, wifi, connection, active); },
         "No network configuration data was provided when calling addAndActivateConnection()!"},
        {"blank device", [&] { return manager.addAndActivateConnection(profile.get(), " ", connection, active); },
         "No device path was provided to bind the connection to!"},
        {"blank profile", [&] { return manager.activateConnection("  ", wifi, active); },
         "The connection path was empty while trying to activate a connection!"},
        {"blank device to activate", [&] { return manager.activateConnection("/x", "", active); },
         "The device path was empty while trying to activate a connection!"},
        {"blank active path", [&] { return manager.deactivateConnection("\t"); },
         "The connection path was empty while trying to deactivate a connection!"},
        {"blank uuid", [&] { return settings.getConnectionByUuid(" ", connection); },
         "The connection UUID was empty while trying to locate a connection!"},
        {"blank host name", [&] { return settings.saveHostname(""); },
         "The new host name was empty while trying to change the host name!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.mark();
        EXPECT_FALSE(c.call());
        EXPECT_TRUE(log.contains(c.line));
        // Both outputs are checked after every row, although a row uses at most two of them, so
        // they must still hold their first value at the end.
        EXPECT_EQ(connection, "kept");
        EXPECT_EQ(active, "kept");
    }
    PeerCall calls(kManagerPath, kMock);
    // The mock's own record shows that the refused calls never reached the bus. Checking the
    // return value alone couldn't tell a local refusal from one by the peer.
    for (const char* method : {"AddAndActivateConnection", "ActivateConnection", "DeactivateConnection"}) {
        std::unique_ptr<Variant> logged =
            calls.call("GetMethodCalls", [&](DBusHelper& h) { return h.addStringArg(method); });
        ASSERT_TRUE(logged);
        EXPECT_EQ(logged->getFromArrayIndex(0)->getArrayLength(), 0u) << method;
    }
}

TEST_F(NmProxyMockTest, AddAndActivateReturnsBothPathsAndKeepsTheSecretOutOfTheLog) {
    // NetworkManager picks the access point itself when given "/"; the mock
    // needs one named, so it is taught to pick the PSK network's.
    const std::string ap = env("NMTB_MOCK_AP_PSK");
    PeerCall manager(kManagerPath, kMock);
    // Python code that the mock runs for the method. It passes on the settings and the device, and
    // puts the PSK access point in place of a third argument of "/".
    const std::string code = "ret = self.add_and_activate_connection(self, args[0], args[1], '" + ap +
                             "' if args[2] == '/' else args[2])";
    ASSERT_TRUE(manager.call("AddMethod", [&](DBusHelper& h) {
        // The arguments are the interface, the method name, the input signature, the output
        // signature and the code. Two object paths in the output signature make the reply the one
        // the proxy expects.
        return h.addStringArg("org.freedesktop.NetworkManager") && h.addStringArg("AddAndActivateConnection") &&
               h.addStringArg("a{sa{sv}}oo") && h.addStringArg("oo") && h.addStringArg(code);
    }));

    NetworkManagerHelper proxy(nullptr);
    std::unique_ptr<Variant> profile(wifiProfile("Vantrel PSK", "0f6a2a1e-1111-4222-8333-000000000002", "TestNet-PSK"));
    std::string connection, active;
    ASSERT_TRUE(proxy.addAndActivateConnection(profile.get(), wifi, connection, active)) << log.dump();
    // rfind() with position 0 can match only at the very start, so a result of 0 means that the
    // path begins with this prefix.
    EXPECT_EQ(connection.rfind("/org/freedesktop/NetworkManager/Settings/", 0), 0u) << connection;
    EXPECT_EQ(active.rfind("/org/freedesktop/NetworkManager/ActiveConnection/", 0), 0u) << active;
    EXPECT_FALSE(log.contains(kSecret));

    // What reached the peer: the settings tree, the device, and "/".
    std::unique_ptr<Variant> logged =
        manager.call("GetMethodCalls", [](DBusHelper& h) { return h.addStringArg("AddAndActivateConnection"); });
    ASSERT_TRUE(logged);
    Variant* calls = logged->getFromArrayIndex(0);
    ASSERT_EQ(calls->getArrayLength(), 1u);
    // Each recorded call is a structure whose entry 1 holds the arguments. They are wrapped in
    // variants, hence the getVariant() before every comparison.
    Variant* args = calls->getFromArrayIndex(0)->getFromStructIndex(1);
    ASSERT_EQ(args->getArrayLength(), 3u);
    EXPECT_TRUE(sameTree(profile.get(), args->getFromArrayIndex(0)->getVariant()));
    EXPECT_EQ(args->getFromArrayIndex(1)->getVariant()->getString(), wifi);
    EXPECT_EQ(args->getFromArrayIndex(2)->getVariant()->getString(), "/");

    // The second half follows the returned path: the active connection must name the stored
    // profile, the access point and the device, and the device must name the active connection in
    // turn.
    NetworkManagerConnectionActiveHelper activeProxy(nullptr, active);
    std::string value;
    EXPECT_TRUE(activeProxy.getConnection(value));
    EXPECT_EQ(value, connection);
    EXPECT_TRUE(activeProxy.getSpecificObject(value));
    EXPECT_EQ(value, ap);
    EXPECT_TRUE(activeProxy.getType(value));
    EXPECT_EQ(value, "802-11-wireless");
    std::vector<std::string> devices;
    EXPECT_TRUE(activeProxy.getDevices(devices));
    EXPECT_EQ(devices, std::vector<std::string>{wifi});
    unsigned int state = 0;
    EXPECT_TRUE(activeProxy.getState(state));
    // 2 is "activated" for an active connection. Devices use another scale, where the same
    // condition is 100, as checked below.
    EXPECT_EQ(state, 2u);
    bool flag = true;
    EXPECT_TRUE(activeProxy.getVpn(flag));
    EXPECT_FALSE(flag);

    NetworkManagerDeviceHelper device(nullptr, wifi);
    EXPECT_TRUE(device.getActiveConnection(value, true));
    EXPECT_EQ(value, active);
    EXPECT_TRUE(device.getState(state));
    EXPECT_EQ(state, 100u);

    ASSERT_TRUE(proxy.deactivateConnection(active));
    EXPECT_TRUE(device.getState(state));
    // Once the connection is taken down, the device is back at 30, "disconnected", which shows
    // that the request took effect at the peer.
    EXPECT_EQ(state, 30u);
}

// The method is replaced by one that returns a single object path. The proxy must refuse the whole
// reply, and must not fill in the profile path while leaving the active one unset.
TEST_F(NmProxyMockTest, AddAndActivateReplyWithOnePathIsRefused) {
    PeerCall manager(kManagerPath, kMock);
    ASSERT_TRUE(manager.call("AddMethod", [&](DBusHelper& h) {
        return h.addStringArg("org.freedesktop.NetworkManager") && h.addStringArg("AddAndActivateConnection") &&
               h.addStringArg("a{sa{sv}}oo") && h.addStringArg("o") &&
               h.addStringArg("ret = '/org/freedesktop/NetworkManager/Settings/9'");
    }));
    NetworkManagerHelper proxy(nullptr);
    std::unique_ptr<Variant> profile(wifiProfile("One", "0f6a2a1e-1111-4222-8333-000000000003", "TestNet-PSK"));
    std::string connection = "kept", active = "kept";
    EXPECT_FALSE(proxy.addAndActivateConnection(profile.get(), wifi, connection, active));
    EXPECT_TRUE(log.contains("The D-Bus return data array didn't contain only 2 entries like we expected!"));
    EXPECT_EQ(connection, "kept");
    EXPECT_EQ(active, "kept");
}

TEST_F(NmProxyMockTest, StoredProfileLifecycle) {
    // Installed before the helper is used, because storing a profile pauses for three seconds that
    // the test would otherwise really wait.
    ScriptedSleeper clock;
    NetworkManagerSettingsHelper settings(nullptr);
    std::vector<std::string> paths = {"stale"};
    ASSERT_TRUE(settings.listConnections(paths));
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(log.contains("Found 0 connection(s).."));

    const std::string uuid = "0f6a2a1e-1111-4222-8333-000000000004";
    std::unique_ptr<Variant> profile(wifiProfile("Vantrel Stored", uuid, "TestNet-EAP"));
    std::string path = "stale";
    ASSERT_TRUE(settings.addConnection(profile.get(), path));
    EXPECT_FALSE(path.empty());
    EXPECT_EQ(clock.totalMs(), 3000);  // the settle pause after storing
    ASSERT_TRUE(settings.listConnections(paths));
    EXPECT_EQ(paths, std::vector<std::string>{path});
    std::string found;
    ASSERT_TRUE(settings.getConnectionByUuid(uuid, found));
    EXPECT_EQ(found, path);

    NetworkManagerSettingsConnectionHelper connection(nullptr, path);
    // getSettings() hands out a tree that the caller owns, so the raw pointer goes straight into a
    // unique_ptr.
    Variant* raw = nullptr;
    ASSERT_TRUE(connection.getSettings(&raw));
    std::unique_ptr<Variant> back(raw);
    EXPECT_TRUE(sameTree(profile.get(), back.get()));  // the mock hands back what it stored

    // The UUID stays the same and only the name changes, so the update alters the stored profile
    // instead of describing another one.
    std::unique_ptr<Variant> changed(wifiProfile("Vantrel Renamed", uuid, "TestNet-EAP"));
    ASSERT_TRUE(connection.update(changed.get()));
    // Cleared first so that the old tree, which the unique_ptr still owns, can't be mistaken for
    // the new one. reset() then frees the old tree.
    raw = nullptr;
    ASSERT_TRUE(connection.getSettings(&raw));
    back.reset(raw);
    EXPECT_EQ(lookUp(lookUp(back.get(), "connection"), "id")->getVariant()->getString(), "Vantrel Renamed");
    EXPECT_FALSE(log.contains(kSecret));

    ASSERT_TRUE(connection.deleteConnection());
    ASSERT_TRUE(settings.listConnections(paths));
    EXPECT_TRUE(paths.empty());
    log.mark();
    raw = nullptr;
    // The proxy still points at the deleted profile. The read must fail and leave the pointer
    // null, so that there is nothing to free.
    EXPECT_FALSE(connection.getSettings(&raw));
    EXPECT_EQ(raw, nullptr);
    EXPECT_TRUE(log.contains("Failed to send a D-Bus message for a response!"));

    // A profile the peer refuses: no path, no pause.
    std::unique_ptr<Variant> broken(array({entry("802-3-ethernet", array({entry("mtu", var(u32(1500)))}))}));
    // The pause from the successful call is still in the total, so it is set back before checking
    // that a refused profile adds none.
    clock.total = std::chrono::milliseconds(0);
    path = "stale";
    EXPECT_FALSE(settings.addConnection(broken.get(), path));
    // A failed addConnection() clears the path, where many of the other calls keep the caller's
    // value, so no stale path can pass for a new profile.
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(clock.totalMs(), 0);
    EXPECT_FALSE(settings.addConnection(nullptr, path));
    EXPECT_TRUE(log.contains("Unable to add the new connection object to the D-Bus call!"));

    bool canModify = false;
    EXPECT_TRUE(settings.getCanModify(canModify));
    EXPECT_TRUE(canModify);
    std::string hostname;
    EXPECT_TRUE(settings.getHostname(hostname));
    EXPECT_EQ(hostname, "hostname");
    EXPECT_TRUE(settings.saveHostname("vantrel-test"));
}

TEST_F(NmProxyMockTest, DeviceProxies) {
    ScriptedSleeper clock;
    NetworkManagerDeviceHelper device(nullptr, wifi);
    std::string text;
    EXPECT_TRUE(device.getInterfaceName(text));
    EXPECT_EQ(text, "wlan0");
    EXPECT_TRUE(device.getDriver(text));
    EXPECT_EQ(text, "dbusmock");
    // The reason starts at 99 because the expected value is 0; a start value of 0 would hide a
    // call that never wrote it.
    unsigned int number = 0, reason = 99;
    EXPECT_TRUE(device.getDeviceType(number));
    // Device type 2 is Wi-Fi in NetworkManager's numbering.
    EXPECT_EQ(number, 2u);
    EXPECT_TRUE(device.getStateReason(number, reason));
    EXPECT_EQ(number, 30u);
    EXPECT_EQ(reason, 0u);
    std::vector<std::string> available = {"kept"};
    EXPECT_TRUE(device.getAvailableConnections(available));
    EXPECT_TRUE(available.empty());

    bool managed = false;
    EXPECT_TRUE(device.getManaged(managed));
    EXPECT_TRUE(managed);
    ASSERT_TRUE(device.setManaged(false));
    EXPECT_EQ(clock.totalMs(), 1000);  // matched on the first read-back
    EXPECT_TRUE(device.getManaged(managed));
    EXPECT_FALSE(managed);
    ASSERT_TRUE(device.setManaged(true));

    // A device that never reports the value: a minute of read-backs, then false.
    NetworkManagerDeviceHelper gone(nullptr, "/org/freedesktop/NetworkManager/Devices/gone");
    clock.total = std::chrono::milliseconds(0);
    log.mark();
    EXPECT_FALSE(gone.setManaged(true));
    // One second passes before each read-back, so 60 failed reads make 60000 ms, and the log holds
    // one line for each.
    EXPECT_EQ(clock.totalMs(), 60000);
    EXPECT_EQ(log.count("Unable to get the interface managed state!"), 60u);
    EXPECT_FALSE(log.contains("The managed state has been changed as requested."));

    // The mock's devices lack Ip4Address and NmPluginMissing.
    log.mark();
    std::string address = "kept";
    EXPECT_FALSE(device.getIPv4Address(address));
    EXPECT_EQ(address, "kept");
    EXPECT_TRUE(log.contains("Unable to get the interface IPv4 address from D-Bus!"));
    log.mark();
    bool missing = false;
    // With true as the first argument a failed read is silent, even in the general property code.
    // With false, further down, the same failure is logged. The return value is false both ways.
    EXPECT_FALSE(device.getNmPluginMissing(true, missing));
    EXPECT_FALSE(log.contains("Unable to get the interface network manager plugin missing state!"));
    EXPECT_FALSE(log.contains("No response came for our property request!"));
    EXPECT_FALSE(device.getNmPluginMissing(false, missing));
    EXPECT_TRUE(log.contains("Unable to get the interface network manager plugin missing state!"));

    NetworkManagerDeviceWiredHelper wired(nullptr, env("NMTB_MOCK_ETH_DEVICE"));
    bool carrier = true;
    EXPECT_TRUE(wired.getCarrier(carrier));
    EXPECT_FALSE(carrier);
    EXPECT_TRUE(wired.getHwAddress(text));
    EXPECT_EQ(text, "78:DD:08:D2:3D:43");
    EXPECT_TRUE(wired.getSpeed(number));
    EXPECT_EQ(number, 0u);
    // The same proxy is pointed at the Wi-Fi device, which has no carrier property on the wired
    // interface, so the read must fail instead of repeating the earlier answer.
    wired.setDevicePath(wifi);
    EXPECT_FALSE(wired.getCarrier(carrier));  // not a wired device
    EXPECT_TRUE(log.contains("Unable to get the carrier state of the wired interface!"));

    NetworkManagerDeviceWirelessHelper wireless(nullptr, wifi);
    EXPECT_TRUE(wireless.getHwAddress(text));
    EXPECT_EQ(text, "11:22:33:44:55:66");
    EXPECT_TRUE(wireless.getBitrate(number));
    EXPECT_EQ(number, 5400u);
    EXPECT_TRUE(wireless.getMode(number));
    EXPECT_EQ(number, 2u);
    EXPECT_TRUE(wireless.getWirelessCapabilities(number));
    EXPECT_EQ(number, 255u);
    std::vector<std::string> aps = {"stale"};
    ASSERT_TRUE(wireless.getAccessPointsVisible(aps));
    EXPECT_EQ(aps.size(), 3u);
    EXPECT_TRUE(contains(aps, env("NMTB_MOCK_AP_PSK")));
    // Now the wireless proxy points at the wired device. The three access points from the previous
    // read must not be left in the list when the call fails.
    wireless.setDevicePath(env("NMTB_MOCK_ETH_DEVICE"));
    EXPECT_FALSE(wireless.getAccessPointsVisible(aps));
    EXPECT_TRUE(aps.empty());  // cleared once the call was started
}

TEST_F(NmProxyMockTest, AccessPointsWalkedWithOneProxy) {
    struct Expected {
        std::string path, ssid;
        unsigned int flags, rsn, frequency;
        unsigned char strength;
        const char* flagsText;
        const char* securityText;
    };
    // 0x188 is 0x100 for PSK, 0x80 for CCMP as the group cipher and 0x08 for CCMP as the pairwise
    // one. 0x288 has 0x200 for 802.1X instead of 0x100. With 0 the text keeps its two headings
    // with nothing after them.
    const Expected aps[] = {
        {env("NMTB_MOCK_AP_PSK"), env("NMTB_MOCK_SSID_PSK"), 1, 0x188, 2437, 80, "Privacy",
         "PSK - Pairwise : CCMP   Group : CCMP"},
        {env("NMTB_MOCK_AP_EAP"), env("NMTB_MOCK_SSID_EAP"), 1, 0x288, 5180, 70, "Privacy",
         "802.1X - Pairwise : CCMP   Group : CCMP"},
        {env("NMTB_MOCK_AP_OPEN"), env("NMTB_MOCK_SSID_OPEN"), 0, 0, 2412, 60, "", "Pairwise :    Group : "},
    };
    // Starts without a path and is moved from one access point to the next with setApPath(), so
    // each round also shows that no value of the previous one is carried over.
    NetworkManagerAccessPoint ap(nullptr, "");
    for (const Expected& e : aps) {
        SCOPED_TRACE(e.ssid);
        ap.setApPath(e.path);
        SsidData ssid;
        // Set before the read, as getSsid() is meant to fill in the name only; the hidden state
        // belongs to the caller.
        ssid.setIsHidden(true);
        ASSERT_TRUE(ap.getSsid(ssid));
        EXPECT_EQ(ssid.getSsidAsString(), e.ssid);
        EXPECT_EQ(ssid.getIsHidden(), SSID_HIDDEN_YES);  // left alone
        unsigned int value = 0;
        EXPECT_TRUE(ap.getFlags(value));
        EXPECT_EQ(NetworkManagerAccessPoint::getFlagsAsAString(value), e.flagsText);
        EXPECT_TRUE(ap.getRsnFlags(value));
        EXPECT_EQ(value, e.rsn);
        EXPECT_EQ(NetworkManagerAccessPoint::getSecurityFlagsAsAString(value), e.securityText);
        EXPECT_TRUE(ap.getWpaFlags(value));
        EXPECT_TRUE(ap.getFrequency(value));
        EXPECT_EQ(value, e.frequency);
        EXPECT_TRUE(ap.getMode(value));
        EXPECT_EQ(NetworkManagerAccessPoint::getModeAsAString(value), "Infrastructure");
        EXPECT_TRUE(ap.getMaxBitrate(value));
        unsigned char strength = 0;
        EXPECT_TRUE(ap.getStrength(strength));
        EXPECT_EQ(strength, e.strength);
        std::string bssid;
        EXPECT_TRUE(ap.getHwAddress(bssid));
        // Six pairs of hex digits and five colons make 17 characters.
        EXPECT_EQ(bssid.size(), 17u);
    }

    // An access point that hides its name reports an empty SSID.
    ASSERT_TRUE(mock("AddAccessPoint", [&](DBusHelper& h) {
        uint32_t mode = 2, frequency = 2462, rate = 54000, security = 0x188;
        // Numbers are passed by address and so need named variables. The temporary that owns the
        // strength byte lives until the whole expression is done, so its pointer is valid during
        // the call.
        return h.addStringArg(wifi) && h.addStringArg("ap_hidden") && h.addStringArg("") &&
               h.addStringArg("02:00:00:00:01:09") && h.addUint32Arg(&mode) && h.addUint32Arg(&frequency) &&
               h.addUint32Arg(&rate) && h.variantParameter(std::unique_ptr<Variant>(byte(40)).get()) &&
               h.addUint32Arg(&security);
    }));
    ap.setApPath("/org/freedesktop/NetworkManager/AccessPoint/ap_hidden");
    // Holds a name beforehand, so the check shows that an empty answer replaces it and still
    // counts as a success.
    SsidData ssid = ssidOf("previous");
    ASSERT_TRUE(ap.getSsid(ssid));
    EXPECT_TRUE(ssid.isEmpty());

    log.mark();
    ap.setApPath("/org/freedesktop/NetworkManager/AccessPoint/none");
    // The value 7 must survive the failed read, and the log line must name the path, since one
    // proxy serves many access points.
    unsigned int value = 7;
    EXPECT_FALSE(ap.getFrequency(value));
    EXPECT_EQ(value, 7u);
    EXPECT_TRUE(log.contains(
        "Unable to get the frequency for the access point at path : /org/freedesktop/NetworkManager/AccessPoint/none"));
}

TEST(AccessPointTextTest, FlagAndModeTexts) {
    struct Case {
        unsigned int flags;
        const char* text;
    };
    // The low four bits are the pairwise ciphers, the next four the group ciphers, in the order
    // WEP40, WEP104, TKIP, CCMP, followed by PSK at 0x100 and 802.1X at 0x200. So 0x34C gives
    // 802.1X and PSK, pairwise TKIP and CCMP from 0x0C, and group TKIP from 0x40.
    const Case security[] = {
        {0x0, "Pairwise :    Group : "},
        {0x3, "Pairwise : WEP40, WEP104   Group : "},
        {0x188, "PSK - Pairwise : CCMP   Group : CCMP"},
        {0x300 | 0x4 | 0x8 | 0x40, "802.1X - PSK - Pairwise : TKIP, CCMP   Group : TKIP"},
        {0xF0, "Pairwise :    Group : WEP40, WEP104, TKIP, CCMP"},
        {0x400 | 0x1, "Pairwise : WEP40   Group : "},  // unknown bits are ignored
    };
    for (const Case& c : security) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(NetworkManagerAccessPoint::getSecurityFlagsAsAString(c.flags), c.text);
    }
    // Values outside the known range are printed as signed numbers, which is why the largest
    // unsigned value appears as -1.
    const Case modes[] = {{0, "Unknown"}, {1, "Ad-Hoc"}, {2, "Infrastructure"}, {3, "AP"},
                          {7, "Unknown/unexpected value 7"}, {4294967295u, "Unknown/unexpected value -1"}};
    for (const Case& c : modes) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(NetworkManagerAccessPoint::getModeAsAString(c.flags), c.text);
    }
    // Bit 0x1 alone decides the text: 0x3 gives the same as 0x1, and 0x2 gives nothing.
    EXPECT_EQ(NetworkManagerAccessPoint::getFlagsAsAString(0x3), "Privacy");
    EXPECT_EQ(NetworkManagerAccessPoint::getFlagsAsAString(0x2), "");
}

TEST_F(NmProxyMockTest, SignalPairsSubscribeAndCancel) {
    Session session(wifi);
    Recorder recorder;
    NetworkManagerHelper manager(&session.runtime);
    NetworkManagerDeviceWirelessHelper wireless(&session.runtime, wifi);
    // Both subscriptions are in place before the mock is told to add anything, as a signal sent
    // earlier would be missed and never repeated.
    ASSERT_TRUE(manager.listenToDeviceAdded(&recorder));
    ASSERT_TRUE(wireless.listenToAccessPointAdded(&recorder));
    ASSERT_TRUE(mock("AddWiFiDevice", [](DBusHelper& h) {
        int32_t state = 30;
        return h.addStringArg("wlan9") && h.addStringArg("wlan9") && h.addInt32Arg(&state);
    }));
    // Waiting for the event before the listeners are removed matters, since the mock's call can
    // return before the signal has been handled here.
    EXPECT_TRUE(recorder.waitFor("DeviceAdded /org/freedesktop/NetworkManager/Devices/wlan9"));
    ASSERT_TRUE(mock("AddAccessPoint", [&](DBusHelper& h) {
        uint32_t mode = 2, frequency = 2462, rate = 54000, security = 0;
        return h.addStringArg(wifi) && h.addStringArg("ap_new") && h.addStringArg("New") &&
               h.addStringArg("02:00:00:00:01:0a") && h.addUint32Arg(&mode) && h.addUint32Arg(&frequency) &&
               h.addUint32Arg(&rate) && h.variantParameter(std::unique_ptr<Variant>(byte(40)).get()) &&
               h.addUint32Arg(&security);
    }));
    EXPECT_TRUE(recorder.waitFor("AccessPointAdded /org/freedesktop/NetworkManager/AccessPoint/ap_new"));
    EXPECT_TRUE(manager.removeDeviceAddedListener(&recorder));
    EXPECT_TRUE(wireless.removeAccessPointAddedListener(&recorder));
    // Each removal must undo its own subscription; a count above zero would mean that the listener
    // still refers to the recorder after the test has ended.
    EXPECT_EQ(session.listener()->registeredSignalCount(), 0u);
}

// ---- The stable-connection wait, on the mock's Wi-Fi device ----

namespace {

// What the device and the interface layer do at each tick of a scripted wait.
struct Tick {
    // A tick is one sleep of the wait, whatever its length, so the long sleep of the grace period
    // counts as a single tick.
    unsigned int first, last;  // ticks, 1-based, inclusive
    // Sent again on every tick of the range, so rows that need one change give it a range of one
    // tick.
    unsigned int state;        // StateChanged delivered during these ticks; 0: none
    const char* ssid;          // current SSID answered; null: the lookup fails
};

struct WaitCase {
    const char* name;
    const char* target;  // "" for a wired connection
    unsigned int seconds;
    std::vector<Tick> script;
    bool result;
    // The total of the requested sleeps. With the number of SSID look-ups beside it, a row pins
    // down when the wait ended and how it got there.
    long sleptMs;
    int lookups;
    std::vector<const char*> lines;
    std::vector<const char*> absent;
};

}  // namespace

// Runs the wait on a scripted clock, where each sleep first plays that tick's signal and the
// interface layer then answers for the same tick. The sleep total, the number of look-ups and the
// log lines together show which way the wait went.
TEST_F(NmProxyMockTest, WaitCountsStableTicks) {
    // Ten matching look-ups make a wireless connection stable, and a drop doesn't reset the count:
    // four by tick 4 and six on ticks 20 to 25 end the wait at 25000 ms. If time runs out with
    // some matches, here three on ticks 28 to 30, one more sleep of 7000 ms and a last look-up
    // decide, which gives 37000. Without a match there is no grace period. Before activation the
    // SSID isn't looked up at all.
    const WaitCase cases[] = {
        {"wired, activated on tick 3", "", 30, {{3, 3, 100, "x"}}, true, 3000, 0,
         {"The interface is connected..."}, {"The current SSID and the target SSID match!"}},
        {"wireless, matching from tick 1", "TestNet-PSK", 30, {{1, 1, 100, "TestNet-PSK"}, {2, 30, 0, "TestNet-PSK"}},
         true, 10000, 10, {"The current SSID and the target SSID match!", "The interface is connected and stable...  Getting an IP address..."}, {"Connect timer expired"}},
        {"wireless, 4 matches, drop, 6 more", "TestNet-PSK", 30,
         {{1, 1, 100, "TestNet-PSK"}, {2, 4, 0, "TestNet-PSK"}, {5, 5, 30, "TestNet-PSK"}, {20, 20, 100, "TestNet-PSK"},
          {21, 30, 0, "TestNet-PSK"}},
         true, 25000, 10, {"The interface is connected and stable..."}, {}},
        {"wireless, wrong network then right one", "TestNet-PSK", 30,
         {{1, 1, 100, "TestNet-Open"}, {2, 6, 0, nullptr}, {7, 30, 0, "TestNet-PSK"}}, true, 16000, 16,
         {"Unable to determine the current SSID.  Will wait a bit longer!"}, {}},
        {"time-out with 3 matches, grace passes", "TestNet-PSK", 30, {{28, 28, 100, "TestNet-PSK"}, {29, 31, 0, "TestNet-PSK"}},
         true, 37000, 4, {"Connect timer expired before our stable timer could complete...  Will wait a few more seconds.",
          "The connection appears stable... Moving on.. (2)"}, {}},
        {"time-out with 3 matches, grace fails", "TestNet-PSK", 30, {{28, 28, 100, "TestNet-PSK"}, {29, 30, 0, "TestNet-PSK"}, {31, 31, 0, "Other"}},
         false, 37000, 4, {"Connect timer expired"}, {"Moving on.. (2)"}},
        {"time-out without a match", "TestNet-PSK", 30, {{1, 1, 100, "Other"}, {2, 30, 0, "Other"}}, false, 30000, 30,
         {}, {"Connect timer expired"}},
        {"never activated", "TestNet-PSK", 5, {{1, 5, 70, "TestNet-PSK"}}, false, 5000, 0, {}, {"The interface is connected..."}},
        {"no ticks", "TestNet-PSK", 0, {}, false, 0, 0, {}, {}},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The device starts as disconnected, so the wait can't succeed from its first poll and
        // depends on the scripted signals.
        const Activation activation = activate(c.name, 30);
        Session session(wifi);
        ScriptedSleeper clock;
        ConnectHelper helper(&session.runtime);
        helper.followActivation(activation.active, activation.profile, "");
        std::size_t currentTick = 0;
        // Gives the first step whose range holds the tick, or null for a gap. In a gap no signal
        // is sent and the SSID look-up fails.
        auto stepOf = [&](std::size_t tick) -> const Tick* {
            for (const Tick& t : c.script) {
                if (tick >= t.first && tick <= t.last) return &t;
            }
            return nullptr;
        };
        // Runs at every sleep with the number of sleeps so far. The tick is stored first because
        // the look-up that follows the sleep reads it.
        clock.onSleep = [&](std::size_t sleeps) {
            currentTick = sleeps;
            const Tick* step = stepOf(sleeps);
            if (step != nullptr && step->state != 0) {
                // StateChanged carries the new state, the old state and the reason, in this order.
                // The handler is called directly, so the outcome doesn't depend on when the bus
                // delivers.
                std::unique_ptr<Variant> args(array({u32(step->state), u32(30), u32(0)}));
                helper.eventTriggered("org.freedesktop.NetworkManager.Device", "StateChanged", args.get());
            }
        };
        session.interfaces->current = [&](SsidData& ssid) {
            // A missing step and a null SSID both mean that the current network can't be
            // determined, which the wait has to outlast instead of giving up.
            const Tick* step = stepOf(currentTick);
            if (step == nullptr || step->ssid == nullptr) return false;
            ssid = ssidOf(step->ssid);
            return true;
        };
        SsidData target = ssidOf(c.target);
        log.mark();
        EXPECT_EQ(helper.waitForStableConnection(target, c.seconds), c.result) << log.dump();
        EXPECT_EQ(clock.totalMs(), c.sleptMs);
        EXPECT_EQ(session.interfaces->lookups, c.lookups);
        for (const char* line : c.lines) EXPECT_TRUE(log.contains(line)) << line;
        for (const char* line : c.absent) EXPECT_FALSE(log.contains(line)) << line;
        // The match is logged when it first occurs and not on each of the ten ticks.
        EXPECT_LE(log.count("The current SSID and the target SSID match!"), 1u);
        // Subscribed on the device's own path, and gone again on the way out.
        EXPECT_TRUE(log.contains("Active connection is using interface path : " + wifi));
        EXPECT_FALSE(log.contains("Will poll instead."));
        // The wait must remove its subscription on every way out, after success, time-out and zero
        // ticks alike, because the helper it refers to is destroyed at the end of this round.
        EXPECT_EQ(session.listener()->registeredSignalCount(), 0u);
        EXPECT_TRUE(log.contains("No longer waiting for connection events..."));
    }
}

TEST_F(NmProxyMockTest, WaitSeesADeviceActivatedBeforeItBegan) {
    // With 100 the device stays as the mock activated it, and no StateChanged will follow. The
    // wait can learn of it only by reading the state before its first sleep.
    const Activation activation = activate("before", 100);
    Session session(wifi, INTERFACE_TYPE_WIRED);
    ScriptedSleeper clock;
    ConnectHelper helper(&session.runtime);
    helper.followActivation(activation.active, activation.profile, "");
    // The empty SSID asks for a wired wait, which is over as soon as the device is activated and
    // needs no run of matching ticks.
    SsidData wired;
    EXPECT_TRUE(helper.waitForStableConnection(wired, 30));
    EXPECT_EQ(clock.totalMs(), 0);  // no tick had to pass
    EXPECT_TRUE(log.contains("Interface state (polled) : Activated"));
}

// Real time, with the end of every interruptible sleep noted.
class NotingSleeper : public Sleeper {
public:
    // Puts itself in place as the sleeper for as long as it lives and keeps the one it replaces,
    // which the destructor puts back. Such objects must therefore be destroyed in the reverse
    // order of their creation.
    NotingSleeper() { previous = Sleeper::install(this); }
    ~NotingSleeper() override { Sleeper::install(previous); }
    std::chrono::milliseconds sleepUnlessWoken(std::chrono::milliseconds duration, Wake& wake) override {
        // Set before the real sleep begins, so the other thread can tell that the wait has reached
        // its first tick.
        started = true;
        std::chrono::milliseconds slept = Sleeper::sleepUnlessWoken(duration, wake);
        // Locked only after the sleep is over, so the lock is never held while waiting.
        std::lock_guard<std::mutex> lock(mutex);
        ends.push_back(std::chrono::steady_clock::now());
        return slept;
    }
    // Atomic because the activating thread reads it while the waiting thread writes it.
    std::atomic<bool> started{false};
    std::mutex mutex;
    std::vector<std::chrono::steady_clock::time_point> ends;

private:
    Sleeper* previous = nullptr;
};

TEST_F(NmProxyMockTest, StateChangedEndsTheTickEarly) {
    const Activation activation = activate("early", 30);
    Session session(wifi, INTERFACE_TYPE_WIRED);
    NotingSleeper clock;
    ConnectHelper helper(&session.runtime);
    helper.followActivation(activation.active, activation.profile, "");
    // The device is activated a little way into the first tick; a whole tick
    // would end up to a second later.
    std::chrono::steady_clock::time_point activatedAt;
    // The activation has to come from a second thread, as the test's own thread is inside the wait
    // at that time.
    std::thread activator([&] {
        // Waits at most five seconds for the first tick to begin. The limit lets the thread
        // finish, and join() return, even if the wait never sleeps.
        for (int i = 0; i < 500 && !clock.started; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Goes a little way into the tick, so that the signal meets a sleep that is really under
        // way.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Noted before the call, so the time measured below includes the activation and the
        // delivery of the signal.
        activatedAt = std::chrono::steady_clock::now();
        PeerCall call(control, kMock);
        call.call("SetDeviceActive", [&](DBusHelper& h) {
            return h.addStringArg(wifi) && h.addStringArg(activation.active);
        });
    });
    SsidData wired;
    bool stable = helper.waitForStableConnection(wired, 30);
    // After the join the time written by the thread can be read without a lock. The checks come
    // after it because leaving the test with the thread still running would end the program.
    activator.join();
    EXPECT_TRUE(stable);
    ASSERT_EQ(clock.ends.size(), 1u);  // one tick, ended by the signal
    // The activation comes about 100 ms into a tick of one second. Without the wake-up the tick
    // would end some 900 ms later, so a limit of 500 ms separates the two cases.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(clock.ends[0] - activatedAt).count(), 500);
    // The state before the signal was the 30 set through activate(), and the log gives it by name
    // as Disconnected.
    EXPECT_EQ(helper.getPreviousDeviceState(), 30u);
    EXPECT_TRUE(log.contains("Interface state : Activated"));
    EXPECT_TRUE(log.contains("Previous state  : Disconnected"));
    EXPECT_TRUE(log.contains("Change reason   : Unknown error"));
}

TEST_F(NmProxyMockTest, PollReadsStateAndReason) {
    Session session(wifi);
    ConnectHelper helper(&session.runtime);
    // Polling before followActivation() has supplied a device to read must end in a log line and
    // not in a failure of the test.
    helper.pollActiveDeviceState();  // no path yet: refused, numbers kept
    EXPECT_TRUE(log.contains("Unable to get the current interface connection state and change reason!"));
    const Activation activation = activate("polled", 100);
    helper.followActivation(activation.active, activation.profile, "");
    SsidData wired;
    ScriptedSleeper clock;
    // One second is enough, since the device is already activated and the first poll, before any
    // sleep, settles it.
    EXPECT_TRUE(helper.waitForStableConnection(wired, 1));
    EXPECT_TRUE(log.contains("Interface state (polled) : Activated"));
    EXPECT_TRUE(log.contains("Change reason (polled)   : No reason given"));
    // The polled reason is the 0 that the mock reports, shown in the log as "No reason given".
    EXPECT_EQ(helper.getStateReason(), 0u);
}
