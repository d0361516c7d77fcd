// Commit and connect end to end on the 802.1X test bed: the wired profiles the commit writes
// authenticate with the real authenticator and get their address from its DHCP server through
// the connect operation; a wrong password or a server of another name never counts as connected,
// not even when NetworkManager falls back on the user's own profile; and the profiles the user
// had stay until the new one has connected.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "config/networkelement.h"
#include "config/networkitemselement.h"
#include "dbus/networkmanagerconnectionactivehelper.h"
#include "dbus/networkmanagerdevicehelper.h"
#include "linux/osinterfaces.h"
#include "os/ssiddata.h"
#include "settings/configurationdonechecks.h"
#include "tests/linux/bedsession.h"
#include "tests/support/opensslcli.h"
#include "util/stoprequest.h"
#include "worker/connectphase.h"
#include "worker/statuseventvalues.h"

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
        commitOnSelectedPort(method, password, servers);
    }
    void commitOnSelectedPort(const std::string& method, const std::string& password, const std::string& servers = "") {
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

    // A profile of the user's own, stored and activated with nmcli as the desktop would: wired on
    // the bed's port with a static address, so that it connects without the authenticator.
    void addUsersProfile(const std::string& name) {
        const std::string add = "nmcli connection add type ethernet ifname " + bedValue("NMTB_IFACE") +
                                " con-name '" + name + "' ipv4.method manual ipv4.addresses " + bedValue("NMTB_NET") +
                                ".50/24 ipv6.method disabled autoconnect yes >/dev/null";
        ASSERT_EQ(system(add.c_str()), 0);
        ASSERT_EQ(system(("nmcli connection up '" + name + "' >/dev/null").c_str()), 0);
        ASSERT_EQ(activeProfileId(), name);
    }

    // The id, or the object path, of the profile the device runs now; "" when it runs none.
    std::string activeProfileId() { return activeProfile(&nrv::NetworkManagerConnectionActiveHelper::getId); }
    std::string activeProfilePath() { return activeProfile(&nrv::NetworkManagerConnectionActiveHelper::getConnection); }
    std::string activeProfile(bool (nrv::NetworkManagerConnectionActiveHelper::*read)(std::string&)) {
        nrv::NetworkManagerDeviceHelper device(nullptr, devicePath);
        std::string active;
        if (!device.getActiveConnection(active, false) || active == "/") return "";
        nrv::NetworkManagerConnectionActiveHelper connection(nullptr, active);
        std::string value;
        return (connection.*read)(value) ? value : "";
    }
    // NetworkManager falls back on its own time: up to ten seconds.
    bool becomesActive(const std::string& id) {
        for (int i = 0; i < 100; ++i) {
            if (activeProfileId() == id) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    std::vector<std::string> profilesNamed(const std::string& name) {
        std::vector<std::string> named;
        for (const std::string& path : storedProfiles()) {
            if (storedText(path, "connection", "id") == name) named.push_back(path);
        }
        return named;
    }

    // The worker's connect phase over this session, timed.
    int runConnectPhase(double& seconds) {
        nrv::ConnectPhase phase(&runtime);
        const auto start = std::chrono::steady_clock::now();
        const int result = phase.run();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return result;
    }

    // The bed's own controls (testbed/nm-ctl): restart-nm, stop-nm, start-nm, stop-authenticator,
    // start-authenticator.
    static void bed(const std::string& what) {
        ASSERT_EQ(system((std::string(NRV_TESTBED_DIR) + "/nm-ctl " + what).c_str()), 0) << what;
    }
    // What a restarted NetworkManager calls the bed's device.
    void findDeviceAgain() {
        NetworkManagerObject manager("/org/freedesktop/NetworkManager", "org.freedesktop.NetworkManager");
        ASSERT_TRUE(manager.buildSystemDBusMessage("GetDeviceByIpIface"));
        ASSERT_TRUE(manager.getDBusHelper()->addStringArg(bedValue("NMTB_IFACE")));
        ASSERT_TRUE(manager.getDBusHelper()->sendMessageForStringResult(10000, devicePath));
    }
    // The stored profiles by what cannot change: their uuids (NetworkManager renumbers paths).
    std::set<std::string> storedUuids() {
        std::set<std::string> uuids;
        for (const std::string& path : storedProfiles()) uuids.insert(storedText(path, "connection", "uuid"));
        return uuids;
    }
    // A profile the user removed earlier leaves a gap in NetworkManager's numbering, which its
    // restart closes: every later path changes.
    static void leaveAGapInTheNumbering() {
        ASSERT_EQ(system("nmcli connection add type ethernet con-name Old autoconnect no >/dev/null && "
                         "nmcli connection delete Old >/dev/null"),
                  0);
    }
    std::string activeProfileUuid() { return activeProfile(&nrv::NetworkManagerConnectionActiveHelper::getUuid); }
    bool becomesActiveUuid(const std::string& uuid, int tenths = 100) {
        for (int i = 0; i < tenths; ++i) {
            if (activeProfileUuid() == uuid) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    std::string pathOf(const std::string& uuid) {
        for (const std::string& path : storedProfiles()) {
            if (storedText(path, "connection", "uuid") == uuid) return path;
        }
        return "";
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

// The run's profile is found by its uuid alone: a uuid NetworkManager does not know is no profile
// to activate, though the path the commit was given is still listed; a removed profile is not
// activated at all.
TEST_F(Connect, TheTargetProfileIsFoundByItsUuidAlone) {
    commitWired("PEAP", bedValue("NMTB_EAP_PASSWORD"));
    std::string path;
    ASSERT_TRUE(interfaces()->getTargetConfigurationPath(path));
    EXPECT_EQ(path, configuration->getFinalConfigurationPath());
    EXPECT_TRUE(log.contains("Found the connection path by UUID at : " + path));
    const std::string uuid = interfaces()->getTargetUuid();

    interfaces()->setTargetUuid("00000000-0000-4000-8000-000000000000");
    std::string other;
    EXPECT_FALSE(interfaces()->getTargetConfigurationPath(other));
    interfaces()->setTargetUuid(uuid);

    removeProfile(path);
    log.mark();
    SsidData wired;
    EXPECT_FALSE(interfaces()->connectToNetwork(wired, 1, kConnectSeconds));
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

// The user's wired profile is up; the wizard's PEAP profile has a wrong password. NetworkManager
// gives up with "secrets were required" after its 802.1X time-out and falls back on the user's
// profile: that is no connection of the wizard's, and a retry with the same password cannot
// succeed, so the connect phase ends after that one attempt, as soon as NetworkManager gave up.
TEST_F(Connect, AWrongPasswordIsRefusedAtOnceThoughTheUsersProfileComesBack) {
    addUsersProfile("Wired connection 1");
    commitWired("PEAP", "not-" + bedValue("NMTB_EAP_PASSWORD"));
    double seconds = 0;
    EXPECT_EQ(runConnectPhase(seconds), nrv::ERROR_CONNECTION_ATTEMPTS_FAILED) << log.dump();
    EXPECT_EQ(log.count("Starting connect attempt"), 1u);
    EXPECT_TRUE(log.contains("Secrets were required, but not provided"));
    EXPECT_TRUE(log.contains("refused the login"));
    // NetworkManager's own 802.1X time-out is 25 s; a second attempt would take as long again.
    EXPECT_LT(seconds, 40.0);
    EXPECT_FALSE(log.contains("The interface is connected..."));
    EXPECT_TRUE(becomesActive("Wired connection 1"));
}

// With the user's profile up, the right password connects, and what is active on the device is
// the profile this run committed.
TEST_F(Connect, TheRightPasswordConnectsTheRunsOwnProfile) {
    addUsersProfile("Wired connection 1");
    commitWired("PEAP", bedValue("NMTB_EAP_PASSWORD"));
    SsidData wired;
    ASSERT_TRUE(interfaces()->connectToNetwork(wired, 1, kConnectSeconds)) << log.dump();
    EXPECT_EQ(activeProfilePath(), configuration->getFinalConfigurationPath());
    EXPECT_GT(authenticatorCount("CTRL-EVENT-EAP-SUCCESS"), 0);
}

// The user's working profile of the same network stays through a failed run: it is still stored,
// NetworkManager falls back on it, and the run's own profile goes when the run ends.
TEST_F(Connect, AFailedRunLeavesTheEarlierProfileOfTheNetwork) {
    addUsersProfile(item.mName);
    const std::vector<std::string> before = storedProfiles();
    select(INTERFACE_TYPE_WIRED);
    ASSERT_EQ(configuration->executeOsSpecificPreConfigurationSteps(), 0);
    commitWired("PEAP", "not-" + bedValue("NMTB_EAP_PASSWORD"));
    double seconds = 0;
    EXPECT_EQ(runConnectPhase(seconds), nrv::ERROR_CONNECTION_ATTEMPTS_FAILED) << log.dump();
    EXPECT_TRUE(becomesActive(item.mName));
    EXPECT_NE(activeProfilePath(), configuration->getFinalConfigurationPath());
    for (const std::string& path : before) EXPECT_TRUE(contains(storedProfiles(), path)) << path;

    configuration->discardUnconnectedConfiguration();
    EXPECT_EQ(storedProfiles(), before);
}

// A retry with new credentials updates the run's one profile; once it has connected, the earlier
// profile of the network is removed and only the new one is left.
TEST_F(Connect, TheEarlierProfileGoesOnceTheNewOneHasConnected) {
    addUsersProfile(item.mName);
    const std::string earlier = profilesNamed(item.mName).at(0);
    select(INTERFACE_TYPE_WIRED);
    ASSERT_EQ(configuration->executeOsSpecificPreConfigurationSteps(), 0);
    commitWired("PEAP", "not-" + bedValue("NMTB_EAP_PASSWORD"));
    const std::string own = configuration->getFinalConfigurationPath();
    const std::string uuid = interfaces()->getTargetUuid();
    EXPECT_GT(storedPriority(own), storedPriority(earlier));

    ASSERT_EQ(configuration->executeOsSpecificPreConfigurationSteps(), 0);
    commitWired("PEAP", bedValue("NMTB_EAP_PASSWORD"));
    EXPECT_EQ(configuration->getFinalConfigurationPath(), own);
    EXPECT_EQ(interfaces()->getTargetUuid(), uuid);
    EXPECT_EQ(storedText(own, "802-1x", "password", true), bedValue("NMTB_EAP_PASSWORD"));
    EXPECT_EQ(profilesNamed(item.mName).size(), 2u);

    double seconds = 0;
    ASSERT_EQ(runConnectPhase(seconds), static_cast<int>(nrv::PHASE_POST_CONNECT)) << log.dump();
    EXPECT_EQ(profilesNamed(item.mName), std::vector<std::string>{own});
    EXPECT_EQ(activeProfilePath(), own);
    configuration->discardUnconnectedConfiguration();  // kept: the run ending changes nothing
    EXPECT_TRUE(contains(storedProfiles(), own));
}

// A chained to B, the user's working profile of A up, A committed with a mistyped password. A's
// connect is skipped for B: nothing of the chain is kept before B has connected. When B fails and
// the run ends, the machine holds what it held before the run; when B connects, the chain's
// profiles are kept in place of the earlier ones of their networks.
TEST_F(Connect, AChainsProfilesWaitForItsLastNetworkToConnect) {
    auto* root = new NetworkElement();
    root->mNetworkItems.push_back(new NetworkItemsElement());
    auto* first = new NetworkItemElement();
    first->mName = "Campus Net";
    first->mCompletionBehavior = 5;  // on to the next network, with a new interface choice
    auto* second = new NetworkItemElement();
    second->mName = "Lab Net";
    second->mCompletionBehavior = 0;
    root->mNetworkItems.front()->mNetworkItemElements = {first, second};
    runtime.setConfigurationData(root);

    struct Case {
        const char* name;
        bool secondConnects;
    };
    // The first case ends with the user's profile up again: the second starts from there.
    const Case cases[] = {{"the last network fails", false}, {"the last network connects", true}};
    addUsersProfile(first->mName);
    const std::string users = profilesNamed(first->mName).at(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.setSelectedNetworkItem(first);
        runtime.setSelectedProfile(&selectedProfile);
        const std::vector<std::string> before = storedProfiles();

        select(INTERFACE_TYPE_WIRED);
        ASSERT_EQ(configuration->executeOsSpecificPreConfigurationSteps(), 0);
        commitWired("PEAP", "mistyped-" + bedValue("NMTB_EAP_PASSWORD"));
        const std::string firstOwn = configuration->getFinalConfigurationPath();
        double seconds = 0;
        ASSERT_EQ(runConnectPhase(seconds), static_cast<int>(nrv::PHASE_POST_CONNECT)) << log.dump();
        EXPECT_TRUE(log.contains("Have next network.  Skipping connect phase and moving on."));
        EXPECT_TRUE(contains(storedProfiles(), users)) << "the user's profile went before anything connected";

        ASSERT_TRUE(ConfigurationDoneChecks(&runtime).setNextNetwork());
        ASSERT_EQ(runtime.getSelectedNetworkItem(), second);
        select(INTERFACE_TYPE_WIRED);
        runtime.setSelectedProfile(&selectedProfile);
        ASSERT_EQ(configuration->executeOsSpecificPreConfigurationSteps(), 0);
        commitWired("PEAP", (c.secondConnects ? "" : "mistyped-") + bedValue("NMTB_EAP_PASSWORD"));
        const std::string secondOwn = configuration->getFinalConfigurationPath();
        ASSERT_NE(secondOwn, firstOwn);
        const int result = runConnectPhase(seconds);
        configuration->discardUnconnectedConfiguration();  // the run ends

        if (!c.secondConnects) {
            EXPECT_EQ(result, nrv::ERROR_CONNECTION_ATTEMPTS_FAILED) << log.dump();
            EXPECT_EQ(storedProfiles(), before);
            EXPECT_TRUE(becomesActive(first->mName));
            continue;
        }
        ASSERT_EQ(result, static_cast<int>(nrv::PHASE_POST_CONNECT)) << log.dump();
        std::vector<std::string> expected = before;
        expected.erase(std::find(expected.begin(), expected.end(), users));
        expected.push_back(firstOwn);
        expected.push_back(secondOwn);
        std::vector<std::string> after = storedProfiles();
        std::sort(expected.begin(), expected.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, expected);
        EXPECT_EQ(activeProfilePath(), secondOwn);
        runCommand("nmcli connection down uuid " + shellWord(storedText(secondOwn, "connection", "uuid")));
        removeProfile(firstOwn);
        removeProfile(secondOwn);
    }
}

}  // namespace

namespace {

// The user's order of events: the user's working profile is up; the run commits the right
// password; the first attempt fails (the authenticator is silent); the user restarts
// NetworkManager, which gives every profile a new path, and presses Retry. The retry updates the
// run's one profile, connects it, and the machine then holds what it held before with the run's
// profile in place of the user's earlier one of the network.
TEST_F(Connect, TheRunsProfileStaysItsOwnAcrossANetworkManagerRestart) {
    leaveAGapInTheNumbering();
    addUsersProfile(item.mName);
    const std::set<std::string> before = storedUuids();
    const std::string users = *before.begin();
    select(INTERFACE_TYPE_WIRED);
    ASSERT_EQ(configuration->executeOsSpecificPreConfigurationSteps(), 0);
    bed("stop-authenticator");
    commitWired("PEAP", bedValue("NMTB_EAP_PASSWORD"));
    const std::string own = interfaces()->getTargetUuid();
    SsidData wired;
    EXPECT_FALSE(interfaces()->connectToNetwork(wired, 1, kFailingWaitSeconds));

    bed("start-authenticator");
    bed("restart-nm");
    findDeviceAgain();
    ASSERT_EQ(configuration->executeOsSpecificPreConfigurationSteps(), 0);
    commitWired("PEAP", bedValue("NMTB_EAP_PASSWORD"));
    EXPECT_EQ(interfaces()->getTargetUuid(), own) << "the retry stored a second profile";
    EXPECT_EQ(profilesNamed(item.mName).size(), 2u);

    double seconds = 0;
    ASSERT_EQ(runConnectPhase(seconds), static_cast<int>(nrv::PHASE_POST_CONNECT)) << log.dump();
    EXPECT_EQ(activeProfileUuid(), own);
    configuration->discardUnconnectedConfiguration();  // the run ends
    std::set<std::string> expected = before;
    expected.erase(users);
    expected.insert(own);
    EXPECT_EQ(storedUuids(), expected);
}

// A run that fails, NetworkManager restarting before it ends: the run's profile is found where it
// is now and removed, and the machine holds what it held before.
TEST_F(Connect, AFailedRunRemovesItsProfileAfterANetworkManagerRestart) {
    leaveAGapInTheNumbering();
    addUsersProfile(item.mName);
    const std::set<std::string> before = storedUuids();
    select(INTERFACE_TYPE_WIRED);
    ASSERT_EQ(configuration->executeOsSpecificPreConfigurationSteps(), 0);
    commitWired("PEAP", "not-" + bedValue("NMTB_EAP_PASSWORD"));
    EXPECT_EQ(storedUuids().size(), before.size() + 1);
    bed("restart-nm");
    configuration->discardUnconnectedConfiguration();
    EXPECT_EQ(storedUuids(), before);
}

// The run's profile is deleted behind its back, NetworkManager restarts and the path the commit
// was given now names a profile of the user's ("D user"): that one is never activated nor taken
// for a connection of the run.
TEST_F(Connect, APathReusedByAnotherProfileIsNeverTakenForTheRunsProfile) {
    commitWired("PEAP", bedValue("NMTB_EAP_PASSWORD"));
    const std::string recorded = configuration->getFinalConfigurationPath();
    removeProfile(recorded);
    bed("restart-nm");
    findDeviceAgain();
    select(INTERFACE_TYPE_WIRED);
    std::string dUser;
    for (int i = 0; i < 5 && dUser != recorded; ++i) {
        const std::string name = "D user " + std::to_string(i);
        const std::string add = "nmcli connection add type ethernet ifname " + bedValue("NMTB_IFACE") + " con-name '" +
                                name + "' ipv4.method manual ipv4.addresses " + bedValue("NMTB_NET") +
                                ".51/24 ipv6.method disabled autoconnect no >/dev/null";
        ASSERT_EQ(system(add.c_str()), 0);
        dUser = profilesNamed(name).at(0);
    }
    ASSERT_EQ(dUser, recorded) << "NetworkManager gave the path to no new profile";
    const std::set<std::string> before = storedUuids();

    double seconds = 0;
    EXPECT_EQ(runConnectPhase(seconds), nrv::ERROR_CONNECTION_ATTEMPTS_FAILED) << log.dump();
    EXPECT_EQ(activeProfileId().find("D user"), std::string::npos);
    configuration->discardUnconnectedConfiguration();
    EXPECT_EQ(storedUuids(), before);
}

// A run stopped outright during its connect (a SIGKILL to a real process of its own) leaves its
// profile behind; when NetworkManager next starts (as after a reboot), that leftover is not what
// it brings up: the user's own profile is, at once.
TEST_F(Connect, ALeftoverOfAKilledRunIsNeverBroughtUpByItself) {
    if (getenv("NRV_CONNECT_CHILD") != nullptr) {
        // The run that is killed: commit a wrong password and connect.
        item.mName = getenv("NRV_CONNECT_CHILD");
        commitWired("PEAP", "not-" + bedValue("NMTB_EAP_PASSWORD"));
        double seconds = 0;
        runConnectPhase(seconds);
        return;
    }
    addUsersProfile(item.mName);
    const std::string users = activeProfileUuid();
    const std::set<std::string> before = storedUuids();

    const std::string filter = "--gtest_filter=" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                               "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    setenv("NRV_CONNECT_CHILD", item.mName.c_str(), 1);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, const_cast<char*>(filter.c_str()), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, environ), 0);
    unsetenv("NRV_CONNECT_CHILD");
    std::string leftover;
    for (int i = 0; i < 300 && leftover.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string active = activeProfileUuid();
        if (!active.empty() && before.count(active) == 0) leftover = active;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_FALSE(leftover.empty()) << "the run never started its connect";

    bed("reboot-nm");
    findDeviceAgain();
    EXPECT_TRUE(becomesActiveUuid(users, 100)) << "active: " << activeProfileUuid() << " leftover: " << leftover;
    Variant* autoconnect = storedValue(pathOf(leftover), "connection", "autoconnect");
    ASSERT_NE(autoconnect, nullptr);
    EXPECT_FALSE(autoconnect->getBool());
    std::set<std::string> expected = before;
    expected.insert(leftover);
    EXPECT_EQ(storedUuids(), expected);
}

// The right password while the authenticator is silent for longer than NetworkManager's
// authentication time-out: NetworkManager gives up with "secrets were required", as it does for a
// wrong password, but the network refused nothing. The next attempt connects once it is back.
TEST_F(Connect, ASilentAuthenticatorIsNoRefusal) {
    bed("stop-authenticator");
    commitWired("PEAP", bedValue("NMTB_EAP_PASSWORD"));
    std::thread back([] {
        std::this_thread::sleep_for(std::chrono::seconds(12));
        bed("start-authenticator");
    });
    double seconds = 0;
    const int result = runConnectPhase(seconds);
    back.join();
    EXPECT_EQ(result, static_cast<int>(nrv::PHASE_POST_CONNECT)) << log.dump();
    EXPECT_EQ(log.count("Starting connect attempt"), 2u);
    EXPECT_TRUE(log.contains("Secrets were required, but not provided"));
    EXPECT_TRUE(log.contains("It may not have answered."));
    EXPECT_FALSE(log.contains("refused"));
    EXPECT_EQ(authenticatorCount("CTRL-EVENT-EAP-FAILURE"), 0);
}

// NetworkManager restarts while the attempt waits (the authenticator silent meanwhile): the
// attempts are not spent while it is away; the next one runs once it is back, and connects.
TEST_F(Connect, ANetworkManagerRestartDuringTheWaitIsWaitedOut) {
    bed("stop-authenticator");
    commitWired("PEAP", bedValue("NMTB_EAP_PASSWORD"));
    std::thread restart([] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        bed("stop-nm");
        std::this_thread::sleep_for(std::chrono::seconds(3));
        bed("start-authenticator");
        bed("start-nm");
    });
    double seconds = 0;
    const int result = runConnectPhase(seconds);
    restart.join();
    EXPECT_EQ(result, static_cast<int>(nrv::PHASE_POST_CONNECT)) << log.dump();
    EXPECT_TRUE(log.contains("NetworkManager went away during the connect attempt."));
    EXPECT_LE(log.count("Starting connect attempt"), 2u);
    EXPECT_EQ(activeProfileUuid(), interfaces()->getTargetUuid());
}

// NetworkManager stays away: the wait for it ends at its bound, or at once on a stop request.
TEST_F(Connect, TheWaitForNetworkManagerEndsAtItsBoundOrAStop) {
    select(INTERFACE_TYPE_WIRED);
    bed("stop-nm");
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(interfaces()->waitForNetworkManager(2));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(log.contains("NetworkManager did not come back within 2 seconds."));

    std::thread stop([] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        nrv::StopRequest::raise();
    });
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(interfaces()->waitForNetworkManager(60));
    stop.join();
    nrv::StopRequest::clear();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    bed("start-nm");
}

// The user chooses one wired port, commits, goes Back and chooses the bed's port: the profile is
// updated in place for that port, and once it has connected there, the clean-up removes the
// conflict on that port and keeps the user's profile bound to the port first chosen.
TEST_F(Connect, BackToAnotherPortCleansUpOnThePortThatConnected) {
    const std::string otherPort = "nmtb9";
    addUsersProfile(item.mName);  // the real conflict, on the bed's port
    const std::set<std::string> users = storedUuids();
    ASSERT_EQ(system(("nmcli connection add type ethernet ifname " + otherPort + " con-name '" + item.mName +
                      "' autoconnect no >/dev/null").c_str()),
              0);
    std::string boundElsewhereUuid;
    for (const std::string& uuid : storedUuids()) {
        if (users.count(uuid) == 0) boundElsewhereUuid = uuid;
    }

    nrv::NetworkInterfaceData first;
    first.interfaceName = otherPort;
    first.osSpecificName = "/org/freedesktop/NetworkManager/Devices/99";
    first.macAddress = "02:00:00:00:00:99";
    first.interfaceType = INTERFACE_TYPE_WIRED;
    delete runtime.getSelectedInterface();
    runtime.setSelectedInterface(&first);
    ASSERT_EQ(configuration->executeOsSpecificPreConfigurationSteps(), 0);
    commitOnSelectedPort("PEAP", bedValue("NMTB_EAP_PASSWORD"));
    const std::string own = interfaces()->getTargetUuid();

    // Back, the bed's port.
    commitWired("PEAP", bedValue("NMTB_EAP_PASSWORD"));
    EXPECT_EQ(interfaces()->getTargetUuid(), own);
    double seconds = 0;
    ASSERT_EQ(runConnectPhase(seconds), static_cast<int>(nrv::PHASE_POST_CONNECT)) << log.dump();
    std::set<std::string> named;
    for (const std::string& path : profilesNamed(item.mName)) named.insert(storedText(path, "connection", "uuid"));
    EXPECT_EQ(named, (std::set<std::string>{boundElsewhereUuid, own}));
}

// A kept profile is brought up by NetworkManager by itself from then on, with its secrets.
TEST_F(Connect, AKeptProfileAutoconnectsWithItsSecrets) {
    commitWired("PEAP", bedValue("NMTB_EAP_PASSWORD"));
    const std::string own = interfaces()->getTargetUuid();
    Variant* autoconnect = storedValue(pathOf(own), "connection", "autoconnect");
    ASSERT_NE(autoconnect, nullptr);
    EXPECT_FALSE(autoconnect->getBool()) << "stored ready to autoconnect before it connected";
    double seconds = 0;
    ASSERT_EQ(runConnectPhase(seconds), static_cast<int>(nrv::PHASE_POST_CONNECT)) << log.dump();
    autoconnect = storedValue(pathOf(own), "connection", "autoconnect");
    EXPECT_TRUE(autoconnect == nullptr || autoconnect->getBool());  // NetworkManager leaves out its default
    EXPECT_EQ(storedText(pathOf(own), "802-1x", "password", true), bedValue("NMTB_EAP_PASSWORD"));
}

}  // namespace
