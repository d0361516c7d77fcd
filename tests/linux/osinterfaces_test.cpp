// The interface layer when NetworkManager cannot be reached: every answer is a clear failure,
// the inventory is empty, and enabling wireless gives up after its two requests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "linux/gatherinterfacedata.h"
#include "linux/osinterfaces.h"
#include "os/networkinterfacedata.h"
#include "tests/dbus/dbustestsupport.h"
#include "tests/dbus/nmtestsupport.h"
#include "worker/runtimedata.h"

using namespace nrv;

namespace {

// A wireless interface is selected in advance, so the calls under test have a device to ask about
// and the unreachable bus is what makes them fail.
class OsInterfacesUnreachableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument, 1, replaces any address already in the environment. This happens
        // before a test creates its OsInterfaces.
        setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/nrv-no-bus", 1);
        NetworkInterfaceData record;
        record.osSpecificName = "/org/freedesktop/NetworkManager/Devices/3";
        record.interfaceName = "wlan0";
        record.interfaceType = INTERFACE_TYPE_WIRELESS;
        session.setSelectedInterface(&record);
        log.mark();
    }
    RuntimeData session;
    nrvtest::LogCapture log;
    // Holds the list of sleeps that the give-up test counts.
    nrvtest::ScriptedSleeper clock;
};

}  // namespace

TEST_F(OsInterfacesUnreachableTest, EveryAnswerFails) {
    OsInterfaces interfaces(&session);
    EXPECT_TRUE(interfaces.findInterfaces().empty());
    EXPECT_TRUE(log.contains("Unable to gather device paths from Network Manager.  Is Network Manager running!?"));
    EXPECT_TRUE(log.contains("Unable to gather device information from Network Manager!"));
    EXPECT_FALSE(interfaces.networkServiceReachable());
    EXPECT_TRUE(log.contains("Unable to reach NetworkManager on the system bus, so no interface of this device can "
                             "be listed."));

    EXPECT_FALSE(interfaces.ensureInterfaceIsUp());
    EXPECT_TRUE(log.contains("Unable to determine the overall state of networking with Network Manager!"));
    // The list starts with a stale entry, so finding it empty afterwards proves that a failed call
    // clears its output instead of leaving old networks in it.
    std::vector<SsidData> list = {nrvtest::ssidOf("stale")};
    EXPECT_FALSE(interfaces.getAvailableSsids(list));
    EXPECT_TRUE(list.empty());
    // The entry is put back because the previous call emptied the list; without it the next check
    // would prove nothing.
    list.push_back(nrvtest::ssidOf("stale"));
    EXPECT_FALSE(interfaces.getConfiguredSsids(list));
    EXPECT_TRUE(list.empty());
    SsidData ssid = nrvtest::ssidOf("Campus");
    EXPECT_FALSE(interfaces.deleteConfigurationForSsid(ssid));
    EXPECT_FALSE(interfaces.getCurrentSsid(ssid, true));
    EXPECT_FALSE(interfaces.nmIsManagingSelectedInterface(true));
    // The kernel has no wlan0 here either.
    EXPECT_EQ(interfaces.getIpAddress(), "0.0.0.0");
    // These two return true even with no bus, so their result does not tell a caller that
    // NetworkManager did anything. bounceInterface also accepts a null argument here.
    EXPECT_TRUE(interfaces.requestIpAddress());
    EXPECT_TRUE(interfaces.bounceInterface(nullptr));
}

TEST_F(OsInterfacesUnreachableTest, EnablingWirelessGivesUpAfterTwoRequests) {
    OsInterfaces interfaces(&session);
    // The result is false although the logged text speaks of assuming that wireless is enabled.
    EXPECT_FALSE(interfaces.wirelessIsEnabled());
    EXPECT_TRUE(log.contains("Unable to determine the state of the wireless hardware!  Will assume it is enabled and "
                             "continue!"));
    // A new mark separates the messages of the state query above from those of the enabling
    // attempt counted below.
    log.mark();
    EXPECT_FALSE(interfaces.enableWireless());
    // The exact count catches both a missing retry and an endless one.
    EXPECT_EQ(log.count("Failed to request that wireless support be enabled on Network Manager!"), 2u);
    EXPECT_EQ(clock.sleeps.size(), 40u);  // one short tick per poll
}
