/*
 * Runs the worker's configuration phase, 500, against a doubled machine and checks the returned
 * status, the reports to the callbacks and the machine's call counters. A test scripts the answers
 * for its setting ids where it needs them, loads items as XML and starts with runFrom(500). Where
 * the step stops early, the test answers, refreshes, skips or changes the machine, and execute()
 * then takes the step up again. Scripts and counters live in machine(), reports and log lines in
 * callbacks. Both build up during a test, so a test empties what a later assertion counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "config/profileelement.h"
#include "config/settingelement.h"
#include "os/interfacesdata.h"
#include "settings/settingresults.h"
#include "settings/userinterventionactivity.h"
#include "settings/userinterventiondata.h"
#include "tests/worker/laterphasestest.h"
#include "worker/statuseventvalues.h"
#include "worker/tofixdata.h"

namespace {

using nrvtest::itemXml;
using nrvtest::walkProfile;
using nrvtest::walkSetting;

// All of these are plain ints, so the compiler accepts one in the wrong list. NEEDS_FIX and OK
// serve as check answers, FIXED, NOT_FIXED and ASK_USER as fix answers, and CANNOT as the answer
// to whether a setting can be fixed automatically.
constexpr int NEEDS_FIX = nrv::SETTING_RESULT_NEEDS_FIX;
constexpr int OK = nrv::SETTING_RESULT_OK;
constexpr int FIXED = nrv::SETTING_RESULT_FIXED;
constexpr int NOT_FIXED = nrv::SETTING_RESULT_NOT_FIXED;
constexpr int CANNOT = nrv::SETTING_RESULT_CANNOT_AUTO_FIX;
constexpr int ASK_USER = nrv::SETTING_RESULT_NEEDS_USER_INTERVENTION;

// Settings the doubled configuration object answers from a script.
constexpr unsigned long A = 99001;
constexpr unsigned long B = 99002;
constexpr unsigned long C = 99003;

// The item configures only, so the step ends in this phase with 1201.
const char* const kConfigureOnly = " migration_behavior=\"0\"";

// Adds helpers that script one setting id and pick that id's reports out of the record shared by
// all settings.
class ConfigurationPhaseTest : public nrvtest::LaterPhasesTest {
protected:
    // Sets the answers for one id: checks and fixes are used up in order, one per call. With the
    // defaults a setting that needs a fix is fixed at the first try. Two settings of the same id
    // draw from the same lists.
    void script(unsigned long id, std::vector<int> checks, int canAutoFix = nrv::SETTING_RESULT_CAN_AUTO_FIX,
                std::vector<int> fixes = {FIXED})
    {
        // The reference creates the entry or reuses an existing one. Only the three answers are
        // replaced, so counters such as checkCalls keep their value when an id is scripted again.
        auto& entry = machine().scriptedSettings[id];
        entry.checks = std::move(checks);
        entry.canAutoFix = canAutoFix;
        entry.fixes = std::move(fixes);
    }
    // Filters the record by id and keeps the order of arrival, so a comparison with reports()
    // checks the sequence as well as the values.
    std::vector<std::pair<unsigned long, int>> updatesOf(unsigned long id)
    {
        std::vector<std::pair<unsigned long, int>> out;
        for (const auto& update : callbacks.settingUpdates) {
            if (update.first == id) {
                out.push_back(update);
            }
        }
        return out;
    }
    // Builds the expected counterpart of updatesOf(): reports(A, {502, 504}) gives the pairs
    // (99001, 502) and (99001, 504).
    static std::vector<std::pair<unsigned long, int>> reports(unsigned long id, std::vector<int> statuses)
    {
        std::vector<std::pair<unsigned long, int>> out;
        for (int status : statuses) {
            out.emplace_back(id, status);
        }
        return out;
    }
    // Searches every status recorded so far, whatever its position, so it proves that a status
    // came but not when.
    bool sent(int status) const
    {
        return std::find(callbacks.statuses.begin(), callbacks.statuses.end(), status) != callbacks.statuses.end();
    }
};

TEST_F(ConfigurationPhaseTest, SettingsThatAreRightAreReportedAndTheStepCommitsInOneGo)
{
    script(A, {OK});
    // 80020 has no script, so its value decides the result: this past date passes, while 1/1/2099
    // in the error table further down needs a manual fix.
    load(itemXml("Staff", walkProfile(walkSetting(A, "a") + walkSetting(80020, "1/1/2019")), kConfigureOnly));

    EXPECT_EQ(runFrom(500), nrv::STATUS_SUCCESS_WITHOUT_MIGRATE);
    EXPECT_EQ(updatesOf(A), reports(A, {502, 504}));
    EXPECT_EQ(updatesOf(80020), reports(80020, {502, 504}));
    EXPECT_FALSE(sent(501));
    EXPECT_FALSE(sent(506));
    EXPECT_EQ(machine().commitCalls, 1);
    // Configured without connecting, as asked: the new profile is the result and is kept.
    EXPECT_EQ(machine().keepCommittedCalls, 1);
    // The value-only SSID setting went into the profile store and was never asked about a fix.
    EXPECT_EQ(updatesOf(40012), reports(40012, {502, 504}));
}

TEST_F(ConfigurationPhaseTest, ASettingOnlyTheUserCanFixIsListedUntilARefreshFindsItFixed)
{
    // The walk uses the first answer, the first refresh the second, and the second refresh the OK.
    // CANNOT keeps the worker from calling the fix, so A goes straight to the user's list.
    script(A, {NEEDS_FIX, NEEDS_FIX, OK}, CANNOT);
    script(B, {OK});
    load(itemXml("Staff", walkProfile(walkSetting(A, "a") + walkSetting(B, "b")), kConfigureOnly));

    EXPECT_EQ(runFrom(500), nrv::STATUS_CONFIGURATION_NEED_MANUAL_FIX);
    EXPECT_EQ(updatesOf(A), reports(A, {502, 503}));
    EXPECT_EQ(updatesOf(B), reports(B, {502, 504}));  // the walk went on past the failure
    EXPECT_EQ(machine().scriptedSettings[A].fixCalls, 0);
    EXPECT_EQ(machine().commitCalls, 0);
    std::vector<nrv::ToFixData> rows = worker->getSettingsToBeFixed();
    // An ASSERT, because reading rows[0] of an empty vector would be undefined behaviour; the test
    // has to stop here instead.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].getSettingId(), A);
    EXPECT_EQ(rows[0].getIncorrectText(), "Setting 99001");
    EXPECT_TRUE(rows[0].getIsRequired());

    // Drops the 502 and 503 of the walk, so that the comparison below sees the reports of the two
    // refreshes alone.
    callbacks.settingUpdates.clear();
    EXPECT_FALSE(worker->refreshSettingsToFixList());
    // The result tells whether nothing is left to fix: false while A still fails, true once its
    // check answers OK and the list is empty.
    EXPECT_TRUE(worker->refreshSettingsToFixList());
    EXPECT_EQ(updatesOf(A), reports(A, {502, 503, 502, 504}));
    EXPECT_EQ(machine().scriptedSettings[A].fixCalls, 0);  // a refresh never fixes

    EXPECT_TRUE(worker->getSettingsToBeFixed().empty());

    // The step ended without a commit while A was open, so the single commit of the test happens
    // in this call.
    EXPECT_EQ(worker->execute(), nrv::STATUS_SUCCESS_WITHOUT_MIGRATE);
    EXPECT_TRUE(sent(505));
    EXPECT_EQ(machine().commitCalls, 1);
}

TEST_F(ConfigurationPhaseTest, AUserInterventionStopsTheWalkAndTheAnswerResumesItWithTheFailuresKept)
{
    script(A, {OK});
    script(B, {NEEDS_FIX}, CANNOT);
    // The fix answers are spread over three steps: ASK_USER stops runFrom(500), NOT_FIXED is met
    // by the first execute() and FIXED by the second.
    script(C, {NEEDS_FIX}, nrv::SETTING_RESULT_CAN_AUTO_FIX, {ASK_USER, NOT_FIXED, FIXED});
    load(itemXml("Staff", walkProfile(walkSetting(A, "a") + walkSetting(B, "b") + walkSetting(C, "c")),
                  kConfigureOnly));

    EXPECT_EQ(runFrom(500), nrv::STATUS_CONFIGURATION_REQUIRES_USER_INTERVENTION);
    std::unique_ptr<nrv::UserInterventionData> data(worker->getUserInterventionData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->settingId(), C);
    EXPECT_EQ(data->activityRequiredDisplayText(), "Setting 99003");

    nrv::UserInterventionActivity answer;
    answer.setActivityResponse(nrv::USER_ACTIVITY_CHECK_AGAIN);
    // Handing over the answer reaches C once but does not run the step; the fix is tried again by
    // the next execute().
    EXPECT_TRUE(worker->executeUserInterventionActivity(&answer));
    EXPECT_EQ(machine().scriptedSettings[C].answers, 1);
    EXPECT_FALSE(worker->executeUserInterventionActivity(nullptr));

    // A fix that still fails after the answer asks the user again.
    EXPECT_EQ(worker->execute(), nrv::STATUS_CONFIGURATION_REQUIRES_USER_INTERVENTION);
    // Fixed now: the walk ends at once (C was the last) with B still waiting for the user.
    callbacks.settingUpdates.clear();
    EXPECT_EQ(worker->execute(), nrv::STATUS_CONFIGURATION_NEED_MANUAL_FIX);
    // A resumed setting sends no second 502, only the outcome. A 502 here would mean that C had
    // been started afresh.
    EXPECT_EQ(updatesOf(C), reports(C, {504}));
    EXPECT_EQ(machine().scriptedSettings[A].checkCalls, 1);  // the walk did not start over
    EXPECT_EQ(machine().scriptedSettings[B].checkCalls, 1);
    EXPECT_EQ(machine().commitCalls, 0);
}

TEST_F(ConfigurationPhaseTest, AnOptionalSettingMayBeSkippedAndARequiredOneNever)
{
    // A and B fail in the same way and differ only in is_required, so the different outcome of the
    // two skips comes from that attribute.
    script(A, {NEEDS_FIX}, CANNOT);
    script(B, {NEEDS_FIX}, CANNOT);
    load(itemXml("Staff", walkProfile(walkSetting(A, "a") + walkSetting(B, "b", " is_required=\"false\"")),
                  kConfigureOnly));

    EXPECT_FALSE(worker->skipOptionalSetting(1));  // not in phase 500 yet
    EXPECT_TRUE(worker->getSettingsToBeFixed().empty());
    EXPECT_EQ(runFrom(500), nrv::STATUS_CONFIGURATION_NEED_MANUAL_FIX);
    std::vector<nrv::ToFixData> rows = worker->getSettingsToBeFixed();
    // Both failures are listed, in the order of the profile, and the row carries the required flag
    // that decides whether a skip is allowed.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].getSettingId(), A);
    EXPECT_TRUE(rows[0].getIsRequired());
    EXPECT_EQ(rows[1].getSettingId(), B);
    EXPECT_FALSE(rows[1].getIsRequired());
    // A row is skipped by its place among the profile's settings.
    EXPECT_EQ(rows[0].getSettingIndex(), 0u);
    EXPECT_EQ(rows[1].getSettingIndex(), 1u);
    EXPECT_FALSE(worker->skipOptionalSetting(0));
    EXPECT_TRUE(callbacks.logged("Cannot skip setting ID 99001!  It is a REQUIRED setting!"));
    EXPECT_TRUE(worker->skipOptionalSetting(1));
    // rows is a snapshot from before the skip and still holds two entries, so the list has to be
    // fetched again.
    ASSERT_EQ(worker->getSettingsToBeFixed().size(), 1u);
    EXPECT_EQ(worker->getSettingsToBeFixed()[0].getSettingIndex(), 0u);
    // B has already left the list, so a second skip of the same index is refused and changes
    // nothing.
    EXPECT_FALSE(worker->skipOptionalSetting(1));
    EXPECT_TRUE(callbacks.logged("Setting ID 99002 was *NOT* found in the list of settings to fix!"));
    // A is still there and still broken.
    EXPECT_EQ(worker->execute(), nrv::STATUS_CONFIGURATION_NEED_MANUAL_FIX);

    // Replaces A's answers in the middle of the run, as if the user had repaired it. B's entry and
    // its counter are untouched, which the last assertion relies on.
    script(A, {OK});
    EXPECT_EQ(worker->execute(), nrv::STATUS_SUCCESS_WITHOUT_MIGRATE);
    EXPECT_EQ(machine().scriptedSettings[B].checkCalls, 1);  // the skipped setting was not asked again
}

TEST_F(ConfigurationPhaseTest, AnOptionalSettingTheUserSkipsInAnInterventionIsPassedOver)
{
    // The first check and the ASK_USER fix stop the walk. After the user's answer the resumed
    // check gives SKIP, which is accepted because an intervention is pending; without one the same
    // answer ends the step with 2, as the error table shows.
    script(A, {NEEDS_FIX, nrv::SETTING_RESULT_SKIP}, nrv::SETTING_RESULT_CAN_AUTO_FIX, {ASK_USER});
    script(B, {OK});
    load(itemXml("Staff", walkProfile(walkSetting(A, "a", " is_required=\"false\"") + walkSetting(B, "b")),
                  kConfigureOnly));

    EXPECT_EQ(runFrom(500), nrv::STATUS_CONFIGURATION_REQUIRES_USER_INTERVENTION);
    nrv::UserInterventionActivity answer;
    answer.setActivityResponse(nrv::USER_ACTIVITY_SKIP);
    EXPECT_TRUE(worker->executeUserInterventionActivity(&answer));
    EXPECT_EQ(worker->execute(), nrv::STATUS_SUCCESS_WITHOUT_MIGRATE);
    // The walk went on to B after passing over A, and had not reached B before the stop.
    EXPECT_EQ(machine().scriptedSettings[B].checkCalls, 1);
    EXPECT_TRUE(callbacks.logged("Setting ID 99001 was skipped."));
}

// Two settings of one id (two programs that must not run): each row and each skip is the setting
// itself, never the first of that id.
std::string twoOfOneId()
{
    std::string first = walkSetting(A, "first");
    std::string second = walkSetting(A, "second", " is_required=\"false\"");
    // "Setting 99001" is 13 characters long, and only its first occurrence is replaced. If the
    // text were absent, find() would return npos and replace() would throw std::out_of_range. The
    // new texts are what tells the two rows apart, as their ids are equal.
    first.replace(first.find("Setting 99001"), 13, "First");
    second.replace(second.find("Setting 99001"), 13, "Second");
    return walkProfile(first + second);
}

TEST_F(ConfigurationPhaseTest, TwoSettingsOfOneIdAreListedAndSkippedEachByItsOwnRow)
{
    script(A, {NEEDS_FIX}, CANNOT);
    // Both settings are checked against the one script entry, and its single NEEDS_FIX answer
    // serves for both.
    load(itemXml("Staff", twoOfOneId(), kConfigureOnly));

    EXPECT_EQ(runFrom(500), nrv::STATUS_CONFIGURATION_NEED_MANUAL_FIX);
    std::vector<nrv::ToFixData> rows = worker->getSettingsToBeFixed();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].getIncorrectText(), "First");
    EXPECT_EQ(rows[1].getIncorrectText(), "Second");
    EXPECT_NE(rows[0].getSettingIndex(), rows[1].getSettingIndex());

    // The skip takes the index stored in the row rather than the setting id, which would be
    // ambiguous here.
    EXPECT_FALSE(worker->skipOptionalSetting(rows[0].getSettingIndex()));  // required
    EXPECT_TRUE(worker->skipOptionalSetting(rows[1].getSettingIndex()));
    rows = worker->getSettingsToBeFixed();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].getIncorrectText(), "First");
    EXPECT_FALSE(worker->skipOptionalSetting(99));  // names no setting of the profile
}

TEST_F(ConfigurationPhaseTest, ASkipInAnInterventionSkipsTheAskingSettingNotTheFirstOfItsId)
{
    // The first fails for the user to fix, the second asks the user, who skips it.
    script(A, {NEEDS_FIX, NEEDS_FIX, nrv::SETTING_RESULT_SKIP}, nrv::SETTING_RESULT_CAN_AUTO_FIX, {NOT_FIXED, ASK_USER});
    load(itemXml("Staff", twoOfOneId(), kConfigureOnly));

    // The shared script runs like this: check NEEDS_FIX and fix NOT_FIXED put the first setting on
    // the list, then check NEEDS_FIX and fix ASK_USER stop at the second. The third check, SKIP,
    // is left for the resumed step.
    EXPECT_EQ(runFrom(500), nrv::STATUS_CONFIGURATION_REQUIRES_USER_INTERVENTION);
    nrv::UserInterventionActivity answer;
    answer.setActivityResponse(nrv::USER_ACTIVITY_SKIP);
    EXPECT_TRUE(worker->executeUserInterventionActivity(&answer));
    EXPECT_EQ(worker->execute(), nrv::STATUS_CONFIGURATION_NEED_MANUAL_FIX);
    const std::vector<nrv::ToFixData> rows = worker->getSettingsToBeFixed();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].getIncorrectText(), "First");
    // Two checks in the walk and one on resuming. A fourth would mean that the first setting had
    // been checked again.
    EXPECT_EQ(machine().scriptedSettings[A].checkCalls, 3);
}

TEST_F(ConfigurationPhaseTest, InvalidOptionsAndSettingErrorsEndTheStepWithTheirCodes)
{
    // One row is one profile with a single setting. Empty checks mean that the id is not scripted
    // at all, and want is the exact value the step must return.
    struct Case {
        const char* name;
        unsigned long id;
        const char* value;
        std::vector<int> checks;
        std::vector<int> fixes;
        int want;
    };
    const Case cases[] = {
        {"check answers invalid", A, "a", {nrv::SETTING_RESULT_INVALID}, {}, nrv::ERROR_INVALID_CONFIGURATION},
        {"fix answers invalid", A, "a", {NEEDS_FIX}, {nrv::SETTING_RESULT_INVALID}, nrv::ERROR_INVALID_CONFIGURATION},
        {"fix answers a setting error", A, "a", {NEEDS_FIX}, {4162}, 4162},
        {"check answers skip outside an intervention", A, "a", {nrv::SETTING_RESULT_SKIP}, {}, 2},
        {"no handler knows the id", 12345, "x", {}, {}, 2},
        {"clock range with two separators", 80020, "1/1/2019;2/1/2019;3/1/2019", {}, {},
         nrv::ERROR_INVALID_CONFIGURATION},
        {"clock range without an end", 80020, "1/1/2019;", {}, {}, nrv::ERROR_INVALID_CONFIGURATION},
        {"clock date in the future", 80020, "1/1/2099", {}, {}, nrv::STATUS_CONFIGURATION_NEED_MANUAL_FIX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the script for A from one case would still be there in the next.
        machine().scriptedSettings.clear();
        // script() would create an entry even from empty lists, and then 12345 and 80020 would be
        // answered by the double instead of being judged by id and value.
        if (!c.checks.empty()) {
            script(c.id, c.checks, nrv::SETTING_RESULT_CAN_AUTO_FIX, c.fixes);
        }
        load(itemXml("Staff", walkProfile(walkSetting(c.id, c.value)), kConfigureOnly));
        EXPECT_EQ(runFrom(500), c.want);
        // The counter is not reset between cases, so a commit in one case also fails this check in
        // those after it.
        EXPECT_EQ(machine().commitCalls, 0);
    }
}

TEST_F(ConfigurationPhaseTest, AStepStoppedByASettingErrorResumesAtThatSetting)
{
    script(A, {OK});
    // B runs through check, fix 4162, then on resuming check again and fix FIXED. That makes two
    // checks in all, so a successful fix is not followed by another check.
    script(B, {NEEDS_FIX}, nrv::SETTING_RESULT_CAN_AUTO_FIX, {4162, FIXED});
    load(itemXml("Staff", walkProfile(walkSetting(A, "a") + walkSetting(B, "b")), kConfigureOnly));

    EXPECT_EQ(runFrom(500), 4162);
    EXPECT_EQ(worker->execute(), nrv::STATUS_SUCCESS_WITHOUT_MIGRATE);
    EXPECT_EQ(machine().scriptedSettings[A].checkCalls, 1);
    EXPECT_EQ(machine().scriptedSettings[B].checkCalls, 2);
}

TEST_F(ConfigurationPhaseTest, AFailedCommitIsReturnedAndTheNextStepCommitsAgain)
{
    // Each pair holds what the platform's commit returns and what the step must return: a positive
    // and a negative failure both become ERROR_COMMIT_FAILED.
    const std::pair<int, int> commits[] = {{18, nrv::ERROR_COMMIT_FAILED}, {-4, nrv::ERROR_COMMIT_FAILED}};
    for (const auto& commit : commits) {
        SCOPED_TRACE(commit.first);
        // Each round counts its own two commits, the failed one and the repeated one.
        machine().commitCalls = 0;
        machine().commitResult = commit.first;
        script(A, {OK});
        load(itemXml("Staff", walkProfile(walkSetting(A, "a")), kConfigureOnly));
        EXPECT_EQ(runFrom(500), commit.second);
        machine().commitResult = 0;
        EXPECT_EQ(worker->execute(), nrv::STATUS_SUCCESS_WITHOUT_MIGRATE);
        EXPECT_EQ(machine().commitCalls, 2);
        // The second step repeats only the commit; the settings were finished before it and are
        // not walked again.
        EXPECT_EQ(machine().scriptedSettings[A].checkCalls, 1);
        // Drops the entry with its counter, because script() alone would carry checkCalls over
        // into the next round.
        machine().scriptedSettings.clear();
    }
}

TEST_F(ConfigurationPhaseTest, APlatformPreConfigurationCodeIsShownAndTheStepRunsAgain)
{
    machine().preConfigurationResult = 530;
    script(A, {OK});
    load(itemXml("Staff", walkProfile(walkSetting(A, "a")), kConfigureOnly));
    EXPECT_EQ(runFrom(500), 530);
    // The platform's code ends the step before the first setting is looked at, and the next step
    // asks the platform again.
    EXPECT_EQ(machine().scriptedSettings[A].checkCalls, 0);
    machine().preConfigurationResult = 0;
    EXPECT_EQ(worker->execute(), nrv::STATUS_SUCCESS_WITHOUT_MIGRATE);
}

TEST_F(ConfigurationPhaseTest, ProfilesWithoutSettingsOrWithoutSections)
{
    // An empty list of settings is valid and leads to success, while a profile that lacks the
    // sections altogether is an invalid state. The two items keep these cases apart.
    load(itemXml("Staff", walkProfile(""), kConfigureOnly) +
         itemXml("Bare", "<profile><name>Bare</name></profile>", kConfigureOnly));
    EXPECT_EQ(runFrom(500), nrv::STATUS_SUCCESS_WITHOUT_MIGRATE);

    select(1);
    EXPECT_EQ(runFrom(500), nrv::ERROR_INVALID_INTERNAL_STATE);
    EXPECT_TRUE(callbacks.logged("The run time data is invalid in enumerateSettingsToFix()!"));
}

TEST_F(ConfigurationPhaseTest, ConflictingSsidsAreDeletedAsTheItemSays)
{
    // current and configured describe the machine before the run, and deleted is the exact list,
    // in order, that must be gone after it. A null line leaves the log unchecked.
    struct Case {
        const char* attributes;
        const char* ssidConflict;  // null: no element
        std::string current;
        std::vector<std::string> configured;
        bool wired;
        std::vector<std::string> deleted;
        const char* line;
    };
    // With conflict 1, "A;;B" is split at the semicolons and the empty part is ignored, so A and B
    // go and C stays. "*" matches every configured SSID except the target TestNet. Without the
    // attribute the current SSID, OldNet, is deleted and Other stays. On a wired interface nothing
    // is deleted, even though A matches.
    const Case cases[] = {
        {"", nullptr, "OldNet", {"Other", "OldNet"}, false, {"OldNet"},
         "Setting SSIDs to Manual/Disabled is deprecated!  Deleting instead!"},
        {" conflict=\"1\"", "A;;B", "", {"A", "B", "C"}, false, {"A", "B"}, "Configured to delete conflicting SSIDs."},
        {" conflict=\"1\"", "*", "TestNet", {"TestNet"}, false, {},
         "Skipped conflicting SSID 'TestNet' because it is our target SSID."},
        {" conflict=\"1\"", "Gone", "", {"Other"}, false, {}, "There were no conflicting SSIDs found."},
        {" conflict=\"2\"", "A", "", {"A"}, false, {}, "Configured to do nothing with conflicting SSIDs."},
        {" conflict=\"7\"", "A", "", {"A"}, false, {}, "Unknown SSID conflict remediation type!  Type was : 7"},
        {" conflict=\"1\"", "A", "", {"A"}, true, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attributes) + " " + (c.ssidConflict != nullptr ? c.ssidConflict : "(none)"));
        machine().currentSsid = c.current;
        machine().configuredSsids = c.configured;
        // The double collects deletions across runs, and the comparison below is with the whole
        // list.
        machine().deletedSsids.clear();
        const std::string elements =
            c.ssidConflict != nullptr ? std::string("<ssid_conflict>") + c.ssidConflict + "</ssid_conflict>" : "";
        load(itemXml("Staff", walkProfile(""), std::string(kConfigureOnly) + c.attributes, elements));
        select(0, !c.wired);
        // Comes after load() and select(), so that only a line written by this run can satisfy the
        // check, not one left by an earlier case.
        callbacks.logLines.clear();
        EXPECT_EQ(runFrom(500), nrv::STATUS_SUCCESS_WITHOUT_MIGRATE);
        EXPECT_EQ(machine().deletedSsids, c.deleted);
        if (c.line != nullptr) {
            EXPECT_TRUE(callbacks.logged(c.line));
        }
    }
}

TEST_F(ConfigurationPhaseTest, AFailedDeletionIsLoggedAndTheConfigurationGoesOn)
{
    machine().configuredSsids = {"A"};
    machine().deleteSucceeds = false;
    load(itemXml("Staff", walkProfile(""), std::string(kConfigureOnly) + " conflict=\"1\"",
                  "<ssid_conflict>A</ssid_conflict>"));
    EXPECT_EQ(runFrom(500), nrv::STATUS_SUCCESS_WITHOUT_MIGRATE);
    EXPECT_TRUE(callbacks.logged("Unable to remove all conflicting SSIDs!  Will attempt to continue anyway!"));
    // The failed deletion does not change the result: the commit still takes place.
    EXPECT_EQ(machine().commitCalls, 1);
}

TEST_F(ConfigurationPhaseTest, TheItemDecidesBetweenConnectingAndConfiguringOnly)
{
    struct Case {
        const char* attributes;
        std::vector<std::string> visible;
        bool wired;
        bool connects;
    };
    // Behaviour 0 only configures and 1 connects even when nothing is visible. 2 connects only if
    // the target TestNet is visible and the interface is wireless, so {"Other"} and the wired row
    // stay at configuring. The unknown value 9 is treated like 0.
    const Case cases[] = {
        {" migration_behavior=\"0\"", {"TestNet"}, false, false},
        {" migration_behavior=\"1\"", {}, false, true},
        {" migration_behavior=\"2\"", {"Other", "TestNet"}, false, true},
        {" migration_behavior=\"2\"", {"Other"}, false, false},
        {" migration_behavior=\"2\"", {"TestNet"}, true, false},
        {" migration_behavior=\"9\"", {"TestNet"}, false, false},
        // A chain goes on through connect to the next network even when it only configures.
        {" migration_behavior=\"0\" completion_behavior=\"4\"", {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        machine().availableSsids = c.visible;
        // The second item gives the chain in the last case a network to go on to; the other cases
        // do not need it.
        load(itemXml("Staff", walkProfile(""), c.attributes) + itemXml("Next", walkProfile("", "NextNet")));
        select(0, !c.wired);
        const int result = runFrom(500);
        EXPECT_EQ(sent(1400), c.connects);
        // A run that connects goes on into later phases, so its final result is not this phase's
        // and is left unchecked.
        if (!c.connects) {
            EXPECT_EQ(result, nrv::STATUS_SUCCESS_WITHOUT_MIGRATE);
        }
    }
}

TEST_F(ConfigurationPhaseTest, TheOperationsAnswerOnlyInTheConfigurationPhase)
{
    // The failing setting makes the step stop within the configuration phase, so the operations
    // can be asked there after having been refused before it.
    script(A, {NEEDS_FIX}, CANNOT);
    load(itemXml("Staff", walkProfile(walkSetting(A, "a")), kConfigureOnly));
    EXPECT_EQ(worker->getUserInterventionData(), nullptr);
    EXPECT_TRUE(callbacks.logged("Attempted to request user intervention data when we weren't in the configuration phase!"));
    EXPECT_FALSE(worker->refreshSettingsToFixList());
    EXPECT_TRUE(worker->getSettingsToBeFixed().empty());
    EXPECT_TRUE(callbacks.logged("Attempted to request settings to be fixed while not in the configuration phase!"));
    EXPECT_EQ(worker->getAvailableInterfaces(true), nullptr);

    EXPECT_EQ(runFrom(500), nrv::STATUS_CONFIGURATION_NEED_MANUAL_FIX);
    // No intervention is pending.
    EXPECT_EQ(worker->getUserInterventionData(), nullptr);
    // The same call gave null before the phase was entered, so the ASSERT has to hold before the
    // pointer is used.
    std::unique_ptr<nrv::InterfacesData> all = worker->getAvailableInterfaces(true);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->getInterfaceCount(), 1u);
    EXPECT_EQ(all->getInterfaceAt(0).osName(), "wlan0");

    // The interface phase answers too, from its own list.
    nrv::LibNrvWorkerTestAccess::enterPhase(worker, 1000);
    std::unique_ptr<nrv::InterfacesData> fitting = worker->getAvailableInterfaces(false);
    ASSERT_NE(fitting, nullptr);
    EXPECT_EQ(fitting->getInterfaceCount(), 1u);
}

}  // namespace
