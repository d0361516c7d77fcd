// The Linux additions to the profile store: blank texts are refused and keep the earlier value,
// the PEAP version is one NetworkManager accepts, and a list of EAP methods counts by its first.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "linux/profilesettings.h"
#include "tests/dbus/dbustestsupport.h"

using nrv::ProfileSettings;

TEST(ProfileSettingsTest, TextSettersRefuseBlanksAndKeepTheEarlierValue) {
    struct Case {
        const char* name;
        // Pointers to member functions fit here because std::function passes its first argument as
        // the object, which lets one loop drive every setter and getter pair.
        std::function<bool(ProfileSettings&, const std::string&)> set;
        std::function<std::string(ProfileSettings&)> get;
        const char* refusal;
    };
    const Case cases[] = {
        {"profile name", &ProfileSettings::setProfileName, &ProfileSettings::getProfileName,
         "Unable to use an empty profile name!"},
        {"security type", &ProfileSettings::setSsidSecurityType, &ProfileSettings::getSsidSecurityType,
         "The security type for the new profile wasn't defined (it is an empty string)!"},
        {"root CA", &ProfileSettings::setRootCaPath, &ProfileSettings::getRootCaPath,
         "The root CA path provided to store was empty!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nrvtest::LogCapture log;
        // Log and store are new for each case, so the refusal found below must come from this
        // case's setter.
        ProfileSettings store(nullptr);
        // The outer spaces are deliberate: they show that trimming serves only to detect a blank
        // and does not change what is stored.
        ASSERT_TRUE(c.set(store, " kept value "));
        for (const char* blank : {"", " ", "\t\r\n"}) {
            EXPECT_FALSE(c.set(store, blank));
            EXPECT_EQ(c.get(store), " kept value ");  // stored unchanged, never trimmed
        }
        EXPECT_TRUE(log.contains(c.refusal));
    }
}

TEST(ProfileSettingsTest, ForcedPeapVersionAndEapMethodLists) {
    nrvtest::LogCapture log;
    ProfileSettings store(nullptr);
    struct Peap {
        const char* text;
        bool stored;
    };
    // The refused texts follow the accepted "1", so reading "1" back after the loop proves that
    // none of them replaced it.
    const Peap versions[] = {{"0", true}, {"1", true}, {"2", false}, {"-1", false}, {"abc", false}, {"", false}};
    for (const Peap& p : versions) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(store.setForcedPeapVersion(p.text), p.stored);
    }
    EXPECT_EQ(store.getForcedPeapVersion(), "1");  // the last one accepted
    EXPECT_TRUE(log.contains("The PEAP version provided was invalid!  Version : 2"));

    struct Eap {
        const char* text;
        bool stored;
        unsigned int method;
    };
    // Only the first entry decides. "3;1" gives 3, while "25;1" is refused although 1 alone would
    // be accepted. A name works as well as a number: "TTLS" is stored as 60.
    const Eap methods[] = {{"1;3", true, 1}, {"3;1", true, 3}, {"TTLS", true, 60}, {"25;1", false, 0},
                           {";", false, 0},  {" ", false, 0}};
    for (const Eap& e : methods) {
        SCOPED_TRACE(e.text);
        EXPECT_EQ(store.setOuterEapMethod(e.text), e.stored);
        // The getter is read only after an accepted text; what it gives after a refusal is not
        // tested here.
        if (e.stored) {
            EXPECT_EQ(store.getOuterEapMethod(), e.method);
        }
    }
}
