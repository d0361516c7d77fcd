// Network selection (900), interface selection (1000), already configured (800) and user
// information (200), each run step by step over a parsed configuration and the doubled Linux
// layer (Ubuntu 16.04).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/profileelement.h"
#include "config/profileselement.h"
#include "os/osinterfacesbase.h"
#include "os/interfacesdata.h"
#include "os/networkinterfacedata.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/worker/doubledsessiontest.h"
#include "worker/alreadyconfiguredphase.h"
#include "worker/networkconfigurationsdata.h"
#include "worker/selectinterfaceconfigurationphase.h"
#include "worker/selectnetworkconfigurationphase.h"
#include "worker/userinformationphase.h"

namespace {

using nrvtest::itemXml;
using nrvtest::profileXml;
using nrvtest::ubuntuConditions;

// The argument of ubuntuConditions is the interface type, 2 for wireless and 1 for wired. The
// Fedora profile never fits the doubled Ubuntu machine but could fit another system.
const std::string kWireless = profileXml("Wireless", ubuntuConditions(2));
const std::string kWired = profileXml("Wired", ubuntuConditions(1));
const std::string kFedoraOnly = profileXml("Fedora", nrvtest::conditionXml("OS", "EQ", "fedora"));

// Copies the standard wireless record before changing it, so each interface of a test has a record
// of its own. Link and enabled state take 1, 0 or -1; the selection rules count only 1 as a yes.
std::shared_ptr<nrv::NetworkInterfaceData> wireless(const std::string& name, int link, int enabled)
{
    auto record = std::make_shared<nrv::NetworkInterfaceData>(*nrv::linuxdouble::standardWirelessInterface());
    record->interfaceName = name;
    record->friendlyName = "Wireless " + name;
    record->hasLink = link;
    record->isEnabled = enabled;
    return record;
}

class PhaseTest : public nrvtest::DoubledSessionTest {
protected:
    void load(const std::string& items) { loadDocument(nrvtest::networkDocument("", items)); }

    nrv::NetworkItemElement* item(unsigned int index) { return itemAt(index); }

    // Gives an empty string when nothing is selected, so that a table can hold "" for that
    // outcome.
    std::string selectedName()
    {
        nrv::NetworkItemElement* selected = session.getSelectedNetworkItem();
        return selected != nullptr ? selected->mName : "";
    }

    std::string selectedInterface()
    {
        nrv::NetworkInterfaceData* selected = session.getSelectedInterface();
        return selected != nullptr ? selected->interfaceName : "";
    }

    bool logged(const std::string& needle) { return callbacks.logged(needle); }

    // The session lets go of the record before it is deleted, so it never holds a freed pointer.
    // With nothing selected the delete does nothing.
    void clearSelectedInterface()
    {
        nrv::NetworkInterfaceData* earlier = session.getSelectedInterface();
        session.setSelectedInterface(nullptr);
        delete earlier;
    }

    // The machine's interfaces, in place of the standard wlan0.
    void machineHas(const std::vector<std::shared_ptr<nrv::NetworkInterfaceData>>& interfaces)
    {
        nrv::linuxdouble::machine().interfaces = interfaces;
        // Records gathered earlier are dropped, so that the next look at the interfaces finds the
        // new list and not the previous one.
        session.getOsInterfacesObject()->freeInterfaceData();
    }
};

// ---- network selection ----

// Nothing offered on this machine: a configuration that could fit some system blames the system
// (the configuration's own unsupported-system message, 20); one that fits no system at all is
// named as broken (3), with a line saying what to change. Either way the phase stays at state 0.
TEST_F(PhaseTest, NoItemForThisMachineNamesTheSystemOrTheBrokenConfiguration)
{
    // Ending shared by the three cases whose condition can hold nowhere. It begins with two spaces
    // because it follows directly on the sentence that names the condition.
    const std::string fix = "  Use EQ for OS, EQ or GE for VERSION, and 1 (wired) or 2 (wireless) for TYPE.";
    // Has no conditions block at all, which is not the same as an empty one: the empty block
    // applies to every system, the absent one to none.
    const std::string noConditions = "<profile><name>Anywhere</name><sections></sections></profile>";
    struct Case {
        const char* name;
        std::string document;
        int want;
        std::string line;
    };
    // The first row gives 20 because OS EQ fedora can hold on a Fedora machine. The row with
    // VERSION LE 22.04 gives 3 although 16.04 is the lower number: VERSION takes only EQ and GE,
    // so the condition holds nowhere. Some rows give only the part of the message that sets them
    // apart.
    const Case cases[] = {
        {"another system's profile", nrvtest::networkDocument("", itemXml("Fedora", kFedoraOnly)), 20,
         "No network item of the configuration has a profile whose conditions fit this system (Ubuntu 16.4.0).  The "
         "configuration's message for unsupported systems is shown; to offer a network here, add a profile whose "
         "conditions this system meets."},
        {"no network items", nrvtest::networkDocument("", ""), 3,
         "Unable to offer a network: the configuration has no network items.  Add a <network_item> with its "
         "profiles inside <network_items>."},
        {"no network items block",
         "<contents><content><network version=\"1\"><name>Test Network</name></network></content></contents>", 3,
         "Unable to offer a network: the configuration has no network items."},
        {"only a hidden item", nrvtest::networkDocument("", itemXml("Hidden", kWireless, " is_hidden=\"1\"")), 3,
         "Unable to offer a network: every network item is flagged is_hidden, and a hidden item is only reached as "
         "the next network of another.  Offer at least one item without is_hidden."},
        {"an item without profiles", nrvtest::networkDocument("", itemXml("Empty", "")), 3,
         "Unable to offer a network: the network item 'Empty' has no profiles.  Add a <profile> inside its "
         "<profiles>."},
        {"a profile without conditions", nrvtest::networkDocument("", itemXml("Staff", noConditions)), 3,
         "Unable to offer a network: the profile 'Anywhere' of the network item 'Staff' has no <conditions> block, "
         "so it applies to no system.  Add one; an empty <conditions/> applies to every system."},
        // The fallback meant for every other system is the broken part, not this system.
        {"a fallback without conditions", nrvtest::networkDocument("", itemXml("Staff", kFedoraOnly + noConditions)),
         3, "the profile 'Anywhere' of the network item 'Staff' has no <conditions> block"},
        {"a condition that holds nowhere",
         nrvtest::networkDocument(
             "", itemXml("Staff", profileXml("Old", nrvtest::conditionXml("VERSION", "LE", "22.04")))),
         3,
         "Unable to offer a network: the profile 'Old' of the network item 'Staff' has a condition that holds on no "
         "system (key 'VERSION', operator 'LE', value '22.04')." + fix},
        {"an interface type that is neither", nrvtest::networkDocument(
             "", itemXml("Staff", profileXml("Any", nrvtest::conditionXml("TYPE", "EQ", "0")))), 3,
         "(key 'TYPE', operator 'EQ', value '0')." + fix},
        {"an operator OS does not take", nrvtest::networkDocument(
             "", itemXml("Staff", profileXml("Any", nrvtest::conditionXml("OS", "NE", "fedora")))), 3,
         "(key 'OS', operator 'NE', value 'fedora')." + fix},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadDocument(c.document);
        // The session and its recorded lines last through all rows, so a message from an earlier
        // row could otherwise satisfy this one.
        callbacks.logLines.clear();
        nrv::SelectNetworkConfigurationPhase phase(&session);
        EXPECT_EQ(phase.run(), c.want);
        // The phase has not left state 0, so a second run judges the configuration again and has
        // to reach the same result.
        EXPECT_EQ(phase.run(), c.want);
        EXPECT_EQ(phase.getState(), 0u);
        EXPECT_EQ(session.getSelectedNetworkItem(), nullptr);
        EXPECT_TRUE(logged(c.line));
    }
}

TEST_F(PhaseTest, TheOnlyItemForThisMachineIsTakenWithoutAsking)
{
    // Three items shrink to one: Fedora does not fit the system and Hidden is not offered, which
    // leaves Staff.
    load(itemXml("Fedora", kFedoraOnly) + itemXml("Staff", kWireless) +
         itemXml("Hidden", kWireless, " is_hidden=\"1\""));
    nrv::SelectNetworkConfigurationPhase phase(&session);
    EXPECT_EQ(phase.run(), 1000);
    // 900 marks the start of the phase and 902 announces the automatic choice.
    EXPECT_EQ(callbacks.statuses, (std::vector<int>{900, 902}));
    EXPECT_EQ(selectedName(), "Staff");
}

TEST_F(PhaseTest, APreSetNetworkNameIsTakenOnlyWhenItNamesAnOfferedItem)
{
    struct Case {
        const char* preSet;
        int result;
        const char* selected;
    };
    // The name must match exactly: "guest" and "Guest " differ from "Guest" and lead to the
    // question, 901. Hidden and Fedora exist in the configuration but are not offered, so naming
    // them does not help. Of the two items called Twin the first is taken, which its description
    // shows.
    const Case cases[] = {
        {"Guest", 1000, "Guest"},
        {"guest", 901, ""},
        {"Guest ", 901, ""},
        {"Hidden", 901, ""},
        {"Fedora", 901, ""},
        {"Twin", 1000, "Twin"},
        {" ", 901, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preSet);
        load(itemXml("Staff", kWireless) + itemXml("Guest", kWireless) + itemXml("Hidden", kWireless, " is_hidden=\"1\"") +
             itemXml("Fedora", kFedoraOnly) + itemXml("Twin", kWireless, "", "<description>first</description>") +
             itemXml("Twin", kWired, "", "<description>second</description>"));
        session.preSetNetworkName = c.preSet;
        callbacks.statuses.clear();
        nrv::SelectNetworkConfigurationPhase phase(&session);
        EXPECT_EQ(phase.run(), c.result);
        // The selection of an earlier row must not linger: the first row takes Guest, and the
        // second expects nothing selected.
        EXPECT_EQ(selectedName(), c.selected);
        // A pre-set name is taken without the 902 that announces an automatic choice.
        EXPECT_EQ(callbacks.statuses, std::vector<int>{900});
        if (std::string(c.selected) == "Twin") {
            EXPECT_EQ(session.getSelectedNetworkItem()->mDescription, "first");
        }
    }
}

TEST_F(PhaseTest, TheUserMustChooseAmongSeveralItems)
{
    load(itemXml("Staff", kWireless) + itemXml("Guest", kWired));
    nrv::SelectNetworkConfigurationPhase phase(&session);
    // The first run finds two items on offer, asks for a choice and moves to state 1, where the
    // phase waits for selectNetwork.
    EXPECT_EQ(phase.run(), 901);
    EXPECT_EQ(phase.getState(), 1u);

    // Running on without a choice is logged and repeats the question; the phase stays where it
    // was.
    EXPECT_EQ(phase.run(), 901);
    EXPECT_TRUE(logged("Attempted to continue the configturation without properly selecting a network configuration!"));

    // An unknown name is refused without ending the wait, so the valid name below is still
    // accepted.
    EXPECT_FALSE(phase.selectNetwork("Nobody"));
    EXPECT_TRUE(logged("Selected network 'Nobody' was not found!"));
    EXPECT_TRUE(phase.selectNetwork("Guest"));
    EXPECT_EQ(phase.run(), 1000);
    EXPECT_EQ(selectedName(), "Guest");
}

TEST_F(PhaseTest, TheListForTheUserIsACopyWithoutHiddenItems)
{
    // Of these four items three reach the list: Hidden is left out, while the two items named
    // Guest both stay, since equal names are not merged.
    load(itemXml("Staff", kWireless, " is_default=\"true\"", "<description>Employees</description>") +
         itemXml("Hidden", kWireless, " is_hidden=\"1\"") + itemXml("Guest", kWired) + itemXml("Guest", kWired));
    // Declared outside the block so that it outlives the phase that filled it.
    std::unique_ptr<nrv::NetworkConfigurationsData> list;
    {
        nrv::SelectNetworkConfigurationPhase phase(&session);
        ASSERT_EQ(phase.run(), 901);
        list = phase.getAvailableNetworkConfigurations(true);
        std::unique_ptr<nrv::NetworkConfigurationsData> again = phase.getAvailableNetworkConfigurations(false);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getNumNetworkConfigurations(), 3);
        // Different addresses show that each call builds entries of its own.
        EXPECT_NE(again->getNetworkConfigurationAt(0), list->getNetworkConfigurationAt(0));
    }
    // The phase is gone; the copy stays whole.
    ASSERT_EQ(list->getNumNetworkConfigurations(), 3);
    nrv::SingleNetworkData* first = list->getNetworkConfigurationAt(0);
    EXPECT_EQ(first->networkName, "Staff");
    EXPECT_EQ(first->description, "Employees");
    EXPECT_TRUE(first->isDefault);
    EXPECT_FALSE(first->isHidden);
    EXPECT_EQ(list->getNetworkConfigurationAt(1)->networkName, "Guest");
    EXPECT_EQ(list->getNetworkConfigurationAt(2)->networkName, "Guest");
    // The last valid index is 2; one past it gives null.
    EXPECT_EQ(list->getNetworkConfigurationAt(3), nullptr);
}

// ---- interface selection ----

TEST_F(PhaseTest, TheOnlyFittingInterfaceIsTakenAndAnnounced)
{
    machineHas({nrv::linuxdouble::standardWiredInterface(), nrv::linuxdouble::standardWirelessInterface()});
    load(itemXml("Staff", kWireless));
    // Network selection is not run here, so its result is put into the session by hand. Without a
    // selected item the interface phase would end with 2.
    session.setSelectedNetworkItem(item(0));
    nrv::SelectInterfaceConfigurationPhase phase(&session);
    // The machine has two interfaces, but the item has only a wireless profile, so eth0 does not
    // count and no question is needed.
    EXPECT_EQ(phase.run(), 800);
    EXPECT_EQ(callbacks.statuses, (std::vector<int>{1000, 1002}));
    EXPECT_EQ(selectedInterface(), "wlan0");
    EXPECT_EQ(session.getSelectedProfile()->mName, "Wireless");
    EXPECT_TRUE(logged("Selected interface (OS name) : wlan0"));
}

TEST_F(PhaseTest, LinkThenEnabledStateDecideBetweenSeveralInterfaces)
{
    struct Case {
        int link0, enabled0, link1, enabled1;
        int result;
        const char* selected;
        const char* line;
    };
    // Link is looked at first: in the first row only wlan1 has it. In the second row both have
    // link, so the enabled state decides for wlan0. In the third row -1 counts neither as link nor
    // as enabled, which leaves wlan1. In the last two rows the interfaces are equal on both
    // counts, and the user is asked.
    const Case cases[] = {
        {0, 1, 1, 1, 800, "wlan1", "Auto selected wlan1. (The only interface with link.)"},
        {1, 1, 1, 0, 800, "wlan0", "Auto selected wlan0. (The only interface that is enabled.)"},
        {-1, -1, -1, 1, 800, "wlan1", "Auto selected wlan1. (The only interface that is enabled.)"},
        {1, 1, 1, 1, 1001, "", "Unable to auto-select an interface.  Will prompt the user."},
        {0, 0, 0, 0, 1001, "", "Unable to auto-select an interface.  Will prompt the user."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        machineHas({wireless("wlan0", c.link0, c.enabled0), wireless("wlan1", c.link1, c.enabled1)});
        load(itemXml("Staff", kWireless));
        session.setSelectedNetworkItem(item(0));
        // The session is shared by the rows, and the last two expect no selected interface, so the
        // choice of the row before has to go first.
        clearSelectedInterface();
        callbacks.logLines.clear();
        nrv::SelectInterfaceConfigurationPhase phase(&session);
        EXPECT_EQ(phase.run(), c.result);
        EXPECT_EQ(selectedInterface(), c.selected);
        EXPECT_TRUE(logged(c.line));
    }
}

TEST_F(PhaseTest, ForcedSelectionAlwaysAsksAndTheChoiceGoesOnFromStateOne)
{
    // The flag outranks both shortcuts: wlan0 is the machine's only interface and is also pre-set
    // below, yet the phase still asks.
    load(itemXml("Staff", kWireless, " force_nic_selection=\"1\""));
    session.setSelectedNetworkItem(item(0));
    session.preSetInterfaceName = "wlan0";
    nrv::SelectInterfaceConfigurationPhase phase(&session);
    EXPECT_EQ(phase.run(), 1001);

    // Without a choice the phase stays in state 1, logs the attempt and asks again.
    EXPECT_EQ(phase.run(), 1001);
    EXPECT_TRUE(logged("Attempted to continue the configuration while no interface was selected!"));

    std::unique_ptr<nrv::InterfacesData> list = phase.getAvailableInterfaces(false);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getInterfaceCount(), 1u);
    EXPECT_EQ(list->getInterfaceAt(0).osName(), "wlan0");
    EXPECT_EQ(list->getInterfaceAt(0).friendlyName(), "Wireless interface wlan0");
    // Index 1 is past the only entry; the answer is an entry with type -1 instead of a failure.
    EXPECT_EQ(list->getInterfaceAt(1).interfaceType(), -1);

    EXPECT_TRUE(phase.setSelectedInterface("wlan0"));
    // Emptied so that the check below covers only the run that follows the user's choice.
    callbacks.statuses.clear();
    EXPECT_EQ(phase.run(), 800);
    // Chosen by the user: no announcement.
    EXPECT_TRUE(callbacks.statuses.empty());
}

TEST_F(PhaseTest, AChoiceOfAKindTheItemHasNoProfileForIsRefused)
{
    machineHas({nrv::linuxdouble::standardWirelessInterface(), nrv::linuxdouble::standardWiredInterface()});
    load(itemXml("Staff", kWireless, " force_nic_selection=\"1\""));
    session.setSelectedNetworkItem(item(0));
    nrv::SelectInterfaceConfigurationPhase phase(&session);
    // Refused because of the state and not the name: wlan0 would fit, but before the first run the
    // phase is still in state 0 and takes no choice.
    EXPECT_FALSE(phase.setSelectedInterface("wlan0"));
    EXPECT_TRUE(logged("Attempted to set the selected interface while we weren't in state 1 of the SelectInterface "
                       "phase!?"));
    ASSERT_EQ(phase.run(), 1001);

    // The refusal comes from the check of the interface type, before any profile is counted.
    EXPECT_FALSE(phase.setSelectedInterface("eth0"));
    EXPECT_TRUE(logged("Selected a wired interface when the configuration doesn't support wired interfaces!"));
    // Once every interface was listed, the type passes and the profile count refuses.
    std::unique_ptr<nrv::InterfacesData> all = phase.getAvailableInterfaces(true);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->getInterfaceCount(), 2u);
    // The same name as before is refused for another reason now: eth0 gets past the type check,
    // but no profile of the item fits a wired interface, and exactly one has to.
    EXPECT_FALSE(phase.setSelectedInterface("eth0"));
    EXPECT_TRUE(logged("Found 0 profile(s) for this network.  The only valid number is 1!"));

    // A name made only of blanks counts as empty and is not looked up.
    EXPECT_FALSE(phase.setSelectedInterface(" "));
    EXPECT_TRUE(logged("An empty interface name was provided as the selected interface.  This is invalid!"));
    // Interface names are compared with their case, so this is not wlan0.
    EXPECT_FALSE(phase.setSelectedInterface("WLAN0"));
    EXPECT_TRUE(logged("The interface provided as the selected interface could not be found on this device!"));
    // None of the refused choices may leave an interface or a profile behind in the session.
    EXPECT_EQ(session.getSelectedInterface(), nullptr);
    EXPECT_EQ(session.getSelectedProfile(), nullptr);
}

TEST_F(PhaseTest, APreSetInterfaceOfTheWrongKindFallsBackToTheRules)
{
    machineHas({nrv::linuxdouble::standardWiredInterface(), nrv::linuxdouble::standardWirelessInterface()});
    load(itemXml("Staff", kWireless));
    session.setSelectedNetworkItem(item(0));
    // eth0 exists on this machine, but the item has no wired profile. The pre-set name is
    // therefore dropped with a log line, and the automatic rules find wlan0.
    session.preSetInterfaceName = "eth0";
    nrv::SelectInterfaceConfigurationPhase phase(&session);
    EXPECT_EQ(phase.run(), 800);
    EXPECT_TRUE(logged("Unable to select the pre-set interface named 'eth0'.  Will try other methods of selection."));
    EXPECT_EQ(selectedInterface(), "wlan0");
    // The choice made after the fallback is announced with 1002, like any other automatic one.
    EXPECT_EQ(callbacks.statuses, (std::vector<int>{1000, 1002}));
}

TEST_F(PhaseTest, TwoFittingProfilesMakeEveryChoiceFail)
{
    // Both profiles have the same conditions, so both fit wlan0. An interface can be selected only
    // with exactly one fitting profile, and two are as wrong as none.
    load(itemXml("Staff", kWireless + profileXml("Again", ubuntuConditions(2))));
    session.setSelectedNetworkItem(item(0));
    nrv::SelectInterfaceConfigurationPhase phase(&session);
    // The single interface would be taken automatically, but its selection fails on the profile
    // count, so the phase turns to the user, whose choice below fails for the same reason.
    EXPECT_EQ(phase.run(), 1001);
    EXPECT_TRUE(logged("Found 2 profile(s) for this network.  The only valid number is 1!"));
    EXPECT_FALSE(phase.setSelectedInterface("wlan0"));
    EXPECT_EQ(session.getSelectedProfile(), nullptr);
}

TEST_F(PhaseTest, NoUsableInterfaceEndsWithFive)
{
    machineHas({nrv::linuxdouble::standardWiredInterface()});
    load(itemXml("Staff", kWireless));
    session.setSelectedNetworkItem(item(0));
    nrv::SelectInterfaceConfigurationPhase phase(&session);
    // The only interface is wired and the only profile wireless, so there is nothing to ask about
    // and the phase ends with 5.
    EXPECT_EQ(phase.run(), 5);
    EXPECT_TRUE(logged("This device doesn't appear to have any interfaces that can be used to connect to the network!"));

    // A fresh session has no selected network item; the phase then reports 2 and does not look for
    // interfaces to offer.
    nrv::RuntimeData nothingSelected;
    nrv::SelectInterfaceConfigurationPhase orphan(&nothingSelected);
    EXPECT_EQ(orphan.run(), 2);
}

TEST_F(PhaseTest, AnInterfaceThatStaysDownEndsWithTwelveUntilItComesUp)
{
    // The doubled machine now fails to bring any interface up, although the selection itself
    // succeeds.
    nrv::linuxdouble::machine().interfaceUp = false;
    load(itemXml("Staff", kWireless));
    session.setSelectedNetworkItem(item(0));
    nrv::SelectInterfaceConfigurationPhase phase(&session);
    EXPECT_EQ(phase.run(), 12);
    EXPECT_TRUE(logged("Unable to ensure that the target interface is administratively UP."));
    EXPECT_EQ(phase.run(), 12);
    // The phase waits in state 1 with the interface already chosen, so each further run only tries
    // again to bring it up.
    EXPECT_EQ(phase.getState(), 1u);

    nrv::linuxdouble::machine().interfaceUp = true;
    callbacks.statuses.clear();
    EXPECT_EQ(phase.run(), 800);
    // The interface was announced when it was chosen; the run that finally succeeds does not
    // announce it again.
    EXPECT_TRUE(callbacks.statuses.empty());
}

TEST_F(PhaseTest, DefaultCredentialsTakeTheValuesOfTheChosenInterface)
{
    load(itemXml("Staff", kWireless, "",
                 "<default_username>${PHYSICAL_INTERFACE}-${USERNAME}-${MAC_ADDRESS}</default_username>"));
    // Set directly on the element, so the text reaches the phase exactly as written here.
    item(0)->mDefaultPassword = "pw-${INTERFACE_TYPE}//x";
    session.setSelectedNetworkItem(item(0));
    nrv::SelectInterfaceConfigurationPhase phase(&session);
    ASSERT_EQ(phase.run(), 800);
    // No user name is known yet at this point.
    EXPECT_EQ(item(0)->mDefaultUsername, "wlan0--00:11:22:33:44:55");
    // The interface type of wlan0 is 2, and the double slash becomes a line break.
    EXPECT_EQ(item(0)->mDefaultPassword, "pw-2\nx");

    // Back to interface selection for another interface: the values follow the new choice.
    machineHas({nrv::linuxdouble::standardWiredInterface()});
    // The item now has a wireless and a wired profile, so either kind of interface can be chosen
    // for it.
    load(itemXml("Staff", kWireless + kWired, "", "<default_username>${PHYSICAL_INTERFACE}</default_username>"));
    session.setSelectedNetworkItem(item(0));
    ASSERT_EQ(nrv::SelectInterfaceConfigurationPhase(&session).run(), 800);
    EXPECT_EQ(item(0)->mDefaultUsername, "eth0");
    machineHas({nrv::linuxdouble::standardWirelessInterface()});
    ASSERT_EQ(nrv::SelectInterfaceConfigurationPhase(&session).run(), 800);
    // By now the first run has put eth0 in place of the placeholder. Getting wlan0 here means that
    // the phase works from the configured text and not from its own earlier result.
    EXPECT_EQ(item(0)->mDefaultUsername, "wlan0");
}

// ---- already configured and user information ----

TEST_F(PhaseTest, AlreadyConfiguredGoesOnToUserInformation)
{
    // This test selects no network item: the phase goes straight on to 200 without one.
    nrv::AlreadyConfiguredPhase phase(&session);
    EXPECT_EQ(phase.run(), 200);
    EXPECT_EQ(callbacks.statuses, std::vector<int>{800});
}

TEST_F(PhaseTest, UserInformationShowsTheMessageAndTheChangesThenChoosesTheRoad)
{
    struct Case {
        const char* elements;  // of the item
        const char* profileAttributes;
        bool chained;
        std::vector<int> results;  // of successive runs
    };
    // A message comes first as 201, then 202 unless the session is on a chained network, then the
    // road: 300 with show_pre_creds, 400 with a registration address, 500 otherwise. When both are
    // present, show_pre_creds wins, as the sixth row shows. A message or address made only of
    // blanks counts as absent, so the last row ends with 500.
    const Case cases[] = {
        {"", "", false, {202, 500}},
        {"<message>Read me</message>", "", false, {201, 202, 500}},
        {"<message>Read me</message>", "", true, {201, 500}},
        {"", "", true, {500}},
        {"<message> \t</message>", " show_pre_creds=\"1\"", false, {202, 300}},
        {"<registration_url>http://r.example.test/</registration_url>", " show_pre_creds=\"1\"", false, {202, 300}},
        {"<registration_url>http://r.example.test/</registration_url>", "", false, {202, 400}},
        {"<registration_url> \t </registration_url>", "", false, {202, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.elements) + c.profileAttributes + (c.chained ? " chained" : ""));
        load(itemXml("Staff", profileXml("Wireless", ubuntuConditions(2), c.profileAttributes), "", c.elements));
        // The road depends on attributes of the profile as well as on elements of the item, so
        // both have to be selected.
        selectFirstItemAndProfile();
        session.setOnChainedNetwork(c.chained);
        nrv::UserInformationPhase phase(&session);
        std::vector<int> results;
        // The phase moves one step per run, so it is run as often as the row has results.
        for (std::size_t i = 0; i < c.results.size(); ++i) {
            results.push_back(phase.run());
        }
        EXPECT_EQ(results, c.results);
    }
}

TEST_F(PhaseTest, UserInformationWithoutASelectedItem)
{
    nrv::UserInformationPhase phase(&session);
    // With nothing selected the message is empty and the problem is logged; the call itself does
    // not fail.
    EXPECT_EQ(phase.getUserMessage(), "");
    EXPECT_TRUE(logged("Invalid state while attempting to get the user message!"));
    EXPECT_EQ(phase.run(), 2);
    EXPECT_TRUE(logged("Our runtime data is invalid in the user information phase!"));

    load(itemXml("Staff", kWireless, "", "<message>Hello</message>"));
    session.setSelectedNetworkItem(item(0));
    // The same phase object now finds the message, so it reads the selected item at each call and
    // not once when it is constructed.
    EXPECT_EQ(phase.getUserMessage(), "Hello");
}

}  // namespace
