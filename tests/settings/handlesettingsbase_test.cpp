/*
 * Checks how HandleSettingsBase makes, caches and drops setting handlers, and how it turns their
 * answers into result codes and log lines. ScriptedDispatcher makes a ScriptedHandler for an id
 * that has a Script; the handler reads its answers from that Script and counts its life there, so
 * a test can change the answers while a handler is cached. A check that ends in NEEDS_FIX leaves
 * the handler cached for later calls, while OK or a completed fix deletes it. The last test stands
 * apart and checks the order SettingDependancyFixerBase gives a list of settings.
 */
#include "settings/handlesettingsbase.h"

#include "config/settingelement.h"
#include "settings/settingdependancyfixerbase.h"
#include "settings/settinghandlerbase.h"
#include "settings/settingresults.h"
#include "settings/userinterventionactivity.h"
#include "settings/userinterventiondata.h"
#include "tests/util/capturedlog.h"
#include "worker/statuseventvalues.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace nrv {
namespace {

// A handler whose answers the test scripts; it counts its own life so that the tests can see
// when the dispatcher makes and drops handlers.
struct Script {
    // By default a setting needs fixing, can be fixed automatically and is fixed at the first
    // attempt, so a test sets just the answers that differ.
    int check = SETTING_RESULT_NEEDS_FIX;
    int autoFix = SETTING_RESULT_CAN_AUTO_FIX;
    int fix = SETTING_RESULT_FIXED;
    bool activityHandled = true;
    int created = 0;
    int destroyed = 0;
    // Set to zero by each new handler, so it tells reuse from replacement: two checks on one
    // cached handler leave 2, a check on a fresh one leaves 1.
    int checksOnLastHandler = 0;
};

class ScriptedHandler : public SettingHandlerBase {
public:
    ScriptedHandler(SettingElement* setting, Script& script)
        : SettingHandlerBase(nullptr, setting, setting->mId), mScript(script) {
        ++mScript.created;
        mScript.checksOnLastHandler = 0;
    }
    ~ScriptedHandler() override { ++mScript.destroyed; }

    int settingNeedsToBeFixed() override {
        ++mScript.checksOnLastHandler;
        return mScript.check;
    }
    int settingCanBeAutoFixed() override { return mScript.autoFix; }
    int fixSetting() override { return mScript.fix; }
    bool handleUserInterventionActivity(UserInterventionActivity*) override { return mScript.activityHandled; }

private:
    // A reference, not a copy, so edits to the script reach a handler that is already cached. It
    // stays valid because std::map does not move its elements when others are inserted.
    Script& mScript;
};

class ScriptedDispatcher : public HandleSettingsBase {
public:
    ScriptedDispatcher() : HandleSettingsBase(nullptr) {}
    // The handlers count into the scripts below, which go before the base deletes its cache.
    ~ScriptedDispatcher() override {
        for (SettingHandlerBase* handler : mHandlers) {
            delete handler;
        }
        // Without this the base would be left with pointers to handlers already deleted above.
        mHandlers.clear();
    }
    // Looks the id up with find, since operator[] would insert a default Script and so make an
    // unknown id supported. Null tells the dispatcher that there is no handler for the id.
    SettingHandlerBase* getNewSettingHandler(SettingElement* setting) override {
        auto it = scripts.find(setting->mId);
        return it == scripts.end() ? nullptr : new ScriptedHandler(setting, it->second);
    }
    std::map<unsigned long, Script> scripts;
};

std::unique_ptr<SettingElement> makeSetting(unsigned long id, const std::string& incorrectText = "wrong") {
    auto setting = std::make_unique<SettingElement>();
    setting->mId = static_cast<uint32_t>(id);
    setting->mIncorrectText = incorrectText;
    return setting;
}

class HandleSettingsBaseTest : public ::testing::Test {
protected:
    test::CapturedLog log;
    ScriptedDispatcher dispatcher;
};

TEST_F(HandleSettingsBaseTest, CheckResultsAndCacheLifetime) {
    struct Case {
        // The handler's answer and the dispatcher's result differ in the last row: NOT_FIXED as
        // the answer to a check comes back as OK, and the handler is dropped.
        int handlerAnswer;
        int result;
        bool kept;
        const char* line;
    };
    const Case cases[] = {
        {SETTING_RESULT_NEEDS_FIX, SETTING_RESULT_NEEDS_FIX, true, "Setting 80020 (Clock) needs to be fixed."},
        {SETTING_RESULT_SKIP, SETTING_RESULT_SKIP, true, "[!!! ERROR !!!] Setting 80020 (Clock) should be skipped."},
        {SETTING_RESULT_INVALID, SETTING_RESULT_INVALID, true, "[!!! ERROR !!!] Setting 80020 (Clock) IS INVALID!"},
        {SETTING_RESULT_OK, SETTING_RESULT_OK, false, "Setting 80020 (Clock) does *NOT* need to be fixed."},
        {SETTING_RESULT_NOT_FIXED, SETTING_RESULT_OK, false, "Setting 80020 (Clock) does *NOT* need to be fixed."},
    };
    auto setting = makeSetting(80020, "Clock");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A dispatcher per row starts with an empty cache and zero counts; a handler kept by the
        // row before would otherwise answer here.
        ScriptedDispatcher local;
        local.scripts[80020].check = c.handlerAnswer;
        log.mark();
        EXPECT_EQ(local.settingNeedsToBeFixed(setting.get(), false), c.result);
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(local.cachedHandlerCount(), c.kept ? 1u : 0u);
        EXPECT_EQ(local.scripts[80020].destroyed, c.kept ? 0 : 1);
    }
}

TEST_F(HandleSettingsBaseTest, CachedHandlerServesLaterQuestionsAndOkStartsOver) {
    auto setting = makeSetting(80004);
    Script& script = dispatcher.scripts[80004];
    script.check = SETTING_RESULT_NEEDS_FIX;
    // A failed fix keeps the handler cached. With FIXED it would be dropped, and the check after
    // it would create a second one.
    script.fix = SETTING_RESULT_NOT_FIXED;
    EXPECT_EQ(dispatcher.settingNeedsToBeFixed(setting.get(), true), SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(dispatcher.settingCanBeAutoFixed(setting.get(), true), SETTING_RESULT_CAN_AUTO_FIX);
    EXPECT_EQ(dispatcher.fixSetting(setting.get(), true), SETTING_RESULT_NOT_FIXED);
    EXPECT_EQ(dispatcher.settingNeedsToBeFixed(setting.get(), true), SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(script.created, 1);
    EXPECT_EQ(script.checksOnLastHandler, 2);

    script.check = SETTING_RESULT_OK;
    // This third check still goes to the cached handler, whose OK answer then gets it deleted. The
    // next check has to create handler number two, so the check count starts again and ends at 1.
    EXPECT_EQ(dispatcher.settingNeedsToBeFixed(setting.get(), true), SETTING_RESULT_OK);
    EXPECT_EQ(script.destroyed, 1);
    script.check = SETTING_RESULT_NEEDS_FIX;
    EXPECT_EQ(dispatcher.settingNeedsToBeFixed(setting.get(), true), SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(script.created, 2);
    EXPECT_EQ(script.checksOnLastHandler, 1);
}

TEST_F(HandleSettingsBaseTest, AutoFixAnswersAreNarrowedToTwo) {
    auto setting = makeSetting(80004);
    const int answers[] = {SETTING_RESULT_CAN_AUTO_FIX, SETTING_RESULT_CANNOT_AUTO_FIX, SETTING_RESULT_OK, 0};
    for (int answer : answers) {
        SCOPED_TRACE(answer);
        // Anything but CAN_AUTO_FIX, even OK, must come back as CANNOT_AUTO_FIX, so callers have
        // just two answers to handle for a supported setting.
        dispatcher.scripts[80004].autoFix = answer;
        EXPECT_EQ(dispatcher.settingCanBeAutoFixed(setting.get(), false),
                  answer == SETTING_RESULT_CAN_AUTO_FIX ? SETTING_RESULT_CAN_AUTO_FIX : SETTING_RESULT_CANNOT_AUTO_FIX);
    }
}

TEST_F(HandleSettingsBaseTest, FixResultsPassThroughAndFixedDropsHandler) {
    auto setting = makeSetting(61306, "Cert");
    // These come back unchanged, even a specific error code, and each leaves the handler in place
    // for another attempt.
    const int kept[] = {SETTING_RESULT_NOT_FIXED, SETTING_RESULT_NEEDS_USER_INTERVENTION, SETTING_RESULT_SKIP,
                        SETTING_RESULT_INVALID, SETTING_ERROR_GETTING_USER_CERT_GENERAL_FAILURE};
    for (int result : kept) {
        SCOPED_TRACE(result);
        dispatcher.scripts[61306].fix = result;
        log.mark();
        EXPECT_EQ(dispatcher.fixSetting(setting.get(), true), result);
        EXPECT_TRUE(log.contains("Setting 61306 (Cert) was *NOT* fixed.  (Result = " + std::to_string(result) + ")"));
        EXPECT_EQ(dispatcher.cachedHandlerCount(), 1u);
    }
    dispatcher.scripts[61306].fix = SETTING_RESULT_FIXED;
    log.mark();
    EXPECT_EQ(dispatcher.fixSetting(setting.get(), true), SETTING_RESULT_FIXED);
    EXPECT_TRUE(log.contains("Setting 61306 (Cert) was fixed."));
    EXPECT_EQ(dispatcher.cachedHandlerCount(), 0u);
    // One handler served the five failed attempts and the successful one, and was deleted once at
    // the end.
    EXPECT_EQ(dispatcher.scripts[61306].created, 1);
    EXPECT_EQ(dispatcher.scripts[61306].destroyed, 1);
}

TEST_F(HandleSettingsBaseTest, UnknownIdsAndNullSettingsAreNotSupported) {
    auto unknown = makeSetting(12345, "Nope");
    EXPECT_EQ(dispatcher.settingNeedsToBeFixed(unknown.get(), false), SETTING_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(dispatcher.settingCanBeAutoFixed(unknown.get(), false), SETTING_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(dispatcher.fixSetting(unknown.get(), false), SETTING_RESULT_NOT_SUPPORTED);
    EXPECT_TRUE(log.errors().empty()) << "a silent dispatcher logs nothing";

    log.mark();
    EXPECT_EQ(dispatcher.fixSetting(unknown.get(), true), SETTING_RESULT_NOT_SUPPORTED);
    // With the flag set, the failed creation is reported first as an error and the outcome follows
    // as a plain line; the exact count rules out further output.
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[!!! ERROR !!!] Unable to create a new setting handler for setting ID '12345'!");
    EXPECT_EQ(lines[1], "Setting 12345 (Nope) is not supported.");

    log.mark();
    EXPECT_EQ(dispatcher.settingNeedsToBeFixed(nullptr, true), SETTING_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(dispatcher.settingCanBeAutoFixed(nullptr, true), SETTING_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(dispatcher.fixSetting(nullptr, true), SETTING_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(dispatcher.getUserInterventionData(nullptr), nullptr);
    EXPECT_EQ(dispatcher.handleUserInterventionActivity(nullptr, nullptr), SETTING_RESULT_NOT_SUPPORTED);
    // One error for each of the five null calls above; the last two take no flag and still log.
    EXPECT_EQ(log.errors().size(), 5u);
}

TEST_F(HandleSettingsBaseTest, UserInterventionOnlyReachesCachedHandlers) {
    auto setting = makeSetting(80025);
    dispatcher.scripts[80025].check = SETTING_RESULT_NEEDS_FIX;
    UserInterventionActivity activity;
    // A script exists, yet these two calls do not create a handler: user intervention relies on
    // one left in the cache by an earlier call, such as the check further down.
    EXPECT_EQ(dispatcher.getUserInterventionData(setting.get()), nullptr);
    EXPECT_EQ(dispatcher.handleUserInterventionActivity(setting.get(), &activity), SETTING_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(dispatcher.scripts[80025].created, 0);

    dispatcher.settingNeedsToBeFixed(setting.get(), true);
    std::unique_ptr<UserInterventionData> data(dispatcher.getUserInterventionData(setting.get()));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->settingId(), 80025u);
    EXPECT_EQ(dispatcher.handleUserInterventionActivity(setting.get(), &activity), SETTING_RESULT_ACTIVITY_HANDLED);
    // The handler's bool becomes one of two result codes, distinct from the NOT_SUPPORTED given
    // when no handler is cached.
    dispatcher.scripts[80025].activityHandled = false;
    EXPECT_EQ(dispatcher.handleUserInterventionActivity(setting.get(), &activity),
              SETTING_RESULT_ACTIVITY_NOT_HANDLED);
}

TEST_F(HandleSettingsBaseTest, ClearRemovesOnlyThatIdAndCommitDoesNothing) {
    auto first = makeSetting(80004);
    auto second = makeSetting(80020);
    // Naming the id inserts a default Script, which makes it supported; its NEEDS_FIX answer is
    // what keeps both handlers cached below.
    dispatcher.scripts[80004];
    dispatcher.scripts[80020];
    dispatcher.settingNeedsToBeFixed(first.get(), true);
    dispatcher.settingNeedsToBeFixed(second.get(), true);
    ASSERT_EQ(dispatcher.cachedHandlerCount(), 2u);
    dispatcher.clearSettingHandler(first.get());
    EXPECT_EQ(dispatcher.cachedHandlerCount(), 1u);
    EXPECT_EQ(dispatcher.findSettingHandlerInCache(first.get()), nullptr);
    EXPECT_NE(dispatcher.findSettingHandlerInCache(second.get()), nullptr);
    EXPECT_EQ(dispatcher.commit(), 0);
}

TEST(SettingDependancyFixerBaseTest, EnrolmentMovesToTheEnd) {
    const unsigned long cert = SETTING_ID_GENERATE_CLIENT_CERTIFICATE;
    const unsigned long a = 80020;
    const unsigned long b = 80004;
    struct Case {
        std::vector<unsigned long> in;
        std::vector<unsigned long> want;
    };
    const Case cases[] = {
        {{cert, a, b}, {a, b, cert}},
        {{a, cert, b}, {a, b, cert}},
        {{a, b, cert}, {a, b, cert}},
        {{a, b}, {a, b}},
        {{cert}, {cert}},
        {{}, {}},
        // Only the last one moves; an earlier duplicate stays in place.
        {{cert, a, cert, b}, {cert, a, b, cert}},
    };
    for (const Case& c : cases) {
        // Keeps the settings alive in input order while the fixer rearranges the raw pointers.
        std::vector<std::unique_ptr<SettingElement>> owned;
        std::vector<SettingElement*> settings;
        for (unsigned long id : c.in) {
            owned.push_back(makeSetting(id));
            settings.push_back(owned.back().get());
        }
        SettingDependancyFixerBase fixer;
        // True is expected even when nothing moves, as for an empty list. For {cert, a, cert, b}
        // the cert at index 2 goes to the end, giving {cert, a, b, cert}.
        EXPECT_TRUE(fixer.fixDependancies(settings));
        std::vector<unsigned long> got;
        for (SettingElement* setting : settings) {
            got.push_back(setting->mId);
        }
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(settings.size(), owned.size());
    }
}

}  // namespace
}  // namespace nrv
