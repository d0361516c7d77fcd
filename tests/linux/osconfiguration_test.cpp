/*
 * Puts numbered settings through one configuration object and checks both the result code for each
 * and what then stands in the profile store. The first test sends a whole table through the same
 * object, so the values read back at the end depend on the order of the rows. The second test
 * checks that starting a new network clears that store and the certificate path without replacing
 * the store object.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/settingelement.h"
#include "linux/osconfiguration.h"
#include "settings/settingresults.h"
#include "worker/runtimedata.h"

namespace {

nrv::SettingElement setting(unsigned long id, const std::string& required, const std::string& additional)
{
    nrv::SettingElement element;
    element.mId = static_cast<uint32_t>(id);
    element.mRequiredValue = required;
    element.mAdditionalValue = additional;
    return element;
}

TEST(OsConfigurationSettings, ValueOnlySettingsAreStoredAndVetted)
{
    // Declared before the configuration, which receives its address, so that it is destroyed after
    // it.
    nrv::RuntimeData session;
    nrv::OsConfiguration configuration(&session);
    struct Case { unsigned long id; const char* required; std::string additional; int result; };
    // Key lengths are tried on both sides of each limit: 7 and 64 characters are refused, 8 and 63
    // accepted. For 40046 the refused 2, abc and -1 come after the accepted 1, so reading back "1"
    // below also shows that a refusal leaves the stored value alone.
    const Case cases[] = {
        {40019, "", std::string(7, 'p'), nrv::SETTING_RESULT_INVALID},
        {40019, "", std::string(8, 'p'), nrv::SETTING_RESULT_OK},
        {40019, "", std::string(63, 'p'), nrv::SETTING_RESULT_OK},
        {40019, "", std::string(64, 'p'), nrv::SETTING_RESULT_INVALID},
        {40013, "", "25;1", nrv::SETTING_RESULT_INVALID},
        {40013, "", "3;1", nrv::SETTING_RESULT_OK},
        {40046, "1", "", nrv::SETTING_RESULT_OK},
        {40046, "2", "", nrv::SETTING_RESULT_INVALID},  // NetworkManager knows versions 0 and 1
        {40046, "abc", "", nrv::SETTING_RESULT_INVALID},
        {40046, "-1", "", nrv::SETTING_RESULT_INVALID},
        {40015, "1", "anonymous@corp.test", nrv::SETTING_RESULT_OK},
        {40012, "", "CorpNet", nrv::SETTING_RESULT_OK},
        {40025, "WPA2_ENTERPRISE", "", nrv::SETTING_RESULT_OK},
        {40025, " ", "", nrv::SETTING_RESULT_INVALID},
        {40042, "MSCHAPV2", "", nrv::SETTING_RESULT_OK},
        {40014, "PAP", "", nrv::SETTING_RESULT_OK},
        {40043, "", "Corp profile", nrv::SETTING_RESULT_OK},
        {90000, "", "", nrv::SETTING_RESULT_OK},
        {90001, "", "", nrv::SETTING_RESULT_OK},
        {40001, "", "", nrv::SETTING_RESULT_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " '" + c.required + "' '" + c.additional + "'");
        nrv::SettingElement element = setting(c.id, c.required, c.additional);
        EXPECT_EQ(configuration.settingNeedsToBeFixed(&element, false), c.result);
    }
    nrv::ProfileSettings* stored = configuration.getProfileSettings();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getOuterEapMethod(), 3u);  // the first of "3;1"
    EXPECT_EQ(stored->getForcedPeapVersion(), "1");
    EXPECT_EQ(stored->getOuterIdentity(), "anonymous@corp.test");
    EXPECT_EQ(stored->getSsid().getSsidAsString(), "CorpNet");
    EXPECT_EQ(stored->getSsidSecurityType(), "WPA2_ENTERPRISE");
    EXPECT_EQ(configuration.settingNeedsToBeFixed(nullptr, false), 2);
}

TEST(OsConfigurationSettings, ANewNetworkStartsWithoutTheValuesOfTheOneBefore)
{
    nrv::RuntimeData session;
    nrv::OsConfiguration configuration(&session);
    nrv::SettingElement psk = setting(40019, "", "first-network-psk");
    ASSERT_EQ(configuration.settingNeedsToBeFixed(&psk, false), nrv::SETTING_RESULT_OK);
    configuration.setCurrentCaCertificatePath("/home/u/.certificates/CA_USTORE_First.pem");
    // Taken before the reset, so that the comparison below can tell a cleared store from a new
    // one.
    nrv::ProfileSettings* store = configuration.getProfileSettings();

    configuration.startNewNetworkConfiguration();
    EXPECT_EQ(configuration.getProfileSettings(), store);  // the same store, emptied in place
    EXPECT_EQ(store->getPsk(), nullptr);
    EXPECT_EQ(configuration.getCurrentCaCertificatePath(), "");
}

}  // namespace
