// Setting values of the selected profile, looked up by section and id.
#include "config/configurationutils.h"

#include <gtest/gtest.h>

#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/profileelement.h"
#include "config/profileselement.h"
#include "config/settingelement.h"
#include "tests/config/configfixture.h"

namespace nrv {
namespace test {
namespace {

// Adds a selected profile to the shared fixture. A test passes only the section XML it cares
// about, and teardown takes the selection away again, so a test that never calls select() starts
// with no profile.
class ConfigurationUtilsTest : public ConfigFixture {
protected:
    // Returns void because a gtest ASSERT leaves its function with a bare return. A failed parse
    // therefore ends only this helper, and the test body carries on after the call.
    void select(const std::string& sections)
    {
        ASSERT_TRUE(parse(network("<network_items><network_item><profiles><profile><sections>" + sections +
                                  "</sections></profile></profiles></network_item></network_items>")));
        // The profile handed over is the element inside the parsed tree, reached through the first
        // entry at each level, which matches the single network item and single profile wrapped
        // around the sections above.
        runtime->setSelectedProfile(
            tree->getNetworkItemsElementAt(0)->getNetworkItemElementAt(0)->mProfiles->getProfileElementAt(0));
        // Anything logged while parsing is put behind the mark, so a test can expect an empty log
        // straight after select().
        log.mark();
    }

    void TearDown() override
    {
        // The selection is dropped before the base teardown runs, so the runtime no longer refers
        // to an element of the tree during that cleanup.
        runtime->setSelectedProfile(nullptr);
        ConfigFixture::TearDown();
    }
};

TEST_F(ConfigurationUtilsTest, ValueInSectionOne)
{
    select("<section id='1'><setting id='40013'><additional_value>PEAP</additional_value>"
           "<required_value>req</required_value></setting></section>");
    ConfigurationUtils utils(runtime.get());
    EXPECT_EQ(utils.getAdditionalValueFromProfileById(1, 40013), "PEAP");
    // The value sits in section 1, so the search passes section 0 without a hit. The empty log
    // checked below shows that such a miss on the way is silent as long as a later section
    // answers.
    EXPECT_EQ(utils.getAdditionalValueFromProfileWithoutSection(40013), "PEAP");
    EXPECT_EQ(utils.getRequiredValueFromProfileById(1, 40013, true), "req");
    ASSERT_NE(utils.getSettingElementFromProfileById(1, 40013), nullptr);
    EXPECT_EQ(utils.getSettingElementFromProfileById(1, 40013)->mId, 40013u);
    EXPECT_TRUE(log.lines().empty());

    // With the third argument left out, a miss is logged as a warning, not as an error.
    EXPECT_EQ(utils.getAdditionalValueFromProfileById(0, 40013), "");
    EXPECT_EQ(log.lines(), std::vector<std::string>{std::string(kWarningPrefix) +
                                                    "Unable to locate setting ID 40013 in section 0.  Returning an "
                                                    "empty string."});
    log.mark();
    EXPECT_EQ(utils.getRequiredValueFromProfileById(0, 40013, true), "");
    EXPECT_EQ(log.lines().size(), 1u);

    log.mark();
    // Passing false silences the warning for a missing setting, while the answer stays an empty
    // string.
    EXPECT_EQ(utils.getAdditionalValueFromProfileById(2, 40013, false), "");
    EXPECT_EQ(utils.getRequiredValueFromProfileById(2, 40013, false), "");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ConfigurationUtilsTest, WithoutSectionTakesTheFirstValueThatIsNotBlank)
{
    // Setting 5 has a value in sections 0 and 2, setting 6 has only whitespace in section 0, and
    // setting 7 exists in section 3 alone.
    select("<section id='0'><setting id='5'><additional_value>zero</additional_value></setting>"
           "<setting id='6'><additional_value> \t\r\n</additional_value></setting></section>"
           "<section id='2'><setting id='5'><additional_value>two</additional_value></setting>"
           "<setting id='6'><additional_value>two-six</additional_value></setting></section>"
           "<section id='3'><setting id='7'><additional_value>three</additional_value></setting></section>");
    ConfigurationUtils utils(runtime.get());
    EXPECT_EQ(utils.getAdditionalValueFromProfileWithoutSection(5), "zero");
    // Space, tab, CR and LF alone count as blank, so section 0 is passed over for setting 6 and
    // section 2 supplies the value.
    EXPECT_EQ(utils.getAdditionalValueFromProfileWithoutSection(6), "two-six");
    EXPECT_TRUE(log.lines().empty());

    // Section 3 is not searched. Its value is ignored, and the single warning names no section
    // because the whole search failed.
    EXPECT_EQ(utils.getAdditionalValueFromProfileWithoutSection(7), "");
    EXPECT_EQ(log.lines(), std::vector<std::string>{std::string(kWarningPrefix) + "Unable to locate setting id 7."});
}

TEST_F(ConfigurationUtilsTest, WithoutSelectedProfileEveryLookupLogsAndAnswersEmpty)
{
    ConfigurationUtils utils(runtime.get());
    EXPECT_EQ(utils.getSettingElementFromProfileById(1, 40012), nullptr);
    EXPECT_EQ(log.errors(), std::vector<std::string>{"There was no profile selected when trying to get the value for "
                                                     "setting ID 40012 in section 1.  Returning empty string."});
    log.mark();
    EXPECT_EQ(utils.getAdditionalValueFromProfileWithoutSection(9), "");
    std::vector<std::string> lines = log.lines();
    // One error for each of the sections 0, 1 and 2, then one warning for the search as a whole.
    // Index 2 is therefore the error for section 2 and index 3 the closing warning.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], std::string(kErrorPrefix) + "There was no profile selected when trying to get the value for "
                                                    "setting ID 9 in section 2.  Returning empty string.");
    EXPECT_EQ(lines[3], std::string(kWarningPrefix) + "Unable to locate setting id 9.");

    ConfigurationUtils orphan(nullptr);
    log.mark();
    // The false argument quiets only a missing setting. A missing runtime object is still logged
    // as an error.
    EXPECT_EQ(orphan.getAdditionalValueFromProfileById(1, 1, false), "");
    EXPECT_EQ(log.errors(),
              std::vector<std::string>{"There was no runtime data object provided to the ConfigurationUtils class!"});
}

}  // namespace
}  // namespace test
}  // namespace nrv
