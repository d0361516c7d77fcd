// The settings dictionary as a whole, and the IP groups that travel in it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dbus/variant.h"
#include "nmconfig/networkmanagerconfiguration.h"
#include "nmconfig/networkmanagerconfiguration80211wireless.h"
#include "nmconfig/networkmanagerconfiguration8021x.h"
#include "nmconfig/networkmanagerconfigurationconnection.h"
#include "nmconfig/networkmanagerconfigurationipv4.h"
#include "nmconfig/networkmanagerconfigurationipv6.h"
#include "os/networkinterfacedata.h"
#include "tests/dbus/dbustestsupport.h"
#include "worker/runtimedata.h"

using namespace nrv;
using namespace nrvtest;

namespace {

// Each child of the dictionary is an entry whose own string is its group name. Children are
// dereferenced unchecked, so the dictionary must not contain a null child.
std::vector<std::string> groupsOf(Variant* dictionary) {
    std::vector<std::string> names;
    for (unsigned int i = 0; i < dictionary->getArrayLength(); ++i) {
        names.push_back(dictionary->getFromArrayIndex(i)->getString());
    }
    return names;
}

// Gives each test a session with a selected interface that has a MAC address, because the wireless
// and ethernet groups cannot be written without a selection. The log capture is declared before
// the session, so it is constructed first and destroyed last.
class Container : public ::testing::Test {
protected:
    void SetUp() override {
        NetworkInterfaceData record;
        record.macAddress = "02:00:00:00:00:01";
        runtime.setSelectedInterface(&record);
    }
    LogCapture log;
    RuntimeData runtime;
};

}  // namespace

// The sections are created as ipv4, connection, wireless and must come out as wireless,
// connection, ipv4, so the order is the writer's and not that of the create calls.
TEST_F(Container, WritesGroupsInAFixedOrderWhateverTheOrderOfCreation) {
    NetworkManagerConfiguration model(&runtime);
    model.createIPv4();
    model.createConnection();
    model.create80211Wireless();
    std::unique_ptr<Variant> three(model.getVariantConfig());
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(groupsOf(three.get()), (std::vector<std::string>{"802-11-wireless", "connection", "ipv4"}));

    // The same model is written a second time after growing from three sections to seven. The new
    // groups must take their fixed places between the old ones instead of following them.
    model.create80211WirelessSecurity();
    model.create8023Ethernet();
    model.create8021X();
    model.createIPv6();
    std::unique_ptr<Variant> all(model.getVariantConfig());
    ASSERT_NE(all, nullptr);
    // The ipv6 group writes nothing and leaves no gap.
    EXPECT_EQ(groupsOf(all.get()), (std::vector<std::string>{"802-11-wireless", "802-1x", "802-3-ethernet",
                                                             "802-11-wireless-security", "connection", "ipv4"}));
    // A section that writes nothing must not leave a null child behind, since the reader refuses a
    // dictionary that contains one.
    for (unsigned int i = 0; i < all->getArrayLength(); ++i) EXPECT_NE(all->getFromArrayIndex(i), nullptr);
}

// A second create call returns nullptr and logs the refusal instead of replacing the section.
// Callers may still hold the first pointer, so the test checks that the same object is there with
// its id unchanged.
TEST_F(Container, RefusesASecondSectionOfAKind) {
    NetworkManagerConfiguration model(&runtime);
    NetworkManagerConfigurationConnection* first = model.createConnection();
    first->setId("Kept");
    EXPECT_EQ(model.createConnection(), nullptr);
    EXPECT_TRUE(log.contains("Attempted to create a new connection configuration section when one already exists!"));
    EXPECT_EQ(model.getConnection(), first);
    EXPECT_EQ(model.getConnection()->getId(), "Kept");
    EXPECT_EQ(model.create8023Ethernet() != nullptr, true);
    EXPECT_EQ(model.create8023Ethernet(), nullptr);
    EXPECT_TRUE(log.contains("Attempted to create a new 802.3 ethernet configuration section when one already exists!"));
}

// One section that fails spoils the whole result: connection and ipv4 could be written, yet no
// partial dictionary is returned. The local session has no selected interface and is used in place
// of the fixture's, which has one.
TEST_F(Container, GivesNoDictionaryWhenAnySectionCannotBeWritten) {
    RuntimeData unselected;
    NetworkManagerConfiguration model(&unselected);
    model.createConnection();
    model.create80211Wireless();  // cannot bind: no interface selected
    model.createIPv4();
    EXPECT_EQ(model.getVariantConfig(), nullptr);
    // Two lines are expected: the device binding logs the cause, then the container names the
    // section that failed.
    EXPECT_TRUE(log.contains("No interface was selected while attempting to create a base configuration object!"));
    EXPECT_TRUE(log.contains("Failed to build the 802-11-wireless section of the connection!"));
}

// Each case states the return value and which sections exist afterwards. The two are independent,
// because sections read before a failure stay in the model: "two connection groups" returns false
// and still has its connection.
TEST_F(Container, ReadsTheGroupsItKnowsAndPassesOverTheRest) {
    struct Case {
        const char* name;
        Variant* settings;
        bool ok;
        bool connection;
        bool wireless;
        const char* line;
    };
    // The null child comes after a good connection group, so the case shows that the reader keeps
    // what it has already read and then fails.
    Variant* withNull = array({entry("connection", array({entry("id", var(str("A")))}))});
    withNull->addToArray(nullptr);
    // An array with zero children is valid input and reads as true with no sections, whereas the
    // "not an array" case, a plain string, is refused.
    Variant* noGroups = new Variant();
    noGroups->setEmptyArray();
    Case cases[] = {
        {"known, passed over and unknown groups",
         array({entry("connection", array({entry("id", var(str("A")))})),
                entry("802-11-wireless", array({entry("ssid", var(bytes("Net")))})),
                entry("ipv4", array({entry("method", var(str("auto")))})), entry("ipv6", array({})),
                entry("proxy", array({}))}),
         true, true, true, "Ignoring uninteresting configuration section 'proxy'!"},
        {"unknown group first", array({entry("proxy", array({})), entry("connection", array({entry("id", var(str("A")))}))}),
         true, true, false, nullptr},
        {"group names compared exactly", array({entry("Connection", array({entry("id", var(str("A")))}))}), true, false,
         false, "Ignoring uninteresting configuration section 'Connection'!"},
        {"two connection groups",
         array({entry("connection", array({entry("id", var(str("A")))})),
                entry("connection", array({entry("id", var(str("B")))}))}),
         false, true, false, "We appear to have already parsed a connection section.  Won't overwrite it!"},
        {"null child after a group", withNull, false, true, false, "The D-Bus configuration array contained a NULL element!?"},
        {"no groups", noGroups, true, false, false, "There are 0 section(s) to process.."},
        {"not an array", str("x"), false, false, false, "The configuration variant provided wasn't an array like we expected!"},
        {"a group that is not an entry", array({str("connection")}), false, false, false,
         "The element at index 0 doesn't appear to be a dictionary element!  It claims to be a string element!"},
        {"a group failing its read",
         array({entry("802-1x", array({entry("eap", var(u32(1)))}))}), false, false, false,
         "Failed to process the 802-1x section of the configuration!"},
    };
    // The trees of all cases are built before the loop starts, and each one is freed at the end of
    // its own iteration.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Variant> owned(c.settings);
        // Leaves the lines of earlier cases out of the checks below; several cases expect a
        // similar "Ignoring uninteresting" line.
        log.mark();
        NetworkManagerConfiguration model(&runtime);
        EXPECT_EQ(model.buildFromVariant(c.settings), c.ok);
        EXPECT_EQ(model.getConnection() != nullptr, c.connection);
        EXPECT_EQ(model.get80211Wireless() != nullptr, c.wireless);
        // Holds for the first case too, although its dictionary has ipv4 and ipv6 entries: the
        // reader passes over the IP groups and creates no section for them.
        EXPECT_EQ(model.getIPv4(), nullptr);
        EXPECT_EQ(model.getIPv6(), nullptr);
        // The id is "A" in each case that has a connection. With two connection groups this proves
        // that the second one, "B", did not overwrite the first.
        if (c.connection) {
            EXPECT_EQ(model.getConnection()->getId(), "A");
        }
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line)) << log.dump();
        }
    }
}

// Writes a model, reads the dictionary into a second one and compares fields. Two things differ by
// design of the format: the CA path comes back in its written form, and the ipv4 group is written
// but passed over on reading.
TEST_F(Container, WrittenDictionaryReadsBackIntoAnEqualModel) {
    NetworkManagerConfiguration model(&runtime);
    NetworkManagerConfigurationConnection* connection = model.createConnection();
    connection->setId("Campus");
    connection->setType("802-11-wireless");
    connection->setAutoconnectPriority(4);
    // The UUID is new on every run, so the check below compares it with the first model's value
    // and not with a literal.
    connection->createNewUuid();
    SsidData ssid;
    ssid.setSsid("Campus");
    ssid.setIsHidden(SSID_HIDDEN_YES);
    model.create80211Wireless()->setSsid(ssid);
    NetworkManagerConfiguration8021X* x = model.create8021X();
    x->setEapMethods({"ttls"});
    x->setPhase2AuthMethod("pap");
    x->setCaPath("/ca.pem");
    model.createIPv4();
    std::unique_ptr<Variant> dictionary(model.getVariantConfig());
    ASSERT_NE(dictionary, nullptr);

    NetworkManagerConfiguration back(&runtime);
    // buildFromVariant() only reads the tree; the unique_ptr above still owns it and frees it at
    // the end of the test.
    ASSERT_TRUE(back.buildFromVariant(dictionary.get())) << log.dump();
    EXPECT_EQ(back.getConnection()->getUuid(), connection->getUuid());
    EXPECT_EQ(back.getConnection()->getAutoconnectPriority(), 4);
    EXPECT_TRUE(back.get80211Wireless()->getSsid().equals(ssid));
    EXPECT_EQ(back.get8021X()->getPhase2AuthMethod(), "pap");
    EXPECT_EQ(back.get8021X()->getCaPath(), "file:///ca.pem");
    // Offset 0 means that the text starts with the wireless section, the same first place it has
    // in the dictionary. The heading has a capital W, unlike the group name.
    EXPECT_EQ(back.toString().find("\t[802-11-Wireless]\n"), 0u);
}

TEST_F(Container, TextOfTheIpGroups) {
    NetworkManagerConfiguration empty(&runtime);
    EXPECT_EQ(empty.toString(), "");
    NetworkManagerConfiguration model(&runtime);
    model.createIPv4();
    // The lines that IPv4 and IPv6 print alike for a new section. Only the hostname flag starts as
    // true; a change to any default shows up in all three comparisons below.
    const std::string common =
        "\t\tDHCP Send Hostname : true\n\t\tIgnore Auto DNS : false\n\t\tIgnore Auto Routes : false\n"
        "\t\tMay Fail : false\n\t\tNever Default : false\n";
    EXPECT_EQ(model.toString(), "\t[IPv4]\n" + common);
    model.getIPv4()->setDhcpClientId("client-7");
    // The client id, which belongs to IPv4 alone, is printed before the shared lines and only once
    // it is set.
    EXPECT_EQ(model.getIPv4()->toString(), "\t[IPv4]\n\t\tDHCP Client ID : client-7\n" + common);
    NetworkManagerConfigurationIPv6 v6(nullptr);
    EXPECT_EQ(v6.toString(), "\t[IPv6]\n" + common);

    std::unique_ptr<Variant> written(model.getIPv4()->getVariantConfig());
    ASSERT_NE(written, nullptr);
    // The written group has just the method and the hostname flag. The client id set above shows
    // in the text but does not go into the dictionary.
    std::unique_ptr<Variant> want(entry("ipv4", array({entry("method", var(str("auto"))),
                                                       entry("dhcp-send-hostname", var(boolean(true)))})));
    EXPECT_TRUE(sameTree(written.get(), want.get()));
}

// The result of parseCommonValues() has three values: 1 for a key that was read, 0 for a shared
// key whose value was refused, and -1 for a key that is not shared, which the caller then handles
// itself. The numbers mean something else in parseBaseData() of the device groups.
TEST(IpCommonTest, ReadsSharedKeys) {
    LogCapture log;
    struct Case {
        const char* name;
        unsigned int version;
        const char* key;
        Variant* value;
        int result;
        const char* line;
    };
    // Most keys need their value wrapped in a variant: "method" with a bare string is refused.
    // "name" is the exception, since its value is not interpreted, but a null value is refused
    // even there.
    Case cases[] = {
        {"name with any value", 4, "name", u32(1), 1, nullptr},
        {"name with no value", 4, "name", nullptr, 0, "The dictionary provided for token 'name' was NULL!"},
        {"not a shared key", 4, "dhcp-client-id", var(str("x")), -1, nullptr},
        {"method not wrapped", 4, "method", str("auto"), 0,
         "The dictionary provided for the method setting didn't contain a variant!?"},
        {"dad-timeout as uint32", 4, "dad-timeout", var(u32(3)), 0,
         "Unable to parse the 'dad-timeout' value from the configuration!"},
        {"dns v4", 4, "dns", var(array({u32(0x0101A8C0)})), 1, nullptr},
        {"dns v6", 6, "dns", var(array({bytes(std::string("\x20\x01\x0d\xb8", 4) + std::string(11, '\0') + "\x01")})),
         1, nullptr},
        {"address-data prefixes v4",
         4, "address-data",
         var(array({array({entry("address", var(str("10.0.0.2"))), entry("prefix", var(u32(24)))}),
                    array({entry("address", var(str("10.0.0.3"))), entry("prefix", var(u32(33)))}),
                    array({entry("address", var(str("10.0.0.4"))), entry("prefix", var(u32(0x00FFFFFF)))})})),
         1, nullptr},
        {"route-data unknown member", 4, "route-data",
         var(array({array({entry("dest", var(str("10.1.0.0"))), entry("table", var(u32(5)))})})), 0,
         "Unable to parse the route data dictionary at element 0!"},
        {"addresses then an unset child", 4, "addresses",
         var(array({array({u32(0x0200000A), u32(24), u32(0)}), new Variant()})), 1,
         "Element 1 contained an empty value.  Assuming the array is empty!"},
        {"routes element of three", 4, "routes", var(array({array({u32(0), u32(0), u32(0)})})), 0,
         "The inner routes array didn't contain exactly 4 elements!"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Variant> owned(c.value);
        // Needed for the check on -1 below: lines logged by earlier cases would make the capture
        // non-empty.
        log.mark();
        std::unique_ptr<NetworkManagerConfigurationIPvXCommon> group;
        if (c.version == 4) {
            group.reset(new NetworkManagerConfigurationIPv4(nullptr));
        } else {
            group.reset(new NetworkManagerConfigurationIPv6(nullptr));
        }
        EXPECT_EQ(group->parseCommonValues(c.key, c.value), c.result);
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line)) << log.dump();
        }
        // A key that is not shared is no error at this point, so it must be turned down without a
        // log line.
        if (c.result == -1) {
            EXPECT_TRUE(log.lines().empty());
        }
        const std::string name = c.name;
        if (name == "dns v4") {
            // IPv4 addresses arrive as a uint32 whose lowest byte is the first octet: 0x0101A8C0
            // gives C0, A8, 01, 01, which is 192.168.1.1.
            EXPECT_EQ(group->getDns(), std::vector<std::string>{"192.168.1.1"});
        } else if (name == "dns v6") {
            // The 16 bytes are four of prefix, eleven zero bytes and a final 1; the run of zeros
            // is shortened to "::".
            EXPECT_EQ(group->getDns(), std::vector<std::string>{"2001:db8::1"});
        } else if (name == "address-data prefixes v4") {
            ASSERT_EQ(group->getAddressData().size(), 3u);
            EXPECT_EQ(group->getAddressData()[0].prefix, "24");
            EXPECT_EQ(group->getAddressData()[1].prefix, "33.0.0.0");
            EXPECT_EQ(group->getAddressData()[2].prefix, "255.255.255.0");
        } else if (name == "addresses then an unset child") {
            EXPECT_TRUE(group->getAddresses().empty());
        }
    }
}

// An empty list can arrive as an array with one null child or as an array with no children. Each
// list key must accept both and return 1, or a profile with an empty list could not be read.
TEST(IpCommonTest, ListKeysAcceptBothEmptyForms) {
    for (const char* key : {"addresses", "address-data", "routes", "route-data", "dns"}) {
        SCOPED_TRACE(key);
        NetworkManagerConfigurationIPv4 group(nullptr);
        std::unique_ptr<Variant> nullChild(var(array({nullptr})));
        EXPECT_EQ(group.parseCommonValues(key, nullChild.get()), 1);
        Variant* none = new Variant();
        none->setEmptyArray();
        std::unique_ptr<Variant> noChildren(var(none));
        EXPECT_EQ(group.parseCommonValues(key, noChildren.get()), 1);
    }
}

// Covers the positional form of addresses and routes, where an element's place gives its meaning:
// address, prefix, gateway for an address, and destination, prefix, next hop, metric for a route.
TEST(IpCommonTest, LegacyElementsOfBothVersions) {
    LogCapture log;
    // The zero bytes come from a counted std::string, because a literal would end at its first
    // NUL. 4 + 11 + 1 makes the 16 bytes of an IPv6 address, and 2 + 13 + 1 those of the gateway.
    const std::string v6(std::string("\x20\x01\x0d\xb8", 4) + std::string(11, '\0') + "\x05");
    const std::string gw6(std::string("\xfe\x80", 2) + std::string(13, '\0') + "\x01");
    NetworkManagerConfigurationIPv6 ipv6(nullptr);
    _addressData address;
    std::unique_ptr<Variant> element(array({bytes(v6), u32(64), bytes(gw6)}));
    ASSERT_TRUE(ipv6.parseInnerAddressesData(element.get(), address));
    EXPECT_EQ(address.address, "2001:db8::5");
    EXPECT_EQ(address.prefix, "64");
    EXPECT_EQ(address.gateway, "fe80::1");
    _routesData route;
    // 200 is longer than any IPv6 prefix, and far above the limit at which the IPv4 reader turns
    // to netmask form, so it shows that the IPv6 reader makes no such conversion.
    std::unique_ptr<Variant> route6(array({bytes(v6), u32(200), bytes(gw6), u32(9)}));
    ASSERT_TRUE(ipv6.parseInnerRoutesArray(route6.get(), route));
    EXPECT_EQ(route.prefix, "200");  // IPv6 prefixes stay decimal
    EXPECT_EQ(route.metric, 9u);
    // Only the prefix has the wrong type, so the refusal and its log line must be about the second
    // element.
    std::unique_ptr<Variant> badRoute(array({bytes(v6), str("x"), bytes(gw6), u32(9)}));
    EXPECT_FALSE(ipv6.parseInnerRoutesArray(badRoute.get(), route));
    EXPECT_TRUE(log.contains("The second element of the inner route data array should be a uint32_t, but it isn't!"));
    // Fewer than 16 bytes are filled up with zero bytes; nothing past the array is read.
    std::string text;
    std::unique_ptr<Variant> shortAddress(bytes("\x20\x01"));
    ASSERT_TRUE(ipv6.parseByteArrayVariantToIPv6String(shortAddress.get(), text));
    EXPECT_EQ(text, "2001::");

    NetworkManagerConfigurationIPv4 ipv4(nullptr);
    std::unique_ptr<Variant> route4(array({u32(0x0000010A), u32(0x0000FFFF), u32(0), u32(5)}));
    ASSERT_TRUE(ipv4.parseInnerRoutesArray(route4.get(), route));
    EXPECT_EQ(route.dest, "10.1.0.0");
    EXPECT_EQ(route.prefix, "255.255.0.0");
    EXPECT_EQ(route.nextHop, "0.0.0.0");
    EXPECT_EQ(route.metric, 5u);
    // Mixes a shared key, a key of IPv4 alone and a key that is merely skipped; none of them may
    // fail the group. The metric is a signed 64-bit value, so -1 must print as -1 and not as a
    // huge number.
    std::unique_ptr<Variant> group(array({entry("method", var(str("manual"))), entry("dhcp-client-id", var(str("c1"))),
                                          entry("dns-priority", var(i32(50))), entry("route-metric", var(i64(-1)))}));
    ASSERT_TRUE(ipv4.parseData(group.get())) << log.dump();
    EXPECT_EQ(ipv4.getMethod(), "manual");
    EXPECT_EQ(ipv4.getDhcpClientId(), "c1");
    EXPECT_NE(ipv4.toString().find("\t\tRoute Metric : -1\n"), std::string::npos);
    EXPECT_TRUE(log.contains("Skipping the 'dns-priority' setting of the ipv4 section"));
}
