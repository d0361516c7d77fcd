// The connection-profile builders of the Linux configuration object, without NetworkManager: which
// values each security type and EAP method puts into the 802-11-wireless-security and 802-1x
// groups, as NetworkManager's settings dictionary carries them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/settingelement.h"
#include "dbus/variant.h"
#include "linux/osconfiguration.h"
#include "nmconfig/networkmanagerconfiguration.h"
#include "nmconfig/networkmanagerconfiguration80211wirelesssecurity.h"
#include "nmconfig/networkmanagerconfiguration8021x.h"
#include "settings/settingresults.h"
#include "tests/dbus/dbustestsupport.h"
#include "worker/runtimedata.h"

using namespace nrv;
using namespace nrvtest;

namespace {

// One group of a container's dictionary, read as the tests need it.
class Written {
public:
    // The object owns the dictionary that getVariantConfig() returns and content only points into
    // it, so pointers found through a Written are good no longer than the Written itself. A group
    // that was not written leaves content null, which present() reports.
    Written(NetworkManagerConfiguration& container, const char* group) : dictionary(container.getVariantConfig()) {
        content = lookUp(dictionary.get(), group);
    }
    bool present() const { return content != nullptr; }
    bool has(const char* key) const { return value(key) != nullptr; }
    std::string text(const char* key) const {
        Variant* v = value(key);
        return v != nullptr && v->isString() ? v->getString() : "<none>";
    }
    // Gives -1 for a missing key or another type. With a 64-bit long no stored 32-bit value can be
    // mistaken for it, and the case tables use the same -1 for "not written".
    long number(const char* key) const {
        Variant* v = value(key);
        return v != nullptr && v->isUInt32() ? static_cast<long>(v->getUInt32()) : -1;
    }
    // Three results keep a written false (0) apart from a value that is missing or not a boolean
    // (-1), so expecting 0 also proves that the key was written.
    int flag(const char* key) const {
        Variant* v = value(key);
        return v != nullptr && v->isBool() ? (v->getBool() ? 1 : 0) : -1;
    }
    // The null test sits in the loop condition, so a missing key gives an empty list. Each element
    // is taken to be a string and is not checked.
    std::vector<std::string> list(const char* key) const {
        std::vector<std::string> out;
        Variant* v = value(key);
        for (unsigned int i = 0; v != nullptr && i < v->getArrayLength(); ++i) out.push_back(v->getFromArrayIndex(i)->getString());
        return out;
    }

private:
    // Entries carry their value inside a further variant, so the result of lookUp() has to be
    // unwrapped once before its type can be tested.
    Variant* value(const char* key) const {
        Variant* wrapped = lookUp(content, key);
        return wrapped != nullptr ? wrapped->getVariant() : nullptr;
    }
    std::unique_ptr<Variant> dictionary;
    Variant* content = nullptr;
};

// The fixture holds one configuration object for the whole test, so values stored for one case are
// still there in the next unless they are overwritten or startNewNetworkConfiguration() is called.
class Builders : public ::testing::Test {
protected:
    Builders() : configuration(&runtime) {}

    // Stores a profile value the way the configuration phase does.
    void store(unsigned long id, const std::string& required, const std::string& additional) {
        // Which text carries the value depends on the id. These tests put it in the required value
        // for 40014, 40025, 40042 and 40046, in the additional value for 40012, 40013 and 40019,
        // and use both for 40015.
        SettingElement element;
        element.mId = static_cast<uint32_t>(id);
        element.mRequiredValue = required;
        element.mAdditionalValue = additional;
        // A failed ASSERT leaves only this helper, not the calling test, so the id and the log are
        // printed here to explain the failures that may follow.
        ASSERT_EQ(configuration.settingNeedsToBeFixed(&element, false), SETTING_RESULT_OK) << id << " " << log.dump();
    }
    ProfileSettings& profile() { return *configuration.getProfileSettings(); }

    // The order of these members matters: the capture starts before the other two are constructed
    // and ends after they are gone, and runtime outlives the configuration that was given its
    // address.
    LogCapture log;
    RuntimeData runtime;
    OsConfiguration configuration;
};

TEST_F(Builders, SecurityTypesSetAuthenticationAndKeyManagement) {
    struct Case {
        const char* type;
        bool result;
        const char* authAlg;
        const char* keyMgmt;
    };
    const Case cases[] = {
        {"DOT1X_WEP", true, "open", "ieee8021x"},
        {"WEP", true, "shared", "none"},
        {"WPA2_ENTERPRISE", true, "open", "wpa-eap"},
        {"WPA_ENTERPRISE", true, "open", "wpa-eap"},
        {"WPA2_PERSONAL", true, "open", "wpa-psk"},
        {"wpa_personal", true, "open", "wpa-psk"},  // compared in upper case
        {"OPEN", false, "", ""},
        {"WPA3_SAE", false, "", ""},
    };
    store(40012, "", "CorpNet");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        store(40025, c.type, "");
        // A new group object for each case, so the empty strings expected for OPEN and WPA3_SAE
        // show that a refused type sets neither value, with nothing left over from the row before.
        NetworkManagerConfiguration80211WirelessSecurity security(&runtime);
        EXPECT_EQ(configuration.setAuthenticationAndKeyManagement(&security), c.result);
        EXPECT_EQ(security.getAuthAlgoritm(), c.authAlg);
        EXPECT_EQ(security.getKeyManagement(), c.keyMgmt);
    }
    EXPECT_TRUE(log.contains("Unknown SSID security method of : WPA3_SAE"));
    EXPECT_FALSE(configuration.setAuthenticationAndKeyManagement(nullptr));
}

TEST_F(Builders, KeysOfPersonalAndWepNetworks) {
    struct Case {
        const char* type;
        const char* key;
        const char* keyIndex;  // nullptr: none stored
        bool built;
        const char* psk;       // "<none>": not written
        int wepSlot;           // -1: no WEP key written
    };
    // Together the rows pin the rule for WEP keys: 10 or 26 characters must be hex digits, 13
    // characters are taken as text, and 12 fit no form. The slot must be 0 to 3. "ABCDEF0123" with
    // index "2" therefore ends up in wep-key2, while the same key with index "4" is refused.
    const Case cases[] = {
        {"WPA2_PERSONAL", "correct horse battery", nullptr, true, "correct horse battery", -1},
        {"WEP", "0123456789abcdef0123456789", nullptr, true, "<none>", 0},
        {"WEP", "ABCDEF0123", "2", true, "<none>", 2},
        {"WEP", "thirteenchars", nullptr, true, "<none>", 0},
        {"WEP", "0123456789abcdef012345678z", nullptr, false, "<none>", -1},  // 26 but not hex
        {"WEP", "twelve chars", nullptr, false, "<none>", -1},
        {"WEP", "ABCDEF0123", "4", false, "<none>", -1},
        {"WPA2_ENTERPRISE", "correct horse battery", nullptr, true, "<none>", -1},  // a PSK means nothing there
    };
    store(40012, "", "CorpNet");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.key);
        store(40025, c.type, "");
        store(40019, "", c.key);
        if (c.keyIndex != nullptr) {
            // The setter accepts even "4"; the range is enforced only when the group is built,
            // which is where that row expects its failure.
            ASSERT_TRUE(profile().setKeyIndex(c.keyIndex));
        } else {
            // Undoes the index of an earlier row. Without it "thirteenchars" would follow the row
            // with index "2" and land in slot 2 instead of the expected 0.
            profile().setKeyIndex("0");
        }
        NetworkManagerConfiguration container(&runtime);
        // Limits the log checks below to what this build writes. Otherwise the message of the
        // first refused row would satisfy the check for the later ones.
        log.mark();
        ASSERT_EQ(configuration.create80211WirelessSecurityConfiguration(&container), c.built);
        if (!c.built) {
            EXPECT_TRUE(log.contains("Unable to use the network key for WEP!"));
            // A refused build ends the row here, so the psk and wepSlot columns of such rows are
            // never compared.
            continue;
        }
        Written security(container, "802-11-wireless-security");
        ASSERT_TRUE(security.present());
        EXPECT_EQ(security.text("psk"), c.psk);
        // All four slots are read, so a key written to a wrong or a second slot fails too. A
        // wepSlot of -1 equals no slot and so expects every one to be absent.
        for (int slot = 0; slot < 4; ++slot) {
            const std::string key = "wep-key" + std::to_string(slot);
            EXPECT_EQ(security.text(key.c_str()), slot == c.wepSlot ? c.key : "<none>") << key;
        }
        // For a row without a WEP key the expected -1 is what number() gives for a missing entry,
        // so neither the index nor the key type may be written there.
        EXPECT_EQ(security.number("wep-tx-keyidx"), c.wepSlot);
        EXPECT_EQ(security.number("wep-key-type"), c.wepSlot >= 0 ? 1 : -1);
        EXPECT_FALSE(log.contains(c.key)) << "a key reached the log";
    }
}

TEST_F(Builders, EapMethodsFillThe8021xGroup) {
    struct Case {
        const char* outer;
        const char* inner;  // PEAP (40042) or TTLS (40014) inner method
        const char* eap;
        const char* phase2Auth;
        const char* phase2AuthEap;
        const char* identity;
        const char* password;
        const char* keyPassword;
    };
    // The outer method may be given by name or by number: "4" yields "ttls" just as "TTLS" does.
    // The inner method goes to phase2-auth in every row that has one, and phase2-autheap stays
    // unwritten throughout.
    const Case cases[] = {
        {"PEAP", "MSCHAPV2", "peap", "mschapv2", "<none>", "alice", "pw-secret-1", "<none>"},
        {"TTLS", "PAP", "ttls", "pap", "<none>", "alice", "pw-secret-1", "<none>"},
        {"4", "MSCHAPV2", "ttls", "mschapv2", "<none>", "alice", "pw-secret-1", "<none>"},
        {"TTLS", "CHAP", "ttls", "chap", "<none>", "alice", "pw-secret-1", "<none>"},
        // TLS: the user name is not the identity, the user's password is not sent, and the key
        // opens with its own password.
        {"TLS", nullptr, "tls", "<none>", "<none>", "anon@corp.test", "<none>", "key-secret-1"},
    };
    runtime.setUsername("alice");
    runtime.setPassword("pw-secret-1");
    runtime.setUserPrivateKeyPassword("key-secret-1");
    store(40015, "1", "anon@corp.test");
    profile().setRootCaPath("/home/u/.certificates/CA_USTORE_CorpNet.pem");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outer);
        store(40013, "", c.outer);
        const std::string outer = c.outer;
        if (c.inner != nullptr) store(outer == "PEAP" ? 40042 : 40014, c.inner, "");
        NetworkManagerConfiguration container(&runtime);
        ASSERT_TRUE(configuration.create8021XConfiguration(&container)) << log.dump();
        Written group(container, "802-1x");
        EXPECT_EQ(group.list("eap"), std::vector<std::string>{c.eap});
        EXPECT_EQ(group.text("phase2-auth"), c.phase2Auth);
        EXPECT_EQ(group.text("phase2-autheap"), c.phase2AuthEap);
        EXPECT_EQ(group.text("identity"), c.identity);
        EXPECT_EQ(group.text("anonymous-identity"), "anon@corp.test");
        EXPECT_EQ(group.text("password"), c.password);
        EXPECT_EQ(group.text("private-key-password"), c.keyPassword);
        EXPECT_EQ(group.flag("system-ca-certs"), 0);  // the configured CA is pinned
    }
    // No mark is set in this test, so the check covers the storing of the values as well as all
    // the builds.
    EXPECT_FALSE(log.contains("pw-secret-1"));
}

TEST_F(Builders, EapTlsWithoutAKeyPasswordIsRefused) {
    // The user's password never stands in for the key's.
    runtime.setPassword("pw-secret-1");
    store(40013, "", "TLS");
    NetworkManagerConfiguration container(&runtime);
    // With no key password in the runtime data the whole build fails, rather than giving a TLS
    // group that lacks private-key-password.
    EXPECT_FALSE(configuration.create8021XConfiguration(&container));
    EXPECT_TRUE(log.contains("No private key password was available when using EAP-TLS!"));
}

TEST_F(Builders, ServerChecksWithAndWithoutAConfiguredCa) {
    struct Case {
        const char* outer;
        const char* caPath;  // nullptr: none configured
        const char* servers;  // nullptr: none configured
        int systemCaCerts;
        const char* caCertTail;
        const char* domainSuffixMatch;
        bool warned;
    };
    // Without a configured CA, PEAP and TTLS fall back to the system's certificates and log a
    // warning, while TLS does neither. In the last row the server list is split at semicolons,
    // blanks are trimmed, a leading "*." or "." is dropped and empty entries vanish, which leaves
    // three names joined by semicolons again.
    const Case cases[] = {
        {"PEAP", nullptr, nullptr, 1, "<none>", "<none>", true},
        {"TTLS", nullptr, nullptr, 1, "<none>", "<none>", true},
        {"TLS", nullptr, nullptr, 0, "<none>", "<none>", false},
        {"PEAP", "/c/CA_x.pem", "radius.corp.test", 0, "/c/CA_x.pem", "radius.corp.test", false},
        {"TTLS", nullptr, " radius1.corp.test ; *.corp.test;.corp.example;;", 1, "<none>",
         "radius1.corp.test;corp.test;corp.example", true},
    };
    runtime.setUsername("alice");
    runtime.setPassword("pw-secret-1");
    runtime.setUserPrivateKeyPassword("key-secret-1");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outer) + " " + (c.caPath ? c.caPath : "-") + " " + (c.servers ? c.servers : "-"));
        // Drops the profile values of the row before, so it has to come ahead of the store calls.
        // Without it the last row would still have the CA path and server name of the PEAP row
        // above it.
        configuration.startNewNetworkConfiguration();
        store(40013, "", c.outer);
        if (c.caPath != nullptr) {
            ASSERT_TRUE(profile().setRootCaPath(c.caPath));
        }
        if (c.servers != nullptr) {
            ASSERT_TRUE(profile().setConnectToServers("1", c.servers));
        }
        NetworkManagerConfiguration container(&runtime);
        // Needed for the rows that expect no warning: the first two rows log one, and it would
        // still be found when the TLS row is checked.
        log.mark();
        ASSERT_TRUE(configuration.create8021XConfiguration(&container)) << log.dump();
        Written group(container, "802-1x");
        EXPECT_EQ(group.flag("system-ca-certs"), c.systemCaCerts);
        EXPECT_EQ(group.text("domain-suffix-match"), c.domainSuffixMatch);
        if (c.caPath != nullptr) {
            // The path is compared through the group object; of the dictionary entry only its
            // presence is checked, not the form in which it holds the path.
            EXPECT_EQ(container.get8021X()->getCaPath(), c.caCertTail);
            EXPECT_TRUE(group.has("ca-cert"));
        } else {
            EXPECT_FALSE(group.has("ca-cert"));
        }
        EXPECT_EQ(log.contains("names no CA certificate"), c.warned);
    }
}

TEST_F(Builders, AnonymousIdentityComesFromTheProfileThenTheUserCertificate) {
    runtime.setUserPrivateKeyPassword("key-secret-1");
    store(40013, "", "TLS");
    runtime.setUserCertIdentity("device-42");
    runtime.setUserCertInstallPath("/c/USERCERT_USTORE_x.pem");
    runtime.setUserPrivateKeyInstallPath("/c/PKEY_USTORE_x.pem");
    {
        NetworkManagerConfiguration container(&runtime);
        ASSERT_TRUE(configuration.create8021XConfiguration(&container));
        Written group(container, "802-1x");
        EXPECT_EQ(group.text("anonymous-identity"), "device-42");
        EXPECT_EQ(group.text("identity"), "device-42");  // TLS identifies by its certificate's identity
        EXPECT_EQ(container.get8021X()->getClientCertPath(), "/c/USERCERT_USTORE_x.pem");
        EXPECT_EQ(container.get8021X()->getPrivateKeyPath(), "/c/PKEY_USTORE_x.pem");
    }
    // Now both sources are filled, and the profile's value must win over "device-42". A second
    // container is built because the first one was filled before this value was stored.
    store(40015, "1", "anon@corp.test");
    NetworkManagerConfiguration container(&runtime);
    ASSERT_TRUE(configuration.create8021XConfiguration(&container));
    EXPECT_EQ(Written(container, "802-1x").text("anonymous-identity"), "anon@corp.test");
}

// An enrolment of the network item is for its TLS profiles alone: a PEAP or TTLS profile of the
// same item carries no client certificate or key, and never the certificate's identity.
TEST_F(Builders, TheEnrolmentReachesOnlyTlsProfiles) {
    struct Case {
        const char* outer;
        const char* inner;  // PEAP (40042) or TTLS (40014) inner method
        bool enrolment;
    };
    // The certificate, key and identity are put into the runtime data once for all rows, so what
    // differs between the rows is the EAP method in the profile.
    const Case cases[] = {{"TLS", nullptr, true}, {"PEAP", "MSCHAPV2", false}, {"TTLS", "PAP", false}};
    runtime.setUsername("alice");
    runtime.setPassword("pw-secret-1");
    runtime.setUserPrivateKeyPassword("key-secret-1");
    runtime.setUserCertIdentity("device-42");
    runtime.setUserCertInstallPath("/c/USERCERT_USTORE_x.pem");
    runtime.setUserPrivateKeyInstallPath("/c/PKEY_USTORE_x.pem");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outer);
        configuration.startNewNetworkConfiguration();
        store(40013, "", c.outer);
        if (c.inner != nullptr) store(std::string(c.outer) == "PEAP" ? 40042 : 40014, c.inner, "");
        NetworkManagerConfiguration container(&runtime);
        ASSERT_TRUE(configuration.create8021XConfiguration(&container)) << log.dump();
        Written group(container, "802-1x");
        EXPECT_EQ(group.has("client-cert"), c.enrolment);
        EXPECT_EQ(group.has("private-key"), c.enrolment);
        // No anonymous identity is stored in the profile here, so PEAP and TTLS must leave the
        // entry out instead of falling back to the certificate's identity.
        EXPECT_EQ(group.text("anonymous-identity"), c.enrolment ? "device-42" : "<none>");
        EXPECT_EQ(group.text("identity"), c.enrolment ? "device-42" : "alice");
    }
}

TEST_F(Builders, ForcedPeapVersionAndInnerMethodNames) {
    runtime.setUsername("alice");
    runtime.setPassword("pw-secret-1");
    store(40013, "", "PEAP");
    store(40046, "1", "");
    NetworkManagerConfiguration container(&runtime);
    ASSERT_TRUE(configuration.create8021XConfiguration(&container));
    EXPECT_EQ(Written(container, "802-1x").text("phase1-peapver"), "1");

    struct Name {
        unsigned int code;
        const char* peap;
        const char* ttls;
    };
    // The same code means different things to the two methods: 2 is "tls" inside PEAP but "chap"
    // inside TTLS. A code that a method does not know gives an empty string and a log line, as 3
    // does for PEAP and 6 for TTLS.
    const Name names[] = {{1, "mschapv2", "pap"}, {2, "tls", "chap"}, {3, "", "mschap"},
                          {4, "", "mschapv2"},    {5, "", "md5"},     {6, "", ""}};
    for (const Name& n : names) {
        SCOPED_TRACE(n.code);
        EXPECT_EQ(configuration.getPeapPhase2AuthMethodAsString(n.code), n.peap);
        EXPECT_EQ(configuration.getTtlsPhase2AuthMethodAsString(n.code), n.ttls);
    }
    EXPECT_TRUE(log.contains("Unknown PEAP phase 2 authentication method of : 3"));
    EXPECT_TRUE(log.contains("Unknown TTLS phase 2 authentication method of : 6"));
}

TEST_F(Builders, NullContainersAreRefused) {
    EXPECT_FALSE(configuration.createWirelessConfiguration(nullptr));
    EXPECT_FALSE(configuration.createWiredConfiguration(nullptr));
    EXPECT_FALSE(configuration.create80211WirelessSecurityConfiguration(nullptr));
    EXPECT_FALSE(configuration.create8023EthernetConfiguration(nullptr));
    EXPECT_FALSE(configuration.createIPv4Configuration(nullptr));
    EXPECT_FALSE(configuration.createIPv6Configuration(nullptr));
    EXPECT_TRUE(log.contains("Invalid configuration object provided to createWirelessConfiguration()!"));
    EXPECT_TRUE(log.contains("The configuration pointer provided to create the ipv4 section was NULL!"));
}

TEST_F(Builders, CommitAndPreConfigurationNeedASelection) {
    // Nothing has been put into the runtime data at this point, so both steps must stop with 2
    // instead of going on without a selected interface.
    EXPECT_EQ(configuration.commit(), 2);
    EXPECT_EQ(configuration.executeOsSpecificPreConfigurationSteps(), 2);
    EXPECT_TRUE(log.contains("Our runtime data is invalid in executeOsSpecificPreConfigurationSteps()!"));
}

}  // namespace
