// The commit against the real NetworkManager of the 802.1X test bed: every kind of Wi-Fi profile
// is accepted and reads back as written, profiles that cannot be built leave nothing behind, a new
// profile outranks the stored ones, and the pre-configuration steps replace the profile of an
// earlier commit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linux/systempaths.h"
#include "os/ssiddata.h"
#include "tests/linux/bedsession.h"

using namespace nrv;
using namespace nrvtest;

namespace {

// Drives commit() with the bed's wired device or a made-up Wi-Fi record and judges it by what
// NetworkManager then holds, read back over D-Bus. A test selects an interface, stores setting
// values by id, puts credentials into runtime and commits; getFinalConfigurationPath() then names
// the profile that the stored... helpers look up. Cases within a test share one configuration
// object, so startNewNetworkConfiguration() has to come before the values of the next network.
// Each test gets a fresh fixture, but the profiles live in the bed's NetworkManager and outlast it
// unless removed.
class Commit : public BedSession {};

// One row of the table: the first three fields go in, the others are expected back. A nullptr
// input means the setting is not stored at all, which differs from storing an empty value.
struct WifiCase {
    const char* security;  // 40025; nullptr: none stored
    const char* key;       // 40019; nullptr: none stored
    const char* eap;       // 40013; nullptr: none stored
    // What NetworkManager holds afterwards ("<none>": not there).
    const char* keyMgmt;
    const char* authAlg;
    const char* eapStored;
    // The group to ask GetSecrets for; nullptr skips the secret check, as an open network has
    // none.
    const char* secretGroup;
    const char* secretKey;
};

TEST_F(Commit, EveryWifiSecurityKindIsStoredAsWritten) {
    // The two WEP rows cover both ways to write a 104-bit key: 26 hexadecimal digits or 13
    // characters. The lower-case row must give the same result as an upper-case name.
    const WifiCase cases[] = {
        {"OPEN", nullptr, nullptr, "<none>", "<none>", "<none>", nullptr, nullptr},
        {nullptr, nullptr, nullptr, "<none>", "<none>", "<none>", nullptr, nullptr},  // blank: open
        {"WPA2_PERSONAL", "correct horse battery", nullptr, "wpa-psk", "open", "<none>", "802-11-wireless-security", "psk"},
        {"wpa_personal", "correct horse battery", nullptr, "wpa-psk", "open", "<none>", "802-11-wireless-security", "psk"},
        {"WEP", "0123456789abcdef0123456789", nullptr, "none", "shared", "<none>", "802-11-wireless-security", "wep-key0"},
        {"WEP", "thirteenchars", nullptr, "none", "shared", "<none>", "802-11-wireless-security", "wep-key0"},
        {"WPA2_ENTERPRISE", nullptr, "PEAP", "wpa-eap", "open", "peap", "802-1x", "password"},
        {"WPA_ENTERPRISE", nullptr, "TTLS", "wpa-eap", "open", "ttls", "802-1x", "password"},
        {"WPA2_ENTERPRISE", nullptr, "TLS", "wpa-eap", "open", "tls", "802-1x", "private-key-password"},
        {"DOT1X_WEP", nullptr, "PEAP", "ieee8021x", "open", "peap", "802-1x", "password"},
    };
    select(INTERFACE_TYPE_WIRELESS);
    runtime.setUsername(bedValue("NMTB_EAP_IDENTITY"));
    for (const WifiCase& c : cases) {
        SCOPED_TRACE(std::string(c.security ? c.security : "(blank)") + " " + (c.eap ? c.eap : ""));
        // Rows leave settings out and rely on nothing remaining from the row before, such as the
        // WEP key when the first enterprise row follows.
        configuration->startNewNetworkConfiguration();
        store(40012, "", kSsid);
        if (c.security != nullptr) store(40025, c.security, "");
        if (c.key != nullptr) store(40019, "", c.key);
        // A std::string cannot be built from a null pointer, and the comparisons with "TLS" below
        // need text, not addresses.
        const std::string eap = c.eap != nullptr ? c.eap : "";
        if (!eap.empty()) {
            store(40013, "", eap);
            configuration->getProfileSettings()->setRootCaPath(bedValue("NMTB_CA_CERT"));
        }
        runtime.setPassword("wifi-secret-pw");
        // These three runtime values are emptied for rows other than TLS, so that the DOT1X_WEP
        // row does not inherit the client certificate and key of the TLS row before it.
        runtime.setUserPrivateKeyPassword(eap == "TLS" ? bedValue("NMTB_CLIENT_KEY_PASSWORD") : "");
        runtime.setUserCertInstallPath(eap == "TLS" ? bedValue("NMTB_CLIENT_CERT") : "");
        runtime.setUserPrivateKeyInstallPath(eap == "TLS" ? bedValue("NMTB_CLIENT_KEY") : "");
        log.mark();

        ASSERT_EQ(configuration->commit(), 0) << log.dump();
        const std::string path = configuration->getFinalConfigurationPath();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(storedText(path, "connection", "id"), "Campus Net");
        EXPECT_EQ(storedText(path, "connection", "type"), "802-11-wireless");
        Variant* ssid = storedValue(path, "802-11-wireless", "ssid");
        ASSERT_NE(ssid, nullptr);
        EXPECT_TRUE(sameTree(ssid, std::unique_ptr<Variant>(bytes(kSsid)).get()));
        EXPECT_EQ(storedText(path, "802-11-wireless-security", "key-mgmt"), c.keyMgmt);
        EXPECT_EQ(storedText(path, "802-11-wireless-security", "auth-alg"), c.authAlg);
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        EXPECT_EQ(hasGroup(path, "802-1x"), c.eapStored != std::string("<none>"));
        Variant* methods = storedValue(path, "802-1x", "eap");
        EXPECT_EQ(methods != nullptr ? methods->getFromArrayIndex(0)->getString() : "<none>", c.eapStored);
        if (c.secretGroup != nullptr) {
            // The row's own key comes first, then the key password for TLS, then the user's
            // password: the PEAP row has no key and so expects "wifi-secret-pw".
            const std::string expected = c.key != nullptr ? c.key
                                         : eap == "TLS"    ? runtime.getUserPrivateKeyPassword()
                                                           : runtime.getPassword();
            // GetSettings leaves secrets out, hence the last argument, which makes the lookup use
            // GetSecrets.
            EXPECT_EQ(storedText(path, c.secretGroup, c.secretKey, true), expected);
            EXPECT_FALSE(log.contains(expected)) << "a secret reached the log";
        }
        // All rows store under the id "Campus Net"; removing each keeps them from piling up in the
        // bed.
        removeProfile(path);
    }
}

TEST_F(Commit, ProfilesThatCannotBeBuiltLeaveNothingBehind) {
    struct Case {
        int interfaceType;
        const char* security;
        const char* key;
        const char* eap;
        const char* password;
        const char* error;
    };
    // No private key password is set anywhere in this test, which is what the TLS row fails on.
    // "twelve chars" has 12 characters, one short of a 13-character WEP key, and is not
    // hexadecimal either.
    const Case cases[] = {
        {INTERFACE_TYPE_WIRED, nullptr, nullptr, "TLS", "", "No private key password was available when using EAP-TLS!"},
        {INTERFACE_TYPE_WIRELESS, "WPA3_SAE", nullptr, nullptr, "pw", "Unknown SSID security method of : WPA3_SAE"},
        {INTERFACE_TYPE_WIRELESS, "WEP", "twelve chars", nullptr, "pw", "Unable to use the network key for WEP!"},
    };
    const std::vector<std::string> before = storedProfiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        configuration->startNewNetworkConfiguration();
        select(c.interfaceType);
        store(40012, "", kSsid);
        if (c.security != nullptr) store(40025, c.security, "");
        if (c.key != nullptr) store(40019, "", c.key);
        if (c.eap != nullptr) store(40013, "", c.eap);
        runtime.setPassword(c.password);
        log.mark();
        // The code is 18 for wired and wireless failures alike; only the log tells the causes
        // apart.
        EXPECT_EQ(configuration->commit(), 18);
        EXPECT_TRUE(log.contains(c.error)) << log.dump();
        EXPECT_TRUE(log.contains(c.interfaceType == INTERFACE_TYPE_WIRED
                                     ? "Unable to create the configuration for the wired interface!"
                                     : "Unable to create the configuration for the wireless interface!"));
        EXPECT_EQ(storedProfiles(), before);
    }
}

TEST_F(Commit, ANewProfileOutranksEveryStoredOne) {
    // The highest value stands in the middle, so the expected 5 (4 + 1) proves a search for the
    // maximum: going by the last profile would give 3. The exact number holds only while the bed
    // stores nothing above 4.
    for (const char* priority : {"0", "4", "2"}) {
        const std::string command = std::string("nmcli connection add type ethernet con-name other-") + priority +
                                    " connection.autoconnect no connection.autoconnect-priority " + priority +
                                    " >/dev/null";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    select(INTERFACE_TYPE_WIRED);
    runtime.setUsername("alice");
    runtime.setPassword("pw");
    store(40013, "", "PEAP");
    ASSERT_EQ(configuration->commit(), 0) << log.dump();
    EXPECT_EQ(storedPriority(configuration->getFinalConfigurationPath()), 5);
}

// The configuration phase runs the pre-configuration steps before every commit; a second pass over
// the same network (a retry, new credentials) updates the run's one profile, ranked above every
// other stored one.
TEST_F(Commit, ASecondCommitOfTheSameNetworkUpdatesTheFirst) {
    // Ubuntu 17.04 without NetworkManager's MAC-randomisation setting: the warning is due once, on
    // the first pass over a wireless interface.
    SystemPaths::set(SystemPaths::File::OsRelease, NRV_TEST_SOURCE_DIR "/data/os-release-ubuntu1704");
    SystemPaths::set(SystemPaths::File::NetworkManagerConf, NRV_TEST_SOURCE_DIR "/data/nm-main-yes/NetworkManager.conf");
    SystemPaths::set(SystemPaths::File::NetworkManagerConfDir, NRV_TEST_SOURCE_DIR "/data/nm-confd-without");
    ASSERT_EQ(system("nmcli connection add type ethernet con-name other connection.autoconnect no "
                     "connection.autoconnect-priority 3 >/dev/null"),
              0);
    struct Pass {
        int interfaceType;
        const char* name;
    };
    const Pass passes[] = {{INTERFACE_TYPE_WIRELESS, "Campus WiFi"}, {INTERFACE_TYPE_WIRED, "Campus Net"}};
    // Counted over all four rounds, two for each interface, so a repeated warning shows up as well
    // as a missing one.
    int warnings = 0;
    for (const Pass& pass : passes) {
        SCOPED_TRACE(pass.name);
        // The selected item stays the same object; its name becomes the connection's id, by which
        // this pass's profile is told from the others below.
        item.mName = pass.name;
        select(pass.interfaceType);
        std::string first;
        for (int round = 0; round < 2; ++round) {
            const int preconfiguration = configuration->executeOsSpecificPreConfigurationSteps();
            // 530 is the warning and does not stop the round; the commit must still succeed after
            // it.
            EXPECT_TRUE(preconfiguration == 0 || preconfiguration == 530);
            if (preconfiguration == 530) ++warnings;
            configuration->startNewNetworkConfiguration();
            store(40012, "", kSsid);
            store(40025, "WPA2_PERSONAL", "");
            store(40019, "", "correct horse battery");
            store(40013, "", "PEAP");
            runtime.setUsername("alice");
            runtime.setPassword("pw");
            ASSERT_EQ(configuration->commit(), 0) << log.dump();
            if (round == 0) first = configuration->getFinalConfigurationPath();
        }
        const std::string second = configuration->getFinalConfigurationPath();
        const std::vector<std::string> stored = storedProfiles();
        // An update keeps the profile's D-Bus path, while deleting and adding again would give a
        // new one.
        EXPECT_EQ(first, second) << log.dump();
        EXPECT_TRUE(contains(stored, second));
        int named = 0;
        int highestOther = 0;
        for (const std::string& path : stored) {
            if (storedText(path, "connection", "id") == pass.name) {
                ++named;
            } else {
                highestOther = std::max(highestOther, storedPriority(path));
            }
        }
        // NetworkManager accepts several profiles with the same id, so a duplicate would go
        // unnoticed without this count.
        EXPECT_EQ(named, 1);
        // Compared with the highest other priority found, at least the 3 added above, rather than
        // a fixed number, as the bed may hold further profiles.
        EXPECT_GT(storedPriority(second), highestOther);
    }
    EXPECT_EQ(warnings, 1);
    // The path overrides are static and would otherwise reach the tests that run later in this
    // process.
    SystemPaths::reset();
}

}  // namespace
