// The interface inventory and interface control against the real
// NetworkManager 1.42 of the test bed and its veth, with a real DHCP lease.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dbus/networkmanagerdevicehelper.h"
#include "dbus/networkmanagerhelper.h"
#include "dbus/networkmanagersettingsconnectionhelper.h"
#include "linux/gatherinterfacedata.h"
#include "linux/osinterfaces.h"
#include "os/networkinterfacedata.h"
#include "tests/dbus/dbustestsupport.h"
#include "tests/dbus/nmtestsupport.h"
#include "worker/runtimedata.h"

using namespace nrv;
using namespace nrvtest;

namespace {

// If the file cannot be opened, getline leaves the string empty, so a missing path gives "" rather
// than an error.
std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The cast to unsigned char matters because toupper is undefined for negative values, which a
// plain char can hold.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text;
}

// Tests here share one runtime and one log capture, and need the interface name from the test
// bed's environment.
class OsInterfacesRealTest : public ::testing::Test {
protected:
    void SetUp() override {
        iface = env("NMTB_IFACE");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an empty
        // interface name.
        ASSERT_FALSE(iface.empty()) << "run inside testbed/run-with-nm";
        log.mark();
    }
    // The records outlive the gatherer, which is local to this call. The caller owns them and
    // hands them back to freeNetworkInterfaceDataArray.
    std::vector<NetworkInterfaceData*> gather() {
        GatherInterfaceData gatherer(&runtime);
        return gatherer.getInterfaceData();
    }
    // Waits (real time, bounded) until the device reports the state.
    bool deviceReaches(const std::string& path, unsigned int wanted) {
        NetworkManagerDeviceHelper device(nullptr, path);
        // 400 polls with 25 ms pauses allow about 10 seconds, plus the time the state queries
        // take. A failed query counts as "not yet" and is tried again.
        for (int i = 0; i < 400; ++i) {
            unsigned int state = 0;
            if (device.getState(state) && state == wanted) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }
    LogCapture log;
    RuntimeData runtime;
    std::string iface;
};

}  // namespace

TEST_F(OsInterfacesRealTest, VethIsListedAsWiredWithItsLeaseAndLoopbackIsNot) {
    {
        OsInterfaces interfaces(&runtime);
        std::vector<NetworkInterfaceData*> found = interfaces.findInterfaces();
        EXPECT_FALSE(found.empty());
        EXPECT_TRUE(interfaces.networkServiceReachable());
        GatherInterfaceData::freeNetworkInterfaceDataArray(found);
    }
    std::vector<NetworkInterfaceData*> records = gather();
    NetworkInterfaceData* veth = nullptr;
    // The loop has no early exit, so every record is checked for the loopback name even after the
    // veth is found.
    for (NetworkInterfaceData* record : records) {
        EXPECT_NE(record->interfaceName, "lo");
        if (record->interfaceName == iface) veth = record;
    }
    ASSERT_NE(veth, nullptr) << log.dump();
    EXPECT_EQ(veth->interfaceType, INTERFACE_TYPE_WIRED);
    // Both sides are upper-cased, so only the digits of the hardware address count, not the case
    // in which each source writes it.
    EXPECT_EQ(upper(veth->macAddress), upper(firstLine("/sys/class/net/" + iface + "/address")));
    EXPECT_EQ(veth->getDriverName(), "veth");
    EXPECT_FALSE(veth->driverVersion.empty());  // read from a NetworkManager newer than 0.9.4.0
    EXPECT_EQ(veth->isEnabled, 1);
    EXPECT_EQ(veth->hasLink, 1);
    EXPECT_EQ(veth->ipAddress, "0.0.0.0");  // not connected yet
    // rfind with start position 0 can match only at the beginning, so a result of 0 means "starts
    // with this prefix" and npos means it does not.
    EXPECT_EQ(veth->osSpecificName.rfind("/org/freedesktop/NetworkManager/Devices/", 0), 0u);
    // The path is copied out because veth points at one of the records freed on the next line.
    const std::string devicePath = veth->osSpecificName;
    GatherInterfaceData::freeNetworkInterfaceDataArray(records);

    // A real wired activation with a DHCP lease from the bed's peer.
    std::unique_ptr<Variant> profile(array({
        entry("connection", array({entry("id", var(str("Vantrel Inventory"))),
                                   entry("type", var(str("802-3-ethernet"))),
                                   entry("uuid", var(str("6c0ffee0-2222-4222-8333-444455556666"))),
                                   entry("autoconnect", var(boolean(false))),
                                   entry("interface-name", var(str(iface)))})),
        entry("802-3-ethernet", array({entry("auto-negotiate", var(boolean(false)))})),
        entry("ipv4", array({entry("method", var(str("auto")))})),
        entry("ipv6", array({entry("method", var(str("disabled")))})),
    }));
    NetworkManagerHelper manager(nullptr);
    std::string connectionPath;
    std::string activePath;
    // Two different paths come back: the active one is needed to deactivate below, the connection
    // one to delete the stored profile.
    ASSERT_TRUE(manager.addAndActivateConnection(profile.get(), devicePath, connectionPath, activePath))
        << log.dump();
    // The address is read only after this wait, since the activation call can return before the
    // lease has arrived.
    ASSERT_TRUE(deviceReaches(devicePath, 100));

    const std::string net = env("NMTB_NET") + ".";
    records = gather();
    // If the interface is missing from the second inventory this stays empty, and the prefix check
    // below fails.
    std::string listed;
    for (NetworkInterfaceData* record : records) {
        if (record->interfaceName == iface) listed = record->ipAddress;
    }
    GatherInterfaceData::freeNetworkInterfaceDataArray(records);
    EXPECT_EQ(listed.rfind(net, 0), 0u) << listed;

    // The ipAddress of this record is not filled in here.
    NetworkInterfaceData selected;
    selected.osSpecificName = devicePath;
    selected.interfaceName = iface;
    selected.interfaceType = INTERFACE_TYPE_WIRED;
    runtime.setSelectedInterface(&selected);
    OsInterfaces interfaces(&runtime);
    EXPECT_EQ(interfaces.getIpAddress(), listed);
    // getIpAddress is expected to store the address in the runtime's selected interface as well as
    // return it, so this check must follow the call.
    EXPECT_EQ(runtime.getSelectedInterface()->ipAddress, listed);
    // The kernel's view of the same lease.
    EXPECT_EQ(interfaces.altGetIpAddressForSelectedInterface(), listed);
    EXPECT_EQ(OsInterfaces::kernelIpv4Address("lo"), "127.0.0.1");
    EXPECT_EQ(OsInterfaces::kernelIpv4Address("nrvnosuch0"), "0.0.0.0");

    EXPECT_TRUE(interfaces.ensureInterfaceIsUp()) << log.dump();
    // A wired profile has no SSID to report.
    SsidData current;
    EXPECT_FALSE(interfaces.getCurrentSsid(current, true));
    EXPECT_TRUE(log.contains("Unable to get the SSID information from the path : " + connectionPath));

    // Clean-up runs in order: deactivate, wait for the device to leave the connection, then delete
    // the profile, so it does not stay stored in NetworkManager.
    ASSERT_TRUE(manager.deactivateConnection(activePath));
    EXPECT_TRUE(deviceReaches(devicePath, 30));
    NetworkManagerSettingsConnectionHelper stored(nullptr, connectionPath);
    EXPECT_TRUE(stored.deleteConnection());
    // Without a lease, neither NetworkManager nor the kernel has an address.
    EXPECT_EQ(interfaces.getIpAddress(), "0.0.0.0");
}
