// The configuration tree built from a file: every field, default and conversion, and the
// routing rules of the blocks.
#include <gtest/gtest.h>

#include <cstdlib>

#include "config/conditionelement.h"
#include "config/conditionselement.h"
#include "config/contactelement.h"
#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/optionelement.h"
#include "config/optionselement.h"
#include "config/profileelement.h"
#include "config/profileselement.h"
#include "config/sectionelement.h"
#include "config/sectionselement.h"
#include "config/settingelement.h"
#include "tests/config/configfixture.h"
#include "util/encoder.h"

namespace nrv {
namespace test {
namespace {

// Adds document builders and shortcuts into the parsed tree on top of the fixture. The shortcuts
// read the fixture's current tree, so they are valid only after a successful parse, and the
// pointers they return must not be used once another document has been parsed.
class ConfigTreeTest : public ConfigFixture {
protected:
    NetworkItemElement* item(unsigned block, unsigned index)
    {
        NetworkItemsElement* items = tree->getNetworkItemsElementAt(block);
        return items ? items->getNetworkItemElementAt(index) : nullptr;
    }

    // A document with one network item holding the given body.
    static std::string withItem(const std::string& body, const std::string& attributes = "")
    {
        // The attributes are pasted straight after the tag name, so a caller has to begin them
        // with a space, as in " is_default='1'".
        return network("<network_items><network_item" + attributes + ">" + body + "</network_item></network_items>");
    }

    // A document with one profile holding the given body.
    static std::string withProfile(const std::string& body)
    {
        return withItem("<profiles><profile>" + body + "</profile></profiles>");
    }

    // Unlike item(), this checks nothing on the way: the document must have a first item with a
    // <profiles> block, or a null pointer is dereferenced.
    ProfileElement* profile() { return item(0, 0)->mProfiles->getProfileElementAt(0); }
};

TEST_F(ConfigTreeTest, FullConfigurationFillsEveryField)
{
    // One document sets the fields to values that mostly differ from their defaults and from each
    // other, so a tag or attribute routed to the wrong field shows up as a wrong value.
    ASSERT_TRUE(parse(readFixture("network_config_full.xml")));
    EXPECT_EQ(tree->mChecksum, "abc");
    EXPECT_EQ(tree->mSubnets, "10.0.0.0/8");
    EXPECT_EQ(tree->mVersion, "1");
    EXPECT_EQ(tree->mGuiFlags, 12);
    EXPECT_FALSE(tree->mEnforceHttpsScv);
    EXPECT_EQ(tree->mName, "Guest & Staff");
    EXPECT_EQ(tree->mWelcomeTitle, "Welcome <here>");
    EXPECT_EQ(tree->mDescription, " Two\n lines ");
    // The literal &amp; has to survive here: URL text is not decoded again once the parser has
    // resolved its references. A <message>, by contrast, does get a second decoding.
    EXPECT_EQ(tree->mRefreshUrl, "https://cfg.example.test/refresh?a=1&amp;b=2");
    EXPECT_EQ(tree->mUnsupportedOsMessage, "Not supported");
    EXPECT_EQ(tree->mUnsupportedOsUrl, "https://cfg.example.test/os");
    EXPECT_EQ(tree->mServerAddress, "https://cfg.example.test");

    ASSERT_NE(tree->mContact, nullptr);
    EXPECT_EQ(tree->mContact->mMessage, "Call us");
    EXPECT_EQ(tree->mContact->mName, "Help Desk");
    EXPECT_EQ(tree->mContact->mEmail, "help@example.test");
    EXPECT_EQ(tree->mContact->mPhone, "+1 555 0100");
    EXPECT_EQ(tree->mContact->mUrl, "https://help.example.test");
    EXPECT_EQ(tree->mContact->mIm, "helpdesk");

    EXPECT_EQ(tree->getBaseOptionValueById(7), "seven");
    // The largest 32-bit id is an ordinary, searchable id; the value that counts as "no id" for an
    // option is 2147483647.
    EXPECT_EQ(tree->getBaseOptionValueById(4294967295ul), "wrapped");
    ASSERT_EQ(tree->mBaseOptions->getNumOptionElements(), 3u);
    // Index order is the order of storing and has nothing to do with the ids: index 0 holds id 3.
    EXPECT_EQ(tree->mBaseOptions->getOptionElementAt(0)->mId, 3u);

    ASSERT_EQ(tree->getNumNetworkItemsElements(), 2u);
    // Items are addressed by two indexes, block first and then item, because a network may hold
    // several <network_items> blocks.
    ASSERT_EQ(tree->getNetworkItemsElementAt(0)->getNumNetworkItemElements(), 2u);
    EXPECT_EQ(item(1, 0)->mName, "Second block");

    NetworkItemElement* corp = item(0, 0);
    EXPECT_TRUE(corp->mIsDefault);
    EXPECT_EQ(corp->mEnableRemoteUpload, 2);
    EXPECT_TRUE(corp->mForceNicSelection);
    EXPECT_EQ(corp->mLoginStyle, 3);
    EXPECT_EQ(corp->mCompletionBehavior, 4);
    EXPECT_FALSE(corp->mDisableDomain);
    EXPECT_EQ(corp->mSubmitBehavior, 5);
    EXPECT_EQ(corp->mPreCredentialCase, 6);
    EXPECT_EQ(corp->mConflict, 0);
    EXPECT_EQ(corp->mDhcpWait, 15);
    EXPECT_EQ(corp->mMigrationBehavior, 7);
    EXPECT_TRUE(corp->mIsHidden);
    EXPECT_EQ(corp->mTtlsPreference, 8);
    EXPECT_EQ(corp->mEnableAndroidReporting, 9);
    EXPECT_EQ(corp->mName, "Corp & Wi-Fi");
    EXPECT_EQ(corp->mDescription, "Secure <802.1X>");
    EXPECT_EQ(corp->mValidationUrl, "https://v.example.test/?a=1&amp;b");
    EXPECT_EQ(corp->mValidationGrep, "OK");
    EXPECT_EQ(corp->mEndpointUrl, "https://e.example.test");
    EXPECT_EQ(corp->mUsernameDescription, "User & name");
    EXPECT_EQ(corp->mDefaultUsername, "jdoe");
    EXPECT_EQ(corp->mPasswordDescription, "Password");
    EXPECT_EQ(corp->mDefaultPassword, "");
    EXPECT_EQ(corp->mDefaultDomain, "CORP");
    // The expected bytes C3 A0 are the UTF-8 form of one accented letter, so text beyond ASCII is
    // kept as UTF-8.
    EXPECT_EQ(corp->mPreCredentialText, "Before \xC3\xA0");
    EXPECT_EQ(corp->mPreCredentialLinkName, "Link");
    EXPECT_EQ(corp->mPreCredentialLinkUrl, "https://l.example.test");
    EXPECT_EQ(corp->mPreCredentialRegex, "^(.*)$");
    EXPECT_EQ(corp->mPreCredentialReplacementRegex, "$1");
    EXPECT_EQ(corp->mPreCredentialSuffix, "@corp");
    EXPECT_EQ(corp->mAuthenticationAssistance, "assist");
    EXPECT_EQ(corp->mSsidConflict, "CorpOld");
    EXPECT_EQ(corp->mMessage, "bold world");
    EXPECT_EQ(corp->mAdminInfo, "Admin > info");
    EXPECT_EQ(corp->mRegistrationCookie, "cookie");
    EXPECT_EQ(corp->mRegistrationUrl, "https://r.example.test");
    EXPECT_EQ(corp->mRegistrationBehavior, 2);
    ASSERT_NE(corp->mOptions, nullptr);
    EXPECT_EQ(corp->mOptions->getOptionElementById(1)->mValue, "item option");
    // These flags mark a child block that is still open and would receive the following tags. All
    // must be down at the end; one left set would send the item's later tags to the wrong element.
    EXPECT_FALSE(corp->mInProfiles || corp->mInOptions || corp->mInMessage);

    ASSERT_EQ(corp->mProfiles->getNumProfileElements(), 2u);
    ProfileElement* linux = corp->mProfiles->getProfileElementAt(0);
    EXPECT_TRUE(linux->mPreRunAs);
    EXPECT_TRUE(linux->mPostRunAs);
    EXPECT_FALSE(linux->mShowPreCreds);
    EXPECT_EQ(linux->mName, "Linux profile");
    EXPECT_EQ(linux->mPreTransitionScript, "pre.sh");
    EXPECT_EQ(linux->mPostTransitionScript, "post.sh");
    EXPECT_EQ(linux->mSuccessText, "Done!");
    EXPECT_EQ(linux->getInterfaceTypeUsed(), 2);
    ASSERT_EQ(linux->mConditions->getNumConditionElements(), 2u);
    ConditionElement* os = linux->mConditions->getConditionElementAt(0);
    // Keys keep the case they were given: this one stays lower case, and an upper-case TYPE
    // elsewhere stays upper case. Code that compares keys has to ignore case itself.
    EXPECT_EQ(os->mKey, "os");
    EXPECT_EQ(os->mOperator, "ge");
    EXPECT_EQ(os->mValue, "Linux");

    ASSERT_EQ(linux->mSections->getNumSectionElements(), 4u);
    SettingElement* clock = linux->getSetting(0, 80020);
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->mEnforceAdditionalValue);
    EXPECT_FALSE(clock->mIsRequired);
    EXPECT_FALSE(clock->mCanAutoFix);
    EXPECT_EQ(clock->mAvOperator, "eq");
    EXPECT_EQ(clock->mAvDatatype, "string");
    EXPECT_TRUE(clock->mIsInstall);
    EXPECT_EQ(clock->mOperator, "ge");
    EXPECT_EQ(clock->mRequireReboot, 1);
    EXPECT_EQ(clock->mIncorrectText, "Clock wrong");
    EXPECT_EQ(clock->mWhenRepairedText, "Clock fixed");
    EXPECT_EQ(clock->mRequiredValue, "a &lt; b");  // one level of decoding only
    // Text made only of blanks is a value in its own right and is neither trimmed nor dropped.
    EXPECT_EQ(clock->mAdditionalValue, "   ");
    EXPECT_EQ(clock->mUnenforcedValue, "u");
    EXPECT_EQ(clock->mHelpLink, "https://h.example.test");
    EXPECT_EQ(clock->mInstallText, "install");
    EXPECT_EQ(clock->mUninstallText, "uninstall");
    EXPECT_EQ(clock->mUninstallRegistryTitle, "title");
    EXPECT_EQ(clock->mInstallCabName, "cab");
    EXPECT_EQ(clock->mInstallArguments, "--quiet");
    EXPECT_FALSE(clock->mInSetting);
    EXPECT_EQ(linux->getSetting(1, 40013)->mRequireReboot, 0);  // "true" is not a number

    // Lookups without a section: 0, 1, 2 in order; section 3 is never searched.
    EXPECT_EQ(linux->getSetting(5)->mAdditionalValue, "zero");
    EXPECT_EQ(linux->getSetting(6)->mAdditionalValue, "one");
    // The lookup by id alone has to reach the same object as the lookup with section 0, not a copy
    // of it.
    EXPECT_EQ(linux->getSetting(80020), clock);
    EXPECT_EQ(linux->getSetting(9), nullptr);
    // Setting 9 exists in section 3, which proves that the null result just above comes from the
    // limited search and not from a missing setting. Section 4 does not exist, and asking for it
    // gives null too.
    EXPECT_NE(linux->getSetting(3, 9), nullptr);
    EXPECT_EQ(linux->getSetting(4, 9), nullptr);

    ProfileElement* bare = corp->mProfiles->getProfileElementAt(1);
    // Without a <sections> block the pointer stays null, and the profile's own getters must cope
    // with that: a setting lookup gives null and the interface type is -1.
    EXPECT_EQ(bare->mSections, nullptr);
    EXPECT_EQ(bare->getSetting(0, 1), nullptr);
    EXPECT_EQ(bare->getInterfaceTypeUsed(), -1);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_TRUE(log.linesWith(kWarningPrefix).empty());  // every tag and attribute is known
}

TEST_F(ConfigTreeTest, NetworkItemDefaults)
{
    ASSERT_TRUE(parse(withItem("")));
    NetworkItemElement* plain = item(0, 0);
    ASSERT_NE(plain, nullptr);
    // These five numbers start at 1 and not at 0, so a zero-initialised item would behave
    // differently from one whose attributes were merely left out.
    EXPECT_EQ(plain->mLoginStyle, 1);
    EXPECT_EQ(plain->mCompletionBehavior, 1);
    EXPECT_EQ(plain->mSubmitBehavior, 1);
    EXPECT_EQ(plain->mMigrationBehavior, 1);
    EXPECT_EQ(plain->mRegistrationBehavior, 1);
    // This is the one switch of the item that starts on; the three after it start off.
    EXPECT_TRUE(plain->mDisableDomain);
    EXPECT_FALSE(plain->mIsDefault || plain->mForceNicSelection || plain->mIsHidden);
    EXPECT_EQ(plain->mEnableRemoteUpload + plain->mPreCredentialCase + plain->mConflict + plain->mDhcpWait +
                  plain->mTtlsPreference + plain->mEnableAndroidReporting,
              0);
    EXPECT_EQ(plain->mName, "");
    EXPECT_EQ(plain->mDefaultPassword, "");
    // Child lists exist only once their block has appeared. Absent means null, while an empty
    // <profiles/> gives a list with no elements, so callers must test the pointer before the
    // count.
    EXPECT_EQ(plain->mProfiles, nullptr);
    EXPECT_EQ(plain->mOptions, nullptr);
}

TEST_F(ConfigTreeTest, AttributeConversions)
{
    struct Case { const char* attributes; bool isDefault; int dhcpWait; int conflict; };
    // A switch is on only for "true" in any case or for "1"; the leading blank in ' true' already
    // makes it false. Numbers are read leniently: blanks and a sign may lead, reading stops at the
    // first non-digit ('15s' gives 15), and text without digits gives 0.
    const Case cases[] = {
        {" is_default='TRUE'", true, 0, 0},
        {" is_default='1'", true, 0, 0},
        {" is_default='yes'", false, 0, 0},
        {" is_default=' true'", false, 0, 0},
        {" dhcp_wait='15s' conflict='x'", false, 15, 0},
        {" dhcp_wait='  -3' conflict='+4'", false, -3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(parse(withItem("", c.attributes)));
        EXPECT_EQ(item(0, 0)->mIsDefault, c.isDefault);
        EXPECT_EQ(item(0, 0)->mDhcpWait, c.dhcpWait);
        EXPECT_EQ(item(0, 0)->mConflict, c.conflict);
    }

    struct Scv { const char* attribute; bool want; };
    // This switch defaults to on, so leaving the attribute out and giving it a bad value have
    // opposite results: no attribute keeps it true, while an empty or unrecognised value such as
    // 'no' turns it off.
    const Scv scv[] = {{"", true}, {" enforce_https_scv='false'", false}, {" enforce_https_scv='0'", false},
                       {" enforce_https_scv='no'", false}, {" enforce_https_scv=''", false},
                       {" enforce_https_scv='True'", true}, {" enforce_https_scv='1'", true}};
    for (const Scv& c : scv) {
        SCOPED_TRACE(c.attribute);
        ASSERT_TRUE(parse(network("", std::string("version='1'") + c.attribute)));
        EXPECT_EQ(tree->mEnforceHttpsScv, c.want);
    }
}

TEST_F(ConfigTreeTest, VersionIsCheckedAtTheAttributeAndAtTheEndTag)
{
    ASSERT_TRUE(parse(network("", "version='1'")));
    // The first entry means no version attribute at all. All five get past the attribute handler
    // and are stopped at </network> with code 3, where only the exact text "1" will do: '01' and
    // '1.0' are refused although they are numerically 1.
    for (const char* version : {"", "version='0'", "version='01'", "version='1.0'", "version=' 1'"}) {
        SCOPED_TRACE(version);
        EXPECT_FALSE(parse(network("<name>n</name>", version)));
        EXPECT_EQ(errorCode, 3);
        std::vector<std::string> errors = log.errors();
        ASSERT_EQ(errors.size(), 3u);
        EXPECT_EQ(errors[0], "Unknown configuration file version!!!");
        const std::string where = "Failed to parse the configuration file at the end of <network>. (Line : 1  Char : ";
        // Finding the text at offset 0 makes this a prefix check. The character number is left out
        // because it shifts with the length of each version attribute.
        EXPECT_EQ(errors[2].rfind(where, 0), 0u);
    }
    // Version 2 is refused earlier than the others, while the attribute is being read, hence code
    // 4 in place of 3.
    EXPECT_FALSE(parse(network("", "version='2'")));
    EXPECT_EQ(errorCode, 4);
}

TEST_F(ConfigTreeTest, UnknownTagsAndAttributesOnlyWarn)
{
    ASSERT_TRUE(parse(network("<colour a='b'>red</colour><options x='1'><bogus/><option id='1' y='2'>v</option>"
                              "</options><network_items q='1'><stray/></network_items>",
                              "version='1' shape='round'")));
    std::vector<std::string> warnings = log.linesWith(kWarningPrefix);
    // The list fixes order and wording. An attribute of an unknown tag is reported by the element
    // that is open around it, so the 'a' of <colour> appears under <network_element>, ahead of the
    // warning for the tag itself. <bogus> and <stray> warn twice, at their start and at their end,
    // whereas <colour> warns once.
    const std::vector<std::string> want = {
        "Unknown attribute for <network_element> : shape",
        "Unknown attribute for <network_element> : a",
        "Unknown tag <colour> found in <network> block!",
        "No attribute handler for <options> element!  (No options are expected!)",
        "Unknown element <bogus> found under <options>.",
        "Unknown closing element </bogus> found under <options.>",
        "Unknown attribute 'y'.",
        "No attribute handler for <network_items> (no attributes are expected).",
        "Unknown tag <stray> in <network_items>!",
        "Unknown tag </stray> in <network_items>!",
    };
    EXPECT_EQ(warnings, want);
    // The option beside the unknown tag and attribute is still stored, so a warning costs nothing
    // but the unknown part.
    EXPECT_EQ(tree->getBaseOptionValueById(1), "v");
}

TEST_F(ConfigTreeTest, OptionsWithoutIdStopTheParse)
{
    // 2147483647 stands for "no id set", so a file that spells out this number is refused just
    // like one without the attribute. The check runs at the end tag, which gives code 3.
    for (const char* option : {"<option>x</option>", "<option id='2147483647'>x</option>"}) {
        SCOPED_TRACE(option);
        EXPECT_FALSE(parse(network(std::string("<options>") + option + "</options>")));
        EXPECT_EQ(errorCode, 3);
        // The first line is the element's own reason; the reader's line with the position follows
        // it.
        EXPECT_EQ(log.errors().front(), "No option ID was set in an option block!!");
    }
    // The same inside a network item's options.
    EXPECT_FALSE(parse(withItem("<options><option/></options>")));
    EXPECT_EQ(errorCode, 3);
}

TEST_F(ConfigTreeTest, RepeatedBlocksReplaceTheEarlierOnes)
{
    // A second <options> or <contact> replaces the first as a whole, without merging: the name of
    // the first contact is gone although the second sets only an email. <network_items> is the
    // exception, since its blocks add up, and an empty one counts as well.
    ASSERT_TRUE(parse(network("<options><option id='1'>a</option></options><options><option id='2'>b</option>"
                              "</options><contact><name>first</name></contact><contact><email>e</email></contact>"
                              "<network_items><network_item/></network_items><network_items/>")));
    EXPECT_EQ(tree->mBaseOptions->getNumOptionElements(), 1u);
    EXPECT_EQ(tree->getBaseOptionValueById(2), "b");
    EXPECT_EQ(tree->mContact->mName, "");
    EXPECT_EQ(tree->mContact->mEmail, "e");
    ASSERT_EQ(tree->getNumNetworkItemsElements(), 2u);
    EXPECT_EQ(tree->getNetworkItemsElementAt(1)->getNumNetworkItemElements(), 0u);

    // Even an empty repeat wins: <conditions/> and <sections/> throw away the filled lists before
    // them and leave lists that exist but hold nothing.
    ASSERT_TRUE(parse(withProfile("<conditions><condition key='OS' operator='EQ'>a</condition></conditions>"
                                  "<conditions/><sections><section id='1'/></sections><sections/>")));
    EXPECT_EQ(profile()->mConditions->getNumConditionElements(), 0u);
    EXPECT_EQ(profile()->mSections->getNumSectionElements(), 0u);

    ASSERT_TRUE(parse(withItem("<profiles><profile/></profiles><profiles/><options><option id='1'/></options>"
                               "<options/>")));
    EXPECT_EQ(item(0, 0)->mProfiles->getNumProfileElements(), 0u);
    EXPECT_EQ(item(0, 0)->mOptions->getNumOptionElements(), 0u);
}

TEST_F(ConfigTreeTest, ContactRefusesAttributesAndStartsFromAnyDepth)
{
    // Unlike <options> and <network_items>, which only warn about attributes, a contact makes the
    // whole parse fail.
    EXPECT_FALSE(parse(network("<contact kind='x'/>")));
    EXPECT_EQ(errorCode, 4);

    // A <contact> nested inside an item's options still ends up at the network level. Once it
    // closes, the options block must resume, which option 4 arriving in the item's list proves.
    ASSERT_TRUE(parse(withItem("<options><contact><phone>1</phone></contact><option id='4'>o</option></options>")));
    ASSERT_NE(tree->mContact, nullptr);
    EXPECT_EQ(tree->mContact->mPhone, "1");
    EXPECT_EQ(item(0, 0)->mOptions->getOptionElementById(4)->mValue, "o");
}

TEST_F(ConfigTreeTest, MessageMarkup)
{
    // Markup inside a message is allowed, but attributes on it are not. The position is the
    // closing quote: 40 characters before the body, 38 for the three opening tags, "a " and then
    // "<b class='x'" make 92.
    EXPECT_FALSE(parse(withItem("<message>a <b class='x'>b</b></message>")));
    EXPECT_EQ(errorCode, 4);
    // The element refuses without a word of its own; the reader says where.
    EXPECT_EQ(log.errors(), std::vector<std::string>{"Failed to parse the configuration file at the attribute "
                                                     "'class'. (Line : 1  Char : 92)"});

    // The text before <br/> is lost and only what follows it is kept. The reference is decoded
    // twice: the parser turns &amp;amp; into &amp; and the message turns that into &. The <name>
    // afterwards shows that the item takes over again once the message has closed.
    ASSERT_TRUE(parse(withItem("<message>Hi <br/>there &amp;amp; you</message><name>n</name>")));
    EXPECT_EQ(item(0, 0)->mMessage, "there & you");
    EXPECT_EQ(item(0, 0)->mName, "n");
    EXPECT_TRUE(log.linesWith(kWarningPrefix).empty());
}

TEST_F(ConfigTreeTest, DefaultPasswordIsDeobfuscated)
{
    Encoder encoder;
    char* hidden = encoder.nrvObfuscate("s3cret");
    ASSERT_NE(hidden, nullptr);
    // The encoder hands out a malloc'ed buffer that the caller must free, so the text is copied
    // into a string before the buffer goes.
    const std::string obfuscated = hidden;
    std::free(hidden);

    ASSERT_TRUE(parse(withItem("<default_password>" + obfuscated + "</default_password>")));
    EXPECT_EQ(item(0, 0)->mDefaultPassword, "s3cret");

    // Text that does not decode leaves the password empty; the text is not logged.
    for (const char* bad : {"ABC", "ZZ"}) {
        SCOPED_TRACE(bad);
        // A password that cannot be decoded is no parse failure: the document is accepted and a
        // single warning is the only sign of it.
        ASSERT_TRUE(parse(withItem(std::string("<default_password>") + bad + "</default_password>")));
        EXPECT_EQ(item(0, 0)->mDefaultPassword, "");
        std::vector<std::string> warnings = log.linesWith(kWarningPrefix);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].find(bad), std::string::npos);
    }
}

TEST_F(ConfigTreeTest, ConditionChecks)
{
    struct Case { const char* condition; bool ok; std::vector<std::string> errors; };
    // Key and operator are compared without regard to case, and the value may be empty. The key is
    // judged before the operator. An empty or unknown key and an empty operator log two lines, the
    // specific reason and then the general one; an unknown operator such as GT logs only the
    // general line.
    const Case cases[] = {
        {"<condition key='os' operator='ge'>x</condition>", true, {}},
        {"<condition key='Version' operator='Ne'/>", true, {}},
        {"<condition key='ARCH' operator='EQ'/>", false,
         {"Condition key is invalid!", "Condition key is invalid in <condition> element!"}},
        {"<condition key=' ' operator='EQ'/>", false,
         {"Condition key is empty!!", "Condition key is invalid in <condition> element!"}},
        {"<condition operator='EQ'/>", false,
         {"Condition key is empty!!", "Condition key is invalid in <condition> element!"}},
        {"<condition key='TYPE'/>", false,
         {"Operator value is empty!", "Operator value is invalid in <condition> element!"}},
        {"<condition key='TYPE' operator='GT'/>", false, {"Operator value is invalid in <condition> element!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(parse(withProfile(std::string("<conditions>") + c.condition + "</conditions>")), c.ok);
        std::vector<std::string> errors = log.errors();
        if (!c.ok) {
            EXPECT_EQ(errorCode, 3);
            // The reader's own lines come after these reasons and are cut off by the resize. The
            // size check has to come first, because resizing a shorter list would pad it with
            // empty strings. Accepted conditions are not cut, so they must have logged no error at
            // all.
            ASSERT_GE(errors.size(), c.errors.size());
            errors.resize(c.errors.size());
        }
        EXPECT_EQ(errors, c.errors);
    }
}

TEST_F(ConfigTreeTest, ChildStartedAgainDiscardsTheOpenOne)
{
    // Only one condition can be under construction. The inner start tag discards the outer one
    // with a warning, the inner end tag stores TYPE, and the outer end tag then finds nothing to
    // store, which must not fail the parse.
    ASSERT_TRUE(parse(withProfile("<conditions><condition key='OS' operator='EQ'>"
                                  "<condition key='TYPE' operator='EQ'>1</condition></condition></conditions>")));
    EXPECT_TRUE(log.contains(std::string(kWarningPrefix) + "Our temporary condition element was not used."));
    ASSERT_EQ(profile()->mConditions->getNumConditionElements(), 1u);
    EXPECT_EQ(profile()->mConditions->getConditionElementAt(0)->mKey, "TYPE");

    ASSERT_TRUE(parse(withProfile("<sections><section id='0'><setting id='1'><setting id='2'>"
                                  "<required_value>r</required_value></setting></setting></section></sections>")));
    EXPECT_TRUE(log.contains(std::string(kWarningPrefix) + "Our temporary setting element wasn't used."));
    SectionElement* section = profile()->mSections->getSectionElementAt(0);
    ASSERT_EQ(section->getNumSettingElements(), 1u);
    // Setting 1 was dropped when setting 2 started inside it, so the stored one is the inner.
    EXPECT_EQ(section->getSettingElementAt(0)->mId, 2u);

    ASSERT_TRUE(parse(withItem("<profiles><profile><profile><name>inner</name></profile></profile></profiles>")));
    EXPECT_TRUE(log.contains(std::string(kWarningPrefix) + "Our temporary profile element was not used?"));
    ASSERT_EQ(item(0, 0)->mProfiles->getNumProfileElements(), 1u);
    EXPECT_EQ(profile()->mName, "inner");
}

TEST_F(ConfigTreeTest, SectionsAndSettingsNeedIds)
{
    // The setting inside has a valid id, so the refusal can only come from the section. The second
    // document turns this round, and its section id 0 is a proper id, not a missing one.
    EXPECT_FALSE(parse(withProfile("<sections><section><setting id='1'/></section></sections>")));
    EXPECT_EQ(errorCode, 3);
    EXPECT_EQ(log.errors().front(), "No section id was set!");

    EXPECT_FALSE(parse(withProfile("<sections><section id='0'><setting/></section></sections>")));
    EXPECT_EQ(errorCode, 3);
    EXPECT_EQ(log.errors().front(), "Setting id is invalid!!");
}

TEST_F(ConfigTreeTest, SettingDefaultsAndDuplicates)
{
    // Duplicates are all stored, but lookups by id return the first. Setting 7 therefore comes
    // back with an empty help link, and its twin is reachable only by index. Within one setting a
    // repeated tag works the other way: the later text "b" replaces "a" and is not appended to it.
    ASSERT_TRUE(parse(withProfile("<sections><section id='0'><setting id='7'/><setting id='7'>"
                                  "<help_link>a</help_link><help_link>b</help_link></setting></section>"
                                  "<section id='0'><setting id='8'/></section></sections>")));
    SettingElement* first = profile()->getSetting(0, 7);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->mIsRequired);
    EXPECT_TRUE(first->mCanAutoFix);
    EXPECT_FALSE(first->mEnforceAdditionalValue);
    EXPECT_FALSE(first->mIsInstall);
    EXPECT_EQ(first->mRequireReboot, 0);
    EXPECT_EQ(first->mHelpLink, "");
    SectionElement* section = profile()->mSections->getSectionById(0);
    EXPECT_EQ(section, profile()->mSections->getSectionElementAt(0));
    EXPECT_EQ(section->getSettingElementAt(1)->mHelpLink, "b");
    // Setting 8 sits in the second section 0. The search stops at the first section with a
    // matching id, even though the setting is not in there.
    EXPECT_EQ(profile()->getSetting(0, 8), nullptr);  // the first section 0 wins

    section->getSettingElementAt(1)->overrideHelpLink("https://new");
    EXPECT_EQ(section->getSettingElementAt(1)->mHelpLink, "https://new");
}

TEST_F(ConfigTreeTest, IndexGettersOutOfRange)
{
    ASSERT_TRUE(parse(withProfile("<conditions/><sections><section id='0'><setting id='1'/><setting id='2'/>"
                                  "</section></sections>")));
    // Marking the log leaves out what the parse has written, so the later comparison of all lines
    // sees only what the getters log.
    log.mark();
    EXPECT_EQ(tree->getNetworkItemsElementAt(1), nullptr);
    EXPECT_EQ(tree->getNetworkItemsElementAt(0)->getNetworkItemElementAt(1), nullptr);
    EXPECT_EQ(item(0, 0)->mProfiles->getProfileElementAt(1), nullptr);
    EXPECT_EQ(profile()->mConditions->getConditionElementAt(0), nullptr);
    EXPECT_EQ(profile()->mSections->getSectionElementAt(1), nullptr);
    EXPECT_EQ(profile()->mSections->getSectionElementAt(0)->getSettingElementAt(2), nullptr);
    // Each getter has its own wording and level: a missing network item is a warning, the others
    // are errors. Most report the highest valid index, so two settings give "Max : 1", while
    // blocks and conditions report the count itself. The prefixes are spelled out because lines()
    // keeps them, whereas errors() and linesWith() strip them.
    const std::vector<std::string> want = {
        std::string(kErrorPrefix) + "Index out of bounds while requesting a network_items element!  Requested : 1  "
                                    "Length : 1",
        std::string(kWarningPrefix) + "Out of range requesting network item.  Requested : 1  Max : 0",
        std::string(kErrorPrefix) + "Out of range error getting profile element.  Requested : 1  Max : 0",
        std::string(kErrorPrefix) + "Request to get condition element out of range.  Index requested : 0  Total "
                                    "elements : 0",
        std::string(kErrorPrefix) + "Out of range requesting section element.  Requested : 1  Max : 0",
        std::string(kErrorPrefix) + "Out of range getting setting element.  Requested : 2  Max : 1",
    };
    EXPECT_EQ(log.lines(), want);

    // Empty lists report a maximum of 4294967295.
    NetworkItemsElement emptyItems;
    OptionsElement emptyOptions;
    // The reported maximum is the count minus one in unsigned 32-bit arithmetic, so 0 - 1 wraps
    // round to 4294967295.
    log.mark();
    EXPECT_EQ(emptyItems.getNetworkItemElementAt(0), nullptr);
    EXPECT_EQ(emptyOptions.getOptionElementAt(0), nullptr);
    EXPECT_EQ(log.linesWith(kWarningPrefix),
              (std::vector<std::string>{"Out of range requesting network item.  Requested : 0  Max : 4294967295",
                                        "Index out of range for option elements.  Requested : 0  Max : 4294967295"}));

    // A tree that never saw a document must answer lookups too: null for a block and an empty
    // string for an option, with a warning that no <options> exist.
    NetworkElement root;
    log.mark();
    EXPECT_EQ(root.getNetworkItemsElementAt(0), nullptr);
    EXPECT_EQ(root.getBaseOptionValueById(7), "");
    EXPECT_EQ(log.lines().back(), std::string(kWarningPrefix) + "No <options> were found while searching for id 7.");
}

TEST_F(ConfigTreeTest, BaseOptionLookups)
{
    ASSERT_TRUE(parse(network("<options><option id='3'>three</option><option id='7'>seven</option>"
                              "<option id='7'>later</option></options>")));
    // Two options share id 7, and the first one stored is found.
    EXPECT_EQ(tree->getBaseOptionValueById(7), "seven");
    log.mark();
    // An unknown id gives an empty string, the same as an option without text would; only the
    // warning tells the two apart.
    EXPECT_EQ(tree->getBaseOptionValueById(5), "");
    EXPECT_EQ(log.linesWith(kWarningPrefix), std::vector<std::string>{"No <option> with id 5 found."});
}

TEST_F(ConfigTreeTest, NetworkEndedByAnInnerNetworkTag)
{
    // The inner </network> already ends the block, so the outer one arrives with no network open
    // and is refused. That is the tag ending at character 67, not the inner one, which ends at 53.
    EXPECT_FALSE(parse("<contents><network version='1'><x><network></network></x></network></contents>"));
    EXPECT_EQ(errorCode, 3);
    std::vector<std::string> errors = log.errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Managed to get in to the <network> block parser without mInNetwork being true!?");
    EXPECT_EQ(errors[2], "Failed to parse the configuration file at the end of <network>. (Line : 1  Char : 67)");
}

TEST_F(ConfigTreeTest, StrayBlockEndTagsDoNotCrash)
{
    // A nested <network_items> replaces the open block; its outer end tag then has no block.
    ASSERT_TRUE(parse(network("<network_items><network_item><network_items><network_item><name>in</name>"
                              "</network_item></network_items></network_item></network_items>")));
    // Only the inner block is left, since the outer one was discarded when the inner started. The
    // two outer end tags that remain are ignored without failing the parse.
    ASSERT_EQ(tree->getNumNetworkItemsElements(), 1u);
    EXPECT_EQ(item(0, 0)->mName, "in");
}

}  // namespace
}  // namespace test
}  // namespace nrv
