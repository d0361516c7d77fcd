// Commit and connect of a Wi-Fi profile against the NetworkManager mock, the one bed with a Wi-Fi
// device: the profile is activated on the device and counts as connected only once the device
// has stayed on the target SSID. The clock is scripted, so the stable ticks take no real time.
#include <gtest/gtest.h>

#include <string>

#include "config/networkitemelement.h"
#include "config/settingelement.h"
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

}  // namespace
