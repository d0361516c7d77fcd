// Commit and connect of a Wi-Fi profile against the NetworkManager mock, the one bed with a Wi-Fi
// device: the profile is activated on the device and counts as connected only once the device
// has stayed on the target SSID. The clock is scripted, so the stable ticks take no real time.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/networkitemelement.h"
#include "config/profileelement.h"
#include "config/settingelement.h"
#include "dbus/connecthelper.h"
#include "dbus/networkmanagerdevicehelper.h"
#include "linux/osconfiguration.h"
#include "linux/osinterfaces.h"
#include "os/networkinterfacedata.h"
#include "os/ssiddata.h"
#include "settings/settingresults.h"
#include "tests/dbus/dbustestsupport.h"
#include "tests/dbus/nmtestsupport.h"
#include "worker/runtimedata.h"

using namespace nrv;
using namespace nrvtest;

namespace {

class WifiConnect : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(env("NMTB_MOCK_WIFI_DEVICE").empty()) << "not inside the mock bed";
        NetworkInterfaceData record;
        record.interfaceName = "wlan0";
        record.osSpecificName = env("NMTB_MOCK_WIFI_DEVICE");
        record.interfaceType = INTERFACE_TYPE_WIRELESS;
        runtime.setSelectedInterface(&record);
        item.mName = "Campus WiFi";
        runtime.setSelectedNetworkItem(&item);
        configuration = dynamic_cast<OsConfiguration*>(runtime.getOsConfigurationObject());
        ASSERT_NE(configuration, nullptr);
    }
    void TearDown() override { runtime.setSelectedNetworkItem(nullptr); }

    void store(unsigned long id, const std::string& required, const std::string& additional) {
        SettingElement element;
        element.mId = static_cast<uint32_t>(id);
        element.mRequiredValue = required;
        element.mAdditionalValue = additional;
        ASSERT_EQ(configuration->settingNeedsToBeFixed(&element, false), SETTING_RESULT_OK) << id;
    }
    OsInterfaces* interfaces() { return dynamic_cast<OsInterfaces*>(runtime.getOsInterfacesObject()); }

    // Stores a profile of the user's own for the SSID; its object path.
    std::string addUsersProfile(const std::string& id, const std::string& ssid, const std::string& uuid) {
        PeerCall settings("/org/freedesktop/NetworkManager/Settings", "org.freedesktop.NetworkManager.Settings");
        std::unique_ptr<Variant> users(array({
            entry("connection", array({entry("id", var(str(id))), entry("type", var(str("802-11-wireless"))),
                                       entry("uuid", var(str(uuid)))})),
            entry("802-11-wireless", array({entry("ssid", var(bytes(ssid)))})),
        }));
        std::unique_ptr<Variant> added =
            settings.call("AddConnection", [&](DBusHelper& h) { return h.variantParameter(users.get()); });
        EXPECT_TRUE(added && added->getFromArrayIndex(0) != nullptr);
        return added && added->getFromArrayIndex(0) != nullptr ? added->getFromArrayIndex(0)->getString() : "";
    }
    std::vector<std::string> storedProfiles() {
        std::vector<std::string> paths = storedProfilePaths();
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    // Stores the SSID and key of a network's profile as the configuration phase does.
    void storeNetwork(const std::string& ssid) {
        configuration->startNewNetworkConfiguration();
        store(40012, "", ssid);
        store(40025, "WPA2_PERSONAL", "");
        store(40019, "", "correct horse battery");
    }

    ScriptedSleeper clock;
    LogCapture log;
    RuntimeData runtime;
    NetworkItemElement item;
    OsConfiguration* configuration = nullptr;  // owned by runtime
};

TEST_F(WifiConnect, ACommittedProfileIsActivatedAndStableOnItsSsid) {
    const std::string ssidText = env("NMTB_MOCK_SSID_PSK");
    store(40012, "", ssidText);
    store(40025, "WPA2_PERSONAL", "");
    store(40019, "", "correct horse battery");
    ASSERT_EQ(configuration->commit(), 0) << log.dump();
    EXPECT_EQ(clock.totalMs(), 3000);  // the settling pause after AddConnection

    SsidData target = ssidOf(ssidText);
    target.setIsHidden(SSID_HIDDEN_IGNORE);  // as the connect phase asks
    ASSERT_TRUE(interfaces()->connectToNetwork(target, 1, 30)) << log.dump();
    EXPECT_TRUE(log.contains("Found the connection path by UUID at : " + configuration->getFinalConfigurationPath()));
    EXPECT_TRUE(log.contains("Attempting to connect to '" + ssidText + "'...."));
    EXPECT_TRUE(log.contains("The interface is connected and stable..."));
    SsidData current;
    ASSERT_TRUE(interfaces()->getCurrentSsid(current, true));
    EXPECT_TRUE(current.equals(target));
    EXPECT_FALSE(log.contains("correct horse battery"));
}

// Activated, but on another network than the one asked for: the time runs out.
TEST_F(WifiConnect, ADeviceOnAnotherSsidNeverCountsAsConnected) {
    store(40012, "", env("NMTB_MOCK_SSID_OPEN"));
    store(40025, "OPEN", "");
    ASSERT_EQ(configuration->commit(), 0) << log.dump();
    SsidData other = ssidOf(env("NMTB_MOCK_SSID_PSK"));
    other.setIsHidden(SSID_HIDDEN_IGNORE);
    EXPECT_FALSE(interfaces()->connectToNetwork(other, 2, 5));
    EXPECT_FALSE(log.contains("The interface is connected and stable..."));
    EXPECT_FALSE(log.contains("Attempting to bounce the interface"));
}

// The device leaves the activation this run started for another one while the stable ticks are
// counted: the user's own profile of the same network taking over, or the activation ended. Both
// are a failed attempt at once, although the device stays activated on the target SSID.
TEST_F(WifiConnect, AnotherActivationOnTheDeviceIsAFailedAttempt) {
    const std::string ssidText = env("NMTB_MOCK_SSID_PSK");
    // The user's earlier profile of the same network.
    const std::string usersPath = addUsersProfile("Campus WiFi", ssidText, "11111111-2222-4333-8444-555555555555");
    ASSERT_FALSE(usersPath.empty());

    store(40012, "", ssidText);
    store(40025, "WPA2_PERSONAL", "");
    store(40019, "", "correct horse battery");
    ASSERT_EQ(configuration->commit(), 0) << log.dump();
    SsidData target = ssidOf(ssidText);
    target.setIsHidden(SSID_HIDDEN_IGNORE);

    struct Case {
        const char* name;
        const char* method;  // called on the manager at the third tick
        bool users;          // with the user's profile, else with this run's active connection
        const char* line;
    };
    const Case cases[] = {
        {"the user's profile takes over", "ActivateConnection", true, "Another connection is active on the interface"},
        {"the activation is ended", "DeactivateConnection", false, "The connection this attempt activated is gone."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.mark();
        std::string ours;
        const std::size_t before = clock.sleeps.size();
        clock.onSleep = [&](std::size_t sleeps) {
            if (sleeps != before + 3) return;
            NetworkManagerDeviceHelper device(nullptr, env("NMTB_MOCK_WIFI_DEVICE"));
            ASSERT_TRUE(device.getActiveConnection(ours, true));
            PeerCall manager("/org/freedesktop/NetworkManager", "org.freedesktop.NetworkManager");
            ASSERT_TRUE(manager.call(c.method, [&](DBusHelper& h) {
                if (!c.users) return h.addObjectArg(ours);
                return h.addObjectArg(usersPath) && h.addObjectArg(env("NMTB_MOCK_WIFI_DEVICE")) && h.addObjectArg("/");
            }));
        };
        EXPECT_FALSE(interfaces()->connectToNetwork(target, 1, 30));
        clock.onSleep = nullptr;
        EXPECT_TRUE(log.contains(c.line)) << log.dump();
        EXPECT_FALSE(log.contains("The interface is connected and stable..."));
        EXPECT_FALSE(interfaces()->lastConnectFailureIsFinal());
    }
}

// The device reads activated, on the connection before ours, while the activation the wait
// follows is still pending behind it: only the first tick may end at once; every later one
// sleeps, so a six-second wait takes its six seconds instead of answering at once.
TEST_F(WifiConnect, ADeviceActivatedOnAnotherConnectionDoesNotCutTheTicksShort) {
    const std::string pending = "/org/freedesktop/NetworkManager/ActiveConnection/Pending";
    const std::string device = env("NMTB_MOCK_WIFI_DEVICE");
    const std::string call = "gdbus call --system --dest org.freedesktop.NetworkManager >/dev/null ";
    ASSERT_EQ(system((call + "--object-path /org/freedesktop --method org.freedesktop.DBus.Mock.AddObject " + pending +
                      " org.freedesktop.NetworkManager.Connection.Active \"{'State': <uint32 1>}\" '@a(ssss) []'")
                         .c_str()),
              0);
    const std::string set = call + "--object-path /org/freedesktop --method org.freedesktop.DBus.Mock.SetProperty " +
                            device + " org.freedesktop.NetworkManager.Device ";
    ASSERT_EQ(system((set + "State '<uint32 100>'").c_str()), 0);
    ASSERT_EQ(system((set + "StateReason '<(uint32 100, uint32 0)>'").c_str()), 0);

    ConnectHelper helper(&runtime);
    helper.followActivation(pending, "/org/freedesktop/NetworkManager/Settings/Pending", "");
    SsidData wired;
    EXPECT_FALSE(helper.waitForStableConnection(wired, 6));
    EXPECT_EQ(helper.getDeviceState(), 100u) << "the device was not read as activated";
    EXPECT_GE(clock.totalMs(), 5000) << log.dump();

    EXPECT_EQ(system((set + "State '<uint32 30>'").c_str()), 0);
    EXPECT_EQ(system((set + "StateReason '<(uint32 30, uint32 0)>'").c_str()), 0);
    EXPECT_EQ(system((call + "--object-path /org/freedesktop --method org.freedesktop.DBus.Mock.RemoveObject " +
                      pending).c_str()),
              0);
}

// Network A names the user's "HomeWifi" as replaced by it; A does not connect and the user leaves
// it, through the network list, by choosing another network or another profile of A; B names
// nothing and connects. "HomeWifi" was A's to replace: it stays, and of the run only B's profile
// is left.
TEST_F(WifiConnect, AnSsidNamedByANetworkLeftStays) {
    const std::string home = addUsersProfile("HomeWifi", "HomeWifi", "11111111-2222-4333-8444-666666666666");
    const std::vector<std::string> before = storedProfiles();
    NetworkItemElement other;
    other.mName = "Guest WiFi";
    ProfileElement first;
    ProfileElement second;
    const struct {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"back to the network list",
         [&] {
             runtime.setSelectedNetworkItem(nullptr);
             runtime.setSelectedNetworkItem(&other);
         }},
        {"another network chosen", [&] { runtime.setSelectedNetworkItem(&other); }},
        {"another profile of the network", [&] { runtime.setSelectedProfile(&second); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.setSelectedProfile(&first);
        storeNetwork(env("NMTB_MOCK_SSID_OPEN"));
        SsidData homeSsid = ssidOf("HomeWifi");
        homeSsid.setIsHidden(SSID_HIDDEN_IGNORE);
        ASSERT_TRUE(interfaces()->deleteConfigurationForSsid(homeSsid)) << log.dump();
        ASSERT_EQ(configuration->commit(), 0) << log.dump();
        SsidData elsewhere = ssidOf(env("NMTB_MOCK_SSID_EAP"));
        elsewhere.setIsHidden(SSID_HIDDEN_IGNORE);
        EXPECT_FALSE(interfaces()->connectToNetwork(elsewhere, 1, 5));

        c.leave();
        storeNetwork(env("NMTB_MOCK_SSID_PSK"));
        ASSERT_EQ(configuration->commit(), 0) << log.dump();
        const std::string own = configuration->getFinalConfigurationPath();
        SsidData target = ssidOf(env("NMTB_MOCK_SSID_PSK"));
        target.setIsHidden(SSID_HIDDEN_IGNORE);
        ASSERT_TRUE(interfaces()->connectToNetwork(target, 1, 30)) << log.dump();
        configuration->keepCommittedConfiguration();

        std::vector<std::string> expected = before;
        expected.push_back(own);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(storedProfiles(), expected);
        EXPECT_TRUE(std::find(expected.begin(), expected.end(), home) != expected.end());
        PeerCall profile(own, "org.freedesktop.NetworkManager.Settings.Connection");
        EXPECT_TRUE(profile.call("Delete"));
        runtime.setSelectedNetworkItem(&item);
    }
    runtime.setSelectedProfile(nullptr);
}

}  // namespace
