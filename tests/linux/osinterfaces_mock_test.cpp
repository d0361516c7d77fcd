// The interface inventory and interface control against the Wi-Fi mock
// (python3-dbusmock's NetworkManager on a private system bus). The mock is
// shared by the tests of this file: each test adds its own devices and access
// points, and puts back every switch it turns.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dbus/dbushelper.h"
#include "dbus/networkmanagerhelper.h"
#include "linux/gatherinterfacedata.h"
#include "linux/osinterfaces.h"
#include "os/osconfigurationbase.h"
#include "os/networkinterfacedata.h"
#include "os/ssiddata.h"
#include "tests/dbus/dbustestsupport.h"
#include "tests/dbus/nmtestsupport.h"
#include "tests/support/scratchdir.h"
#include "worker/runtimedata.h"

using namespace nrv;
using namespace nrvtest;

namespace {

// The mock's control interface, used to add devices and change properties; the names below are the
// ones the code under test talks to.
constexpr const char* kMock = "org.freedesktop.DBus.Mock";
constexpr const char* kManagerPath = "/org/freedesktop/NetworkManager";
constexpr const char* kManager = "org.freedesktop.NetworkManager";
constexpr const char* kDevice = "org.freedesktop.NetworkManager.Device";
constexpr const char* kWired = "org.freedesktop.NetworkManager.Device.Wired";
constexpr const char* kWireless = "org.freedesktop.NetworkManager.Device.Wireless";
constexpr const char* kAccessPoint = "org.freedesktop.NetworkManager.AccessPoint";
constexpr const char* kDevicesPrefix = "/org/freedesktop/NetworkManager/Devices/";

// Takes over the records that findInterfaces() returns and frees them with the gatherer's own
// function, also when an assertion leaves the test early. Pointers from byPath() are borrowed and
// end with this object.
struct Owned {
    explicit Owned(std::vector<NetworkInterfaceData*> list) : records(std::move(list)) {}
    ~Owned() { GatherInterfaceData::freeNetworkInterfaceDataArray(records); }
    NetworkInterfaceData* byPath(const std::string& path) const {
        for (NetworkInterfaceData* record : records) {
            if (record->osSpecificName == path) return record;
        }
        return nullptr;
    }
    std::vector<NetworkInterfaceData*> records;
};

class OsInterfacesMockTest : public ::testing::Test {
public:
    // Stops early when the mock's environment is missing. Marking the log makes later checks see
    // only lines written after this point, which matters because the same messages turn up in
    // several tests.
    void SetUp() override {
        wifi = env("NMTB_MOCK_WIFI_DEVICE");
        ASSERT_FALSE(wifi.empty()) << "run inside testbed/run-with-nm --mock";
        control = env("NMTB_MOCK_CONTROL_PATH");
        log.mark();
    }
    // Sends one call to the mock's control object and reports whether a reply came. The callback
    // appends the arguments, and their order has to match the mock method's signature.
    bool mock(const std::string& method, const std::function<bool(DBusHelper&)>& add) {
        PeerCall call(control, kMock);
        return call.call(method, add) != nullptr;
    }
    // Sets a property the object already has (the mock's own SetProperty).
    bool set(const std::string& path, const char* interface, const char* name, Variant* value) {
        // Takes over the value: it goes inside a variant, as SetProperty expects, and is freed
        // with it on return. Callers pass a fresh value each time and do not keep it.
        std::unique_ptr<Variant> wrapped(var(value));
        return mock("SetProperty", [&](DBusHelper& h) {
            return h.addStringArg(path) && h.addStringArg(interface) && h.addStringArg(name) &&
                   h.variantParameter(wrapped.get());
        });
    }
    // The name serves as both device name and interface name and ends the object path: "veth"
    // becomes /org/freedesktop/NetworkManager/Devices/veth. Names must be unique in the file,
    // since the mock keeps the devices of earlier tests.
    std::string addEthernet(const std::string& name) {
        EXPECT_TRUE(mock("AddEthernetDevice", [&](DBusHelper& h) {
            int32_t state = 30;
            return h.addStringArg(name) && h.addStringArg(name) && h.addInt32Arg(&state);
        }));
        return kDevicesPrefix + name;
    }
    std::string addWifi(const std::string& name) {
        EXPECT_TRUE(mock("AddWiFiDevice", [&](DBusHelper& h) {
            int32_t state = 30;
            return h.addStringArg(name) && h.addStringArg(name) && h.addInt32Arg(&state);
        }));
        return kDevicesPrefix + name;
    }
    // Only the name and SSID vary; the other properties are the same for each access point. The
    // path does not contain the device, so the name must be unique across all radios, hence
    // prefixes such as "w6_".
    std::string addAccessPoint(const std::string& device, const std::string& name, const std::string& ssid) {
        EXPECT_TRUE(mock("AddAccessPoint", [&](DBusHelper& h) {
            uint32_t mode = 2, frequency = 2462, rate = 54000, security = 0x188;
            // The strength is a D-Bus byte, so it is passed as a ready-made value instead of
            // through one of the integer calls.
            std::unique_ptr<Variant> strength(byte(50));
            return h.addStringArg(device) && h.addStringArg(name) && h.addStringArg(ssid) &&
                   h.addStringArg("02:00:00:00:02:01") && h.addUint32Arg(&mode) && h.addUint32Arg(&frequency) &&
                   h.addUint32Arg(&rate) && h.variantParameter(strength.get()) && h.addUint32Arg(&security);
        }));
        return "/org/freedesktop/NetworkManager/AccessPoint/" + name;
    }
    // A session whose selected interface is the given device.
    struct Selected {
        // The D-Bus path and the kernel's interface name are set separately, so a test can pair a
        // mock device with any kernel name, as the address test does with "lo".
        Selected(const std::string& path, int type, const std::string& name = "wlan0") {
            NetworkInterfaceData record;
            record.osSpecificName = path;
            record.interfaceType = type;
            record.interfaceName = name;
            runtime.setSelectedInterface(&record);
        }
        RuntimeData runtime;
    };

    LogCapture log;
    std::string wifi;
    std::string control;
};

}  // namespace

TEST_F(OsInterfacesMockTest, InventoryListsTheWifiAndEthernetDevices) {
    RuntimeData runtime;
    OsInterfaces interfaces(&runtime);
    Owned found(interfaces.findInterfaces());
    // A lower bound, because devices added by other tests are listed too. The checks below
    // therefore find their records by path and not by position.
    ASSERT_GE(found.records.size(), 2u) << log.dump();

    const NetworkInterfaceData* wireless = found.byPath(wifi);
    ASSERT_NE(wireless, nullptr);
    EXPECT_EQ(wireless->interfaceType, INTERFACE_TYPE_WIRELESS);
    for (const std::string* field : {&wireless->interfaceName, &wireless->description, &wireless->connectionName,
                                     &wireless->friendlyName}) {
        EXPECT_EQ(*field, "wlan0");
    }
    EXPECT_EQ(wireless->macAddress, "11:22:33:44:55:66");
    EXPECT_EQ(wireless->getDriverName(), "dbusmock");
    EXPECT_EQ(wireless->isEnabled, 1);  // managed, state 30
    // A wireless record holds -1 here, while a wired one gets 0 or 1 from the device's Carrier
    // property.
    EXPECT_EQ(wireless->hasLink, -1);
    EXPECT_EQ(wireless->getCurrentSpeed(), "5400");
    // The mock's capabilities are 0xFF: every cipher and WPA/RSN, no band information.
    EXPECT_EQ(wireless->getEncryptionSupported(), 0xFu);
    // 0x3C is 0xC and 0x30 together, one pair of bits from each of the two key flags; the
    // capability table further down takes them apart.
    EXPECT_EQ(wireless->getAuthenticationSupported(), 0x3Cu);
    EXPECT_EQ(wireless->getPhysSupported(), "");

    const NetworkInterfaceData* wired = found.byPath(env("NMTB_MOCK_ETH_DEVICE"));
    ASSERT_NE(wired, nullptr);
    EXPECT_EQ(wired->interfaceType, INTERFACE_TYPE_WIRED);
    EXPECT_EQ(wired->macAddress, "78:DD:08:D2:3D:43");
    EXPECT_EQ(wired->hasLink, 0);
    EXPECT_EQ(wired->getCurrentSpeed(), "0");
    EXPECT_TRUE(log.contains("interface(s) were found.)"));
}

TEST_F(OsInterfacesMockTest, DeviceVariantsAreRecordedOrLeftOut) {
    struct Case {
        const char* name;
        std::function<void(OsInterfacesMockTest&, const std::string&)> change;
        bool recorded;
        std::function<void(const NetworkInterfaceData&)> check;
        const char* line;
    };
    auto u = [](uint32_t value) { return u32(value); };
    // Each row adds an ordinary Ethernet device, changes it and gathers it. When a device is left
    // out, the call still succeeds and only the record is missing, so "ignored" can be told from
    // "unreadable".
    const Case cases[] = {
        {"cloned",
         [](OsInterfacesMockTest& t, const std::string& p) { t.set(p, kWired, "HwAddress", str("02:AA:BB:CC:DD:EE")); },
         true, [](const NetworkInterfaceData& r) { EXPECT_EQ(r.macAddress, "02:AA:BB:CC:DD:EE"); },
         "The hardware MAC address is '78:DD:08:D2:3D:43' but the current one is '02:AA:BB:CC:DD:EE'!"},
        {"noperm",
         [](OsInterfacesMockTest& t, const std::string& p) {
             // With no permanent address to report, the address in use is recorded instead.
             t.set(p, kWired, "PermHwAddress", str(""));
             t.set(p, kWired, "HwAddress", str("02:00:00:00:00:07"));
         },
         true, [](const NetworkInterfaceData& r) { EXPECT_EQ(r.macAddress, "02:00:00:00:00:07"); }, nullptr},
        {"fast",
         [u](OsInterfacesMockTest& t, const std::string& p) {
             t.set(p, kWired, "Speed", u(10000));
             t.set(p, kWired, "Carrier", boolean(true));
         },
         true,
         [](const NetworkInterfaceData& r) {
             // The device gives its speed in Mb/s and the record holds bits per second as text:
             // 10000 times 1,000,000 is 10000000000. That is more than 32 bits can hold, so the
             // product needs a wider type.
             EXPECT_EQ(r.getCurrentSpeed(), "10000000000");
             EXPECT_EQ(r.hasLink, 1);
         },
         nullptr},
        {"veth", [u](OsInterfacesMockTest& t, const std::string& p) { t.set(p, kDevice, "DeviceType", u(20)); }, true,
         [](const NetworkInterfaceData& r) { EXPECT_EQ(r.interfaceType, INTERFACE_TYPE_WIRED); }, nullptr},
        {"unavail", [u](OsInterfacesMockTest& t, const std::string& p) { t.set(p, kDevice, "State", u(20)); }, true,
         [](const NetworkInterfaceData& r) { EXPECT_EQ(r.isEnabled, 0); }, nullptr},
        {"unmanaged",
         [](OsInterfacesMockTest& t, const std::string& p) { t.set(p, kDevice, "Managed", boolean(false)); }, true,
         [](const NetworkInterfaceData& r) { EXPECT_EQ(r.isEnabled, 0); },
         "Network Manager reports that unmanaged is not managed by Network Manager."},
        {"tun0", [](OsInterfacesMockTest& t, const std::string& p) { t.set(p, kDevice, "Driver", str("tun")); }, false,
         nullptr, "Found a tap or tun device.  Ignoring it."},
        {"br0", [u](OsInterfacesMockTest& t, const std::string& p) { t.set(p, kDevice, "DeviceType", u(13)); }, false,
         nullptr, "Found a bridge interface."},
        {"wwan0", [u](OsInterfacesMockTest& t, const std::string& p) { t.set(p, kDevice, "DeviceType", u(14)); },
         false, nullptr, "Unknown/unsupported interface type 14!"},
    };
    RuntimeData runtime;
    GatherInterfaceData gatherer(&runtime);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = addEthernet(c.name);
        c.change(*this, path);
        // Marked after the device is set up, so the expected line must come from the gathering
        // itself.
        log.mark();
        // Starts as a non-null value that is never dereferenced. For an ignored device the
        // gatherer has to write null over it; leaving it alone would show as a record.
        NetworkInterfaceData* raw = reinterpret_cast<NetworkInterfaceData*>(1);
        ASSERT_TRUE(gatherer.gatherSingleDeviceInfo(path, &raw)) << log.dump();
        // The caller owns the record, so it is taken over before any check can fail.
        std::unique_ptr<NetworkInterfaceData> record(raw);
        EXPECT_EQ(record != nullptr, c.recorded);
        if (record) {
            EXPECT_EQ(record->osSpecificName, path);
            // Rows for ignored devices carry an empty function, and calling one would throw.
            if (c.check) c.check(*record);
        }
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line)) << log.dump();
        }
    }
    // No cloned-address warning where only the address in use is known.
    log.mark();
    // A device of its own, because the table can only ask for a line to be present, not absent.
    // The name is new since "noperm" already exists on the mock.
    const std::string path = addEthernet("noperm2");
    set(path, kWired, "PermHwAddress", str(""));
    NetworkInterfaceData* raw = nullptr;
    ASSERT_TRUE(gatherer.gatherSingleDeviceInfo(path, &raw));
    delete raw;
    EXPECT_FALSE(log.contains("The hardware MAC address is"));

    // A wireless card reports its permanent address even while another one is in use.
    const std::string radio = addWifi("wlan5");
    set(radio, kWireless, "HwAddress", str("02:11:11:11:11:11"));
    raw = nullptr;
    ASSERT_TRUE(gatherer.gatherSingleDeviceInfo(radio, &raw));
    std::unique_ptr<NetworkInterfaceData> record(raw);
    ASSERT_NE(record, nullptr);
    // The opposite of the "cloned" row, where the wired record takes the address in use. Here
    // 02:11:11:11:11:11 is in use and the permanent address is recorded.
    EXPECT_EQ(record->macAddress, "11:22:33:44:55:66");
}

TEST_F(OsInterfacesMockTest, UnreadableDevicesFailAlone) {
    RuntimeData runtime;
    GatherInterfaceData gatherer(&runtime);
    // Non-null at the start, so the check below shows that a failed call clears the pointer and
    // leaves nothing for the caller to free.
    NetworkInterfaceData* raw = reinterpret_cast<NetworkInterfaceData*>(1);
    EXPECT_FALSE(gatherer.gatherSingleDeviceInfo(std::string(kDevicesPrefix) + "ghost", &raw));
    EXPECT_EQ(raw, nullptr);
    EXPECT_TRUE(log.contains("Unable to get the device type information!"));
    EXPECT_TRUE(log.contains("Unknown interface type while attempting to gather type specific information!"));
    // A single space counts as an empty path and is refused with the same message.
    EXPECT_FALSE(gatherer.gatherSingleDeviceInfo(" ", &raw));
    EXPECT_TRUE(log.contains("An empty string was provided to gather general device information from!"));

    int type = 99;
    EXPECT_FALSE(gatherer.getDeviceTypeFromDevicePath("", type));
    // On failure the output keeps its old value, so callers must look at the result before using
    // the type.
    EXPECT_EQ(type, 99);
    NetworkInterfaceData record;
    EXPECT_FALSE(gatherer.getWiredInterfaceInfo("", &record));
    // The path is a real device, so the null record alone causes the refusal.
    EXPECT_FALSE(gatherer.getWirelessInterfaceInfo(wifi, nullptr));
}

TEST(GatherInterfaceDataTest, WirelessCapabilitiesBecomeCipherKeyAndBandBits) {
    struct Case {
        unsigned int flags;
        unsigned int encryption;
        unsigned int authentication;
        const char* bands;
    };
    // 0x73F combines the rows below it. Its low six bits give all ciphers (0x1, 0x8, 0x2 and 0x4
    // make 0xF) and both key kinds (0xC and 0x30 make 0x3C). 0x100 marks the bands as valid, 0x200
    // is 2.4 GHz and 0x400 is 5.8 GHz. The cipher bits are translated, not copied: flag 0x2
    // becomes 0x8.
    const Case cases[] = {
        {0x73F, 0xF, 0x3C, "2.4Ghz 5.8Ghz "},
        {0x1, 0x1, 0, "kept"},
        {0x2, 0x8, 0, "kept"},
        {0x4, 0x2, 0, "kept"},
        {0x8, 0x4, 0, "kept"},
        {0x10, 0, 0xC, "kept"},
        {0x20, 0, 0x30, "kept"},
        {0x600, 0, 0, "kept"},  // bands without the frequency-valid flag say nothing
        {0x300, 0, 0, "2.4Ghz "},
        {0x500, 0, 0, "5.8Ghz "},
        {0x100, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        NetworkInterfaceData record;
        // Old values that show what gets replaced. Encryption and authentication are overwritten,
        // so flag 0x1 gives 0x1 and not 0x11. The band text changes only with the 0x100 flag, and
        // then starts empty, as the last row shows.
        record.setEncryptionSupported(0x10);
        record.setAuthenticationSupported(0x3);
        record.setPhysSupported("kept");
        GatherInterfaceData::applyWirelessCapabilities(c.flags, record);
        EXPECT_EQ(record.getEncryptionSupported(), c.encryption);
        EXPECT_EQ(record.getAuthenticationSupported(), c.authentication);
        EXPECT_EQ(record.getPhysSupported(), c.bands);
    }
}

TEST_F(OsInterfacesMockTest, VisibleSsidsKeepEveryByteAndEveryAccessPoint) {
    const std::string radio = addWifi("wlan6");
    addAccessPoint(radio, "w6_one", "Campus");
    addAccessPoint(radio, "w6_two", "Campus");
    addAccessPoint(radio, "w6_hidden", "");
    // Added with a placeholder SSID, because AddAccessPoint takes a D-Bus string, which can hold
    // neither a NUL nor invalid UTF-8. The real bytes are set afterwards as a byte array.
    const std::string raw = addAccessPoint(radio, "w6_raw", "x");
    // The length is given because the text has a NUL as its second byte; without it the string
    // would end after "a".
    const std::string odd("a\0b\xff\xfe", 5);
    ASSERT_TRUE(set(raw, kAccessPoint, "Ssid", bytes(odd)));

    Selected session(radio, INTERFACE_TYPE_WIRELESS);
    OsInterfaces interfaces(&session.runtime);
    // The stale entry must disappear: four access points give four entries, not five.
    std::vector<SsidData> seen = {ssidOf("stale")};
    ASSERT_TRUE(interfaces.getAvailableSsids(seen)) << log.dump();
    ASSERT_EQ(seen.size(), 4u);
    // Two access points with the same SSID stay two entries, in the order they were added.
    EXPECT_EQ(seen[0].getSsidAsString(), "Campus");
    EXPECT_EQ(seen[1].getSsidAsString(), "Campus");
    // An access point that hides its name keeps its place in the list with an empty SSID.
    EXPECT_TRUE(seen[2].isEmpty());
    EXPECT_EQ(std::string(seen[3].getSsidBytes(), seen[3].getSsidLength()), odd);

    // A device that is gone: an error, and nothing of the earlier list.
    Selected gone(std::string(kDevicesPrefix) + "gone", INTERFACE_TYPE_WIRELESS, "gone0");
    OsInterfaces missing(&gone.runtime);
    // The list still holds the four entries from the first radio, so the empty result shows that a
    // failed scan clears it.
    EXPECT_FALSE(missing.getAvailableSsids(seen));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(log.contains("Unable to enumerate the access points that can be seen by interface 'gone0'!"));
}

TEST_F(OsInterfacesMockTest, InterfaceIsMadeUsableOrRefused) {
    // Adds up the pauses the code asks for. The total runs on through the test: 0 after the first
    // call shows that a usable interface costs no waiting, and 1000 after the second belongs to
    // the switch alone.
    ScriptedSleeper clock;
    const std::string radio = addWifi("wlan7");
    Selected session(radio, INTERFACE_TYPE_WIRELESS);
    OsInterfaces interfaces(&session.runtime);
    EXPECT_TRUE(interfaces.ensureInterfaceIsUp()) << log.dump();
    EXPECT_EQ(clock.totalMs(), 0);

    // Software switch off: switched on with one request and its settle pause.
    ASSERT_TRUE(set(kManagerPath, kManager, "WirelessEnabled", boolean(false)));
    log.mark();
    EXPECT_TRUE(interfaces.ensureInterfaceIsUp()) << log.dump();
    EXPECT_TRUE(log.contains("The wireless interface is not enabled.  Will attempt to enable it..."));
    EXPECT_TRUE(log.contains("Network Managers wireless support has been enabled."));
    EXPECT_EQ(clock.totalMs(), 1000);
    bool enabled = false;
    // Reads the switch back through a separate helper, so the check rests on the mock's state and
    // not on the log line. It also shows that the switch is on again for later tests.
    NetworkManagerHelper manager(nullptr);
    ASSERT_TRUE(manager.getWirelessEnabled(enabled));
    EXPECT_TRUE(enabled);

    // Hardware switch off: only the user can turn it on.
    ASSERT_TRUE(set(kManagerPath, kManager, "WirelessHardwareEnabled", boolean(false)));
    log.mark();
    EXPECT_FALSE(interfaces.wirelessIsEnabled());
    EXPECT_TRUE(log.contains("The wireless hardware appears to be disabled.  Unable to continue."));
    // Put back at once because the mock is shared; with it off, later wireless tests would be
    // refused.
    ASSERT_TRUE(set(kManagerPath, kManager, "WirelessHardwareEnabled", boolean(true)));

    // Networking off: refused before anything else is asked.
    ASSERT_TRUE(mock("SetNetworkingEnabled", [](DBusHelper& h) { return h.addBoolArg(false); }));
    log.mark();
    EXPECT_FALSE(interfaces.ensureInterfaceIsUp());
    EXPECT_TRUE(log.contains("Networking with Network Manager appears to be disabled."));
    ASSERT_TRUE(mock("SetNetworkingEnabled", [](DBusHelper& h) { return h.addBoolArg(true); }));

    // The device's own state decides; the flag only chooses the log level.
    struct Case {
        unsigned int state;
        bool managed;
        bool usable;
        const char* line;
    };
    // States 30 and 100 are usable; 10, 20 and 0 are refused, each with its own message. The last
    // row has the good state 30 but is not managed, and that alone is enough to refuse it.
    const Case cases[] = {
        {30, true, true, nullptr},
        {100, true, true, nullptr},
        {10, true, false, "The selected device isn't currently managed by Network Manager."},
        {20, true, false, "The selected device is in an unmanageable state that we cannot fix."},
        {0, true, false, "The selected device is in an unknown state that we cannot fix."},
        {30, false, false, "Network Manager is not configured to manage the interface '/org/freedesktop/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ASSERT_TRUE(set(radio, kDevice, "State", u32(c.state)));
        ASSERT_TRUE(set(radio, kDevice, "Managed", boolean(c.managed)));
        // Both passes expect the same answer and the same text; only the prefix changes from error
        // to debug.
        for (bool asError : {true, false}) {
            log.mark();
            EXPECT_EQ(interfaces.nmIsManagingSelectedInterface(asError), c.usable);
            if (c.line != nullptr) {
                EXPECT_TRUE(log.contains(std::string(asError ? "[!!! ERROR !!!] " : "*DEBUG* ") + c.line))
                    << log.dump();
            }
        }
    }

    RuntimeData empty;
    OsInterfaces unselected(&empty);
    log.mark();
    EXPECT_FALSE(unselected.ensureInterfaceIsUp());
    EXPECT_FALSE(unselected.nmIsManagingSelectedInterface(true));
    EXPECT_EQ(unselected.getIpAddress(), "");
    EXPECT_TRUE(log.contains("Either no interface is selected, or our runtime data is NULL!"));
}

TEST_F(OsInterfacesMockTest, AddressFallsBackToTheKernel) {
    // The mock knows no address for its devices; the kernel's loopback has one.
    Selected loopback(wifi, INTERFACE_TYPE_WIRELESS, "lo");
    OsInterfaces interfaces(&loopback.runtime);
    // The D-Bus path is the Wi-Fi device's but the name is "lo", so this address can only come
    // from asking the kernel by name.
    EXPECT_EQ(interfaces.getIpAddress(), "127.0.0.1");
    // The address found is also stored in the session's record, where other code can read it
    // without asking again.
    EXPECT_EQ(loopback.runtime.getSelectedInterface()->ipAddress, "127.0.0.1");

    // A name the kernel does not know, so both sources fail.
    Selected nowhere(wifi, INTERFACE_TYPE_WIRELESS, "nrvnosuch0");
    OsInterfaces none(&nowhere.runtime);
    EXPECT_EQ(none.getIpAddress(), "0.0.0.0");

    SsidData current = ssidOf("stale");
    // Having no connection is a valid answer: the call succeeds and empties the SSID. This relies
    // on the shared mock having no active connection for the device yet; the deletion test further
    // down adds one.
    EXPECT_TRUE(interfaces.getCurrentSsid(current, true));  // no active connection
    EXPECT_TRUE(current.isEmpty());
    EXPECT_TRUE(log.contains("There isn't a currently active connection."));
}

namespace {

// Stores a Wi-Fi profile bound to no device through the mock's Settings object.
std::string storeWifiProfile(const std::string& id, const std::string& ssid, int hidden) {
    // The hidden argument has three states: 1 and 0 store the property as true or false, and a
    // negative value leaves it out.
    std::vector<Variant*> device = {entry("ssid", var(bytes(ssid))), entry("mode", var(str("infrastructure")))};
    if (hidden >= 0) device.push_back(entry("hidden", var(boolean(hidden == 1))));
    // The nested values belong to the outer array, so this one pointer frees the whole tree after
    // the call.
    std::unique_ptr<Variant> settings(array({
        entry("connection", array({entry("id", var(str(id))), entry("type", var(str("802-11-wireless"))),
                                   entry("autoconnect", var(boolean(false)))})),
        entry("802-11-wireless", array(device)),
    }));
    PeerCall call("/org/freedesktop/NetworkManager/Settings", "org.freedesktop.NetworkManager.Settings");
    std::unique_ptr<Variant> reply =
        call.call("AddConnection", [&](DBusHelper& h) { return h.variantParameter(settings.get()); });
    // The reply's first element is the new profile's object path. A failed call gives empty text,
    // which callers have to check for.
    return reply && reply->getFromArrayIndex(0) != nullptr ? reply->getFromArrayIndex(0)->getString() : "";
}

std::vector<std::string> storedProfiles() { return storedProfilePaths(); }

bool has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

TEST_F(OsInterfacesMockTest, ConfiguredSsidsAndDeletingAConflictingOne) {
    // The literal is split because a "c" right after \xff would be read as another hex digit. The
    // length 9 keeps the NUL and the "net" behind it.
    const std::string odd("\xff" "corp\0net", 9);
    // Stored before the other "Campus" profile, and the order matters: the deletion below takes
    // the first match.
    const std::string hidden = storeWifiProfile("campus-hidden", "Campus", 1);
    const std::string broadcast = storeWifiProfile("campus", "Campus", -1);
    const std::string binary = storeWifiProfile("odd", odd, 0);
    ASSERT_FALSE(hidden.empty() || broadcast.empty() || binary.empty()) << log.dump();

    Selected session(wifi, INTERFACE_TYPE_WIRELESS);
    // Selected fills in only the path, type and name, so the device's address is added here.
    session.runtime.getSelectedInterface()->macAddress = "11:22:33:44:55:66";
    OsInterfaces interfaces(&session.runtime);
    std::vector<SsidData> configured = {ssidOf("stale")};
    ASSERT_TRUE(interfaces.getConfiguredSsids(configured)) << log.dump();
    // An exact count, so no earlier test may leave a Wi-Fi profile on the mock.
    ASSERT_EQ(configured.size(), 3u);
    EXPECT_EQ(configured[0].getSsidAsString(), "Campus");
    EXPECT_EQ(configured[0].getIsHidden(), SSID_HIDDEN_YES);
    EXPECT_EQ(configured[1].getSsidAsString(), "Campus");
    // This profile was stored without the hidden property, and a missing property reads as not
    // hidden.
    EXPECT_EQ(configured[1].getIsHidden(), SSID_HIDDEN_NO);
    EXPECT_EQ(std::string(configured[2].getSsidBytes(), configured[2].getSsidLength()), odd);
    EXPECT_TRUE(log.contains("Found 3 SSID(s) that are already configured on the selected interface."));

    // A conflicting profile goes only once the new network has connected: a run that ends without
    // a connection leaves it.
    SsidData campus = ssidOf("Campus");
    // Makes the match go by SSID alone: "Campus" then finds a profile stored as hidden, and the
    // binary SSID one stored as not hidden.
    campus.setIsHidden(SSID_HIDDEN_IGNORE);
    SsidData raw;
    raw.setSsid(odd.data(), static_cast<unsigned int>(odd.size()));
    raw.setIsHidden(SSID_HIDDEN_IGNORE);
    // The session's configuration object holds the pending deletions; the interface object only
    // adds to them.
    OsConfigurationBase* configuration = session.runtime.getOsConfigurationObject();
    EXPECT_TRUE(interfaces.deleteConfigurationForSsid(campus)) << log.dump();
    // Drops the pending deletion, so the keep call after it has nothing left to delete and all
    // three profiles remain.
    configuration->discardUnconnectedConfiguration();
    configuration->keepCommittedConfiguration();
    EXPECT_EQ(storedProfiles().size(), 3u);

    // Then one profile per SSID, the first found; the other one for the SSID stays.
    EXPECT_TRUE(interfaces.deleteConfigurationForSsid(campus)) << log.dump();
    EXPECT_TRUE(interfaces.deleteConfigurationForSsid(raw));
    // Two deletions are pending by now, yet nothing is gone until the keep call below carries out
    // both.
    EXPECT_EQ(storedProfiles().size(), 3u);
    configuration->keepCommittedConfiguration();
    std::vector<std::string> left = storedProfiles();
    EXPECT_FALSE(has(left, hidden));
    EXPECT_TRUE(has(left, broadcast));
    EXPECT_FALSE(has(left, binary));
    EXPECT_TRUE(log.contains("Deleted the configuration for SSID 'Campus'!"));

    SsidData nowhere = ssidOf("Nowhere");
    nowhere.setIsHidden(SSID_HIDDEN_IGNORE);
    // The search happens right away even though the deletion is put off, so an unknown SSID fails
    // here and not later.
    EXPECT_FALSE(interfaces.deleteConfigurationForSsid(nowhere));
    EXPECT_TRUE(log.contains("Unable to locate the SSID 'Nowhere' to delete!"));

    // The profile behind the device's active connection gives the current SSID.
    std::unique_ptr<Variant> devices(strings({wifi}));
    // Uses the one "Campus" profile that survived the deletions above. The connection stays on the
    // shared mock after this test.
    ASSERT_TRUE(mock("AddActiveConnection", [&](DBusHelper& h) {
        uint32_t state = 2;
        return h.variantParameter(devices.get()) && h.addStringArg(broadcast) &&
               h.addStringArg("/org/freedesktop/NetworkManager/AccessPoint/ap_psk") && h.addStringArg("campus_active") &&
               h.addUint32Arg(&state);
    }));
    SsidData current;
    ASSERT_TRUE(interfaces.getCurrentSsid(current, true)) << log.dump();
    EXPECT_EQ(current.getSsidAsString(), "Campus");
    EXPECT_TRUE(log.contains("Interface 'wlan0' is currently connected to SSID 'Campus'."));

    RuntimeData empty;
    OsInterfaces unselected(&empty);
    EXPECT_FALSE(unselected.getConfiguredSsids(configured));
    // As with the scan, a failed call leaves an empty list and not the three entries read earlier.
    EXPECT_TRUE(configured.empty());
    EXPECT_FALSE(unselected.deleteConfigurationForSsid(campus));
    log.mark();
    // The flag picks the log level: false turns the failure into a debug line, while the result
    // stays the same.
    EXPECT_FALSE(unselected.getCurrentSsid(current, false));
    EXPECT_TRUE(log.contains("*DEBUG* Unable to get the current SSID!"));
}

TEST_F(OsInterfacesMockTest, AProfileThatCannotBeDeletedKeepsItsFiles) {
    ScratchHome home;
    // Set before any certificate is handled, so that the files made and deleted here stay out of
    // the user's real home directory.
    setenv("HOME", home.path().c_str(), 1);
    const std::string certificates = home.path() + "/.certificates";
    ASSERT_EQ(mkdir(certificates.c_str(), 0700), 0);
    const std::string ca = certificates + "/CA_USTORE_Refusing.pem";
    { std::ofstream(ca) << "a CA"; }

    std::unique_ptr<Variant> settings(array({
        entry("connection", array({entry("id", var(str("refusing"))), entry("type", var(str("802-11-wireless"))),
                                   entry("autoconnect", var(boolean(false)))})),
        entry("802-11-wireless", array({entry("ssid", var(bytes("Refusing"))), entry("mode", var(str("infrastructure")))})),
        entry("802-1x", array({entry("eap", var(strings({"peap"}))), entry("identity", var(str("someone"))),
                               entry("ca-cert", var(bytes("file://" + ca + std::string(1, '\0'))))})),
    }));
    PeerCall add("/org/freedesktop/NetworkManager/Settings", "org.freedesktop.NetworkManager.Settings");
    std::unique_ptr<Variant> reply =
        add.call("AddConnection", [&](DBusHelper& h) { return h.variantParameter(settings.get()); });
    ASSERT_TRUE(reply && reply->getFromArrayIndex(0) != nullptr) << log.dump();
    const std::string path = reply->getFromArrayIndex(0)->getString();

    // NetworkManager refuses to delete the profile (a profile another user owns, a read-only store).
    auto deleteDoes = [&](const std::string& code) {
        PeerCall call(path, kMock);
        return call.call("AddMethod", [&](DBusHelper& h) {
            return h.addStringArg("org.freedesktop.NetworkManager.Settings.Connection") && h.addStringArg("Delete") &&
                   h.addStringArg("") && h.addStringArg("") && h.addStringArg(code);
        }) != nullptr;
    };
    ASSERT_TRUE(deleteDoes("raise dbus.exceptions.DBusException('refused', "
                           "name='org.freedesktop.NetworkManager.Settings.Connection.PermissionDenied')"));

    Selected session(wifi, INTERFACE_TYPE_WIRELESS);
    OsInterfaces interfaces(&session.runtime);
    SsidData refusing = ssidOf("Refusing");
    refusing.setIsHidden(SSID_HIDDEN_IGNORE);
    // This variant deletes at once, without the pending step of deleteConfigurationForSsid(), so
    // the refusal comes back as its result.
    EXPECT_FALSE(interfaces.deleteStoredConfigurationForSsid(refusing));
    EXPECT_TRUE(has(storedProfiles(), path));
    // The profile stays, so the files it names stay with it.
    EXPECT_TRUE(pathExists(ca)) << log.dump();

    // Restores the mock's normal deletion, so the same request now succeeds and only the refusal
    // explains the difference.
    ASSERT_TRUE(deleteDoes("self.ConnectionDelete(self)"));
    EXPECT_TRUE(interfaces.deleteStoredConfigurationForSsid(refusing)) << log.dump();
    EXPECT_FALSE(has(storedProfiles(), path));
    // The certificate goes only after its profile has gone. The other way round, a refused
    // deletion would leave a profile naming a file that no longer exists.
    EXPECT_FALSE(pathExists(ca));
}
