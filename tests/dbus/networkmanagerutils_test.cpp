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

// One stored profile as the tests describe it.
struct Profile {
    std::string id;
    std::string ssid;          // empty: a wired profile
    int hidden = -1;           // -1: no "hidden" key
    std::string mac;           // empty: bound to no device
    int priority = 0;
    std::string caPath;        // 802.1X with this CA reference when not empty
};

Variant* macBytes(const std::string& text) {
    Variant* v = new Variant();
    for (const std::string& piece : StringTools::split(text, std::string(":"))) {
        unsigned char octet = 0;
        StringTools::hexOctetStringToByte(piece, octet);
        v->addToArray(byte(octet));
    }
    return v;
}

class Utils : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bedValue("NMTB_IFACE").empty()) << "not inside the test bed";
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
    }

    void select(int type, const std::string& mac) {
        NetworkInterfaceData record;
        record.interfaceName = bedValue("NMTB_IFACE");
        record.osSpecificName = devicePath;
        record.macAddress = mac;
        record.interfaceType = type;
        delete runtime.getSelectedInterface();  // the session leaves a replaced selection to its caller
        runtime.setSelectedInterface(&record);
    }

    std::string add(const Profile& p) {
        std::vector<Variant*> connection = {entry("id", var(str(p.id))), entry("autoconnect", var(boolean(false))),
                                            entry("type", var(str(p.ssid.empty() ? "802-3-ethernet" : "802-11-wireless")))};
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
            groups.push_back(entry("802-1x", array({entry("eap", var(strings({"peap"}))), entry("identity", var(str("u"))),
                                                    entry("password", var(str("p"))),
                                                    entry("phase2-auth", var(str("mschapv2"))),
                                                    entry("ca-cert", var(bytes("file://" + p.caPath + std::string(1, '\0'))))})));
            if (!p.ssid.empty()) {
                groups.push_back(entry("802-11-wireless-security", array({entry("key-mgmt", var(str("wpa-eap")))})));
            }
        }
        std::unique_ptr<Variant> settings(array(groups));
        Proxy proxy("/org/freedesktop/NetworkManager/Settings", "org.freedesktop.NetworkManager.Settings");
        std::string path;
        EXPECT_TRUE(proxy.buildSystemDBusMessage("AddConnection"));
        EXPECT_TRUE(proxy.getDBusHelper()->variantParameter(settings.get()));
        EXPECT_TRUE(proxy.getDBusHelper()->sendMessageForStringResult(10000, path)) << log.dump();
        return path;
    }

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
    std::string certificates;
    std::string devicePath;
    std::string deviceMac;
    LogCapture log;
    RuntimeData runtime;
    NetworkManagerUtils utils{&runtime};
};

}  // namespace

TEST_F(Utils, NextPriorityIsOneAboveTheHighestStored) {
    EXPECT_EQ(utils.getHighestNetworkPriorityValue(), 0);
    EXPECT_TRUE(log.contains("The highest priority for a configured network is : -1"));
    const std::string negative = add({"neg", "", -1, "", -5, ""});
    EXPECT_EQ(utils.getHighestNetworkPriorityValue(), 0);
    for (int priority : {3, 0, 7}) add({"p" + std::to_string(priority), "Net", -1, "", priority, ""});
    EXPECT_EQ(utils.getHighestNetworkPriorityValue(), 8);
}

TEST_F(Utils, ProfilesByNameAreExactAndGoWithTheirOwnFilesOnly) {
    const std::string ownCa = certificates + "CA_USTORE_Office.pem";
    const std::string usersCa = home.write("ca.pem", "the user's own CA");
    std::ofstream(ownCa) << "ours";
    const std::string first = add({"Office", "", -1, "", 0, ownCa});
    const std::string second = add({"Office", "Office", 1, "", 0, usersCa});
    const std::string lower = add({"office", "", -1, "", 0, ""});
    const std::string trailing = add({"Office ", "", -1, "", 0, ""});

    std::vector<std::string> paths = {"stale"};
    ASSERT_TRUE(utils.getAllConnectionsWithName("Office", paths));
    EXPECT_EQ(paths, (std::vector<std::string>{first, second}));
    std::vector<NetworkManagerConfiguration*> containers;
    ASSERT_TRUE(utils.getAllConnectionsWithName("Office", containers));
    ASSERT_EQ(containers.size(), 2u);
    for (NetworkManagerConfiguration* c : containers) {
        EXPECT_EQ(c->getConnection()->getId(), "Office");
        delete c;
    }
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

TEST_F(Utils, ProfilesForAnInterfaceFollowItsTypeAndMac) {
    const std::string mine = "00:11:22:AA:BB:CC";
    const std::string unbound = add({"w-unbound", "Campus", -1, "", 0, ""});
    const std::string bound = add({"w-bound", "Campus", -1, mine, 0, ""});
    const std::string other = add({"w-other", "Campus", -1, "00:11:22:AA:BB:CD", 0, ""});
    const std::string wired = add({"wired", "", -1, "", 0, ""});

    select(INTERFACE_TYPE_WIRELESS, mine);
    std::vector<std::string> paths;
    ASSERT_TRUE(utils.getUnboundWirelessConnections(mine, paths));
    EXPECT_EQ(paths, (std::vector<std::string>{unbound, bound}));
    (void)other;

    // A wired interface: NetworkManager's own list for the device, then the unbound wired
    // profiles again, so a profile in both is listed twice.
    select(INTERFACE_TYPE_WIRED, deviceMac);
    ASSERT_TRUE(utils.getConnectionPathListFromSelectedInterface(paths));
    EXPECT_EQ(std::count(paths.begin(), paths.end(), wired), 2);
    EXPECT_FALSE(has(paths, unbound));

    RuntimeData unselected;
    NetworkManagerUtils noInterface(&unselected);
    EXPECT_FALSE(noInterface.getConnectionPathListFromSelectedInterface(paths));
    EXPECT_TRUE(paths.empty());
}

TEST_F(Utils, SsidLookUpAndDeletionFollowTheHiddenState) {
    select(INTERFACE_TYPE_WIRELESS, "00:11:22:AA:BB:CC");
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
    EXPECT_FALSE(utils.getConnectionPathFromSsid(missing, path));
    EXPECT_EQ(path, "unchanged");

    // A stored profile without "hidden" is a broadcast one.
    target.setIsHidden(SSID_HIDDEN_NO);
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
    EXPECT_FALSE(utils.configurationPathIsValid(wired + "0"));
    EXPECT_FALSE(utils.configurationPathIsValid(""));

    SsidData ssid;
    log.mark();
    EXPECT_FALSE(utils.getSsidInfoFromConnectionPath(wired, ssid, false));
    EXPECT_TRUE(log.contains("*DEBUG* There does not appear to be a valid wireless configuration tied to interface '" +
                             bedValue("NMTB_IFACE") + "'!"));
    EXPECT_EQ(utils.getConfigurationByConnectionPath("/org/freedesktop/NetworkManager/Settings/999", false), nullptr);
    EXPECT_TRUE(log.contains("*DEBUG* Unable to read the current configuration in use for interface '"));
    std::unique_ptr<NetworkManagerConfiguration> read(utils.getConfigurationByConnectionPath(wired, true));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getConnection()->getId(), "wired");
    EXPECT_TRUE(utils.deleteConfigurationRelatedFilesForConnection(wired));
    EXPECT_TRUE(log.contains("The connection doesn't appear to be an 802.1X connection."));
    EXPECT_FALSE(utils.deleteConfigurationRelatedFilesForConnection(std::string()));
}
