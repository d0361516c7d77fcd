// The installed-application setting on Linux, where the platform can neither tell whether software
// is installed nor install it: the user decides through the intervention answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/networkelement.h"
#include "config/settingelement.h"
#include "settings/applicationinstalledsetting.h"
#include "settings/handlecommonsettings.h"
#include "settings/userinterventionactivity.h"
#include "settings/userinterventiondata.h"
#include "worker/runtimedata.h"

namespace {

// Builds an answer as the user interface would hand it over. The tests use 1 for install, 2 for
// check again and 6 for skip; the restart values matter only to settings that require a reboot.
nrv::UserInterventionActivity answer(int response, const std::string& restart = "", const std::string& shortName = "")
{
    nrv::UserInterventionActivity activity;
    activity.setActivityResponse(response);
    activity.setRestartAppCommandLine(restart);
    activity.setShortAppName(shortName);
    return activity;
}

// Holds the session and the element that each test adjusts before it builds a handler. Handlers
// carry the recorded answer, so tests that need a clean start make a new one.
class ApplicationInstalledTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session takes ownership of the network element, so nothing here deletes it.
        session.setConfigurationData(new nrv::NetworkElement());
        element.mId = 80025;
        // The additional value is the application's name, and the setting is invalid without it.
        element.mAdditionalValue = "Agent";
    }
    nrv::RuntimeData session;
    nrv::SettingElement element;
};

TEST_F(ApplicationInstalledTest, TheCheckAlwaysAsksForAFixAndABlankNameIsInvalid)
{
    nrv::ApplicationInstalledSetting handler(&session, &element);
    EXPECT_EQ(handler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    // The handler is already built at this point, yet the next check sees the blank name: it reads
    // the element through its pointer at each check, not from a copy made at construction.
    element.mAdditionalValue = "  ";
    EXPECT_EQ(handler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_INVALID);
}

TEST_F(ApplicationInstalledTest, TheFirstFixAsksTheUserUnlessNothingCouldBeDone)
{
    // Asking the user makes sense if either automatic fixing is allowed or an installer is named.
    // With neither, the fix gives up at once with NOT_FIXED.
    const struct {
        bool canAutoFix;
        const char* cab;
        int want;
    } cases[] = {
        {true, "", nrv::SETTING_RESULT_NEEDS_USER_INTERVENTION},
        {false, "agent.deb", nrv::SETTING_RESULT_NEEDS_USER_INTERVENTION},
        {false, "", nrv::SETTING_RESULT_NOT_FIXED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.canAutoFix ? "auto " : "manual ") + c.cab);
        element.mCanAutoFix = c.canAutoFix;
        element.mInstallCabName = c.cab;
        // Made anew for each row so that every fixSetting() below is a first fix with no answer
        // recorded.
        nrv::ApplicationInstalledSetting handler(&session, &element);
        EXPECT_EQ(handler.fixSetting(), c.want);
    }
}

TEST_F(ApplicationInstalledTest, AnswersAreRecordedAndActedOnByTheNextFix)
{
    // Each row is one round: a first fix that asks, the answer, then a check and another fix. The
    // field accepted is what handing over the answer returns, and the last two fields are the
    // results that follow it.
    struct Case {
        const char* name;
        bool required;
        const char* cab;
        int response;
        bool accepted;
        int nextCheck;
        int nextFix;
    };
    // A refused answer leaves the handler as it was, so the next fix asks again. An accepted
    // install or check again is acted on and ends in NOT_FIXED. Skipping is accepted only for an
    // optional setting, and then both the check and the fix report SKIP.
    const Case cases[] = {
        // Installing is refused without an installer; with one it is tried and fails on Linux.
        {"install without installer", true, "", 1, false, nrv::SETTING_RESULT_NEEDS_FIX,
         nrv::SETTING_RESULT_NEEDS_USER_INTERVENTION},
        {"install", true, "agent.deb", 1, true, nrv::SETTING_RESULT_NEEDS_FIX, nrv::SETTING_RESULT_NOT_FIXED},
        // Checking again finds it still missing and starts the question over.
        {"check again", true, "", 2, true, nrv::SETTING_RESULT_NEEDS_FIX, nrv::SETTING_RESULT_NOT_FIXED},
        {"skip optional", false, "", 6, true, nrv::SETTING_RESULT_SKIP, nrv::SETTING_RESULT_SKIP},
        {"skip required", true, "", 6, false, nrv::SETTING_RESULT_NEEDS_FIX,
         nrv::SETTING_RESULT_NEEDS_USER_INTERVENTION},
        {"unknown answer", true, "", 9, false, nrv::SETTING_RESULT_NEEDS_FIX,
         nrv::SETTING_RESULT_NEEDS_USER_INTERVENTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        element.mIsRequired = c.required;
        element.mInstallCabName = c.cab;
        nrv::ApplicationInstalledSetting handler(&session, &element);
        EXPECT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_NEEDS_USER_INTERVENTION);
        nrv::UserInterventionActivity activity = answer(c.response);
        EXPECT_EQ(handler.handleUserInterventionActivity(&activity), c.accepted);
        // This check runs between the answer and the fix and must not use the answer up: in the
        // "install" row the fix after it still acts on the answer and does not ask again.
        EXPECT_EQ(handler.settingNeedsToBeFixed(), c.nextCheck);
        EXPECT_EQ(handler.fixSetting(), c.nextFix);
    }
}

TEST_F(ApplicationInstalledTest, CheckingAgainAfterAFailedCheckAsksTheUserOnceMore)
{
    nrv::ApplicationInstalledSetting handler(&session, &element);
    nrv::UserInterventionActivity again = answer(2);
    // An answer is accepted even if no fix has asked for it yet.
    ASSERT_TRUE(handler.handleUserInterventionActivity(&again));
    // The first fix acts on the answer and clears it. The second finds none and so returns to
    // asking, which keeps the user from being stuck with one old answer.
    EXPECT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_NOT_FIXED);
    EXPECT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_NEEDS_USER_INTERVENTION);
}

TEST_F(ApplicationInstalledTest, ARebootingSettingRefusesAnAnswerWithoutItsRestartValuesFirst)
{
    // Skipping is refused for a required setting, so the element is made optional here and only
    // the restart values can decide the outcome.
    element.mIsRequired = false;
    const struct {
        // Both 1 and 2 demand a restart command line and a short name together: row one lacks the
        // command, row two the name, and row three has both. With 0 neither is needed, so the
        // empty answer in row four is accepted.
        int requireReboot;
        const char* restart;
        const char* shortName;
        bool accepted;
    } cases[] = {
        {1, "", "agent", false},
        {2, "/usr/bin/wizard --resume", "", false},
        {1, "/usr/bin/wizard --resume", "wizard", true},
        {0, "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requireReboot);
        element.mRequireReboot = c.requireReboot;
        nrv::ApplicationInstalledSetting handler(&session, &element);
        nrv::UserInterventionActivity skip = answer(6, c.restart, c.shortName);
        EXPECT_EQ(handler.handleUserInterventionActivity(&skip), c.accepted);
        // A refused answer records nothing, not even the skip it carried.
        EXPECT_EQ(handler.settingNeedsToBeFixed(),
                  c.accepted ? nrv::SETTING_RESULT_SKIP : nrv::SETTING_RESULT_NEEDS_FIX);
    }
}

TEST_F(ApplicationInstalledTest, TheRecordNamesTheSettingAndWhetherItCanBeInstalled)
{
    element.mIncorrectText = "Agent missing";
    element.mHelpLink = "https://help.example.test/agent";
    element.mInstallCabName = "agent.deb";
    nrv::ApplicationInstalledSetting handler(&session, &element);
    // The caller owns the returned record, hence the unique_ptr.
    std::unique_ptr<nrv::UserInterventionData> data(handler.getUserInterventionData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->settingId(), 80025u);
    EXPECT_EQ(data->activityRequiredDisplayText(), "Agent missing");
    EXPECT_EQ(data->helpLink(), "https://help.example.test/agent");
    EXPECT_TRUE(data->canBeInstalled());
}

TEST_F(ApplicationInstalledTest, TheCommonDispatcherServesItsSettings)
{
    nrv::HandleCommonSettings common(&session);
    nrv::SettingElement process;
    // A required value of "0" with a process name that nothing runs under is satisfied, so this
    // setting answers OK. That differs from the NEEDS_FIX of the application setting and shows
    // that each id reaches its own handler.
    process.mId = 80004;
    process.mRequiredValue = "0";
    process.mAdditionalValue = "nrv-no-such-process";
    EXPECT_EQ(common.settingNeedsToBeFixed(&element, false), nrv::SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(common.settingNeedsToBeFixed(&process, false), nrv::SETTING_RESULT_OK);
    // Neither mCanAutoFix nor mInstallCabName is set in this test, so the element's defaults
    // decide. With automatic fixing off and no installer the answer would be NOT_FIXED.
    EXPECT_EQ(common.fixSetting(&element, false), nrv::SETTING_RESULT_NEEDS_USER_INTERVENTION);
    // Certificate enrolment is the common dispatcher's too; ids it does not know go to the platform.
    nrv::SettingElement enrolment;
    enrolment.mId = 61306;
    // Only the routing is tested: any answer except NOT_SUPPORTED shows that the id was
    // recognised, whatever enrolment makes of an otherwise empty element.
    EXPECT_NE(common.settingNeedsToBeFixed(&enrolment, false), nrv::SETTING_RESULT_NOT_SUPPORTED);
    nrv::SettingElement platform;
    platform.mId = 40038;
    // NOT_SUPPORTED is how the common dispatcher says that an id is not its own.
    EXPECT_EQ(common.settingNeedsToBeFixed(&platform, false), nrv::SETTING_RESULT_NOT_SUPPORTED);
}

}  // namespace
