// The client against the real NetworkManager of the test bed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dbus/dbuscallerhelperbase.h"
#include "dbus/variant.h"
#include "tests/dbus/dbustestsupport.h"

using nrv::DBusCallerHelperBase;
using nrv::Variant;
using namespace nrvtest;

namespace {

// Drives the general D-Bus caller layer against the live NetworkManager, without the specialised
// proxies. A call takes a fixed order: buildSystemDBusMessage starts it, arguments are added
// through getDBusHelper, and a send method chosen by the expected reply delivers it. The tests
// read properties and device paths, send a Wi-Fi profile and compare what comes back, and read a
// profile made by nmcli. Both profile tests use a fixed UUID and end by deleting what they stored.
constexpr const char* kService = "org.freedesktop.NetworkManager";

using Proxy = NetworkManagerObject;

}  // namespace

TEST(RealNetworkManagerTest, ReadsDevicesAndVersion) {
    LogCapture log;
    // The manager's interface has the same name as the service, so the one constant serves here as
    // the interface.
    Proxy manager("/org/freedesktop/NetworkManager", kService);
    std::string version;
    ASSERT_TRUE(manager.getStringResultFromSystemProperty("Version", version));
    EXPECT_EQ(version.rfind("1.42", 0), 0u) << version;

    ASSERT_TRUE(manager.buildSystemDBusMessage("GetDevices"));
    std::vector<std::string> devices;
    // The reply is an array of object paths, which the helper delivers as plain strings.
    ASSERT_TRUE(manager.getDBusHelper()->sendMessageForStringArrayResult(10000, devices));
    ASSERT_FALSE(devices.empty());
    bool found = false;
    for (const std::string& path : devices) {
        Proxy device(path, "org.freedesktop.NetworkManager.Device");
        std::string name;
        // Every listed device has to answer, not only the bed's own, so the loop doesn't stop at
        // nmtb0.
        ASSERT_TRUE(device.getStringResultFromSystemProperty("Interface", name));
        unsigned int state = 0;
        EXPECT_TRUE(device.getUint32ResultFromSystemProperty("State", state));
        if (name == "nmtb0") found = true;
    }
    EXPECT_TRUE(found);
}

TEST(RealNetworkManagerTest, WifiProfileRoundTripsThroughNetworkManager) {
    LogCapture log;
    const std::string secret = "vantrel-psk-12345";
    // The explicit length keeps the embedded zero byte: 4 + 1 + 3 + 1 = 9 bytes, where a plain C
    // string would end after "Test". The zero and the 0xfe byte also rule out a D-Bus string,
    // which must be UTF-8 without zeros, so the SSID travels as a byte array.
    const std::string ssid("Test\0Net\xfe", 9);
    // The order of the groups matters: the comparisons below fetch the wireless group by index 1
    // and ipv4 by index 3.
    std::unique_ptr<Variant> tree(array({
        entry("connection", array({entry("id", var(str("Vantrel Round Trip"))),
                                   entry("type", var(str("802-11-wireless"))),
                                   entry("uuid", var(str("5a1e0000-1111-4222-8333-444455556666"))),
                                   entry("autoconnect", var(boolean(false)))})),
        entry("802-11-wireless", array({entry("ssid", var(bytes(ssid))), entry("mode", var(str("infrastructure")))})),
        entry("802-11-wireless-security", array({entry("key-mgmt", var(str("wpa-psk"))), entry("psk", var(str(secret)))})),
        entry("ipv4", array({entry("method", var(str("auto"))),
                             entry("dns-search", var(strings({"one.test", "two.test"})))})),
        entry("ipv6", array({entry("method", var(str("ignore")))})),
    }));
    Proxy settings("/org/freedesktop/NetworkManager/Settings", "org.freedesktop.NetworkManager.Settings");
    ASSERT_TRUE(settings.buildSystemDBusMessage("AddConnection"));
    // AddConnection changes what the daemon stores, so the helper must not class it as a call that
    // can be repeated.
    ASSERT_FALSE(settings.getDBusHelper()->currentCallMayBeResent());
    // The tree stays with the test, which compares the daemon's answer with it later.
    ASSERT_TRUE(settings.getDBusHelper()->variantParameter(tree.get()));
    std::string path;
    ASSERT_TRUE(settings.getDBusHelper()->sendMessageForStringResult(20000, path)) << log.dump();

    Proxy connection(path, "org.freedesktop.NetworkManager.Settings.Connection");
    ASSERT_TRUE(connection.buildSystemDBusMessage("GetSettings"));
    Variant* raw = nullptr;
    ASSERT_TRUE(connection.getDBusHelper()->sendMessageForResponse(20000, &raw, false));
    // Takes ownership of the reply; groups and the lookups below point into it and live only as
    // long as it does.
    std::unique_ptr<Variant> back(raw);
    // The top level of a raw reply is the list of its arguments, so the dictionary of groups is
    // entry 0.
    Variant* groups = back->getFromArrayIndex(0);
    Variant* wireless = lookUp(groups, "802-11-wireless");
    ASSERT_NE(wireless, nullptr);
    // Compares the whole value, variant wrapper included, so a change of type would show as well
    // as a change of bytes.
    EXPECT_TRUE(sameTree(lookUp(tree->getFromArrayIndex(1)->getDictionary(), "ssid"), lookUp(wireless, "ssid")));
    Variant* ipv4 = lookUp(groups, "ipv4");
    EXPECT_TRUE(sameTree(lookUp(tree->getFromArrayIndex(3)->getDictionary(), "dns-search"), lookUp(ipv4, "dns-search")));
    Variant* id = lookUp(lookUp(groups, "connection"), "id");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->getVariant()->getString(), "Vantrel Round Trip");

    // GetSettings leaves secrets out, so the key has to be asked for separately, by the name of
    // its group.
    ASSERT_TRUE(connection.buildSystemDBusMessage("GetSecrets"));
    ASSERT_TRUE(connection.getDBusHelper()->addStringArg("802-11-wireless-security"));
    // raw still points at the tree that back owns; clearing it makes sure a second unique_ptr
    // can't take the same tree.
    raw = nullptr;
    ASSERT_TRUE(connection.getDBusHelper()->sendMessageForResponse(20000, &raw, false));
    std::unique_ptr<Variant> secrets(raw);
    Variant* psk = lookUp(lookUp(secrets->getFromArrayIndex(0), "802-11-wireless-security"), "psk");
    ASSERT_NE(psk, nullptr);
    EXPECT_EQ(psk->getVariant()->getString(), secret);
    // The key has gone out in AddConnection and come back in GetSecrets by now, so this covers the
    // logging of both directions.
    EXPECT_FALSE(log.contains(secret));

    ASSERT_TRUE(connection.buildSystemDBusMessage("Delete"));
    EXPECT_TRUE(connection.getDBusHelper()->sendMessageForSuccessFailure(20000));
}

TEST(RealNetworkManagerTest, AProfileWithARouteMetricIsReadWhole) {
    // Made by NetworkManager's own client, as an administrator would: the
    // metric travels as an int64 in the GetSettings reply.
    LogCapture log;
    const std::string uuid = "5a1e0000-2222-4333-8444-555566667777";
    // system returns 0 only when the shell command succeeds, so a missing or failing nmcli ends
    // the test here.
    ASSERT_EQ(system(("nmcli connection add type ethernet ifname nmtb0 con-name 'Vantrel Metric' "
                      "connection.uuid " + uuid + " connection.autoconnect no ipv4.method auto "
                      "ipv4.route-metric 100 ipv6.route-metric -1 > /dev/null").c_str()),
              0);
    Proxy settings("/org/freedesktop/NetworkManager/Settings", "org.freedesktop.NetworkManager.Settings");
    // The output of nmcli is discarded, so the profile's path is found through the UUID chosen
    // above.
    ASSERT_TRUE(settings.buildSystemDBusMessage("GetConnectionByUuid"));
    ASSERT_TRUE(settings.getDBusHelper()->addStringArg(uuid));
    std::string path;
    ASSERT_TRUE(settings.getDBusHelper()->sendMessageForStringResult(20000, path)) << log.dump();

    Proxy connection(path, "org.freedesktop.NetworkManager.Settings.Connection");
    ASSERT_TRUE(connection.buildSystemDBusMessage("GetSettings"));
    Variant* raw = nullptr;
    ASSERT_TRUE(connection.getDBusHelper()->sendMessageForResponse(20000, &raw, false)) << log.dump();
    std::unique_ptr<Variant> back(raw);
    Variant* groups = back->getFromArrayIndex(0);
    Variant* metric = lookUp(lookUp(groups, "ipv4"), "route-metric");
    ASSERT_NE(metric, nullptr);
    // The type is checked before the value, since 100 would fit a narrower integer just as well.
    ASSERT_TRUE(metric->getVariant()->isInt64());
    EXPECT_EQ(metric->getVariant()->getInt64(), 100);
    // A value from another group shows that the int64 didn't cost the rest of the reply.
    Variant* id = lookUp(lookUp(groups, "connection"), "id");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->getVariant()->getString(), "Vantrel Metric");

    ASSERT_TRUE(connection.buildSystemDBusMessage("Delete"));
    EXPECT_TRUE(connection.getDBusHelper()->sendMessageForSuccessFailure(20000));
}
