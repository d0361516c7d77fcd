// The list of changes to the machine, built from the selected profile of a parsed configuration.
#include "settings/generalconfigurationchangesfactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/profileelement.h"
#include "config/profileselement.h"
#include "tests/worker/workertesthelpers.h"

namespace {

using nrvtest::settingXml;

// A plain copy of what one ConfigurationChangeItem answers, so that a whole change list can be
// compared with one EXPECT_EQ, its order and length included.
struct Item {
    unsigned long id;
    std::string value;
    bool enable;
    // The comparison of two vectors needs this; all three fields must agree, so a right value with
    // a wrong on/off state still fails.
    bool operator==(const Item& other) const
    {
        return id == other.id && value == other.value && enable == other.enable;
    }
};

// Lets a failed comparison print the items. The quotes make a blank value such as "  " visible in
// the message.
std::ostream& operator<<(std::ostream& out, const Item& item)
{
    return out << "{" << item.id << ", '" << item.value << "', " << item.enable << "}";
}

class ChangeListTest : public ::testing::Test {
protected:
    void SetUp() override { nrvtest::openLog(session, scratch); }

    // Loads a profile with these sections and selects it.
    void selectProfileWith(const std::string& sections)
    {
        // There is one network item with one profile, which is why index 0 is enough at both
        // levels below.
        std::string document = nrvtest::networkDocument(
            "", nrvtest::itemXml("Staff", nrvtest::profileXml("P", nrvtest::ubuntuConditions(2), "", sections)));
        // A failed ASSERT_TRUE returns from this helper, and works here because the helper is
        // void.
        ASSERT_TRUE(nrvtest::loadConfiguration(session, document));
        // The item and its profile are reached through the configuration the session holds, so
        // that configuration has to be loaded first.
        nrv::NetworkItemElement* item =
            session.getConfigurationData()->getNetworkItemsElementAt(0)->getNetworkItemElementAt(0);
        session.setSelectedNetworkItem(item);
        session.setSelectedProfile(item->mProfiles->getProfileElementAt(0));
    }

    // Builds the list anew from what the session has selected at this moment. The constructor does
    // the work and leaves its result in configurationChanges; the values are copied out because
    // the factory ends with this call.
    std::vector<Item> build()
    {
        nrv::GeneralConfigurationChangesFactory changes(&session);
        std::vector<Item> out;
        for (const nrv::ConfigurationChangeItem& item : changes.configurationChanges) {
            out.push_back({item.settingId(), item.additionalValue(), item.enable()});
        }
        return out;
    }

    // Searches every line the logger holds, not just those of the last build(). A "not logged"
    // check therefore covers everything the logger still keeps from before.
    bool logged(const std::string& needle)
    {
        for (const std::string& line : nrv::Logger::getInstance()->getLogLines()) {
            if (line.find(needle) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Declared ahead of the session, so the directory outlives it: members are destroyed in
    // reverse order.
    nrvtest::ScratchDir scratch;
    nrv::RuntimeData session;
};

// Feeds 18 settings in two sections through one build; 12 come out. The other six are the
// certificate texts without a usable name (61309, 80025), the short SSID, the two silent ids and
// the unknown one.
TEST_F(ChangeListTest, EachSettingIsShownAsItsIdTableSays)
{
    // The arguments after the id are the additional value, the required value and the "when
    // repaired" text. For the on/off ids, "1" is on and "0" off; "yes" has no leading digits and
    // counts as off, while "12abc" is read as 12 and counts as on.
    selectProfileWith(
        "<section id=\"0\">" +
        // value: the additional value as it is, blank included
        settingXml(40012, "CorpWiFi") + settingXml(80027, "  ") + settingXml(65002, "MSCHAPV2") +
        // on/off: the required value read as a number
        settingXml(80028, "", "1") + settingXml(40005, "", "0") + settingXml(80001, "", "yes") +
        settingXml(40039, "", "12abc") +
        // plain
        settingXml(61306, "ignored", "1") +
        "</section><section id=\"1\">" +
        // a quoted certificate name; none quoted, so left out
        settingXml(61302, "", "", "Install 'Corp Root CA' now") + settingXml(61309, "", "", "no quotes") +
        settingXml(80025, "", "", "empty ''") +
        // SSID in three parts, and too few parts
        settingXml(40001, "a:b:Corp:d") + settingXml(40001, "a:b") +
        // a list
        settingXml(40013, "PEAP;TTLS") +
        // never listed, and unknown
        settingXml(80004, "proc") + settingXml(90001, "x") + settingXml(99999, "x") +
        // twice
        settingXml(40012, "Again") + "</section>");

    // The order is that of the document, across both sections. Setting 40012 stands here twice, as
    // repeated ids are not merged, and "a:b:Corp:d" gives its third part, Corp.
    const std::vector<Item> want = {
        {40012, "CorpWiFi", true}, {80027, "  ", true},         {65002, "MSCHAPV2", true},
        {80028, "", true},         {40005, "", false},          {80001, "", false},
        {40039, "", true},         {61306, "", true},           {61302, "Corp Root CA", true},
        {40001, "Corp", true},     {40013, "PEAP, TTLS", true}, {40012, "Again", true},
    };
    // This comparison has to come before the log checks, since build() is what writes the lines
    // they look for.
    EXPECT_EQ(build(), want);
    EXPECT_TRUE(logged("Unknown/unhandled setting '99999' while compiling the list of changes we will make to this "
                       "machine."));
    // Ids that are known but not shown pass silently; the unknown 99999 is the one that gets a
    // line.
    EXPECT_FALSE(logged("Unknown/unhandled setting '80004'"));
    EXPECT_FALSE(logged("Unknown/unhandled setting '90001'"));
    EXPECT_TRUE(logged("Unable to find the beginning of the certificate name in the provided string!"));
    EXPECT_TRUE(logged("Unable to get a certificate name while showing changes!"));
    EXPECT_TRUE(logged("Unable to convert the Windows style SSID to a string while showing changes!"));
}

// The id lists as the change list's table gives them; "a-b" is a range.
std::vector<unsigned long> ids(const std::string& list)
{
    // For example "40005-40008,40022" gives 40005, 40006, 40007, 40008 and 40022, in that order.
    // An empty list gives no ids, and std::stoul throws on an empty piece, so a stray comma in a
    // table fails loudly.
    std::vector<unsigned long> out;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(',', start);
        std::string piece = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::size_t dash = piece.find('-');
        unsigned long first = std::stoul(piece.substr(0, dash));
        // A single id is a range of one: its last id equals its first.
        unsigned long last = dash == std::string::npos ? first : std::stoul(piece.substr(dash + 1));
        for (unsigned long id = first; id <= last; ++id) {
            out.push_back(id);
        }
        // After the last piece there is no comma left, so start moves to the end of the list and
        // the loop stops.
        start = end == std::string::npos ? list.size() : end + 1;
    }
    return out;
}

// Gives the same contents to every id of the lists, so that a difference in the result can come
// from the id alone.
TEST_F(ChangeListTest, EveryIdOfTheTableGetsItsTreatment)
{
    const std::vector<unsigned long> value = ids(
        "20004,40012,40014,40015,40019,40025,40026,40042,40043,40049,40050,40064,40065,40067-40074,40076,40080,"
        "40082,40085,60005,61003,62003,62009,65001-65003,80008,80023,80026,80027");
    const std::vector<unsigned long> onOff = ids(
        "20006,40005-40008,40022,40033,40034,40039-40041,40044,40047,40048,40061,40062,40077,40083,40084,60019,"
        "61001,61403,65000,80001-80003,80009,80021,80028,80029,80037");
    const std::vector<unsigned long> plain = ids("20005,40038,61306,80020,80024");
    const std::vector<unsigned long> quoted = ids("61301-61304,61308-61311,80025");
    // These ids are known to the factory but must add neither an item nor an "unknown" line.
    const std::vector<unsigned long> notListed = ids(
        "40009,40010,40020,40021,40023,40029,40031,40045,40046,40078,40081,40086,60003,60006-60012,60014-60018,"
        "60021-60025,61002,61005-61010,61101,61202-61206,61307,61401,61402,61404-61415,62001,62002,80004,80005,"
        "80010-80012,80015,80017,80018,80031-80035,80038,80039,90000-90002");

    // Every setting carries a value, an off switch and a quoted name; the table picks what shows.
    std::string settings;
    // Filled by the same calls that write the settings, which keeps the expected order equal to
    // the document order.
    std::vector<Item> want;
    auto add = [&](const std::vector<unsigned long>& list, const std::string& value, bool enable, bool shown) {
        for (unsigned long id : list) {
            // The contents are picked so that each treatment gives a different answer: the whole
            // value is "a:b:v", its third part "v", the quoted name "n", and the required value
            // "0" means off.
            settings += settingXml(id, "a:b:v", "0", "Install 'n'");
            if (shown) {
                want.push_back({id, value, enable});
            }
        }
    };
    // Expected as enabled although the required value is "0": for these ids the switch is not
    // looked at. The same goes for the plain and quoted ids.
    add(value, "a:b:v", true, true);
    add(onOff, "", false, true);
    add(plain, "", true, true);
    add(quoted, "n", true, true);
    add(notListed, "", true, false);
    // 40001 shows the third part of the value; 40013 has no semicolon to split at and shows the
    // value unchanged.
    add({40001}, "v", true, true);
    add({40013}, "a:b:v", true, true);
    selectProfileWith("<section id=\"0\">" + settings + "</section>");

    EXPECT_EQ(build(), want);
    EXPECT_FALSE(logged("Unknown/unhandled setting"));
}

// The two cases differ in the log: a missing selection is reported as an error, whereas the test
// asks for no line when a selected profile has no sections.
TEST_F(ChangeListTest, NoProfileOrNoSectionsGiveAnEmptyList)
{
    // Has to run before selectProfileWith(), while the session has no profile selected.
    EXPECT_TRUE(build().empty());
    EXPECT_TRUE(logged("Either the run time data, or the selected network profile pointer is NULL!  Can't get the "
                       "list of configuration changes!"));

    selectProfileWith("");
    EXPECT_TRUE(build().empty());
}

// A certificate setting without a "when repaired" text names nothing to show: it is left out
// without a line, as the list is built at every phase entry and a help desk reads errors as faults.
TEST_F(ChangeListTest, ACertificateWithoutRepairedTextIsLeftOutQuietly)
{
    // One text is empty and the other blank; both count as no text.
    selectProfileWith("<section id=\"0\">" + settingXml(61301, "", "", "") + settingXml(61308, "", "", "  ") + "</section>");
    EXPECT_TRUE(build().empty());
    EXPECT_FALSE(logged("getCertificateNameFromRepairedText() was empty"));
    EXPECT_FALSE(logged("Unable to get a certificate name while showing changes!"));
}

// Calls the name search directly. The factory is built on a session without a profile, which
// leaves its list empty but does not hinder this method.
TEST_F(ChangeListTest, CertificateNameBetweenTheFirstTwoApostrophes)
{
    nrv::GeneralConfigurationChangesFactory changes(&session);
    struct Case {
        const char* text;
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        {"Install 'A' and 'B'", "A", nullptr},
        {"''", "", nullptr},
        {"  ", "", "The string provided to getCertificateNameFromRepairedText() was empty!  Can't get certificate name!"},
        {"one ' only", "", "Unable to find the end of the certificate name in the provided string!"},
    };
    // The log is not reset between cases. The two expected lines differ, so one case cannot pass
    // on the line of the other; a null line means that the log is not checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(changes.getCertificateNameFromRepairedText(c.text), c.name);
        if (c.line != nullptr) {
            EXPECT_TRUE(logged(c.line));
        }
    }
}

}  // namespace
