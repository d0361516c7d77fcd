// The setting groups: each writer's keys and order, each reader's keys, the device binding and
// the masking of secrets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dbus/variant.h"
#include "nmconfig/networkmanagerconfiguration80211wireless.h"
#include "nmconfig/networkmanagerconfiguration80211wirelesssecurity.h"
#include "nmconfig/networkmanagerconfiguration8021x.h"
#include "nmconfig/networkmanagerconfiguration8023ethernet.h"
#include "nmconfig/networkmanagerconfigurationconnection.h"
#include "nmconfig/networkmanagerdeviceconfigurationbase.h"
#include "os/networkinterfacedata.h"
#include "os/ssiddata.h"
#include "tests/dbus/dbustestsupport.h"
#include "util/logger.h"
#include "worker/runtimedata.h"

using namespace nrv;
using namespace nrvtest;

namespace {

// The keys of a written group, in order.
std::vector<std::string> keysOf(Variant* groupEntry) {
    // A null entry, or one without content, gives an empty list, so a comparison with the expected
    // keys fails normally instead of crashing.
    std::vector<std::string> keys;
    Variant* content = groupEntry != nullptr ? groupEntry->getDictionary() : nullptr;
    for (unsigned int i = 0; content != nullptr && i < content->getArrayLength(); ++i) {
        keys.push_back(content->getFromArrayIndex(i)->getString());
    }
    return keys;
}

// The value node of key in a written group.
Variant* valueOf(Variant* groupEntry, const std::string& key) {
    // Looks the key up and takes off the variant wrapper, giving nullptr for an absent key. The
    // group entry itself must not be null, so tests assert that before they call it.
    Variant* wrapped = lookUp(groupEntry->getDictionary(), key);
    return wrapped != nullptr ? wrapped->getVariant() : nullptr;
}

// Appends byte by byte, so NUL bytes are kept and a comparison also covers a trailing one. A null
// node gives an empty string.
std::string bytesOf(Variant* ay) {
    std::string out;
    for (unsigned int i = 0; ay != nullptr && i < ay->getArrayLength(); ++i) out += static_cast<char>(ay->getFromArrayIndex(i)->getByte());
    return out;
}

// A session whose selected interface has the given MAC text (or no selection at all).
class Session {
public:
    // nullptr and "" are different cases: nullptr leaves the session without a selected interface,
    // while "" selects an interface that has no MAC text.
    explicit Session(const char* mac) {
        if (mac == nullptr) return;
        NetworkInterfaceData record;
        record.macAddress = mac;
        runtime.setSelectedInterface(&record);
    }
    RuntimeData runtime;
};

}  // namespace

// The return value and the appended entry are checked separately. An interface without a MAC
// address still succeeds but adds no entry, whereas a malformed address or no selection at all
// fails.
TEST(DeviceBaseTest, BindsTheProfileToTheSelectedInterfaceMac) {
    struct Case {
        const char* mac;  // nullptr: no interface selected
        bool ok;
        const char* bytes;  // nullptr: no entry appended
        const char* line;
    };
    // The malformed addresses fail at two different steps. Dashes or a trailing colon do not give
    // six parts, while "0:1A:..." does give six and then fails on the one-digit part. Upper and
    // lower case digits may be mixed.
    const Case cases[] = {
        {"00:1a:2B:3c:4D:5e", true, "\x00\x1a\x2b\x3c\x4d\x5e", nullptr},
        {"00-1A-2B-3C-4D-5E", false, nullptr, "The MAC address didn't appear to split in to 6 hex values!"},
        {"00:1A:2B:3C:4D:5E:", false, nullptr, "The MAC address didn't appear to split in to 6 hex values!"},
        {"0:1A:2B:3C:4D:5E", false, nullptr,
         "Unable to convert the target interface MAC address from a string to a binary value!"},
        {"", true, nullptr, "There was no MAC address available for the selected wireless interface!"},
        {nullptr, false, nullptr, "No interface was selected while attempting to create a base configuration object!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mac != nullptr ? c.mac : "(none)");
        Session session(c.mac);
        LogCapture log;
        NetworkManagerDeviceConfigurationBase base(&session.runtime);
        // The binding is appended to an existing array, as a group writer would pass it, so the
        // variant has to be made an array first.
        std::unique_ptr<Variant> group(new Variant());
        group->setEmptyArray();
        EXPECT_EQ(base.getVariantBaseConfig(group.get()), c.ok);
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line)) << log.dump();
        }
        // Applies to failures and to the empty address alike: neither may leave a partial entry in
        // the group.
        if (c.bytes == nullptr) {
            EXPECT_EQ(group->getArrayLength(), 0u);
            continue;
        }
        ASSERT_EQ(group->getArrayLength(), 1u);
        EXPECT_EQ(group->getFromArrayIndex(0)->getString(), "mac-address");
        // The first byte of the address is zero, so the length 6 must be given; built from the
        // bare pointer, the expected string would be empty.
        EXPECT_EQ(bytesOf(group->getFromArrayIndex(0)->getDictionary()->getVariant()), std::string(c.bytes, 6));
    }
}

// Here 1 means the key was read, 0 that it is not a device key, and -1 that its value was refused.
// That is the reverse of parseCommonValues() in the IP groups, where 0 is the refusal and -1 the
// foreign key.
TEST(DeviceBaseTest, ReadsTheDeviceKeysAndLeavesOthersAlone) {
    Variant* emptyAs = new Variant();
    emptyAs->setEmptyArray();
    struct Case {
        const char* name;
        Variant* entry;
        int result;
        const char* line;
    };
    // Types are matched exactly: 1500 is accepted for "mtu" as a uint32 and refused as an int32.
    // An empty blacklist is a valid list, but an empty cloned MAC address is an error, because an
    // address needs its bytes.
    Case cases[] = {
        {"mtu", entry("mtu", var(u32(1500))), 1, "MTU = 1500"},
        {"rate", entry("rate", var(u32(100))), 1, "Rate/Speed = 100"},
        {"mtu as int32", entry("mtu", var(i32(1500))), -1, "Unable to parse the 'mtu' value from the configration!"},
        {"cloned MAC empty", entry("cloned-mac-address", var(array({nullptr}))), -1,
         "structure needed to represent a MAC address"},
        {"blacklist empty", entry("mac-address-blacklist", var(emptyAs)), 1, nullptr},
        {"not a device key", entry("interface-name", var(str("eth0"))), 0, nullptr},
        {"no variant", entry("mtu", u32(1500)), -1, "The dictionary provided for the MTU setting didn't contain a variant!?"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Variant> owned(c.entry);
        LogCapture log;
        NetworkManagerDeviceConfigurationBase base(nullptr);
        EXPECT_EQ(base.parseBaseData(c.entry), c.result);
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line)) << log.dump();
        }
        // A foreign key is not an error at this level, so it must leave no line in the log.
        if (c.result == 0) {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

// Uses an interface with an empty MAC address, so the binding succeeds without adding an entry and
// "auto-negotiate" is the only key written.
TEST(EthernetGroupTest, WritesNegotiationAndTheBinding) {
    Session session("");
    LogCapture log;
    NetworkManagerConfiguration8023Ethernet group(&session.runtime);
    std::unique_ptr<Variant> stored(array({entry("auto-negotiate", var(boolean(false)))}));
    ASSERT_TRUE(group.parseData(stored.get()));
    EXPECT_FALSE(group.getAutoNegotiate());
    std::unique_ptr<Variant> written(group.getVariantConfig());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->getString(), "802-3-ethernet");
    EXPECT_EQ(keysOf(written.get()), std::vector<std::string>{"auto-negotiate"});
    // The value read above was false, yet true is written: the writer does not pass on what it has
    // read for this key.
    EXPECT_TRUE(valueOf(written.get(), "auto-negotiate")->getBool());

    // With no interface selected the binding fails, and the writer then returns nothing at all
    // instead of a group that would fit every device.
    Session none(nullptr);
    NetworkManagerConfiguration8023Ethernet unbound(&none.runtime);
    EXPECT_EQ(unbound.getVariantConfig(), nullptr);
}

// An unknown key is noted in the log and skipped, while a known key with the wrong type fails the
// whole group, as the end of the test shows.
TEST(EthernetGroupTest, ReadsItsKeysSkipsUnknownOnesAndMasksThePassword) {
    LogCapture log;
    NetworkManagerConfiguration8023Ethernet group(nullptr);
    // The order matters for the log checks below, which count elements from 0: "duplex" is element
    // 0 and the password element 3.
    std::unique_ptr<Variant> stored(array({
        entry("duplex", var(str("full"))),
        entry("name", u32(1)),  // only noted: its value is never looked at
        entry("s390-options", str("x")),
        entry("wake-on-lan-password", var(str("wol-secret-77"))),
        entry("mtu", var(u32(9000))),
        entry("accept-all-mac-addresses", var(i32(-1))),
    }));
    ASSERT_TRUE(group.parseData(stored.get())) << log.dump();
    EXPECT_EQ(group.getDuplex(), "full");
    EXPECT_EQ(group.getMtu(), 9000u);
    EXPECT_FALSE(group.getAutoNegotiate());  // absent: NetworkManager's default
    EXPECT_TRUE(log.contains("Element 0 is 'duplex' : full"));
    EXPECT_TRUE(log.contains("Element 3 is 'wake-on-lan-password' : <Removed>"));
    EXPECT_TRUE(log.contains("Skipping the 'accept-all-mac-addresses' setting of the 802-3-ethernet section"));
    // The text form tells that a password is set without showing it, so it can go into a log.
    EXPECT_NE(group.toString().find("\t\tWake on LAN Password : <Present>\n"), std::string::npos);
    log.mark();
    // Reading the password also makes the logger hide it. This line comes from outside the group
    // and still must not show the text.
    Logger::getInstance()->logInfo("echo wol-secret-77");
    EXPECT_FALSE(log.contains("wol-secret-77"));

    std::unique_ptr<Variant> wrongType(array({entry("auto-negotiate", var(str("yes")))}));
    NetworkManagerConfiguration8023Ethernet refused(nullptr);
    EXPECT_FALSE(refused.parseData(wrongType.get()));
    EXPECT_TRUE(log.contains("Unable to parse the 'auto-negotiate' value from the configuration!"));
}

// The flags are set in each case and never written. A key made of blanks counts as no key, so "
// " gives the same two entries as "".
TEST(WirelessSecurityGroupTest, WritesOnlyKeyManagementAlgorithmAndPsk) {
    LogCapture log;
    struct Case {
        const char* psk;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"psk-value-123", {"key-mgmt", "auth-alg", "psk"}},
        {"", {"key-mgmt", "auth-alg"}},
        {"   ", {"key-mgmt", "auth-alg"}},
    };
    for (const Case& c : cases) {
        NetworkManagerConfiguration80211WirelessSecurity group(nullptr);
        group.setKeyManagement("wpa-psk");
        group.setAuthAlgoritm("open");
        group.setPsk(c.psk);
        // Set to a value other than 0 so that a "psk-flags" entry would appear if the writer
        // passed it on.
        group.setPskFlags(1);
        std::unique_ptr<Variant> written(group.getVariantConfig());
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(keysOf(written.get()), c.keys);
    }
    // By now the groups are destroyed and later ones have had other keys set, so this also shows
    // that the logger goes on hiding a key after its group is gone.
    Logger::getInstance()->logInfo("psk is psk-value-123");
    EXPECT_FALSE(log.contains("psk-value-123"));
}

// Follows two secrets, the PSK and a WEP key, through each way they could reach the log: the line
// for the element being read, the text form of the group, and a message from elsewhere.
TEST(WirelessSecurityGroupTest, ReadsEveryKeyItKnowsAndNeverLogsASecret) {
    LogCapture log;
    Variant* emptyAs = new Variant();
    emptyAs->setEmptyArray();
    NetworkManagerConfiguration80211WirelessSecurity group(nullptr);
    // "ssid" belongs to another group and must be skipped without failing this one. The pairwise
    // and group lists have different lengths, two and three, for the text checks below.
    std::unique_ptr<Variant> stored(array({
        entry("key-mgmt", var(str("wpa-psk"))),
        entry("psk", var(str("stored-psk-999"))),
        entry("wep-key2", var(str("wep-secret-42"))),
        entry("proto", var(emptyAs)),
        entry("pairwise", var(strings({"ccmp", "tkip"}))),
        entry("group", var(strings({"ccmp", "tkip", "wep104"}))),
        entry("pmf", var(i32(0))),
        entry("ssid", var(str("misplaced"))),
    }));
    ASSERT_TRUE(group.parseData(stored.get())) << log.dump();
    EXPECT_EQ(group.getKeyManagement(), "wpa-psk");
    EXPECT_EQ(group.getPsk(), "stored-psk-999");
    // The digit in the key name is the index: "wep-key2" fills slot 2.
    EXPECT_EQ(group.getWepKey(2), "wep-secret-42");
    EXPECT_TRUE(group.getAuthenticationProtocols().empty());
    EXPECT_TRUE(log.contains("Element 0 is 'key-mgmt' : wpa-psk"));
    EXPECT_TRUE(log.contains("Element 1 is 'psk' : <Removed>"));
    // The log says <Present> because the key was there, even though its list is empty and no
    // protocol was stored.
    EXPECT_TRUE(log.contains("Element 3 is 'proto' : <Present>"));
    const std::string text = group.toString();
    // The two pairwise entries are printed by name, one per line, while the three group entries
    // are given only as a count.
    EXPECT_NE(text.find("\t\tPairwise : \n\t\t\tccmp\n\t\t\ttkip\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tGroup :   Have 3 of them.\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tPSK : <Present>\n"), std::string::npos);
    // The text has only <Present> for the secrets, so they are added here by hand to make the
    // logger do the masking.
    Logger::getInstance()->logInfo(text + " stored-psk-999 wep-secret-42");
    EXPECT_FALSE(log.contains("stored-psk-999"));
    EXPECT_FALSE(log.contains("wep-secret-42"));

    // The flags must be a uint32; the same number as an int32 fails the group.
    std::unique_ptr<Variant> wrongType(array({entry("psk-flags", var(i32(1)))}));
    NetworkManagerConfiguration80211WirelessSecurity refused(nullptr);
    EXPECT_FALSE(refused.parseData(wrongType.get()));
    EXPECT_TRUE(log.contains("Unable to parse the 'psk-flags' value from the configuration!"));
}

// "hidden" is written only for the two definite states, yes and no. For unknown, ignored or
// out-of-range states the key is left out, and the out-of-range value 7 also logs a warning.
TEST(WirelessGroupTest, WritesTheSsidWithItsHiddenState) {
    struct Case {
        const char* name;
        std::string ssid;
        int hidden;
        std::vector<std::string> keys;
        const char* warning;
    };
    // In the last case the network is marked hidden but has no name. Both keys are left out then,
    // since "hidden" is written only along with an SSID.
    const Case cases[] = {
        {"hidden", "Campus", SSID_HIDDEN_YES, {"mode", "security", "ssid", "hidden", "mac-address"}, nullptr},
        {"broadcast", "Campus", SSID_HIDDEN_NO, {"mode", "security", "ssid", "hidden", "mac-address"}, nullptr},
        {"unknown", "Campus", SSID_HIDDEN_UNKNOWN, {"mode", "security", "ssid", "mac-address"}, nullptr},
        {"ignored", "Campus", SSID_HIDDEN_IGNORE, {"mode", "security", "ssid", "mac-address"}, nullptr},
        {"out of range", "Campus", 7, {"mode", "security", "ssid", "mac-address"}, "Unknown SSID hidden setting of : 7"},
        {"empty ssid", "", SSID_HIDDEN_YES, {"mode", "security", "mac-address"}, nullptr},
    };
    // The session has a valid MAC address, which is why each list of expected keys ends with
    // "mac-address".
    Session session("02:00:00:00:00:01");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        NetworkManagerConfiguration80211Wireless group(&session.runtime);
        SsidData ssid;
        ssid.setSsid(c.ssid);
        ssid.setIsHidden(c.hidden);
        group.setSsid(ssid);
        std::unique_ptr<Variant> written(group.getVariantConfig());
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(keysOf(written.get()), c.keys);
        EXPECT_EQ(valueOf(written.get(), "mode")->getString(), "infrastructure");
        if (c.hidden == SSID_HIDDEN_YES || c.hidden == SSID_HIDDEN_NO) {
            // The case with an empty SSID is marked hidden but has no "hidden" entry, so valueOf()
            // would give nullptr and the call on it would crash.
            if (!c.ssid.empty()) {
                EXPECT_EQ(valueOf(written.get(), "hidden")->getBool(), c.hidden == SSID_HIDDEN_YES);
            }
        }
        if (c.warning != nullptr) {
            EXPECT_TRUE(log.contains(c.warning));
        }
    }
    // The group is bound to a device like the ethernet one, so without a selected interface
    // nothing is written.
    Session none(nullptr);
    NetworkManagerConfiguration80211Wireless unbound(&none.runtime);
    EXPECT_EQ(unbound.getVariantConfig(), nullptr);
}

TEST(WirelessGroupTest, ReadsAStoredGroupWithNetworkManagersDefaults) {
    LogCapture log;
    // The length is given because an SSID is bytes and not text: this one has a NUL in the middle,
    // and without the 6 the "X" after it would be lost. The byte 0xE9 must also come through
    // unchanged.
    const std::string raw("Caf\xe9\0X", 6);
    NetworkManagerConfiguration80211Wireless group(nullptr);
    std::unique_ptr<Variant> stored(array({
        entry("ssid", var(bytes(raw))),
        entry("mode", var(str("adhoc"))),
        entry("security", var(str("802-11-wireless-security"))),
        entry("seen-bssids", var(strings({"00:11:22:33:44:55"}))),
        entry("mtu", var(u32(1400))),
        entry("wake-on-wlan", var(u32(1))),
    }));
    // "wake-on-wlan" is among the entries to show that it does not fail the group.
    ASSERT_TRUE(group.parseData(stored.get())) << log.dump();
    SsidData ssid = group.getSsid();
    // Compares all six bytes, so a reader that stops at the NUL or converts the text would fail
    // here.
    EXPECT_EQ(ssid.getSsidAsString(), raw);
    // NetworkManager leaves "hidden" out for a broadcast network.
    EXPECT_EQ(ssid.getIsHidden(), SSID_HIDDEN_NO);
    EXPECT_EQ(group.getMtu(), 1400u);
    EXPECT_NE(group.toString().find("\t\tMode : adhoc\n"), std::string::npos);
    EXPECT_NE(group.toString().find("\t\tSeen BSSIDs :\n\t\t\t00:11:22:33:44:55\n"), std::string::npos);

    // "hidden" after "ssid" and before it give the same record.
    for (bool hiddenFirst : {true, false}) {
        Variant* s = entry("ssid", var(bytes("Net")));
        Variant* h = entry("hidden", var(boolean(true)));
        // Both keys fill the same SSID record, so the one read second must not reset what the
        // first one has set.
        std::unique_ptr<Variant> order(hiddenFirst ? array({h, s}) : array({s, h}));
        NetworkManagerConfiguration80211Wireless g(nullptr);
        ASSERT_TRUE(g.parseData(order.get()));
        EXPECT_EQ(g.getSsid().getIsHidden(), SSID_HIDDEN_YES);
        EXPECT_EQ(g.getSsid().getSsidAsString(), "Net");
    }

    // A BSSID has six bytes; with five the whole group is refused.
    std::unique_ptr<Variant> shortBssid(array({entry("bssid", var(bytes("\x01\x02\x03\x04\x05")))}));
    NetworkManagerConfiguration80211Wireless refused(nullptr);
    EXPECT_FALSE(refused.parseData(shortBssid.get()));
    EXPECT_TRUE(log.contains("Unable to parse the 'bssid' value from the configuration!"));
}

// The two flags are written in each case, the other keys only when they hold something: priority 0
// and a blank id are left out. The interface name is set in each case and never written.
TEST(ConnectionGroupTest, WritesItsChosenKeysOnly) {
    struct Case {
        const char* name;
        int priority;
        const char* id;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"new section", 0, "", {"read-only", "autoconnect"}},
        {"negative priority", -5, "", {"read-only", "autoconnect", "autoconnect-priority"}},
        {"blank id", 0, "   ", {"read-only", "autoconnect"}},
        {"full", 3, "Home", {"read-only", "autoconnect", "autoconnect-priority", "id", "type", "uuid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkManagerConfigurationConnection group(nullptr);
        group.setAutoconnectPriority(c.priority);
        group.setId(c.id);
        group.setInterfaceName("wlan0");
        // Only this case sets a type and a UUID; the other lists therefore show that unset ones
        // leave no entry.
        if (std::string(c.name) == "full") {
            group.setType("802-11-wireless");
            group.createNewUuid();
        }
        std::unique_ptr<Variant> written(group.getVariantConfig());
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(keysOf(written.get()), c.keys);
        EXPECT_FALSE(valueOf(written.get(), "read-only")->getBool());
        if (c.priority != 0) {
            Variant* priority = valueOf(written.get(), "autoconnect-priority");
            // The priority can be negative, as in the case with -5, so it has to be written as a
            // signed int32. The reader refuses a uint32 for the same key.
            ASSERT_TRUE(priority->isInt32());
            EXPECT_EQ(priority->getInt32(), c.priority);
        }
        // The ID line appears in the text only for "Home"; an empty or blank id must leave it out,
        // just as the dictionary does.
        EXPECT_EQ(group.toString().find("ID : " + std::string(c.id) + "\n") != std::string::npos,
                  std::string(c.id) == "Home");
    }
}

// Key names are compared with their case, so "Autoconnect" is skipped as unknown and its false
// does not reach the autoconnect flag, which stays true.
TEST(ConnectionGroupTest, ReadsTheStoredGroup) {
    LogCapture log;
    NetworkManagerConfigurationConnection group(nullptr);
    // "autoconnect-slaves" is logged as ignored, since the key is known but its value is not used.
    // That differs from "Autoconnect", which is logged as skipped.
    std::unique_ptr<Variant> stored(array({
        entry("id", var(str("Home"))),
        entry("read-only", var(boolean(true))),
        entry("name", var(str("connection"))),
        entry("autoconnect-slaves", var(i32(-1))),
        entry("timestamp", var(u64(1700000000ull))),
        entry("stable-id", var(str("x"))),
        entry("Autoconnect", var(boolean(false))),
    }));
    ASSERT_TRUE(group.parseData(stored.get())) << log.dump();
    EXPECT_EQ(group.getId(), "Home");
    EXPECT_TRUE(group.getReadOnly());
    EXPECT_TRUE(group.getAutoconnect());  // "Autoconnect" is not "autoconnect"
    EXPECT_EQ(group.getTimestamp(), 1700000000ull);
    EXPECT_TRUE(log.contains("Element 3 is 'autoconnect-slaves' : <Ignored>"));
    EXPECT_TRUE(log.contains("Skipping the 'Autoconnect' setting"));
    EXPECT_NE(group.toString().find("\t\tRead Only : true\n"), std::string::npos);
    std::unique_ptr<Variant> written(group.getVariantConfig());
    // The read-only flag was read as true but is written as false, so a stored flag does not carry
    // over into a profile that is written again.
    EXPECT_FALSE(valueOf(written.get(), "read-only")->getBool());

    NetworkManagerConfigurationConnection refused(nullptr);
    // The good id comes before the bad priority. A refused group keeps what it read up to the
    // failure, so a caller has to look at the return value and not at the fields.
    std::unique_ptr<Variant> wrongType(array({entry("id", var(str("Kept"))), entry("autoconnect-priority", var(u32(5)))}));
    EXPECT_FALSE(refused.parseData(wrongType.get()));
    EXPECT_EQ(refused.getId(), "Kept");
    EXPECT_EQ(refused.getAutoconnectPriority(), 0);
}

// Makes many UUIDs so that a repeat or a wrong digit in a rare value has a chance to show.
TEST(ConnectionGroupTest, UuidsAreDistinctLowerCaseVersionFour) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        NetworkManagerConfigurationConnection group(nullptr);
        group.createNewUuid();
        const std::string uuid = group.getUuid();
        ASSERT_EQ(uuid.size(), 36u);
        for (std::size_t p = 0; p < uuid.size(); ++p) {
            // The dashes split the 32 hex digits into groups of 8, 4, 4, 4 and 12, which makes 36
            // characters.
            if (p == 8 || p == 13 || p == 18 || p == 23) {
                ASSERT_EQ(uuid[p], '-') << uuid;
            } else {
                ASSERT_NE(std::string("0123456789abcdef").find(uuid[p]), std::string::npos) << uuid;
            }
        }
        // Index 14 is the version digit, fixed at 4 for random UUIDs. Index 19 carries the variant
        // in its two top bits, binary 10, so only 8, 9, a or b can stand there.
        ASSERT_EQ(uuid[14], '4') << uuid;
        ASSERT_NE(std::string("89ab").find(uuid[19]), std::string::npos) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 1000u);
    // With all bits set, the two fixed fields stand out: byte 6 goes from FF to 4F and byte 8 from
    // FF to BF. formatUuid() therefore sets them itself, whatever bytes it is given.
    const unsigned char ones[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(NetworkManagerConfigurationConnection::formatUuid(ones), "ffffffff-ffff-4fff-bfff-ffffffffffff");
}

// Each case fills a new section through its setters and lists the keys expected, in order.
// "system-ca-certs" is written in each case, even for a section with nothing set.
TEST(Dot1xGroupTest, WritesInTheGroupsKeyOrder) {
    struct Case {
        const char* name;
        std::function<void(NetworkManagerConfiguration8021X&)> fill;
        std::vector<std::string> keys;
    };
    // An anonymous identity on its own also brings an "identity" entry, although no identity was
    // set; the "tls" case shows the same.
    const Case cases[] = {
        {"new section", [](NetworkManagerConfiguration8021X&) {}, {"system-ca-certs"}},
        {"anonymous identity only",
         [](NetworkManagerConfiguration8021X& x) { x.setAnonymousId("anon@campus"); },
         {"anonymous-identity", "identity", "system-ca-certs"}},
        {"peap",
         [](NetworkManagerConfiguration8021X& x) {
             x.setEapMethods({"peap"});
             x.setIdentity("alice");
             x.setPassword("dot1x-pw-1");
             // A value other than 0, so that the check on the written flags below can tell whether
             // it was passed on.
             x.setPasswordFlags(2);
             x.setPeapVersion("0");
             x.setPhase2EapAuthMethod("mschapv2");
             x.setCaPath("/home/u/.certificates/CA_USTORE_Campus.pem");
         },
         {"ca-cert", "eap", "identity", "password", "password-flags", "phase1-peapver", "phase2-auth", "system-ca-certs"}},
        {"ttls with an inner EAP method",
         [](NetworkManagerConfiguration8021X& x) {
             x.setEapMethods({"ttls"});
             // The same setter as in the "peap" case, but the outer method decides the key: with
             // "ttls" the inner EAP method goes into "phase2-autheap", with "peap" into
             // "phase2-auth".
             x.setPhase2EapAuthMethod("mschapv2");
         },
         {"eap", "phase2-autheap", "system-ca-certs"}},
        {"tls",
         [](NetworkManagerConfiguration8021X& x) {
             x.setEapMethods({"tls"});
             x.setAnonymousId("user@campus");
             x.setClientCertPath("/c.pem");
             x.setPrivateKeyPath("/k.pem");
             x.setPrivateKeyPassword("key-pw-2");
             x.setPrivateKeyPasswordFlags(4);
         },
         {"anonymous-identity", "eap", "identity", "client-cert", "private-key", "private-key-password",
          "private-key-password-flags", "system-ca-certs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetworkManagerConfiguration8021X group(nullptr);
        // Runs after the section is constructed and before it is written, so anything the case
        // does not set keeps its default.
        c.fill(group);
        std::unique_ptr<Variant> written(group.getVariantConfig());
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(keysOf(written.get()), c.keys);
        // The flags were set to 2 and 4 but are written as 0, which in NetworkManager means that
        // the system stores the secret itself. Cases without a password have neither key, hence
        // the null test.
        for (const char* flags : {"password-flags", "private-key-password-flags"}) {
            if (Variant* v = valueOf(written.get(), flags)) {
                EXPECT_EQ(v->getUInt32(), 0u);
            }
        }
        if (Variant* ca = valueOf(written.get(), "ca-cert")) {
            EXPECT_EQ(bytesOf(ca), std::string("file:///home/u/.certificates/CA_USTORE_Campus.pem\0", 50));
        }
    }
    // Both passwords were set above: from then on no line shows them.
    LogCapture log;
    Logger::getInstance()->logInfo("dot1x-pw-1 key-pw-2");
    EXPECT_FALSE(log.contains("dot1x-pw-1"));
    EXPECT_FALSE(log.contains("key-pw-2"));
}

// A stored profile is read back and written again (its autoconnect turned on once it has
// connected): each reference goes back as it was stored, not behind a second "file://".
TEST(Dot1xGroupTest, AReadBackReferenceIsWrittenAsStored) {
    // The counted lengths include the closing NUL, 50 and 52 bytes. Without them the strings would
    // end before it and the stored form would not be the real one.
    const std::string ca("file:///home/u/.certificates/CA_USTORE_Campus.pem\0", 50);
    const std::string key("file:///home/u/.certificates/PKEY_USTORE_Campus.pem\0", 52);
    std::unique_ptr<Variant> stored(array({
        entry("ca-cert", var(bytes(ca))),
        entry("client-cert", var(str("file:///home/u/.certificates/USERCERT_USTORE_Campus.pem"))),
        entry("private-key", var(bytes(key))),
        entry("eap", var(strings({"tls"}))),
    }));
    LogCapture log;
    NetworkManagerConfiguration8021X group(nullptr);
    ASSERT_TRUE(group.parseData(stored.get())) << log.dump();
    std::unique_ptr<Variant> written(group.getVariantConfig());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(bytesOf(valueOf(written.get(), "ca-cert")), ca);
    EXPECT_EQ(bytesOf(valueOf(written.get(), "client-cert")),
              std::string("file:///home/u/.certificates/USERCERT_USTORE_Campus.pem\0", 56));
    EXPECT_EQ(bytesOf(valueOf(written.get(), "private-key")), key);
}

// Covers the three forms a certificate value takes here, a byte reference, a string reference and
// a raw blob, and the different ways secrets and identities are masked when the elements are
// logged.
TEST(Dot1xGroupTest, ReadsReferencesSecretsAndBlobs) {
    LogCapture log;
    NetworkManagerConfiguration8021X group(nullptr);
    // The order is part of the test: "ca-path" comes after "ca-cert" so that the later one wins,
    // and the element numbers in the log checks count from 0 in this order.
    std::unique_ptr<Variant> stored(array({
        entry("ca-cert", var(bytes(std::string("file:///etc/ca.pem\0", 19)))),
        entry("client-cert", var(str("file:///c.pem"))),
        entry("ca-path", var(str("/etc/ssl/certs"))),
        entry("identity", var(str("alice.smith"))),
        entry("password", var(str("stored-pw-5"))),
        entry("private-key-password", var(str("stored-kpw-6"))),
        entry("anonymous-identity", var(str("outer.person"))),
        entry("phase2-ca-cert", var(bytes(std::string("\x01\0\0\x04", 4)))),
        entry("pac-file", var(str("/p"))),
        entry("phase1-fast-provisioning", var(str("0"))),
        entry("auth-timeout", var(i32(25))),
        entry("optional", var(boolean(false))),
    }));
    ASSERT_TRUE(group.parseData(stored.get())) << log.dump();
    EXPECT_EQ(group.getCaPath(), "/etc/ssl/certs");  // the later of ca-cert and ca-path
    EXPECT_EQ(group.getClientCertPath(), "file:///c.pem");
    // The blob has NUL bytes in it, so the length of 4 shows that it was stored whole and not cut
    // like a C string.
    EXPECT_EQ(group.getPhase2CaCert().length, 4u);
    EXPECT_EQ(group.getPhase2CaCertPath(), "\x01");  // as a reference: up to the first NUL
    EXPECT_EQ(group.getPhase2ClientCertPath(), "");
    EXPECT_TRUE(log.contains("Element 6 is 'anonymous-identity' : [OuterID]"));
    EXPECT_TRUE(log.contains("Element 3 is 'identity' : <Removed>"));
    // All four values were read from the dictionary and not set by a caller, so this shows that
    // reading alone is enough to have them hidden.
    Logger::getInstance()->logInfo("alice.smith stored-pw-5 stored-kpw-6 outer.person");
    for (const char* secret : {"alice.smith", "stored-pw-5", "stored-kpw-6", "outer.person"}) {
        EXPECT_FALSE(log.contains(secret)) << secret;
    }
    // Each value is replaced by a placeholder of its own, in the order of the message above, so a
    // reader of the log can still tell which one stood there.
    EXPECT_TRUE(log.contains("[NetworkIdentity] [NetworkPassword] [PrivateKeyPassword] [OuterID]"));

    // In contrast to "outer.person" above, this outer identity gives nobody away and is logged as
    // it stands.
    std::unique_ptr<Variant> anonymous(array({entry("anonymous-identity", var(str("anonymous@campus")))}));
    NetworkManagerConfiguration8021X readable(nullptr);
    log.mark();
    ASSERT_TRUE(readable.parseData(anonymous.get()));
    EXPECT_TRUE(log.contains("Element 0 is 'anonymous-identity' : anonymous@campus"));

    // A certificate may come as bytes or as a string, but a number is neither, and the whole group
    // is refused.
    std::unique_ptr<Variant> badCa(array({entry("ca-cert", var(u32(1)))}));
    NetworkManagerConfiguration8021X refused(nullptr);
    EXPECT_FALSE(refused.parseData(badCa.get()));
    EXPECT_TRUE(log.contains("The CA certificate is an unknown or unexpected type..."));
}
