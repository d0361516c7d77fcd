/*
 * Checks the cached inventory of network interfaces, the log dump of single records and the
 * filtered lists built from the inventory, all against a simulated machine. Tests change the
 * machine's state, call the interfaces object or an InterfacesDataHelper, and then compare
 * results, call counts and captured log lines. The helper is given only the runtime data and
 * reaches the same interfaces through it. The inventory is kept until it is freed, so a test has
 * to set up the machine before the first query.
 */
#include "os/osinterfacesbase.h"

#include "config/conditionelement.h"
#include "config/conditionselement.h"
#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/profileelement.h"
#include "config/profileselement.h"
#include "os/interfacesdatahelper.h"
#include "tests/linuxdouble/doubleinterfaces.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/util/capturedlog.h"
#include "worker/runtimedata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace nrv {
namespace {

// The simulated machine is global, so it is reset before the interfaces are installed. Otherwise
// records and call counts from an earlier test would show up here.
class OsInterfacesBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        linuxdouble::reset();
        interfaces = linuxdouble::installInterfaces(&runtime);
    }

    // Counts whole lines that are equal to the text, which lets a test prove that something was
    // logged once and not twice.
    std::size_t count(const std::string& line) {
        const std::vector<std::string> lines = log.lines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }

    test::CapturedLog log;
    RuntimeData runtime;
    linuxdouble::DoubleInterfaces* interfaces = nullptr;
};

// Three queries in a row cost one look at the machine. After freeInterfaceData the next query
// looks again, so the counter goes from 1 to 2, and so does the number of logged inventories.
TEST_F(OsInterfacesBaseTest, InventoryIsGatheredOnceUntilFreed) {
    log.mark();
    const auto first = interfaces->getInterfaceData();
    const auto second = interfaces->getInterfaceData();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(interfaces->getNumberOfInterfaces(), 1);
    EXPECT_EQ(linuxdouble::machine().findInterfacesCalls, 1);
    EXPECT_EQ(count(" -- All known/available interfaces :"), 1u);

    interfaces->freeInterfaceData();
    EXPECT_TRUE(log.contains("*DEBUG* Freeing all network interface data!"));
    interfaces->getInterfaceData();
    EXPECT_EQ(linuxdouble::machine().findInterfacesCalls, 2);
    EXPECT_EQ(count(" -- All known/available interfaces :"), 2u);

    interfaces->freeInterfaceData();
    log.mark();
    // Freeing twice is allowed. The second call finds nothing cached and just logs that.
    interfaces->freeInterfaceData();
    EXPECT_TRUE(log.contains("*DEBUG* No interfaces cached that need to be freed.. Moving on.."));
}

// An empty result does not count as cached. Both queries ask the machine, which gives 2 calls
// where a filled inventory would give 1.
TEST_F(OsInterfacesBaseTest, EmptyInventoryIsAskedForAgain) {
    linuxdouble::machine().interfaces.clear();
    EXPECT_TRUE(interfaces->getInterfaceData().empty());
    EXPECT_EQ(interfaces->getNumberOfInterfaces(), 0);
    EXPECT_EQ(linuxdouble::machine().findInterfacesCalls, 2);
}

TEST_F(OsInterfacesBaseTest, DumpOfWiredAndWirelessRecords) {
    NetworkInterfaceData wired;
    wired.friendlyName = "Ethernet";
    wired.interfaceType = 1;
    wired.setUsingDhcp(0);
    wired.hasLink = 0;
    wired.isEnabled = 0;
    wired.setDriverDate("2020");
    // The mark starts a new stretch of log, so the line count and the indexes below refer to this
    // dump alone.
    log.mark();
    interfaces->dumpSingleInterfaceToLog(&wired);
    const std::vector<std::string> wiredLines = log.lines();
    ASSERT_EQ(wiredLines.size(), 20u) << "the empty line after the driver date is dropped by the logger";
    EXPECT_EQ(wiredLines[0], "   - Ethernet");
    EXPECT_EQ(wiredLines[5], "\t\tInterface type   : Wired");
    EXPECT_EQ(wiredLines[7], "\t\tAddressing       : Static");
    EXPECT_EQ(wiredLines[9], "\t\tHas Link         : No");
    EXPECT_EQ(wiredLines[10], "\t\tEnabled/Disabled : DISABLED");
    EXPECT_EQ(wiredLines.back(), "\t\tDriver Date      : 2020");

    log.mark();
    interfaces->dumpSingleInterfaceToLog(linuxdouble::machine().interfaces[0].get());
    const std::vector<std::string> wirelessLines = log.lines();
    // A wireless record has the same 20 lines as a wired one plus 5 more: the heading at index 20
    // and four details at 21 to 24. Adding a line to the common part shifts all of these indexes.
    ASSERT_EQ(wirelessLines.size(), 25u);
    EXPECT_EQ(wirelessLines[5], "\t\tInterface type   : Wireless");
    EXPECT_EQ(wirelessLines[7], "\t\tAddressing       : DHCP");
    EXPECT_EQ(wirelessLines[20], "\t\t ---  Wireless specific info : ");
    EXPECT_EQ(wirelessLines[21], "\t\t\tEncryption Supported         : CCMP TKIP WEP40 WEP104 ");
    EXPECT_EQ(wirelessLines[22], "\t\t\tAuthentication Supported     : RSN RSN-PSK WPA WPA-PSK ");
    EXPECT_EQ(wirelessLines[23], "\t\t\tPHYs Supported               : 2.4Ghz 5.8Ghz ");
    EXPECT_EQ(wirelessLines[24], "\t\t\tSignal Strength (last probe) : 70");
}

// Types outside the known values share one word, as -2 and 7 show. Nothing but the type is set, so
// the link and enabled lines also show what a record says before it has been filled in.
TEST_F(OsInterfacesBaseTest, TypeWordsOfTheDump) {
    struct Case {
        int type;
        const char* word;
    };
    const Case cases[] = {{1, "Wired"}, {0, "BOTH!?  (Error)"}, {-1, "Unused (Error)"},
                          {-2, "Unknown (Error)"}, {7, "Unknown (Error)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        NetworkInterfaceData record;
        record.interfaceType = c.type;
        log.mark();
        interfaces->dumpSingleInterfaceToLog(&record);
        EXPECT_TRUE(log.contains(std::string("\t\tInterface type   : ") + c.word));
        EXPECT_TRUE(log.contains("\t\tEnabled/Disabled : UNKNOWN"));
        EXPECT_TRUE(log.contains("\t\tHas Link         : Unknown"));
    }
}

TEST_F(OsInterfacesBaseTest, BaseAnswersAndConfiguredSsids) {
    EXPECT_FALSE(interfaces->canActiveProbeSsid());
    SsidData ssid;
    ssid.setSsid("Lab");
    log.mark();
    // The qualified name calls the base class version directly, even if the installed object
    // overrides it.
    EXPECT_FALSE(interfaces->OsInterfacesBase::findSsidWithActiveProbe(ssid));
    EXPECT_TRUE(log.contains("[!!! ERROR !!!] Attempted to do a wireless active probe on an OS where that "
                             "functionality isn't supported!"));
    EXPECT_TRUE(interfaces->OsInterfacesBase::shouldReportMacAddress());

    linuxdouble::machine().configuredSsids = {"Other", "Lab"};
    bool configured = false;
    ssid.setIsHidden(SSID_HIDDEN_IGNORE);
    // The return value and the output answer different questions: whether the lookup worked, and
    // whether the SSID was found. For "Missing" they are true and false, and configured is reset
    // from its earlier true.
    EXPECT_TRUE(interfaces->ssidIsConfigured(ssid, configured));
    EXPECT_TRUE(configured);
    ssid.setSsid("Missing");
    EXPECT_TRUE(interfaces->ssidIsConfigured(ssid, configured));
    EXPECT_FALSE(configured);
}

// Asking again for the same type returns the same pointer. Asking for another type can replace the
// kept list, so pointers from earlier calls are not used after that.
TEST_F(OsInterfacesBaseTest, HelperKeepsOneListAndNeverAStaleOne) {
    auto wiredRecord = std::make_shared<NetworkInterfaceData>();
    wiredRecord->friendlyName = "Ethernet";
    wiredRecord->interfaceName = "eth0";
    wiredRecord->interfaceType = 1;
    // No type is set on this record, so it reaches the list with -2 and is not dropped.
    auto untyped = std::make_shared<NetworkInterfaceData>();
    untyped->interfaceName = "odd0";
    linuxdouble::machine().interfaces.push_back(wiredRecord);
    linuxdouble::machine().interfaces.push_back(untyped);

    InterfacesDataHelper helper(&runtime);
    InterfacesData* all = helper.getAvailableInterfaces(0);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(helper.getAvailableInterfaces(0), all);
    // The simulated machine starts with wlan0, and the two records pushed above make three.
    ASSERT_EQ(all->getInterfaceCount(), 3u);
    EXPECT_EQ(all->getInterfaceAt(0).osName(), "wlan0");
    EXPECT_EQ(all->getInterfaceAt(1).interfaceType(), 1);
    EXPECT_EQ(all->getInterfaceAt(2).interfaceType(), -2);

    // No network is selected, so no type is in use: the related list is empty but built.
    InterfacesData* related = helper.getAvailableInterfaces(1);
    ASSERT_NE(related, nullptr);
    EXPECT_EQ(related->getInterfaceCount(), 0u);
    EXPECT_EQ(helper.getAvailableInterfaces(1), related);

    log.mark();
    EXPECT_EQ(helper.getAvailableInterfaces(7), nullptr);
    EXPECT_TRUE(log.contains(
        "[!!! ERROR !!!] Unknown list type of '7' while trying to get a filtered list of interfaces."));
    // The failed request dropped the kept list; the next one builds a new list (ASan would catch
    // any use of the deleted one).
    InterfacesData* again = helper.getAvailableInterfaces(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getInterfaceCount(), 3u);
}

// A kind of interface is offered when the selected network has a profile for this system and that
// kind. The ubuntu profile with TYPE 2 lets wlan0 in. The fedora profile with TYPE 1 does not
// match the system, so eth0 stays out.
TEST_F(OsInterfacesBaseTest, HelperOffersOnlyTheKindsTheSelectedNetworkCanUse) {
    auto wiredRecord = std::make_shared<NetworkInterfaceData>();
    wiredRecord->friendlyName = "Ethernet";
    wiredRecord->interfaceName = "eth0";
    wiredRecord->interfaceType = INTERFACE_TYPE_WIRED;
    linuxdouble::machine().interfaces.push_back(wiredRecord);

    // A wireless profile for this machine (Ubuntu 16.04) and a wired one for another system only.
    auto condition = [](const char* key, const char* value) {
        auto* element = new ConditionElement();
        element->mKey = key;
        element->mOperator = "EQ";
        element->mValue = value;
        return element;
    };
    auto profile = [](std::vector<ConditionElement*> conditions) {
        auto* element = new ProfileElement();
        element->mConditions = new ConditionsElement();
        element->mConditions->mConditionElements = std::move(conditions);
        return element;
    };
    auto* item = new NetworkItemElement();
    item->mProfiles = new ProfilesElement();
    item->mProfiles->mProfileElements = {profile({condition("OS", "ubuntu"), condition("TYPE", "2")}),
                                         profile({condition("OS", "fedora"), condition("TYPE", "1")})};
    auto* root = new NetworkElement();
    root->mNetworkItems.push_back(new NetworkItemsElement());
    root->mNetworkItems[0]->mNetworkItemElements.push_back(item);
    runtime.setConfigurationData(root);
    // The selected item is the same object that hangs in the tree under root, not a copy.
    runtime.setSelectedNetworkItem(item);

    InterfacesDataHelper helper(&runtime);
    log.mark();
    InterfacesData* related = helper.getAvailableInterfaces(1);
    ASSERT_NE(related, nullptr);
    ASSERT_EQ(related->getInterfaceCount(), 1u);
    EXPECT_EQ(related->getInterfaceAt(0).osName(), "wlan0");
    EXPECT_EQ(related->getInterfaceAt(0).interfaceType(), INTERFACE_TYPE_WIRELESS);
    EXPECT_TRUE(log.contains("*DEBUG* We have wireless configuration options for this OS.  Will include wireless "
                             "interfaces in the list."));
    // The missing wired message shows that the fedora profile was passed over, and not that eth0
    // was lost at a later step.
    EXPECT_FALSE(log.contains("*DEBUG* We have wired configuration options for this OS.  Will include wired "
                              "interfaces in the list."));
    EXPECT_TRUE(log.errors().empty());

    // Every interface is still offered when all are asked for.
    InterfacesData* all = helper.getAvailableInterfaces(0);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->getInterfaceCount(), 2u);
}

// A null result means the list could not be built, here for lack of runtime data or of interfaces.
// That differs from an empty list, which means that nothing matched, so callers have to check for
// null before they count.
TEST_F(OsInterfacesBaseTest, HelperFailsWithoutInterfacesOrRuntime) {
    InterfacesDataHelper orphan(nullptr);
    log.mark();
    EXPECT_EQ(orphan.getAvailableInterfaces(0), nullptr);
    EXPECT_TRUE(log.contains("[!!! ERROR !!!] Runtime data is NULL!"));

    linuxdouble::machine().interfaces.clear();
    InterfacesDataHelper helper(&runtime);
    log.mark();
    EXPECT_EQ(helper.getAvailableInterfaces(0), nullptr);
    EXPECT_TRUE(log.contains("[!!! ERROR !!!] Unable to create a list of all interfaces.  No interfaces were "
                             "provided to look at!"));
    EXPECT_TRUE(log.contains(
        "[!!! ERROR !!!] Unable to get a list of all of the interfaces that the UI might choose!"));
    EXPECT_EQ(helper.getAvailableInterfaces(1), nullptr);
}

}  // namespace
}  // namespace nrv
