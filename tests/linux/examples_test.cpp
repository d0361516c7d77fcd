// The example configurations of examples/ as the Linux configuration object takes them: every
// connection value of each example's profile is accepted into the profile store, and the 802.1X
// and Wi-Fi groups built from them carry the method, the pinned CA and the key the example's
// comments promise. No NetworkManager is asked.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "config/configparser.h"
#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/profileelement.h"
#include "config/profileselement.h"
#include "config/sectionelement.h"
#include "config/sectionselement.h"
#include "config/settingelement.h"
#include "linux/osconfiguration.h"
#include "nmconfig/networkmanagerconfiguration.h"
#include "nmconfig/networkmanagerconfiguration80211wireless.h"
#include "nmconfig/networkmanagerconfiguration80211wirelesssecurity.h"
#include "nmconfig/networkmanagerconfiguration8021x.h"
#include "settings/settingresults.h"
#include "tests/dbus/dbustestsupport.h"
#include "worker/runtimedata.h"

using namespace nrv;

namespace {

struct Example {
    const char* folder;
    const char* eap;      // the 802.1X method written, "" for none
    const char* phase2;   // the inner method written (PEAP's or TTLS's), "" for none
    const char* ssid;     // "" for a wired network
    const char* keyMgmt;  // the Wi-Fi key management written, "" for a wired network
    const char* psk;      // the Wi-Fi key written, "" for none
};

const Example kExamples[] = {
    {"wired-peap", "peap", "mschapv2", "", "", ""},
    {"wired-ttls-pap", "ttls", "pap", "", "", ""},
    {"eap-tls-enrolment", "tls", "", "", "", ""},
    {"wifi-wpa2-personal", "", "", "Example-Guest", "wpa-psk", "welcome-visitors-2026"},
    {"wifi-wpa2-enterprise", "peap", "mschapv2", "Example-Staff", "wpa-eap", ""},
};

void PrintTo(const Example& example, std::ostream* out)
{
    *out << example.folder;
}

// Settings checked on the machine by their handlers (NetworkManager switched on, the CA installed,
// the certificate enrolled), not values of the connection profile.
constexpr unsigned long kCheckedOnTheMachine[] = {40038, 61302, 61306};

bool checkedOnTheMachine(unsigned long id)
{
    for (unsigned long checked : kCheckedOnTheMachine) {
        if (checked == id) return true;
    }
    return false;
}

class LinuxExamplesTest : public ::testing::TestWithParam<Example> {
protected:
    LinuxExamplesTest() : configuration(&runtime) {}

    // Reads the example, selects its only network and profile and stores the profile's values
    // as the configuration phase does.
    void storeProfile()
    {
        const std::string path =
            std::string(NRV_TEST_SOURCE_DIR) + "/../../examples/" + GetParam().folder + "/network_config.xml";
        ConfigParser reader(&runtime, path, "");
        ASSERT_TRUE(reader.parseConfiguration()) << log.dump();
        runtime.setConfigurationData(reader.mConfigurationData);
        NetworkItemElement* item =
            runtime.getConfigurationData()->getNetworkItemsElementAt(0)->getNetworkItemElementAt(0);
        ASSERT_NE(item, nullptr);
        ProfileElement* profile = item->mProfiles->getProfileElementAt(0);
        ASSERT_NE(profile, nullptr);
        runtime.setSelectedNetworkItem(item);
        runtime.setSelectedProfile(profile);
        SectionElement* section = profile->mSections->getSectionById(1);
        ASSERT_NE(section, nullptr);
        for (SettingElement* setting : section->mSettingElements) {
            if (checkedOnTheMachine(setting->mId)) continue;
            SCOPED_TRACE(setting->mId);
            log.mark();
            EXPECT_EQ(configuration.settingNeedsToBeFixed(setting, false), SETTING_RESULT_OK) << log.dump();
        }
    }

    nrvtest::LogCapture log;
    RuntimeData runtime;
    OsConfiguration configuration;
};

TEST_P(LinuxExamplesTest, ValuesBuildTheConnectionTheyDescribe)
{
    const Example& example = GetParam();
    storeProfile();
    if (HasFatalFailure()) return;
    // What the CA setting and the enrolment leave behind when they have run.
    const bool pinsCa = runtime.getSelectedProfile()->getSetting(1, 61302) != nullptr;
    if (pinsCa) configuration.getProfileSettings()->setRootCaPath("/home/u/.certificates/ca.pem");
    runtime.setPassword("user password");
    runtime.setUserPrivateKeyPassword("key password");

    NetworkManagerConfiguration container(&runtime);
    if (*example.eap != '\0') {
        ASSERT_TRUE(configuration.create8021XConfiguration(&container)) << log.dump();
        NetworkManagerConfiguration8021X* group = container.get8021X();
        EXPECT_EQ(group->getEapMethods(), std::vector<std::string>{example.eap});
        const std::string phase2 =
            std::string(example.eap) == "peap" ? group->getPhase2EapAuthMethod() : group->getPhase2AuthMethod();
        EXPECT_EQ(phase2, example.phase2);
        EXPECT_TRUE(pinsCa) << "every 802.1X example pins the organisation's CA";
        EXPECT_EQ(group->getCaPath(), "/home/u/.certificates/ca.pem");
    }
    if (*example.ssid != '\0') {
        ASSERT_TRUE(configuration.create80211WirelessConfiguration(&container)) << log.dump();
        EXPECT_EQ(container.get80211Wireless()->getSsid().getSsidAsString(), example.ssid);
        ASSERT_TRUE(configuration.create80211WirelessSecurityConfiguration(&container)) << log.dump();
        EXPECT_EQ(container.get80211WirelessSecurity()->getKeyManagement(), example.keyMgmt);
        EXPECT_EQ(container.get80211WirelessSecurity()->getPsk(), example.psk);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, LinuxExamplesTest, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<Example>& info) {
                             std::string name = info.param.folder;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

}  // namespace
