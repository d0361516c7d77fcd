// Settings 40039 (wireless switch) and 40040 (hardware switch) against the Wi-Fi mock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "config/settingelement.h"
#include "dbus/dbushelper.h"
#include "dbus/networkmanagerhelper.h"
#include "linux/osconfiguration.h"
#include "settings/settingresults.h"
#include "tests/dbus/dbustestsupport.h"
#include "tests/dbus/nmtestsupport.h"
#include "worker/runtimedata.h"

using namespace nrv;
using namespace nrvtest;

namespace {

class NmSettingHandlersMockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(env("NMTB_MOCK_CONTROL_PATH").empty()) << "run inside run-with-nm --mock"; }
    bool setManagerSwitch(const char* name, bool on) {
        std::unique_ptr<Variant> value(var(boolean(on)));
        PeerCall call(env("NMTB_MOCK_CONTROL_PATH"), "org.freedesktop.DBus.Mock");
        return call.call("SetProperty", [&](DBusHelper& h) {
            return h.addStringArg("/org/freedesktop/NetworkManager") &&
                   h.addStringArg("org.freedesktop.NetworkManager") && h.addStringArg(name) &&
                   h.variantParameter(value.get());
        }) != nullptr;
    }
    std::unique_ptr<SettingHandlerBase> handler(unsigned long id, const char* required) {
        setting.mId = static_cast<uint32_t>(id);
        setting.mRequiredValue = required;
        return std::unique_ptr<SettingHandlerBase>(configuration.getNewSettingHandler(&setting));
    }
    LogCapture log;
    ScriptedSleeper clock;
    RuntimeData session;
    OsConfiguration configuration{&session};
    SettingElement setting;
};

}  // namespace

TEST_F(NmSettingHandlersMockTest, WirelessSwitchFollowsTheDemand) {
    NetworkManagerHelper manager(nullptr);
    bool enabled = false;
    struct Case {
        const char* required;
        bool before;
        bool after;
    };
    // Only "1" demands on: every other value demands off.
    const Case cases[] = {{"1", false, true}, {"0", true, false}, {"2", true, false}, {"yes", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.required);
        ASSERT_TRUE(setManagerSwitch("WirelessEnabled", c.before));
        auto wireless = handler(40039, c.required);
        ASSERT_EQ(wireless->settingNeedsToBeFixed(), SETTING_RESULT_NEEDS_FIX);
        EXPECT_EQ(wireless->settingCanBeAutoFixed(), SETTING_RESULT_CAN_AUTO_FIX);
        const long before = clock.totalMs();
        ASSERT_EQ(wireless->fixSetting(), SETTING_RESULT_FIXED) << log.dump();
        EXPECT_EQ(clock.totalMs() - before, 1000);  // the settle pause after the write
        ASSERT_TRUE(manager.getWirelessEnabled(enabled));
        EXPECT_EQ(enabled, c.after);
        EXPECT_EQ(wireless->settingNeedsToBeFixed(), SETTING_RESULT_OK);
    }
}

TEST_F(NmSettingHandlersMockTest, HardwareSwitchIsLeftToTheUser) {
    ASSERT_TRUE(setManagerSwitch("WirelessHardwareEnabled", false));
    auto radio = handler(40040, "1");
    EXPECT_EQ(radio->settingNeedsToBeFixed(), SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(radio->settingCanBeAutoFixed(), SETTING_RESULT_CANNOT_AUTO_FIX);
    EXPECT_EQ(handler(40040, "0")->settingNeedsToBeFixed(), SETTING_RESULT_OK);

    ASSERT_TRUE(setManagerSwitch("WirelessHardwareEnabled", true));
    EXPECT_EQ(handler(40040, "1")->settingNeedsToBeFixed(), SETTING_RESULT_OK);
    EXPECT_EQ(handler(40040, "0")->settingNeedsToBeFixed(), SETTING_RESULT_NEEDS_FIX);
}
