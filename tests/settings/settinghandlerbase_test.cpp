/*
 * Checks what a setting handler inherits when it overrides nothing but the check itself, and what
 * the user intervention records hold. The fixture supplies a log capture and a bare setting
 * element. A test fills the element's public fields, builds a handler on its address, then
 * compares return values and logged text with what it expects. The handler works through that
 * pointer, so the element must be filled before the call under test and must outlive the handler.
 * The last test needs neither: it looks at fresh records and at one filled through the factory
 * class.
 */
#include "settings/settinghandlerbase.h"

#include "config/settingelement.h"
#include "settings/settingresults.h"
#include "settings/userinterventionactivity.h"
#include "settings/userinterventiondata.h"
#include "settings/userinterventiondatafactory.h"
#include "tests/util/capturedlog.h"

#include <gtest/gtest.h>

#include <memory>

namespace nrv {
namespace {

// Overrides settingNeedsToBeFixed() alone, so what the other calls return in these tests is base
// class behaviour.
class MinimalHandler : public SettingHandlerBase {
public:
    // The first base argument is null, so the base methods exercised here have to work without
    // that object.
    MinimalHandler(SettingElement* setting, unsigned long id) : SettingHandlerBase(nullptr, setting, id) {}
    int settingNeedsToBeFixed() override { return SETTING_RESULT_OK; }
};

class SettingHandlerBaseTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so neither captured lines nor field values
    // carry over from one test to the next.
    test::CapturedLog log;
    SettingElement setting;
};

TEST_F(SettingHandlerBaseTest, DefaultsOfAHandlerThatOnlyChecks) {
    MinimalHandler handler(&setting, 80004);
    // The two defaults are independent: a handler that keeps both says it can be fixed
    // automatically, yet its fixSetting() reports an invalid result.
    EXPECT_EQ(handler.fixSetting(), SETTING_RESULT_INVALID);
    EXPECT_EQ(handler.settingCanBeAutoFixed(), SETTING_RESULT_CAN_AUTO_FIX);
    UserInterventionActivity activity;
    EXPECT_FALSE(handler.handleUserInterventionActivity(&activity));
    EXPECT_EQ(handler.getSettingId(), 80004u);
    handler.overrideSettingId(80025);
    EXPECT_EQ(handler.getSettingId(), 80025u);
}

TEST_F(SettingHandlerBaseTest, ValidationTestsSelectedFieldsInOrder) {
    struct Case {
        unsigned long flags;
        const char* required;
        const char* additional;
        const char* unenforced;
        bool valid;
        const char* error;
    };
    // The flags work as a bit mask: 3 asks for the required and the additional value, 4 for the
    // unenforced one. With 3 and both empty, only the additional value is reported, so it is
    // tested first and the check stops at the first failure. A value of blanks, tabs and line ends
    // counts as missing. With 1 the empty additional value is ignored.
    const Case cases[] = {
        {0, "", "", "", true, nullptr},
        {3, "", "", "", false, "Setting 80004 doesn't have a additional value, but one is required!"},
        {3, "", "x", "", false, "Setting 80004 doesn't have a required value, but one is required!"},
        {3, "x", " \t\r\n", "", false, "Setting 80004 doesn't have a additional value, but one is required!"},
        {3, "x", "y", "", true, nullptr},
        {4, "", "", "\n", false, "Setting 80004 doesn't have a unenforced value, but one is required!"},
        {1, "v", "", "", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        setting.mRequiredValue = c.required;
        setting.mAdditionalValue = c.additional;
        setting.mUnenforcedValue = c.unenforced;
        MinimalHandler handler(&setting, 80004);
        // Starts a new stretch of log for this case; otherwise the second failing case would find
        // two errors where one is expected.
        log.mark();
        EXPECT_EQ(handler.validateSetting(c.flags), c.valid);
        const std::vector<std::string> errors = log.errors();
        if (c.error == nullptr) {
            EXPECT_TRUE(errors.empty());
        } else {
            // Has to be an ASSERT: reading errors[0] from an empty vector is undefined, and this
            // leaves the test first.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], c.error);
        }
    }
}

TEST_F(SettingHandlerBaseTest, DefaultUserInterventionDataComesFromTheSetting) {
    setting.mIncorrectText = "Incorrect";
    setting.mWhenRepairedText = "Repaired";
    setting.mHelpLink = "https://help.example";
    setting.mIsRequired = false;

    struct Case {
        const char* installText;
        const char* uninstallText;
        const char* cab;
        const char* wantActivity;
        const char* wantPost;
        bool installable;
    };
    // In the first row the install and uninstall texts win over the incorrect and repaired texts
    // set above. In the second a blank or empty text falls back to them: "  " gives "Incorrect"
    // and "" gives "Repaired".
    const Case cases[] = {
        {"Install it", "Remove it", "app.cab", "Install it", "Remove it", true},
        {"  ", "", "", "Incorrect", "Repaired", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wantActivity);
        setting.mInstallText = c.installText;
        setting.mUninstallText = c.uninstallText;
        setting.mInstallCabName = c.cab;
        MinimalHandler handler(&setting, 80025);
        log.mark();
        // The handler returns a raw pointer that the caller must delete, so it goes straight into
        // a unique_ptr.
        std::unique_ptr<UserInterventionData> data(handler.getUserInterventionData());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->settingId(), 80025u);
        EXPECT_EQ(data->activityRequiredDisplayText(), c.wantActivity);
        EXPECT_EQ(data->postActivityDisplayText(), c.wantPost);
        EXPECT_EQ(data->helpLink(), "https://help.example");
        EXPECT_EQ(data->canBeInstalled(), c.installable);
        EXPECT_FALSE(data->isRequired());
        EXPECT_EQ(data->simpleRequestId(), 0u);
        EXPECT_EQ(data->getSettingSpecificData(), "");
        EXPECT_TRUE(log.contains(c.installable
                                     ? "*DEBUG* We believe that we can install this application."
                                     : "*DEBUG* Not enough information to know how to install an application!  "
                                       "(If the setting doesn't install anything, then ignore this message!)"));
    }
}

TEST(UserInterventionRecordsTest, FreshRecordsAndFactory) {
    UserInterventionData data;
    EXPECT_EQ(data.settingId(), 0u);
    EXPECT_EQ(data.activityRequiredDisplayText(), "");
    EXPECT_EQ(data.postActivityDisplayText(), "");
    EXPECT_EQ(data.helpLink(), "");
    EXPECT_FALSE(data.canBeInstalled());
    EXPECT_EQ(data.simpleRequestId(), 0u);
    EXPECT_FALSE(data.isRequired());

    UserInterventionActivity activity;
    // A fresh activity answers -1, which keeps "no response yet" apart from a real response such
    // as the 6 below.
    EXPECT_EQ(activity.getActivityResponse(), -1);
    EXPECT_EQ(activity.getAdditionalValue(), "");
    EXPECT_EQ(activity.getRestartAppCommandLine(), "");
    EXPECT_EQ(activity.getShortAppName(), "");
    activity.setActivityResponse(USER_ACTIVITY_SKIP);
    activity.setShortAppName("Vantrel");
    // Compared with the number rather than the constant, so that renumbering the constant fails
    // here.
    EXPECT_EQ(activity.getActivityResponse(), 6);
    EXPECT_EQ(activity.getShortAppName(), "Vantrel");

    // Built as the factory, released through the read-only base (ASan checks the texts go too).
    UserInterventionDataFactory* factory = new UserInterventionDataFactory();
    factory->setSettingId(80025);
    // A hundred characters exceed the inline buffer of the common std::string implementations, so
    // these texts live on the heap and a missed release can be noticed.
    factory->setActivityRequiredDisplayText(std::string(100, 'a'));
    factory->setPostActivityDisplayText(std::string(100, 'b'));
    factory->setHelpLink(std::string(100, 'c'));
    factory->setSettingSpecificData(std::string(100, 'd'));
    factory->setCanBeInstalled(true);
    factory->setIsRequired(true);
    factory->setSimpleRequestId(7);
    UserInterventionData* record = factory;
    EXPECT_EQ(record->settingId(), 80025u);
    EXPECT_TRUE(record->canBeInstalled());
    EXPECT_TRUE(record->isRequired());
    EXPECT_EQ(record->simpleRequestId(), 7u);
    EXPECT_EQ(record->getSettingSpecificData(), std::string(100, 'd'));
    // Deleting through the base pointer is defined only while the base class has a virtual
    // destructor.
    delete record;
}

}  // namespace
}  // namespace nrv
