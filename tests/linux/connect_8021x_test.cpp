// Commit and connect end to end on the 802.1X test bed: the wired profiles the commit writes
// authenticate with the real authenticator and get their address from its DHCP server through
// the connect operation; a wrong password or a server of another name never counts as connected.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "linux/osinterfaces.h"
#include "os/ssiddata.h"
#include "tests/linux/bedsession.h"

using namespace nrv;
using namespace nrvtest;

namespace {

// Long enough for an authentication on the bed (about 2.2 s), short enough that a failing one
// (which NetworkManager gives up only after its 25-second authentication time-out) stays cheap.
constexpr unsigned int kFailingWaitSeconds = 6;
constexpr unsigned int kConnectSeconds = 30;

int authenticatorCount(const char* event) {
    std::ifstream in(bedValue("NMTB_HOSTAPD_LOG"));
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find(event) != std::string::npos) ++count;
    }
    return count;
}

class Connect : public BedSession {
protected:
    OsInterfaces* interfaces() { return dynamic_cast<OsInterfaces*>(runtime.getOsInterfacesObject()); }

    // Stores a wired profile of the method as the configuration phase would, and commits it.
    void commitWired(const std::string& method, const std::string& password, const std::string& servers = "") {
        select(INTERFACE_TYPE_WIRED);
        configuration->startNewNetworkConfiguration();
        store(40013, "", method);
        if (method == "PEAP") store(40042, "MSCHAPV2", "");
        if (method == "TTLS") store(40014, "PAP", "");
        store(40015, "1", bedValue("NMTB_EAP_ANON_IDENTITY"));
        configuration->getProfileSettings()->setRootCaPath(bedValue("NMTB_CA_CERT"));
        if (!servers.empty()) configuration->getProfileSettings()->setConnectToServers("1", servers);
        if (method == "TLS") {
            runtime.setUserCertIdentity(bedValue("NMTB_EAP_IDENTITY"));
            runtime.setUserCertInstallPath(bedValue("NMTB_CLIENT_CERT"));
            runtime.setUserPrivateKeyInstallPath(bedValue("NMTB_CLIENT_KEY"));
            runtime.setUserPrivateKeyPassword(password);
        } else {
            runtime.setUsername(bedValue("NMTB_EAP_IDENTITY"));
        }
        runtime.setPassword(password);
        ASSERT_EQ(configuration->commit(), 0) << log.dump();
    }

    // Connects and checks that the address came from the bed's DHCP server.
    void expectConnected(const std::string& method) {
        const int before = authenticatorCount("CTRL-EVENT-EAP-SUCCESS");
        SsidData wired;
        ASSERT_TRUE(interfaces()->connectToNetwork(wired, 1, kConnectSeconds)) << log.dump();
        EXPECT_GT(authenticatorCount("CTRL-EVENT-EAP-SUCCESS"), before) << method << " connected without authenticating";
        const std::string address = interfaces()->getIpAddress();
        EXPECT_EQ(address.compare(0, bedValue("NMTB_NET").size() + 1, bedValue("NMTB_NET") + "."), 0) << address;
        EXPECT_EQ(runtime.getSelectedInterface()->ipAddress, address);
        EXPECT_FALSE(log.contains(runtime.getPassword())) << "a password reached the log";
    }

    void expectRefused() {
        SsidData wired;
        EXPECT_FALSE(interfaces()->connectToNetwork(wired, 1, kFailingWaitSeconds));
        EXPECT_EQ(authenticatorCount("CTRL-EVENT-EAP-SUCCESS"), 0);
        EXPECT_FALSE(log.contains(runtime.getPassword())) << "a password reached the log";
    }
};

TEST_F(Connect, WiredPeapAuthenticatesAndGetsAnAddress) {
    commitWired("PEAP", bedValue("NMTB_EAP_PASSWORD"), bedValue("NMTB_SERVER_NAME"));
    expectConnected("PEAP");
}

TEST_F(Connect, WiredTtlsAuthenticatesAndGetsAnAddress) {
    commitWired("TTLS", bedValue("NMTB_EAP_PASSWORD"));
    expectConnected("TTLS");
}

TEST_F(Connect, WiredTlsAuthenticatesAndGetsAnAddress) {
    commitWired("TLS", bedValue("NMTB_CLIENT_KEY_PASSWORD"), "testbed.test");
    expectConnected("TLS");
}

TEST_F(Connect, AWrongPasswordNeverCountsAsConnected) {
    commitWired("PEAP", "not-" + bedValue("NMTB_EAP_PASSWORD"));
    expectRefused();
    EXPECT_GT(authenticatorCount("CTRL-EVENT-EAP-FAILURE"), 0);
}

TEST_F(Connect, AServerOfAnotherNameIsNotTrustedWithThePassword) {
    commitWired("TTLS", bedValue("NMTB_EAP_PASSWORD"), "radius.other.example");
    expectRefused();
}

// A commit of this run that NetworkManager no longer knows by its uuid is found by its path; one
// NetworkManager no longer lists is not activated at all.
TEST_F(Connect, TheTargetProfileIsFoundByUuidThenByPath) {
    commitWired("PEAP", bedValue("NMTB_EAP_PASSWORD"));
    std::string path;
    ASSERT_TRUE(interfaces()->getTargetConfigurationPath(path));
    EXPECT_EQ(path, configuration->getFinalConfigurationPath());
    EXPECT_TRUE(log.contains("Found the connection path by UUID at : " + path));

    interfaces()->setTargetUuid("00000000-0000-4000-8000-000000000000");
    log.mark();
    ASSERT_TRUE(interfaces()->getTargetConfigurationPath(path));
    EXPECT_TRUE(log.contains("Found the connection path by 'final config' at : " + path));

    removeProfile(path);
    log.mark();
    SsidData wired;
    EXPECT_FALSE(interfaces()->connectToNetwork(wired, 1, kConnectSeconds));
    EXPECT_TRUE(log.contains("The 'final config' path isn't valid."));
    EXPECT_TRUE(log.contains("Unable to locate the Network Manager configuration path to connect with!"));
    EXPECT_FALSE(log.contains("Attempting to activate"));
}

TEST_F(Connect, NothingCommittedMeansNothingActivated) {
    select(INTERFACE_TYPE_WIRED);
    SsidData wired;
    EXPECT_FALSE(interfaces()->connectToNetwork(wired, 3, kConnectSeconds));
    EXPECT_TRUE(log.contains("Attempting to bounce the interface to get it to connect..."));
    EXPECT_TRUE(log.contains("Unable to locate the Network Manager configuration path to connect with!"));
    EXPECT_FALSE(log.contains("Attempting to activate"));

    select(INTERFACE_TYPE_WIRELESS);
    log.mark();
    SsidData none;
    EXPECT_FALSE(interfaces()->connectToNetwork(none, 1, kConnectSeconds));
    EXPECT_TRUE(log.contains("No SSID provided to connectToWireless()!!"));
}

}  // namespace
