// Settings 40038 (networking) and 40041 (managed interface) checked and fixed against the real
// NetworkManager 1.42 of the test bed, each fix read back from NetworkManager itself.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/settingelement.h"
#include "dbus/networkmanagerdevicehelper.h"
#include "dbus/networkmanagerhelper.h"
#include "linux/osconfiguration.h"
#include "os/networkinterfacedata.h"
#include "settings/settingresults.h"
#include "tests/dbus/dbustestsupport.h"
#include "tests/dbus/nmtestsupport.h"
#include "worker/runtimedata.h"

using namespace nrv;
using namespace nrvtest;

namespace {

class NmSettingHandlersRealTest : public ::testing::Test {
protected:
    void SetUp() override {
        iface = env("NMTB_IFACE");
        ASSERT_FALSE(iface.empty()) << "run inside testbed/run-with-nm";
        NetworkManagerHelper manager(nullptr);
        std::vector<std::string> devices;
        ASSERT_TRUE(manager.getDevicePaths(devices));
        NetworkInterfaceData record;
        for (const std::string& path : devices) {
            NetworkManagerDeviceHelper device(nullptr, path);
            std::string name;
            if (device.getInterfaceName(name) && name == iface) record.osSpecificName = path;
        }
        ASSERT_FALSE(record.osSpecificName.empty());
        record.interfaceName = iface;
        record.interfaceType = INTERFACE_TYPE_WIRED;
        session.setSelectedInterface(&record);
        // NetworkManager applies the writes on its own time: each scripted second lasts a
        // little real time.
        clock.onSleep = [](std::size_t) { std::this_thread::sleep_for(std::chrono::milliseconds(200)); };
    }
    // Check, ask, fix, check again: what the configuration phase does with one setting.
    void demandAndFix(OsConfiguration& configuration, unsigned long id, const char* required) {
        SettingElement setting;
        setting.mId = static_cast<uint32_t>(id);
        setting.mRequiredValue = required;
        std::unique_ptr<SettingHandlerBase> handler(configuration.getNewSettingHandler(&setting));
        ASSERT_NE(handler, nullptr);
        ASSERT_EQ(handler->settingNeedsToBeFixed(), SETTING_RESULT_NEEDS_FIX) << log.dump();
        ASSERT_EQ(handler->settingCanBeAutoFixed(), SETTING_RESULT_CAN_AUTO_FIX);
        ASSERT_EQ(handler->fixSetting(), SETTING_RESULT_FIXED) << log.dump();
        EXPECT_EQ(handler->settingNeedsToBeFixed(), SETTING_RESULT_OK) << log.dump();
    }
    LogCapture log;
    ScriptedSleeper clock;
    RuntimeData session;
    std::string iface;
};

}  // namespace

TEST_F(NmSettingHandlersRealTest, NetworkingIsDisabledAndEnabledAgain) {
    OsConfiguration configuration(&session);
    demandAndFix(configuration, 40038, "0");
    NetworkManagerHelper manager(nullptr);
    bool enabled = true;
    ASSERT_TRUE(manager.getNetworkingEnabled(enabled));
    EXPECT_FALSE(enabled);
    unsigned int state = 0;
    ASSERT_TRUE(manager.getState(state));
    EXPECT_EQ(state, 10u);  // asleep
    EXPECT_TRUE(log.contains("Network Manager is currently in unknown, or asleep state."));

    demandAndFix(configuration, 40038, "1");
    ASSERT_TRUE(manager.getNetworkingEnabled(enabled));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(log.contains("Network Manager appears to be functional."));
}

TEST_F(NmSettingHandlersRealTest, InterfaceIsUnmanagedAndManagedAgain) {
    OsConfiguration configuration(&session);
    NetworkManagerDeviceHelper device(nullptr, session.getSelectedInterface()->osSpecificName);
    demandAndFix(configuration, 40041, "0");
    bool managed = true;
    ASSERT_TRUE(device.getManaged(managed));
    EXPECT_FALSE(managed);

    demandAndFix(configuration, 40041, "1");
    ASSERT_TRUE(device.getManaged(managed));
    EXPECT_TRUE(managed);
}
