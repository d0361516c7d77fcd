// What the wizard clears away once a network's new profile has connected, against the real
// NetworkManager of the 802.1X test bed: only wired profiles of the network that could come up
// on the selected port go, other profiles keep their secrets and files, a certificate file
// another network still names stays, and no stored priority stops the commit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "config/settingelement.h"
#include "linux/installcacertificatesetting.h"
#include "linux/profilesettings.h"
#include "settings/settingresults.h"
#include "tests/linux/bedsession.h"
#include "tests/support/opensslcli.h"

using namespace nrv;
using namespace nrvtest;

namespace {

class Cleanup : public BedSession {
protected:
    void SetUp() override {
        BedSession::SetUp();
        before = storedProfiles();
        certificates = home.path() + "/.certificates/";
        ASSERT_EQ(mkdir(certificates.c_str(), 0700), 0);
    }

    // The tests share one bed: each takes away the profiles it left.
    void TearDown() override {
        for (const std::string& path : storedProfiles()) {
            if (!contains(before, path)) removeProfile(path);
        }
        BedSession::TearDown();
    }

    // Adds a profile with nmcli ("connection add" + arguments); its D-Bus path, empty on failure.
    std::string addProfile(const std::string& arguments) {
        const std::vector<std::string> earlier = storedProfiles();
        const CommandResult added = runCommand("nmcli connection add connection.autoconnect no " + arguments);
        EXPECT_EQ(added.status, 0) << arguments << "\n" << added.output;
        for (const std::string& path : storedProfiles()) {
            if (!contains(earlier, path)) return path;
        }
        return std::string();
    }

    // A copy of the bed's CA under one of the names the certificate store gives its files.
    std::string ownCaFile(const std::string& name) {
        const std::string path = certificates + name;
        EXPECT_EQ(runCommand("cp " + shellWord(bedValue("NMTB_CA_CERT")) + " " + shellWord(path)).status, 0);
        return path;
    }

    static std::string dot1x(const std::string& caFile) {
        return " 802-1x.eap peap 802-1x.identity u 802-1x.password p 802-1x.phase2-auth mschapv2 802-1x.ca-cert " +
               shellWord(caFile);
    }

    std::string storedCaFile(const std::string& path) {
        Variant* reference = storedValue(path, "802-1x", "ca-cert");
        if (reference == nullptr) return "<none>";
        std::string text;
        for (unsigned int i = 0; i < reference->getArrayLength(); ++i) {
            const char c = static_cast<char>(reference->getFromArrayIndex(i)->getByte());
            if (c == '\0') break;
            text += c;
        }
        return text;
    }

    // Commits a PEAP profile of the network that pins the bed's CA, installed by the CA setting
    // (caCheck: what its check answers, the file being there already or not).
    void commitWithCa(const char* network, int caCheck) {
        SCOPED_TRACE(network);
        item.mName = network;
        log.mark();
        EXPECT_EQ(configuration->executeOsSpecificPreConfigurationSteps(), 0) << log.dump();
        configuration->startNewNetworkConfiguration();
        store(40013, "", "PEAP");
        SettingElement ca;
        ca.mId = 61302;
        ca.mUnenforcedValue = readFile(bedValue("NMTB_CA_CERT"));
        ca.mAdditionalValue = "1";
        InstallCaCertificateSetting handler(&runtime, &ca, 61302, configuration->getProfileSettings());
        EXPECT_EQ(handler.settingNeedsToBeFixed(), caCheck);
        if (caCheck == SETTING_RESULT_NEEDS_FIX) {
            EXPECT_EQ(handler.fixSetting(), SETTING_RESULT_FIXED);
        }
        EXPECT_EQ(configuration->commit(), 0) << log.dump();
    }

    std::vector<std::string> before;
    std::string certificates;
};

TEST_F(Cleanup, OnlyWiredProfilesThatCouldComeUpOnThePortMakeWay) {
    const std::string port = bedValue("NMTB_IFACE");
    const std::string name = shellWord(item.mName);
    const std::string wifiCa = ownCaFile("CA_USTORE_Campus-WiFi.pem");
    const std::string otherPortCa = ownCaFile("CA_USTORE_Campus_Net_2.pem");
    const std::string earlierCa = ownCaFile("CA_USTORE_Campus_Net.pem");
    const std::string psk = "correct horse battery";
    // The user's own profiles that happen to carry the network item's name.
    const std::string wifiPsk = addProfile("type wifi con-name " + name + " ssid Campus-WiFi wifi-sec.key-mgmt wpa-psk "
                                           "wifi-sec.psk " + shellWord(psk));
    const std::string wifiEap =
        addProfile("type wifi con-name " + name + " ssid Campus-WiFi wifi-sec.key-mgmt wpa-eap" + dot1x(wifiCa));
    const std::string dummy = addProfile("type dummy ifname dummy7 con-name " + name);
    const std::string otherPort = addProfile("type ethernet ifname nmtb9 con-name " + name + dot1x(otherPortCa));
    const std::string otherMac =
        addProfile("type ethernet con-name " + name + " ethernet.mac-address 02:00:00:00:00:09");
    // Earlier profiles of this network that NetworkManager could bring up on the port.
    const std::string earlier = addProfile("type ethernet ifname " + port + " con-name " + name + dot1x(earlierCa));
    const std::string unbound = addProfile("type ethernet con-name " + name);

    select(INTERFACE_TYPE_WIRED);
    runtime.setUsername("alice");
    runtime.setPassword("pw");
    log.mark();
    ASSERT_EQ(configuration->executeOsSpecificPreConfigurationSteps(), 0) << log.dump();
    store(40013, "", "PEAP");
    ASSERT_EQ(configuration->commit(), 0) << log.dump();
    const std::string own = configuration->getFinalConfigurationPath();
    // Nothing made way before the new profile proved itself.
    EXPECT_TRUE(contains(storedProfiles(), earlier));
    configuration->keepCommittedConfiguration();

    const std::vector<std::string> stored = storedProfiles();
    EXPECT_TRUE(contains(stored, own));
    for (const std::string& kept : {wifiPsk, wifiEap, dummy, otherPort, otherMac}) {
        EXPECT_TRUE(contains(stored, kept)) << storedText(kept, "connection", "type") << "\n" << log.dump();
    }
    EXPECT_EQ(storedText(wifiPsk, "802-11-wireless-security", "psk", true), psk);
    EXPECT_TRUE(pathExists(wifiCa));
    EXPECT_TRUE(pathExists(otherPortCa));
    EXPECT_EQ(storedCaFile(wifiEap), "file://" + wifiCa);

    EXPECT_FALSE(contains(stored, earlier));
    EXPECT_FALSE(contains(stored, unbound));
    EXPECT_FALSE(pathExists(earlierCa));
}

// The second network finds the CA file the first installed and names it; running the first again
// clears its own earlier profile but leaves the file the second network still authenticates with.
TEST_F(Cleanup, ACaFileTwoNetworksShareOutlivesTheRerunOfTheFirst) {
    select(INTERFACE_TYPE_WIRED);
    runtime.setUsername(bedValue("NMTB_EAP_IDENTITY"));
    runtime.setPassword(bedValue("NMTB_EAP_PASSWORD"));
    auto configure = [&](const char* network, int caCheck) {
        commitWithCa(network, caCheck);
        // As when the profile has connected: the earlier ones of its network make way.
        configuration->keepCommittedConfiguration();
        return configuration->getFinalConfigurationPath();
    };
    const std::string first = configure("Campus Net", SETTING_RESULT_NEEDS_FIX);
    const std::string caFile = certificates + "CA_USTORE_Campus_Net.pem";
    ASSERT_EQ(storedCaFile(first), "file://" + caFile);
    const std::string second = configure("Lab Net", SETTING_RESULT_OK);
    ASSERT_EQ(storedCaFile(second), "file://" + caFile);

    const std::string again = configure("Campus Net", SETTING_RESULT_OK);
    const std::vector<std::string> stored = storedProfiles();
    EXPECT_FALSE(contains(stored, first));
    EXPECT_TRUE(contains(stored, second));
    EXPECT_TRUE(contains(stored, again));
    ASSERT_TRUE(pathExists(caFile)) << log.dump();
    EXPECT_EQ(storedCaFile(again), "file://" + caFile);

    // The second network still authenticates with the file.
    const std::string uuid = storedText(second, "connection", "uuid");
    const CommandResult up = runCommand("nmcli --wait 60 connection up uuid " + shellWord(uuid));
    EXPECT_EQ(up.status, 0) << up.output << "\n" << readFile(bedValue("NMTB_HOSTAPD_LOG"));
    runCommand("nmcli connection down uuid " + shellWord(uuid));
}

// NetworkManager's priorities end at 999: a profile stored there is matched, not exceeded.
TEST_F(Cleanup, AProfileAtTheTopPriorityDoesNotStopTheCommit) {
    addProfile("type ethernet ifname nmtb9 con-name top connection.autoconnect-priority 999");
    select(INTERFACE_TYPE_WIRED);
    runtime.setUsername("alice");
    runtime.setPassword("pw");
    store(40013, "", "PEAP");
    ASSERT_EQ(configuration->commit(), 0) << log.dump();
    EXPECT_EQ(storedPriority(configuration->getFinalConfigurationPath()), 999);
}

// A run that ends before its profile connected takes the profile away with the certificate file
// it installed for it, but never a file that a profile the machine keeps still names.
TEST_F(Cleanup, AnUnconnectedProfileGoesWithTheFilesOnlyItNames) {
    select(INTERFACE_TYPE_WIRED);
    runtime.setUsername(bedValue("NMTB_EAP_IDENTITY"));
    runtime.setPassword(bedValue("NMTB_EAP_PASSWORD"));
    const std::string caFile = certificates + "CA_USTORE_Campus_Net.pem";

    commitWithCa("Campus Net", SETTING_RESULT_NEEDS_FIX);
    const std::string lone = configuration->getFinalConfigurationPath();
    ASSERT_EQ(storedCaFile(lone), "file://" + caFile);
    configuration->discardUnconnectedConfiguration();
    EXPECT_FALSE(contains(storedProfiles(), lone));
    EXPECT_FALSE(pathExists(caFile)) << log.dump();

    commitWithCa("Campus Net", SETTING_RESULT_NEEDS_FIX);
    const std::string kept = configuration->getFinalConfigurationPath();
    configuration->keepCommittedConfiguration();
    commitWithCa("Lab Net", SETTING_RESULT_OK);
    const std::string shared = configuration->getFinalConfigurationPath();
    ASSERT_EQ(storedCaFile(shared), "file://" + caFile);
    configuration->discardUnconnectedConfiguration();
    EXPECT_FALSE(contains(storedProfiles(), shared));
    EXPECT_TRUE(contains(storedProfiles(), kept));
    EXPECT_TRUE(pathExists(caFile)) << log.dump();
}

// The run's profile goes at its end, but the certificate file it names stays while another stored
// profile names the file anywhere in its settings: beside a CA directory, or in a VPN's data.
TEST_F(Cleanup, AFileAnotherProfileNamesAnywhereStays) {
    select(INTERFACE_TYPE_WIRED);
    runtime.setUsername(bedValue("NMTB_EAP_IDENTITY"));
    runtime.setPassword(bedValue("NMTB_EAP_PASSWORD"));
    const std::string caFile = certificates + "CA_USTORE_Campus_Net.pem";
    struct Case {
        const char* name;
        std::string profile;  // nmcli's "connection add" arguments
    };
    const Case cases[] = {
        {"beside a CA directory",
         "type ethernet ifname nmtb9 con-name Other" + dot1x(caFile) + " 802-1x.ca-path /etc/ssl/certs"},
        {"in a VPN's data", "type vpn vpn-type openvpn con-name 'Campus VPN' vpn.data " +
                                shellWord("ca = " + caFile + ", remote = vpn.testbed.test")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commitWithCa("Campus Net", pathExists(caFile) ? SETTING_RESULT_OK : SETTING_RESULT_NEEDS_FIX);
        const std::string own = configuration->getFinalConfigurationPath();
        ASSERT_EQ(storedCaFile(own), "file://" + caFile);
        const std::string other = addProfile(c.profile);
        configuration->discardUnconnectedConfiguration();
        EXPECT_FALSE(contains(storedProfiles(), own));
        EXPECT_TRUE(pathExists(caFile)) << log.dump();
        removeProfile(other);
    }
}

// The certificate and key enrolled for a network that the user leaves before it connected go with
// the rest of what that network put off, whether its profile was stored or not: the machine holds
// what it held before.
TEST_F(Cleanup, TheEnrolmentOfANetworkLeftBeforeItConnectedGoes) {
    const std::string certificate = certificates + "USERCERT_USTORE_Campus_Net.pem";
    const std::string key = certificates + "PKEY_USTORE_Campus_Net.pem";
    struct Case {
        const char* name;
        bool committed;
    };
    const Case cases[] = {{"its profile stored", true}, {"left before its commit", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.setSelectedNetworkItem(&item);
        select(INTERFACE_TYPE_WIRED);
        const std::vector<std::string> earlier = storedProfiles();
        ASSERT_EQ(runCommand("cp " + shellWord(bedValue("NMTB_CLIENT_CERT")) + " " + shellWord(certificate)).status, 0);
        ASSERT_EQ(runCommand("cp " + shellWord(bedValue("NMTB_CLIENT_KEY")) + " " + shellWord(key)).status, 0);
        runtime.setUserCertIdentity(bedValue("NMTB_EAP_IDENTITY"));
        runtime.setUserCertInstallPath(certificate);
        runtime.setUserPrivateKeyInstallPath(key);
        runtime.setUserPrivateKeyPassword(bedValue("NMTB_CLIENT_KEY_PASSWORD"));
        configuration->startNewNetworkConfiguration();
        store(40013, "", "TLS");
        if (c.committed) {
            ASSERT_EQ(configuration->commit(), 0) << log.dump();
            ASSERT_EQ(storedProfiles().size(), earlier.size() + 1);
        }
        runtime.setSelectedNetworkItem(nullptr);  // back to the network list
        EXPECT_EQ(storedProfiles(), earlier);
        EXPECT_FALSE(pathExists(certificate)) << log.dump();
        EXPECT_FALSE(pathExists(key));
    }
}

}  // namespace
