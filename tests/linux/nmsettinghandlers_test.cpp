// The NetworkManager setting handlers without a NetworkManager: dispatch by id, validation, and
// what an unreachable NetworkManager makes of each check and fix.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "config/settingelement.h"
#include "linux/installcacertificatesetting.h"
#include "linux/networkmanagerenabledsetting.h"
#include "linux/networkmanagermanageinterface.h"
#include "linux/networkmanagerwirelessenabled.h"
#include "linux/networkmanagerwirelesshardwareenabledsetting.h"
#include "linux/osconfiguration.h"
#include "os/networkinterfacedata.h"
#include "proxy/httpproxysetting.h"
#include "settings/settingresults.h"
#include "tests/dbus/dbustestsupport.h"
#include "tests/dbus/nmtestsupport.h"
#include "worker/runtimedata.h"

using namespace nrv;

namespace {

SettingElement element(unsigned long id, const std::string& required) {
    SettingElement setting;
    setting.mId = static_cast<uint32_t>(id);
    setting.mRequiredValue = required;
    return setting;
}

class NmSettingHandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No NetworkManager answers on this bus: every read and write fails.
        setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/nrv-no-bus", 1);
        NetworkInterfaceData record;
        record.osSpecificName = "/org/freedesktop/NetworkManager/Devices/1";
        record.interfaceName = "eth0";
        record.interfaceType = INTERFACE_TYPE_WIRED;
        session.setSelectedInterface(&record);
        log.mark();
    }
    RuntimeData session;
    nrvtest::LogCapture log;
};

}  // namespace

TEST_F(NmSettingHandlersTest, FactoryMakesTheHandlerOfEachLinuxId) {
    OsConfiguration configuration(&session);
    SettingElement probe = element(40012, "");
    probe.mAdditionalValue = "CorpNet";
    ASSERT_EQ(configuration.settingNeedsToBeFixed(&probe, false), SETTING_RESULT_OK);  // makes the store
    struct Case {
        unsigned long id;
        bool (*isRight)(SettingHandlerBase*);
    };
    const Case cases[] = {
        {40038, [](SettingHandlerBase* h) { return dynamic_cast<NetworkManagerEnabledSetting*>(h) != nullptr; }},
        {40039, [](SettingHandlerBase* h) { return dynamic_cast<NetworkManagerWirelessEnabled*>(h) != nullptr; }},
        {40040,
         [](SettingHandlerBase* h) {
             return dynamic_cast<NetworkManagerWirelessHardwareEnabledSetting*>(h) != nullptr;
         }},
        {40041, [](SettingHandlerBase* h) { return dynamic_cast<NetworkManagerManageInterface*>(h) != nullptr; }},
        {61302, [](SettingHandlerBase* h) { return dynamic_cast<InstallCaCertificateSetting*>(h) != nullptr; }},
        {80028, [](SettingHandlerBase* h) { return dynamic_cast<HttpProxySetting*>(h) != nullptr; }},
        {40001, [](SettingHandlerBase* h) { return h == nullptr; }},
        {40012, [](SettingHandlerBase* h) { return h == nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SettingElement setting = element(c.id, "1");
        std::unique_ptr<SettingHandlerBase> handler(configuration.getNewSettingHandler(&setting));
        EXPECT_TRUE(c.isRight(handler.get()));
        if (handler) {
            EXPECT_EQ(handler->getSettingId(), c.id);
        }
    }
    EXPECT_EQ(configuration.getNewSettingHandler(nullptr), nullptr);
    EXPECT_TRUE(log.contains("No setting object was provided while trying to create a new setting object!"));
}

TEST_F(NmSettingHandlersTest, ChecksWithoutNetworkManager) {
    struct Case {
        unsigned long id;
        const char* required;
        int check;
        int autoFix;
        const char* invalidLine;
    };
    const Case cases[] = {
        // A NetworkManager that cannot be reached has networking off.
        {40038, "0", SETTING_RESULT_OK, 0, nullptr},
        {40038, "1", SETTING_RESULT_NEEDS_FIX, SETTING_RESULT_CAN_AUTO_FIX, nullptr},
        {40038, "2", SETTING_RESULT_OK, 0, nullptr},
        {40038, "yes", SETTING_RESULT_OK, 0, nullptr},
        {40038, "", SETTING_RESULT_INVALID, 0,
         "Setting data provided is invalid for setting the state of Network Manager!"},
        // The others cannot tell, so they ask for a fix whatever is demanded.
        {40039, "1", SETTING_RESULT_NEEDS_FIX, SETTING_RESULT_CAN_AUTO_FIX, nullptr},
        {40039, "0", SETTING_RESULT_NEEDS_FIX, SETTING_RESULT_CAN_AUTO_FIX, nullptr},
        {40039, " ", SETTING_RESULT_INVALID, 0,
         "Setting data provided is invalid for setting the state of the Network Manager wireless support!"},
        {40040, "1", SETTING_RESULT_NEEDS_FIX, SETTING_RESULT_CANNOT_AUTO_FIX, nullptr},
        {40040, "", SETTING_RESULT_INVALID, 0,
         "Setting data provided is invalid for setting the state of the Network Manager wireless hardware state!"},
        {40041, "1", SETTING_RESULT_NEEDS_FIX, SETTING_RESULT_CAN_AUTO_FIX, nullptr},
        {40041, "", SETTING_RESULT_INVALID, 0,
         "Setting data provided is invalid for checking if Network Manager is managing an interface."},
    };
    OsConfiguration configuration(&session);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " '" + c.required + "'");
        SettingElement setting = element(c.id, c.required);
        std::unique_ptr<SettingHandlerBase> handler(configuration.getNewSettingHandler(&setting));
        ASSERT_NE(handler, nullptr);
        log.mark();
        EXPECT_EQ(handler->settingNeedsToBeFixed(), c.check);
        if (c.autoFix != 0) {
            EXPECT_EQ(handler->settingCanBeAutoFixed(), c.autoFix);
        }
        if (c.invalidLine != nullptr) {
            EXPECT_TRUE(log.contains("doesn't have a required value")) << log.dump();
            EXPECT_TRUE(log.contains(c.invalidLine));
        }
    }
}

TEST_F(NmSettingHandlersTest, FixesWithoutNetworkManagerAreNotFixed) {
    nrvtest::ScriptedSleeper clock;
    struct Case {
        unsigned long id;
        const char* line;
    };
    const Case cases[] = {
        {40038, "Unable to enable networking through Network Manager!"},
        {40039, "Failed to set the status of wireless networking support for Network Manager!"},
        {40041, "Unable to change the current state of management by Network Manager for interface 'eth0'!"},
    };
    OsConfiguration configuration(&session);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SettingElement setting = element(c.id, "1");
        std::unique_ptr<SettingHandlerBase> handler(configuration.getNewSettingHandler(&setting));
        log.mark();
        EXPECT_EQ(handler->fixSetting(), SETTING_RESULT_NOT_FIXED);
        EXPECT_TRUE(log.contains(c.line));
    }
    // The hardware switch has no fix of its own.
    SettingElement hardware = element(40040, "1");
    NetworkManagerWirelessHardwareEnabledSetting radio(&session, &hardware);
    EXPECT_EQ(radio.fixSetting(), SETTING_RESULT_INVALID);

    SettingElement manage = element(40041, "1");
    NetworkManagerManageInterface noRuntime(nullptr, &manage);
    EXPECT_EQ(noRuntime.fixSetting(), SETTING_RESULT_INVALID);
    EXPECT_TRUE(log.contains("Our runtime data is invalid while trying to fix management of the selected interface!"));
    NetworkManagerManageInterface noSetting(&session, nullptr);
    EXPECT_EQ(noSetting.fixSetting(), SETTING_RESULT_INVALID);
    EXPECT_TRUE(
        log.contains("Our setting element was NULL while attempting to fix management of the selected interface!"));
    RuntimeData unselected;
    NetworkManagerManageInterface nothingSelected(&unselected, &manage);
    EXPECT_EQ(nothingSelected.settingNeedsToBeFixed(), SETTING_RESULT_INVALID);
    EXPECT_EQ(nothingSelected.fixSetting(), SETTING_RESULT_INVALID);
}
