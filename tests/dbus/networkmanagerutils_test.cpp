// The profile utilities against profiles stored in the real NetworkManager of the test bed.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dbus/dbuscallerhelperbase.h"
#include "dbus/networkmanagerutils.h"
#include "dbus/variant.h"
#include "nmconfig/networkmanagerconfiguration.h"
#include "nmconfig/networkmanagerconfigurationconnection.h"
#include "os/networkinterfacedata.h"
#include "os/ssiddata.h"
#include "tests/dbus/dbustestsupport.h"
#include "tests/support/scratchdir.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

using namespace nrv;
using namespace nrvtest;

namespace {

constexpr const char* kService = "org.freedesktop.NetworkManager";

using Proxy = NetworkManagerObject;

// The log masks an identity read from a stored profile wherever it appears later, so the tests'
// identity is one that no line holds by chance.
constexpr const char* kIdentity = "utils-test-identity";

// One stored profile as the tests describe it.
struct Profile {
    std::string id;
    std::string ssid{};           // empty: a wired profile
    // The three states matter because a missing key and a stored false are different profiles to
    // NetworkManager's reader: -1 leaves the key out, 0 writes false and 1 writes true. add()
    // looks at it for Wi-Fi profiles only.
    int hidden = -1;              // -1: no "hidden" key
    std::string mac{};            // empty: bound to no device
    int priority = 0;
    std::string caPath{};         // 802.1X with this CA reference when not empty
    std::string interfaceName{};  // connection.interface-name; empty: none
    std::string type{};           // connection.type when neither wired nor Wi-Fi (the group stays 802-3-ethernet)
    std::string phase2CaPath{};   // phase2-ca-cert reference of the 802.1X group when not empty
};

// Turns text such as "00:11:22:AA:BB:CC" into an array of six byte values, 0x00, 0x11, 0x22, 0xAA,
// 0xBB and 0xCC, the form in which NetworkManager takes a MAC address. The result is a new object
// for the caller to place in a tree or delete.
Variant* macBytes(const std::string& text) {
    Variant* v = new Variant();
    for (const std::string& piece : StringTools::split(text, std::string(":"))) {
        unsigned char octet = 0;
        StringTools::hexOctetStringToByte(piece, octet);
        v->addToArray(byte(octet));
    }
    return v;
}

// Gives each test a scratch home, the path and MAC address of the bed's interface, and a list of
// the profiles that were there before it. The tests store real profiles with add(), read them back
// with stored(), and choose the interface under test with select().
class Utils : public ::testing::Test {
protected:
    // The device path and MAC address read here are what select() and the bound profiles use. An
    // ASSERT that fails in SetUp() keeps the test body from running, so no test works with half of
    // these values.
    void SetUp() override {
        ASSERT_FALSE(bedValue("NMTB_IFACE").empty()) << "not inside the test bed";
        // HOME is set before any utility call so that the program's certificate directory lies in
        // the scratch home and not in that of the user who runs the tests.
        setenv("HOME", home.path().c_str(), 1);
        certificates = home.path() + "/.certificates/";
        ASSERT_EQ(mkdir(certificates.c_str(), 0700), 0);
        Proxy manager("/org/freedesktop/NetworkManager", kService);
        ASSERT_TRUE(manager.buildSystemDBusMessage("GetDeviceByIpIface"));
        ASSERT_TRUE(manager.getDBusHelper()->addStringArg(bedValue("NMTB_IFACE")));
        ASSERT_TRUE(manager.getDBusHelper()->sendMessageForStringResult(10000, devicePath));
        std::ifstream in("/sys/class/net/" + bedValue("NMTB_IFACE") + "/address");
        std::getline(in, deviceMac);
        deviceMac = StringTools::stringToUpper(deviceMac);  // as NetworkManager reports it
        // Taken last, before the test adds anything: TearDown() deletes whatever is stored then
        // and isn't in this list, so profiles that belong to the bed survive.
        before = stored();
    }

    // Run together in one bed, each test takes away the profiles it left.
    void TearDown() override {
        for (const std::string& path : stored()) {
            if (has(before, path)) continue;
            Proxy profile(path, "org.freedesktop.NetworkManager.Settings.Connection");
            ASSERT_TRUE(profile.buildSystemDBusMessage("Delete"));
            EXPECT_TRUE(profile.getDBusHelper()->sendMessageForSuccessFailure(10000));
        }
    }

    // Describes the bed's one interface as wired or wireless, with whatever MAC address the test
    // wants. This lets the Wi-Fi rules be tested without a Wi-Fi device, because they go by the
    // type and address in the record.
    void select(int type, const std::string& mac) {
        NetworkInterfaceData record;
        record.interfaceName = bedValue("NMTB_IFACE");
        record.osSpecificName = devicePath;
        record.macAddress = mac;
        record.interfaceType = type;
        delete runtime.getSelectedInterface();  // the session leaves a replaced selection to its caller
        runtime.setSelectedInterface(&record);
    }

    // Stores a profile through AddConnection and returns its object path. Failures are reported
    // with EXPECT, so the caller carries on and may get an empty path back. Autoconnect is off,
    // which keeps NetworkManager from bringing up a test profile by itself.
    std::string add(const Profile& p) {
        // An explicit type wins, otherwise the SSID decides. With type "dummy" and no SSID, the
        // profile is a dummy one that still carries an 802-3-ethernet group.
        const std::string type = !p.type.empty() ? p.type : p.ssid.empty() ? "802-3-ethernet" : "802-11-wireless";
        std::vector<Variant*> connection = {entry("id", var(str(p.id))), entry("autoconnect", var(boolean(false))),
                                            entry("type", var(str(type)))};
        if (!p.interfaceName.empty()) connection.push_back(entry("interface-name", var(str(p.interfaceName))));
        // Priority 0 is NetworkManager's default and is left out, so a test that passes 0 stores a
        // profile without the key.
        if (p.priority != 0) connection.push_back(entry("autoconnect-priority", var(i32(p.priority))));
        std::vector<Variant*> device = {entry("mtu", var(u32(1500)))};
        if (!p.mac.empty()) device.push_back(entry("mac-address", var(macBytes(p.mac))));
        if (!p.ssid.empty()) {
            device.push_back(entry("ssid", var(bytes(p.ssid))));
            if (p.hidden >= 0) device.push_back(entry("hidden", var(boolean(p.hidden == 1))));
        }
        std::vector<Variant*> groups = {entry("connection", array(connection)),
                                        entry(p.ssid.empty() ? "802-3-ethernet" : "802-11-wireless", array(device))};
        if (!p.caPath.empty()) {
            auto reference = [](const std::string& path) { return var(bytes("file://" + path + std::string(1, '\0'))); };
            std::vector<Variant*> dot1x = {entry("eap", var(strings({"peap"}))), entry("identity", var(str(kIdentity))),
                                           entry("password", var(str("p"))), entry("phase2-auth", var(str("mschapv2"))),
                                           entry("ca-cert", reference(p.caPath))};
            // The inner reference is written only inside the 802.1X group, so a profile that needs
            // one must name an outer CA file too.
            if (!p.phase2CaPath.empty()) dot1x.push_back(entry("phase2-ca-cert", reference(p.phase2CaPath)));
            groups.push_back(entry("802-1x", array(dot1x)));
            // A Wi-Fi profile with 802.1X also needs the security group that names wpa-eap as its
            // key management; a wired one does without it.
            if (!p.ssid.empty()) {
                groups.push_back(entry("802-11-wireless-security", array({entry("key-mgmt", var(str("wpa-eap")))})));
            }
        }
        // The unique_ptr owns the whole tree, with every entry built above, and keeps it alive
        // until the message has been sent.
        std::unique_ptr<Variant> settings(array(groups));
        Proxy proxy("/org/freedesktop/NetworkManager/Settings", "org.freedesktop.NetworkManager.Settings");
        std::string path;
        EXPECT_TRUE(proxy.buildSystemDBusMessage("AddConnection"));
        EXPECT_TRUE(proxy.getDBusHelper()->variantParameter(settings.get()));
        EXPECT_TRUE(proxy.getDBusHelper()->sendMessageForStringResult(10000, path)) << log.dump();
        return path;
    }

    // Asks NetworkManager anew on each call, so a list taken before a deletion has to be fetched
    // again to show its effect.
    std::vector<std::string> stored() {
        Proxy proxy("/org/freedesktop/NetworkManager/Settings", "org.freedesktop.NetworkManager.Settings");
        std::vector<std::string> paths;
        EXPECT_TRUE(proxy.buildSystemDBusMessage("ListConnections"));
        EXPECT_TRUE(proxy.getDBusHelper()->sendMessageForStringArrayResult(10000, paths));
        return paths;
    }

    static bool has(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }

    nrvtest::ScratchHome home;
    std::vector<std::string> before;
    std::string certificates;
    std::string devicePath;
    std::string deviceMac;
    LogCapture log;
    // Declared before the utilities because members are built in this order and destroyed in
    // reverse: the pointer that utils receives is valid for the whole life of utils.
    RuntimeData runtime;
    NetworkManagerUtils utils{&runtime};
};

}  // namespace

// The search starts from -1, so an empty store gives 0. A stored -5 doesn't lower that, and with
// 3, 0 and 7 added the highest is 7 and the answer 8.
TEST_F(Utils, NextPriorityIsOneAboveTheHighestStored) {
    EXPECT_EQ(utils.getHighestNetworkPriorityValue(), 0);
    EXPECT_TRUE(log.contains("The highest priority for a configured network is : -1"));
    const std::string negative = add({"neg", "", -1, "", -5, ""});
    EXPECT_EQ(utils.getHighestNetworkPriorityValue(), 0);
    for (int priority : {3, 0, 7}) add({"p" + std::to_string(priority), "Net", -1, "", priority, ""});
    EXPECT_EQ(utils.getHighestNetworkPriorityValue(), 8);
    // NetworkManager refuses a priority above 999: the top one is shared, not exceeded.
    add({"top", "", -1, "", 999, ""});
    EXPECT_EQ(utils.getHighestNetworkPriorityValue(), 999);
}

TEST_F(Utils, ProfilesByNameAreExactAndGoWithTheirOwnFilesOnly) {
    const std::string ownCa = certificates + "CA_USTORE_Office.pem";
    const std::string usersCa = home.write("ca.pem", "the user's own CA");
    std::ofstream(ownCa) << "ours";
    select(INTERFACE_TYPE_WIRED, deviceMac);
    // Two profiles share the exact name, one with a CA file of the program's and one with the
    // user's. The other two differ by case and by a trailing space, and must be neither found nor
    // deleted.
    const std::string first = add({"Office", "", -1, "", 0, ownCa});
    const std::string second = add({"Office", "", -1, deviceMac, 0, usersCa});
    const std::string lower = add({"office", "", -1, "", 0, ""});
    const std::string trailing = add({"Office ", "", -1, "", 0, ""});

    // The old entry shows that the look-up replaces the caller's list instead of adding to it.
    std::vector<std::string> paths = {"stale"};
    ASSERT_TRUE(utils.getAllConnectionsWithName("Office", paths));
    EXPECT_EQ(paths, (std::vector<std::string>{first, second}));
    // This overload hands out one configuration object per match, and the caller has to delete
    // them.
    std::vector<NetworkManagerConfiguration*> containers;
    ASSERT_TRUE(utils.getAllConnectionsWithName("Office", containers));
    ASSERT_EQ(containers.size(), 2u);
    for (NetworkManagerConfiguration* c : containers) {
        EXPECT_EQ(c->getConnection()->getId(), "Office");
        delete c;
    }
    // A name made of blanks is refused, whereas a proper name that no profile has counts as
    // success when deleting, as the last line shows.
    EXPECT_FALSE(utils.getAllConnectionsWithName("  ", paths));

    log.mark();
    EXPECT_TRUE(utils.deleteAllConfigurationsWithName("Office"));
    std::vector<std::string> left = stored();
    EXPECT_FALSE(has(left, first));
    EXPECT_FALSE(has(left, second));  // its CA file is kept, the profile still goes
    EXPECT_TRUE(has(left, lower));
    EXPECT_TRUE(has(left, trailing));
    EXPECT_NE(access(ownCa.c_str(), F_OK), 0);
    EXPECT_EQ(access(usersCa.c_str(), F_OK), 0);
    // (The home directory's last part is masked in the log as the user's name.)
    EXPECT_EQ(log.count("<WARNING> Keeping the file at : "), 1u);
    EXPECT_TRUE(utils.deleteAllConfigurationsWithName("Nobody"));
}

// A wired conflict is a wired profile of the name that NetworkManager could bring up on the
// selected port; every other profile of the name is someone else's.
TEST_F(Utils, WiredConflictsAreTheWiredProfilesThatCouldComeUpOnThePort) {
    const std::string port = bedValue("NMTB_IFACE");
    const std::string otherMac = "02:00:00:00:00:09";
    struct Case {
        const char* what;
        Profile profile;
        bool conflict;
    };
    // The connection type must be wired, and each binding that is present must fit the port. An
    // absent binding fits any port, but a fitting name doesn't make up for a wrong MAC address.
    // The dummy row still has an 802-3-ethernet group, so looking for that group alone would
    // wrongly delete it.
    const Case cases[] = {
        {"wired, bound to nothing", {"Office", "", -1, "", 0, ""}, true},
        {"wired, bound to the port's name", {"Office", "", -1, "", 0, "", port}, true},
        {"wired, bound to the port's MAC", {"Office", "", -1, deviceMac, 0, ""}, true},
        {"wired, bound to both", {"Office", "", -1, deviceMac, 0, "", port}, true},
        {"wired, another port's name", {"Office", "", -1, "", 0, "", "nmtb9"}, false},
        {"wired, another port's MAC", {"Office", "", -1, otherMac, 0, ""}, false},
        {"wired, the port's name with another MAC", {"Office", "", -1, otherMac, 0, "", port}, false},
        {"Wi-Fi, bound to nothing", {"Office", "Office", -1, "", 0, ""}, false},
        {"Wi-Fi, bound to the port's name", {"Office", "Office", -1, "", 0, "", port}, false},
        {"dummy", {"Office", "", -1, "", 0, "", "dummy7", "dummy"}, false},
        {"wired, another name", {"Office 2", "", -1, "", 0, ""}, false},
    };
    // Entry i is the path of row i, which the loop at the end relies on to match what is left with
    // what was expected.
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        paths.push_back(add(c.profile));
        ASSERT_FALSE(paths.back().empty()) << c.what;
    }
    // Without a selected port nothing can be told to conflict, so nothing goes.
    EXPECT_FALSE(utils.deleteAllConfigurationsWithName("Office"));
    // Each profile must have survived the refused call, the conflicting ones included, or the
    // second call would have nothing to prove.
    for (const std::string& path : paths) EXPECT_TRUE(has(stored(), path));

    // The kernel writes MAC addresses in lower case, NetworkManager in upper case.
    ASSERT_TRUE(utils.deleteAllConfigurationsWithName("Office", port, StringTools::stringToLower(deviceMac))) << log.dump();
    const std::vector<std::string> left = stored();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(has(left, paths[i]), !cases[i].conflict);
    }
}

// A certificate or key file goes with the last stored profile that names it, in whatever key
// (phase 2 too) and whatever spelling of its path.
TEST_F(Utils, AFileGoesOnlyWithTheLastProfileThatNamesIt) {
    // The selected port supplies the name and MAC address for the calls below that pass only a
    // profile name.
    select(INTERFACE_TYPE_WIRED, deviceMac);
    const std::string shared = certificates + "CA_USTORE_Office.pem";
    const std::string inner = certificates + "CA_USTORE_Office_1.pem";
    const std::string twice = certificates + "CA_USTORE_Office_2.pem";
    const std::string alone = certificates + "CA_USTORE_Office_3.pem";
    for (const std::string& file : {shared, inner, twice, alone}) std::ofstream(file) << "ours";
    // Five profiles named Office use four files. Those named Lab and Lab WiFi keep two of the
    // files in use after Office is gone: the shared one as their CA, the inner one through phase
    // 2.
    add({"Office", "", -1, "", 0, shared});
    add({"Office", "", -1, "", 0, inner});
    add({"Office", "", -1, "", 0, twice});
    add({"Office", "", -1, "", 0, twice});  // both go: the file goes with the second
    add({"Office", "", -1, "", 0, alone});
    // The "/./" here and the "//" in the next profile name the same file as the shared path. A
    // plain text comparison would miss both and delete a file that is still in use.
    const std::string lab = add({"Lab", "", -1, "", 0, home.path() + "/.certificates/./CA_USTORE_Office.pem", "", "", inner});
    const std::string wifi = add({"Lab WiFi", "Lab", -1, "", 0, home.path() + "//.certificates/CA_USTORE_Office.pem"});

    log.mark();
    ASSERT_TRUE(utils.deleteAllConfigurationsWithName("Office")) << log.dump();
    EXPECT_TRUE(pathExists(shared)) << "named by two other profiles, in other spellings";
    EXPECT_TRUE(pathExists(inner)) << "named by another profile's phase 2";
    EXPECT_FALSE(pathExists(twice));
    EXPECT_FALSE(pathExists(alone));
    // Kept once each for the shared, the inner and the first of the twice-named file.
    EXPECT_EQ(log.count("*DEBUG* Keeping the file at : "), 3u) << log.dump();

    // The Wi-Fi profile of an SSID follows the same rule.
    select(INTERFACE_TYPE_WIRELESS, "00:11:22:AA:BB:CC");
    // With the hidden state ignored, the deletion takes the Wi-Fi profile by SSID alone. The
    // shared file stays because the wired Lab profile still names it.
    SsidData ssid;
    ssid.setSsid("Lab");
    ssid.setIsHidden(SSID_HIDDEN_IGNORE);
    ASSERT_TRUE(utils.deleteAllConfigurationsForSsid(ssid));
    EXPECT_FALSE(has(stored(), wifi));
    EXPECT_TRUE(pathExists(shared));

    select(INTERFACE_TYPE_WIRED, deviceMac);
    // This removes the last profile that names the shared file, so the file goes too. The inner
    // file stays although nothing names it any more, because deletion follows the outer CA
    // reference and not the phase 2 one.
    ASSERT_TRUE(utils.deleteAllConfigurationsWithName("Lab"));
    EXPECT_FALSE(has(stored(), lab));
    EXPECT_FALSE(pathExists(shared));
    EXPECT_TRUE(pathExists(inner)) << "a phase-2 reference only ever counts as a use";
}

TEST_F(Utils, ProfilesForAnInterfaceFollowItsTypeAndMac) {
    // The fourth profile below is wired and the third is bound to an address that differs in its
    // last octet only, CD instead of CC. Neither may appear in the wireless list.
    const std::string mine = "00:11:22:AA:BB:CC";
    const std::string unbound = add({"w-unbound", "Campus", -1, "", 0, ""});
    const std::string bound = add({"w-bound", "Campus", -1, mine, 0, ""});
    const std::string other = add({"w-other", "Campus", -1, "00:11:22:AA:BB:CD", 0, ""});
    const std::string wired = add({"wired", "", -1, "", 0, ""});

    select(INTERFACE_TYPE_WIRELESS, mine);
    std::vector<std::string> paths;
    // A profile without a MAC address fits every wireless interface, so the result holds the
    // unbound one as well as the one bound to this address, in the order in which they were
    // stored.
    ASSERT_TRUE(utils.getUnboundWirelessConnections(mine, paths));
    EXPECT_EQ(paths, (std::vector<std::string>{unbound, bound}));
    (void)other;

    // A wired interface: NetworkManager's own list for the device, then the unbound wired
    // profiles again, so a profile in both is listed twice.
    select(INTERFACE_TYPE_WIRED, deviceMac);
    // The list still holds the wireless paths from above; the call must drop them, which the check
    // for the unbound Wi-Fi profile proves.
    ASSERT_TRUE(utils.getConnectionPathListFromSelectedInterface(paths));
    EXPECT_EQ(std::count(paths.begin(), paths.end(), wired), 2);
    EXPECT_FALSE(has(paths, unbound));

    RuntimeData unselected;
    NetworkManagerUtils noInterface(&unselected);
    // Without a selected interface the call fails and empties the list, so that no caller goes on
    // with the paths of an earlier look-up.
    EXPECT_FALSE(noInterface.getConnectionPathListFromSelectedInterface(paths));
    EXPECT_TRUE(paths.empty());
}

TEST_F(Utils, SsidLookUpAndDeletionFollowTheHiddenState) {
    select(INTERFACE_TYPE_WIRELESS, "00:11:22:AA:BB:CC");
    // The two Campus profiles differ only in the hidden key, and the hidden one is stored first.
    // That order decides the answer once the hidden state is ignored.
    const std::string hidden = add({"c-hidden", "Campus", 1, "", 0, ""});
    const std::string broadcast = add({"c-broadcast", "Campus", -1, "", 0, ""});
    const std::string other = add({"o", "Other", -1, "", 0, ""});

    SsidData target;
    target.setSsid("Campus");
    target.setIsHidden(SSID_HIDDEN_YES);
    std::string path = "unchanged";
    ASSERT_TRUE(utils.getConnectionPathFromSsid(target, path));
    EXPECT_EQ(path, hidden);
    target.setIsHidden(SSID_HIDDEN_IGNORE);
    ASSERT_TRUE(utils.getConnectionPathFromSsid(target, path));
    EXPECT_EQ(path, hidden);  // the first in list order
    SsidData missing;
    missing.setSsid("Nowhere");
    missing.setIsHidden(SSID_HIDDEN_IGNORE);
    path = "unchanged";
    // A failed look-up leaves the output as it was, so the return value is the only sign that
    // nothing was found.
    EXPECT_FALSE(utils.getConnectionPathFromSsid(missing, path));
    EXPECT_EQ(path, "unchanged");

    // A stored profile without "hidden" is a broadcast one.
    target.setIsHidden(SSID_HIDDEN_NO);
    // Asking for broadcast networks removes just the one profile and leaves its hidden namesake.
    // The second deletion ignores the state and takes what remains of Campus.
    EXPECT_TRUE(utils.deleteAllConfigurationsForSsid(target));
    std::vector<std::string> left = stored();
    EXPECT_TRUE(has(left, hidden));
    EXPECT_FALSE(has(left, broadcast));
    target.setIsHidden(SSID_HIDDEN_IGNORE);
    EXPECT_TRUE(utils.deleteAllConfigurationsForSsid(target));
    left = stored();
    EXPECT_FALSE(has(left, hidden));
    EXPECT_TRUE(has(left, other));

    SsidData empty;
    // An empty SSID is refused outright, not treated as matching everything.
    EXPECT_FALSE(utils.deleteAllConfigurationsForSsid(empty));
    EXPECT_TRUE(log.contains("No SSID was provided that we want to delete all configurations for!"));
}

TEST_F(Utils, VersionPathsAndSingleProfiles) {
    select(INTERFACE_TYPE_WIRED, deviceMac);
    struct Case {
        const char* given;
        bool result;
    };
    // The running version is 1.42.x: true when it is the given version or older.
    const Case cases[] = {{"0.9.4.0", false}, {"1.42.999", true}, {"1.100", true}, {"1.9", false}, {"2", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(utils.networkManagerIsNewerThan(c.given), c.result);
    }
    EXPECT_TRUE(log.contains("The Network Manager version provided to compare against was empty!"));

    const std::string wired = add({"wired", "", -1, "", 0, ""});
    EXPECT_TRUE(utils.configurationPathIsValid(wired));
    // A digit added to a real path makes a well-formed one that no profile has, so the check must
    // ask NetworkManager and not just look at the form.
    EXPECT_FALSE(utils.configurationPathIsValid(wired + "0"));
    EXPECT_FALSE(utils.configurationPathIsValid(""));

    SsidData ssid;
    log.mark();
    // The path is valid but leads to a wired profile, which has no SSID to give. That is an
    // ordinary outcome here and is logged at debug level.
    EXPECT_FALSE(utils.getSsidInfoFromConnectionPath(wired, ssid, false));
    EXPECT_TRUE(log.contains("*DEBUG* There does not appear to be a valid wireless configuration tied to interface '" +
                             bedValue("NMTB_IFACE") + "'!"));
    EXPECT_EQ(utils.getConfigurationByConnectionPath("/org/freedesktop/NetworkManager/Settings/999", false), nullptr);
    EXPECT_TRUE(log.contains("*DEBUG* Unable to read the current configuration in use for interface '"));
    // The configuration belongs to the caller, and for an unknown path, as above, there is none to
    // free.
    std::unique_ptr<NetworkManagerConfiguration> read(utils.getConfigurationByConnectionPath(wired, true));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getConnection()->getId(), "wired");
    // A profile without 802.1X has no files to remove, which is success. An empty path is an
    // error.
    EXPECT_TRUE(utils.deleteConfigurationRelatedFilesForConnection(wired));
    EXPECT_TRUE(log.contains("The connection doesn't appear to be an 802.1X connection."));
    EXPECT_FALSE(utils.deleteConfigurationRelatedFilesForConnection(std::string()));
}
