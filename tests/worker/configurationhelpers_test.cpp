// Choosing network items and profiles by their conditions, against the doubled Linux layer
// (Ubuntu 16.04, one wireless interface).
#include "worker/configurationhelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/conditionelement.h"
#include "config/conditionselement.h"
#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/profileelement.h"
#include "config/profileselement.h"
#include "os/networkinterfacedata.h"
#include "os/osversiondata.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/util/capturedlog.h"
#include "worker/runtimedata.h"

namespace nrv {
namespace {

using CH = ConfigurationHelpers;

// Flat form of a condition for the test tables, which makeCondition() turns into the element the
// code under test reads. The fields point at string literals, so rows can be copied freely.
struct Condition {
    const char* key;
    const char* op;
    const char* value;
};

const Condition kUbuntu{"OS", "EQ", "ubuntu"};
const Condition kFedora{"OS", "EQ", "fedora"};
const Condition kFromXenial{"VERSION", "GE", "16.04"};
// In these tests TYPE 1 stands for wired and 2 for wireless; a request for type 0 accepts either
// of them.
const Condition kWired{"TYPE", "EQ", "1"};
const Condition kWireless{"TYPE", "EQ", "2"};

// Returns a bare pointer that the caller must take over: matches() wraps it in a unique_ptr,
// makeConditions() stores it in its block.
ConditionElement* makeCondition(const Condition& c)
{
    auto* condition = new ConditionElement();
    condition->mKey = c.key;
    condition->mOperator = c.op;
    condition->mValue = c.value;
    return condition;
}

// An empty list still gives a block, one without conditions. That differs from having no block: an
// empty block matches, while a profile with no block is not offered.
ConditionsElement* makeConditions(const std::vector<Condition>& conditions)
{
    auto* block = new ConditionsElement();
    for (const Condition& c : conditions) {
        block->mConditionElements.push_back(makeCondition(c));
    }
    return block;
}

ProfileElement* makeProfile(const std::string& name, const std::vector<Condition>& conditions)
{
    auto* profile = new ProfileElement();
    profile->mName = name;
    profile->mConditions = makeConditions(conditions);
    return profile;
}

// Leaves mConditions as the constructor sets it, which the profile search below reports as a NULL
// conditions block.
ProfileElement* makeProfileWithoutConditions(const std::string& name)
{
    auto* profile = new ProfileElement();
    profile->mName = name;
    return profile;
}

// Keeps the profiles in the given order, which the searches must preserve. A null entry may be
// passed on purpose, as the test of broken data does.
NetworkItemElement* makeItem(const std::string& name, const std::vector<ProfileElement*>& profiles,
                             bool hidden = false)
{
    auto* item = new NetworkItemElement();
    item->mName = name;
    item->mIsHidden = hidden;
    item->mProfiles = new ProfilesElement();
    item->mProfiles->mProfileElements = profiles;
    return item;
}

// Wraps the items in a single block, even when there are none. An empty block and a root without a
// block are reported with different errors, so the tests build the latter straight from
// NetworkElement.
NetworkElement* makeRoot(const std::vector<NetworkItemElement*>& items)
{
    auto* root = new NetworkElement();
    auto* block = new NetworkItemsElement();
    block->mNetworkItemElements = items;
    root->mNetworkItems.push_back(block);
    return root;
}

// Reduces found elements to their names, so results compare as plain lists and a failure prints
// readably. It works for profiles and network items since both have mName; a null entry in the
// list would be dereferenced.
template <typename T>
std::vector<std::string> names(const std::vector<T*>& elements)
{
    std::vector<std::string> out;
    for (const T* element : elements) {
        out.push_back(element->mName);
    }
    return out;
}

// Gives a test a captured log, a session without selections and a version record for Ubuntu 16.04.
// The record is passed where a call takes one explicitly; calls without it go through the session,
// whose answer comes from the doubled machine.
class ConfigurationHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The doubled machine outlives a single test, and some tests change its version or
        // withhold it, so it is put back before the next one runs.
        linuxdouble::reset();
        running.osName = "Ubuntu";
        running.setOsVersion("16.04");
    }

    // Replaces the selected interface by one of the given type. On the first call nothing is
    // selected and the delete acts on a null pointer, which C++ permits.
    void selectInterfaceOfType(int type)
    {
        // The session keeps a copy and leaves releasing the one before to the caller.
        delete runtime.getSelectedInterface();
        NetworkInterfaceData record;
        record.interfaceName = "if0";
        record.interfaceType = type;
        runtime.setSelectedInterface(&record);
    }

    bool matches(const Condition& c, int type = 0, bool majorMinorOnly = true)
    {
        std::unique_ptr<ConditionElement> condition(makeCondition(c));
        return CH::conditionMatches(condition.get(), &running, type, majorMinorOnly);
    }

    // mark() sets the point from which lines() and errors() report, so tests call it just before
    // the call whose output they check.
    test::CapturedLog log;
    RuntimeData runtime;
    OsVersionData running;
};

TEST_F(ConfigurationHelpersTest, OsConditionNeedsEqAndTheWholeNameInAnyCase)
{
    const std::string otherThanEq =
        "<WARNING> Condition element for OS name contained an operator other than EQ!  Returning false!";
    struct Case {
        Condition condition;
        bool want;
        bool warns;
    };
    // The name is compared whole and untrimmed, so a trailing blank or a longer name fails,
    // without the warning. NE isn't supported: even NE fedora, which is true of Ubuntu, gives
    // false and the warning.
    const Case cases[] = {
        {{"OS", "EQ", "ubuntu"}, true, false},   {{"os", "eq", "UBUNTU"}, true, false},
        {{"Os", "Eq", "uBuNtU"}, true, false},   {{"OS", "EQ", "ubuntu "}, false, false},
        {{"OS", "EQ", "ubunt"}, false, false},   {{"OS", "EQ", "ubuntu-core"}, false, false},
        {{"OS", "EQ", "fedora"}, false, false},  {{"OS", "NE", "fedora"}, false, true},
        {{"OS", "GE", "ubuntu"}, false, true},   {{"OS", "LE", "ubuntu"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.condition.key) + " " + c.condition.op + " '" + c.condition.value + "'");
        log.mark();
        EXPECT_EQ(matches(c.condition), c.want);
        EXPECT_EQ(log.contains(otherThanEq), c.warns);
    }
}

TEST_F(ConfigurationHelpersTest, VersionConditions)
{
    struct Case {
        const char* op;
        const char* value;
        const char* runningVersion;
        bool majorMinorOnly;
        bool want;
    };
    // GE asks whether the running version is at least the condition's value. For 16.04 the running
    // 16.10 passes because 10 exceeds 4, and 16.03.9 fails on minor 3, its 9 being ignored. A
    // number left out counts as 0, so 16 equals 16.0 and not 16.04, whose minor is 4. That decides
    // the full comparison too: 16.04 there means 16.04.0 and differs from 16.04.3.
    const Case cases[] = {
        // Major and minor only: the third number never counts.
        {"GE", "16.04", "16.04", true, true},
        {"GE", "16.04", "16.10", true, true},
        {"GE", "16.04", "17.10", true, true},
        {"GE", "16.04", "18.04", true, true},
        {"GE", "16.04", "14.04", true, false},
        {"GE", "16.04", "16.03.9", true, false},
        {"ge", "16.04", "16.04", true, true},
        {"EQ", "16.04", "16.04.3", true, true},
        {"EQ", "16.04.3", "16.04", true, true},
        {"EQ", "16.04", "16.10", true, false},
        {"EQ", "16", "16.0", true, true},
        {"EQ", "16", "16.0.5", true, true},
        {"EQ", "16", "16.04", true, false},
        {"EQ", "12,04", "12.04", true, true},
        {"EQ", "12.04,1", "12.04", true, false},
        // A condition value that does not parse lies below every version: GE matches every
        // machine whose own version parses, EQ none.
        {"EQ", "xenial", "16.04", true, false},
        {"GE", "xenial", "16.04", true, true},
        {"GE", "1O.04", "16.04", true, true},
        {"GE", "12.04,1", "12.04", true, true},
        // A running system whose version does not parse matches nothing.
        {"EQ", "16.04", "rolling", true, false},
        {"GE", "16.04", "rolling", true, false},
        {"GE", "xenial", "rolling", true, false},
        {"EQ", "xenial", "rolling", true, false},
        // The full comparison takes the third number too.
        {"EQ", "16.04", "16.04.3", false, false},
        {"EQ", "16.04.3", "16.04.3", false, true},
        {"Eq", "16", "16.0.0", false, true},
        {"GE", "16.04.2", "16.04.3", false, true},
        {"GE", "16.04.4", "16.04.3", false, false},
        {"GE", "16.04", "18.04", false, true},
        {"EQ", "xenial", "16.04", false, false},
        {"GE", "xenial", "16.04", false, true},
        {"GE", "", "16.04.3", false, true},
        {"GE", "16.04", "rolling", false, false},
        {"EQ", "16.04", "rolling", false, false},
        {"EQ", "xenial", "rolling", false, false},
        {"GE", "xenial", "rolling", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.value + " on " + c.runningVersion +
                     (c.majorMinorOnly ? " (major/minor only)" : " (full)"));
        OsVersionData live;
        live.osName = "Ubuntu";
        live.setOsVersion(c.runningVersion);
        const OsVersionData before(&live);
        std::unique_ptr<ConditionElement> condition(makeCondition({"VERSION", c.op, c.value}));
        log.mark();
        EXPECT_EQ(CH::conditionMatches(condition.get(), &live, 0, c.majorMinorOnly), c.want);
        // Unreadable versions on either side are settled without a log line; the warnings belong
        // to operators and keys that aren't supported.
        EXPECT_TRUE(log.lines().empty());
        // The comparison works on copies: the session's record keeps its third number.
        EXPECT_EQ(live.osVersion, before.osVersion);
        EXPECT_EQ(live.servicePackNumber, before.servicePackNumber);
    }
}

TEST_F(ConfigurationHelpersTest, OtherVersionOperatorsAndUnknownKeysWarnAndFail)
{
    struct Case {
        Condition condition;
        bool majorMinorOnly;
        const char* warning;
    };
    // The operator decides before the numbers do: 16.04 is below 18.04, yet LE gives false. The
    // warning quotes the operator or key in the condition's own spelling, and for a version it
    // tells which of the two comparisons refused.
    const Case cases[] = {
        {{"VERSION", "LE", "18.04"}, true, "Unexpected operator 'LE' in OS major/minor only match.  Returning false."},
        {{"VERSION", "ne", "14.04"}, true, "Unexpected operator 'ne' in OS major/minor only match.  Returning false."},
        {{"VERSION", "LE", "18.04"}, false, "Unexpected operator 'LE' in OS version match.  Returning false."},
        {{"VERSION", "Ne", "14.04"}, false, "Unexpected operator 'Ne' in OS version match.  Returning false."},
        {{"Colour", "EQ", "blue"}, true, "Unknown condition type 'Colour'!  Returning false!"},
        {{"", "EQ", "ubuntu"}, true, "Unknown condition type ''!  Returning false!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        log.mark();
        EXPECT_FALSE(matches(c.condition, 0, c.majorMinorOnly));
        EXPECT_EQ(log.lines(), std::vector<std::string>{std::string(test::kWarningPrefix) + c.warning});
    }
}

TEST_F(ConfigurationHelpersTest, InterfaceTypeConditionIgnoresItsOperator)
{
    struct Case {
        const char* op;
        const char* value;
        int requested;
        bool want;
        const char* error;
    };
    // Requesting 0 accepts a condition for 1 or 2, so the value itself has to be one of these, and
    // 3 or 0 is an error. With 1 or 2 requested, a different value is an ordinary mismatch. The
    // text wifi reads as 0: an error for request 0, a quiet false for request 1.
    const Case cases[] = {
        {"EQ", "2", 2, true, nullptr},
        {"EQ", "2", 0, true, nullptr},
        {"EQ", "2", 1, false, nullptr},
        {"EQ", "1", 0, true, nullptr},
        {"EQ", "1", 1, true, nullptr},
        {"NE", "2", 2, true, nullptr},
        {"LE", "1", 2, false, nullptr},
        {"EQ", "3", 0, false,
         "The interface type in the condition element was '3', which was unexpected.  Returning false."},
        {"EQ", "0", 0, false,
         "The interface type in the condition element was '0', which was unexpected.  Returning false."},
        {"EQ", "wifi", 0, false,
         "The interface type in the condition element was '0', which was unexpected.  Returning false."},
        {"EQ", "wifi", 1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " '" + c.value + "' for type " + std::to_string(c.requested));
        log.mark();
        EXPECT_EQ(matches({"type", c.op, c.value}, c.requested), c.want);
        const std::vector<std::string> want =
            c.error == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.error};
        EXPECT_EQ(log.errors(), want);
    }
}

TEST_F(ConfigurationHelpersTest, NullArgumentsAreLoggedAndNeverMatch)
{
    ConditionElement condition;
    ConditionsElement conditions;
    OsVersionData other("16.04");
    // The call under test runs while the arguments are evaluated, so its error is in the log by
    // the time the body reads it. The mark at the end clears the way for the next check, and the
    // one before the first check does so for earlier output.
    auto check = [this](bool result, const char* error) {
        SCOPED_TRACE(error);
        EXPECT_FALSE(result);
        EXPECT_EQ(log.errors(), std::vector<std::string>{error});
        log.mark();
    };
    log.mark();
    check(CH::conditionMatches(nullptr, &running, 0, true),
          "Condition was NULL in ConfigurationHelpers::conditionMatches()!");
    // The test sets no key on this condition, so the expected error also shows that the version
    // record is checked before the key is judged.
    check(CH::conditionMatches(&condition, nullptr, 0, true),
          "OsVersionData was NULL in ConfigurationHelpers::conditionMatches()!");
    check(CH::conditionOsMatches(nullptr, &running),
          "Condition was NULL in ConfigurationHelpers::conditionOsMatches()!");
    check(CH::conditionOsMatches(&condition, nullptr),
          "OsVersionData was NULL in ConfigurationHelpers::conditionOsMatches()!");
    check(CH::conditionVersionMatches(nullptr, &running, true),
          "Condition is NULL in ConfigurationHelpers::conditionVersionMatches()!");
    check(CH::conditionVersionMatches(&condition, nullptr, false),
          "OsVersionData is NULL in ConfigurationHelpers::conditionVersionMatches()!");
    check(CH::versionMajorMinorOnlyMatch("EQ", nullptr, &running),
          "OS Condition data passed in was NULL in ConfigurationHelpers::versionMajorMinorOnlyMatch()!");
    check(CH::versionMajorMinorOnlyMatch("EQ", &other, nullptr),
          "Live OS Condition data passed in was NULL in ConfigurationHelpers::versionMajorMinorOnlyMatch()!");
    check(CH::conditionInterfaceTypeMatches(nullptr, 2),
          "Condition was NULL in ConfigurationHelpers::conditionInterfaceTypeMatches()!");
    check(CH::conditionsMatch(nullptr, &running, 0, true),
          "Conditions was NULL in ConfigurationHelpers::conditionsMatch()!");
    // An empty block matches when a version record is given, so the missing record has to fail the
    // call by itself.
    check(CH::conditionsMatch(&conditions, nullptr, 0, true),
          "OsVersionData was NULL in ConfigurationHelpers::conditionsMatch()!");
}

TEST_F(ConfigurationHelpersTest, ConditionsBlockEvaluatesEveryConditionAndAnEmptyOneMatches)
{
    std::unique_ptr<ConditionsElement> empty(makeConditions({}));
    log.mark();
    EXPECT_TRUE(CH::conditionsMatch(empty.get(), &running, 1, true));
    EXPECT_TRUE(CH::conditionsMatch(empty.get(), &running, 0, false));
    EXPECT_TRUE(log.lines().empty());

    // The conditions are joined by AND: with type 1 requested, OS and version still fit, but the
    // wireless condition fails and the block with it. Type 0 leaves that condition satisfied.
    std::unique_ptr<ConditionsElement> fitting(makeConditions({kUbuntu, kFromXenial, kWireless}));
    EXPECT_TRUE(CH::conditionsMatch(fitting.get(), &running, 2, true));
    EXPECT_TRUE(CH::conditionsMatch(fitting.get(), &running, 0, true));
    EXPECT_FALSE(CH::conditionsMatch(fitting.get(), &running, 1, true));

    // The first condition fails; the later ones are still evaluated and say why they fail too.
    std::unique_ptr<ConditionsElement> failing(
        makeConditions({{"OS", "NE", "fedora"}, {"VERSION", "LE", "18.04"}, {"TYPE", "EQ", "7"}}));
    log.mark();
    EXPECT_FALSE(CH::conditionsMatch(failing.get(), &running, 0, true));
    // Three lines in document order, one per condition. The last needs the request for type 0,
    // under which an unexpected value is reported.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "<WARNING> Condition element for OS name contained an operator other than EQ!  Returning false!",
                  "<WARNING> Unexpected operator 'LE' in OS major/minor only match.  Returning false.",
                  "[!!! ERROR !!!] The interface type in the condition element was '7', which was unexpected.  "
                  "Returning false."}));
}

TEST_F(ConfigurationHelpersTest, ProfilesForThisOsKeepDocumentOrder)
{
    std::unique_ptr<NetworkItemElement> item(makeItem(
        "Staff", {makeProfileWithoutConditions("bare"), makeProfile("wireless", {kUbuntu, kFromXenial, kWireless}),
                  makeProfile("anywhere", {}), makeProfile("wired", {kUbuntu, kWired}),
                  makeProfile("fedora", {kFedora, kWireless}),
                  makeProfile("old", {kUbuntu, {"VERSION", "EQ", "14.04"}})}));
    struct Case {
        int type;
        std::vector<std::string> want;
    };
    // For type 2, bare falls out for lack of a block, wired on TYPE, fedora on the OS name and old
    // because 14.04 isn't 16.04; wireless and anywhere remain. Type 0 adds wired, which comes
    // after anywhere since results follow the document and not the kind of interface.
    const Case cases[] = {
        {2, {"wireless", "anywhere"}},
        {1, {"anywhere", "wired"}},
        {0, {"wireless", "anywhere", "wired"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        log.mark();
        EXPECT_EQ(names(CH::getProfilesForThisOs(&runtime, item.get(), &running, c.type, true)), c.want);
        EXPECT_TRUE(log.contains("*DEBUG* There are 6 profiles under this network item."));
        // A profile without a conditions block never applies, on any request.
        EXPECT_TRUE(log.contains("<WARNING> Profile at index 0 contained a NULL conditions block!"));
    }

    // The session's own record (the doubled Ubuntu 16.04) and the selected item.
    EXPECT_EQ(names(CH::getProfilesForThisOs(&runtime, item.get(), 2, true)),
              (std::vector<std::string>{"wireless", "anywhere"}));
    // The call below takes no item and falls back on the one selected in the session. The session
    // gets a plain pointer, and item goes on owning the tree.
    runtime.setSelectedNetworkItem(item.get());
    EXPECT_EQ(names(CH::getProfilesForThisOs(&runtime, 1, true)), (std::vector<std::string>{"anywhere", "wired"}));
}

TEST_F(ConfigurationHelpersTest, ProfilesForThisOsWithoutUsableData)
{
    // A missing entry ends the walk; what was found before it is kept.
    std::unique_ptr<NetworkItemElement> broken(makeItem("Broken", {makeProfile("first", {}), nullptr}));
    // A fitting profile behind the gap, which would turn up in the result if the walk went on past
    // index 1.
    broken->mProfiles->mProfileElements.push_back(makeProfile("after", {}));
    log.mark();
    EXPECT_EQ(names(CH::getProfilesForThisOs(&runtime, broken.get(), &running, 0, true)),
              std::vector<std::string>{"first"});
    EXPECT_EQ(log.errors(), std::vector<std::string>{"Unexpected NULL profile in ConfigurationHelpers::"
                                                     "getProfilesForThisOs() at index 1.  Will only return what we "
                                                     "have so far!"});

    // An item without a profiles block has nothing to offer, quietly.
    NetworkItemElement noProfiles;
    log.mark();
    EXPECT_TRUE(CH::getProfilesForThisOs(&runtime, &noProfiles, &running, 0, true).empty());
    EXPECT_TRUE(log.lines().empty());

    // The single profile has an empty conditions block and would be offered if the arguments were
    // complete, so the empty lists below are due to what is missing.
    std::unique_ptr<NetworkItemElement> item(makeItem("Staff", {makeProfile("anywhere", {})}));
    // Each call gives an empty list and at most its one error line (null: no line at all).
    auto check = [this](const std::vector<ProfileElement*>& got, const char* error) {
        SCOPED_TRACE(error == nullptr ? "no line" : error);
        EXPECT_TRUE(got.empty());
        EXPECT_EQ(log.errors(), error == nullptr ? std::vector<std::string>{} : std::vector<std::string>{error});
        log.mark();
    };
    const char* const invalid = "Invalid data provided to ConfigurationHelpers::getProfilesForThisOs()!";
    log.mark();
    // A null session is quiet when the version record is passed in, while the overload that has to
    // fetch the record from the session reports invalid data. With neither item nor record passed,
    // the null session is quiet again.
    check(CH::getProfilesForThisOs(nullptr, item.get(), &running, 0, true), nullptr);
    check(CH::getProfilesForThisOs(&runtime, item.get(), nullptr, 0, true),
          "There was no OsVersionData available in ConfigurationHelpers::getProfilesForThisOs()!");
    check(CH::getProfilesForThisOs(&runtime, nullptr, &running, 0, true), invalid);
    check(CH::getProfilesForThisOs(&runtime, nullptr, 0, true), invalid);
    check(CH::getProfilesForThisOs(nullptr, item.get(), 0, true), invalid);
    check(CH::getProfilesForThisOs(&runtime, 0, true), invalid);  // nothing selected
    check(CH::getProfilesForThisOs(nullptr, 0, true), nullptr);

    // With the machine's version data withheld, the overload without a record argument has none to
    // compare against. SetUp() restores the machine for the tests that follow.
    linuxdouble::machine().versionDataAvailable = false;
    log.mark();
    EXPECT_TRUE(CH::getProfilesForThisOs(&runtime, item.get(), 0, true).empty());
    EXPECT_TRUE(log.contains(
        "[!!! ERROR !!!] No OsVersionData object is available in ConfigurationHelpers::getProfilesForThisOs()!"));
}

TEST_F(ConfigurationHelpersTest, NetworkItemsForThisOs)
{
    // The items differ in why they are kept or dropped. Without hidden ones, three remain: Staff
    // by its wireless profile, Anywhere by any (its bare one doesn't count) and Code name, as
    // xenial lies below 16.04. Odd type is lost to TYPE 3, and the item without a profiles block
    // has nothing to offer.
    runtime.setConfigurationData(makeRoot({
        makeItem("Staff", {makeProfile("wireless", {kUbuntu, kFromXenial, kWireless})}),
        makeItem("Hidden", {makeProfile("wired", {kUbuntu, kWired})}, true),
        makeItem("Fedora only", {makeProfile("fedora", {kFedora})}),
        new NetworkItemElement(),  // no profiles block
        makeItem("Odd type", {makeProfile("odd", {kUbuntu, {"TYPE", "EQ", "3"}})}),
        makeItem("Anywhere", {makeProfileWithoutConditions("bare"), makeProfile("any", {})}),
        // A version the machine cannot read lies below its own: GE offers the item, EQ does not.
        makeItem("Code name", {makeProfile("ge-word", {kUbuntu, {"VERSION", "GE", "xenial"}})}),
        makeItem("Code name only", {makeProfile("eq-word", {kUbuntu, {"VERSION", "EQ", "xenial"}})}),
    }));
    log.mark();
    EXPECT_EQ(names(CH::getNetworkItemsForThisOs(&runtime, false, true)),
              (std::vector<std::string>{"Staff", "Anywhere", "Code name"}));
    // The first count covers the whole configuration, hidden and unusable items included; the
    // second is taken after filtering.
    EXPECT_TRUE(log.contains("*DEBUG* There are 8 network items in the configuration file."));
    EXPECT_TRUE(log.contains("*DEBUG* There are 3 network items that have a valid profile for this OS."));
    // Items are asked for either kind of interface: a TYPE that names neither is an error.
    EXPECT_TRUE(log.contains("[!!! ERROR !!!] The interface type in the condition element was '3', which was "
                             "unexpected.  Returning false."));

    // Asking for hidden items puts Hidden back in its document place, between Staff and Anywhere,
    // rather than at the end.
    EXPECT_EQ(names(CH::getNetworkItemsForThisOs(&runtime, true, true)),
              (std::vector<std::string>{"Staff", "Hidden", "Anywhere", "Code name"}));
}

TEST_F(ConfigurationHelpersTest, NetworkItemsForThisOsWithoutUsableConfiguration)
{
    // Lambdas without captures convert to the plain function pointers that Case holds. Calling
    // them per row gives a session a fresh tree of its own.
    auto noBlock = [] { return new NetworkElement(); };
    auto noItems = [] { return makeRoot({}); };
    auto onlyHidden = [] { return makeRoot({makeItem("Hidden", {makeProfile("any", {})}, true)}); };
    struct Case {
        const char* what;
        NetworkElement* (*make)();
        bool includeHidden;
        const char* error;
    };
    // A configuration whose sole item is hidden counts as an error even when hidden items are
    // asked for, so the flag can't rescue it. The first row has no builder and leaves its session
    // without configuration.
    const Case cases[] = {
        {"no configuration", nullptr, false,
         "The configuration data was invalid in ConfigurationHelpers::getNetworkItemsForThisOs()!"},
        {"no network items block", noBlock, false, "No network items elements were found in the configuration file!"},
        {"no network items", noItems, false,
         "The configuration file doesn't appear to have any network items in it!  Cannot continue!"},
        {"single hidden item", onlyHidden, false,
         "The configuration file only has a single network configuration, but that network configuration is "
         "flagged as hidden!"},
        {"single hidden item, hidden asked for", onlyHidden, true,
         "The configuration file only has a single network configuration, but that network configuration is "
         "flagged as hidden!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RuntimeData session;
        if (c.make != nullptr) {
            session.setConfigurationData(c.make());
        }
        log.mark();
        EXPECT_TRUE(CH::getNetworkItemsForThisOs(&session, c.includeHidden, true).empty());
        EXPECT_EQ(log.errors(), std::vector<std::string>{c.error});
    }
    log.mark();
    EXPECT_TRUE(CH::getNetworkItemsForThisOs(nullptr, true, true).empty());
    EXPECT_EQ(log.errors(),
              std::vector<std::string>{"No runtime data object was passed to getNetworkItemsForThisOsAndInterface()!"});
}

TEST_F(ConfigurationHelpersTest, SelectProfileFromInterfaceType)
{
    std::unique_ptr<NetworkItemElement> item(makeItem(
        "Staff", {makeProfile("wired", {kUbuntu, kWired}), makeProfile("wireless", {kUbuntu, kFromXenial, kWireless}),
                  makeProfile("fedora", {kFedora})}));
    // The second profile has no TYPE condition and so fits a wireless interface as well, which
    // makes the choice ambiguous.
    std::unique_ptr<NetworkItemElement> twoWireless(
        makeItem("Twice", {makeProfile("first", {kWireless}), makeProfile("second", {kUbuntu})}));
    std::unique_ptr<NetworkItemElement> wiredOnly(makeItem("Wired", {makeProfile("wired", {kWired})}));
    // Marks the state before a call: if its name is still there afterwards, the selection wasn't
    // touched. It lives on the stack, so the session must not delete a selected profile.
    ProfileElement earlier;
    earlier.mName = "earlier";

    // A missing session and a session without a selected item give the same error. The cast is
    // needed because the elements of the braced list must share one type.
    for (RuntimeData* session : {static_cast<RuntimeData*>(nullptr), &runtime}) {
        log.mark();
        EXPECT_FALSE(CH::selectProfileFromInterfaceType(session, true));
        EXPECT_EQ(log.errors(),
                  std::vector<std::string>{"There was no NetworkItem selected in findProfileFromInterfaceType()!"});
    }
    // Now the item is there and the interface is the next thing missing; in the loop above the
    // session lacked both, and the item was reported first.
    runtime.setSelectedNetworkItem(item.get());
    log.mark();
    EXPECT_FALSE(CH::selectProfileFromInterfaceType(&runtime, true));
    EXPECT_EQ(log.errors(),
              std::vector<std::string>{"There was no interface selected in findProfileFromInterfaceType()!"});

    const std::string none2 =
        "There were no profiles found that matched this combination of interface type (2) and OS version!";
    struct Case {
        const char* what;
        NetworkItemElement* selected;
        int type;
        bool reportAsError;
        const char* want;  // name of the selected profile afterwards
        std::vector<std::string> errors;
        std::string debug;
    };
    // Exactly one fitting profile is required: two or none leave the earlier selection in place.
    // In the rows where none fits, reportAsError changes how that is logged and not the outcome.
    // Types -2 and 3 are turned away by a range check with its own message.
    const Case cases[] = {
        {"wireless interface", item.get(), 2, true, "wireless", {}, ""},
        {"wired interface", item.get(), 1, true, "wired", {}, ""},
        {"two fit", twoWireless.get(), 2, true, "earlier",
         {"There was more than one profile returned that appeared to match our available interface type (2) and OS "
          "version!"},
         ""},
        {"none fits, as error", wiredOnly.get(), 2, true, "earlier", {none2}, ""},
        {"none fits, quietly", wiredOnly.get(), 2, false, "earlier", {}, "*DEBUG* (Error)  " + none2},
        {"unset type", item.get(), -2, true, "earlier",
         {"The interface type defined isn't within the valid range!  (Interface type : -2)"}, ""},
        {"type past wireless", item.get(), 3, true, "earlier",
         {"The interface type defined isn't within the valid range!  (Interface type : 3)"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runtime.setSelectedNetworkItem(c.selected);
        runtime.setSelectedProfile(&earlier);
        selectInterfaceOfType(c.type);
        log.mark();
        // True is expected just when the selection should move. Wrapping the literal in
        // std::string makes this a comparison of text instead of pointers.
        EXPECT_EQ(CH::selectProfileFromInterfaceType(&runtime, c.reportAsError), c.want != std::string("earlier"));
        ASSERT_NE(runtime.getSelectedProfile(), nullptr);
        EXPECT_EQ(runtime.getSelectedProfile()->mName, c.want);
        EXPECT_EQ(log.errors(), c.errors);
        if (!c.debug.empty()) {
            EXPECT_TRUE(log.contains(c.debug));
        }
    }
}

TEST_F(ConfigurationHelpersTest, InterfaceTypeUsedBySelectedNetwork)
{
    // The session runs 16.04.3; the profile asks for 16.04 exactly, which only the major/minor
    // comparison that these callers use lets through.
    linuxdouble::machine().osVersion = "16.04.3";
    // On Ubuntu the wireless profile alone can fit: wired is meant for fedora, so a request for
    // type 1 finds nothing even though its TYPE agrees.
    std::unique_ptr<NetworkItemElement> item(
        makeItem("Staff", {makeProfile("wireless", {kUbuntu, {"VERSION", "EQ", "16.04"}, kWireless}),
                           makeProfile("wired", {kFedora, kWired})}));

    log.mark();
    EXPECT_FALSE(CH::interfaceTypeUsedBySelectedNetwork(nullptr, 2));
    EXPECT_FALSE(CH::interfaceTypeUsedByNetwork(nullptr, item.get(), 2));
    EXPECT_TRUE(log.lines().empty());
    // The session exists but has no item selected. The error names interfaceTypeUsedByNetwork(),
    // which shows that the call is passed on to it with a null item.
    EXPECT_FALSE(CH::interfaceTypeUsedBySelectedNetwork(&runtime, 2));
    EXPECT_EQ(log.errors(),
              std::vector<std::string>{
                  "NetworkItemElement was NULL in ConfigurationHelpers::interfaceTypeUsedByNetwork()!"});

    runtime.setSelectedNetworkItem(item.get());
    log.mark();
    EXPECT_TRUE(CH::interfaceTypeUsedBySelectedNetwork(&runtime, 2));
    // The count is taken after filtering by type: 1 for wireless here, 0 for wired below, though
    // the item holds two profiles.
    EXPECT_TRUE(log.contains("*DEBUG* Found 1 profiles for this OS."));
    log.mark();
    EXPECT_FALSE(CH::interfaceTypeUsedBySelectedNetwork(&runtime, 1));
    EXPECT_TRUE(log.contains("*DEBUG* Found 0 profiles for this OS."));
    // Finding no profile for a type is an ordinary answer and logs no error.
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace nrv
