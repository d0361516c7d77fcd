// The access-point dump against the Wi-Fi device of the NetworkManager mock.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "dbus/networkmanagerutils.h"
#include "os/networkinterfacedata.h"
#include "tests/dbus/dbustestsupport.h"
#include "worker/runtimedata.h"

using namespace nrv;
using namespace nrvtest;

// The device path comes from the environment of the mock bed. The case without a selected
// interface runs first, while the runtime data is still empty, and must end in a log line instead
// of a list.
TEST(AccessPointDumpTest, ShowsEveryVisibleAccessPointAndOnlyTheFlagsThatAreSet) {
    const char* device = getenv("NMTB_MOCK_WIFI_DEVICE");
    ASSERT_NE(device, nullptr) << "not inside the mock bed";
    LogCapture log;
    RuntimeData runtime;
    NetworkManagerUtils unselected(&runtime);
    unselected.dumpVisibleSsids();
    EXPECT_TRUE(log.contains("There was no interface selected while attempting to get a list of visible SSIDs!"));

    NetworkInterfaceData record;
    record.osSpecificName = device;
    record.interfaceType = INTERFACE_TYPE_WIRELESS;
    runtime.setSelectedInterface(&record);
    NetworkManagerUtils utils(&runtime);
    // Moving the mark keeps the lines of the unselected attempt out of the counts below.
    log.mark();
    utils.dumpVisibleSsids();
    EXPECT_TRUE(log.contains(" *****  Available SSIDs (3 total) *****")) << log.dump();
    // The header is counted as well as the total, so an access point that was counted but not
    // printed would show up here.
    EXPECT_EQ(log.count("\t----- Available SSID ----- "), 3u);
    for (const char* ssid : {"TestNet-PSK", "TestNet-EAP", "TestNet-Open"}) {
        EXPECT_TRUE(log.contains(std::string("\t\t          SSID  : ") + ssid)) << ssid;
    }
    // The open network has no flags of any kind; the two protected ones carry RSN settings.
    EXPECT_EQ(log.count("\t\t          Flags : "), 2u);
    // The WPA line appears for the same two networks as the RSN line, while mode and signal
    // strength are printed for all three.
    EXPECT_EQ(log.count("\t\t   WPA Settings : "), 2u);
    EXPECT_EQ(log.count("\t\t   RSN Settings : "), 2u);
    EXPECT_TRUE(log.contains("\t\t   RSN Settings : PSK - Pairwise : CCMP   Group : CCMP"));
    EXPECT_EQ(log.count("\t\t            Mode : "), 3u);
    EXPECT_EQ(log.count("\t\tSignal Strength : "), 3u);
}
