/*
 * Tests two ways of judging the machine's clock: against dates written in the setting, and against
 * a timestamp fetched from a small web server that serves a scratch directory. Each test fills a
 * setting element, builds a handler on it and compares the result of the check. Handlers share the
 * session's clockCheckDone flag, and once a check has passed, later ones answer OK without
 * looking. Rows that must really be checked therefore come before the passing one, or the flag is
 * cleared between them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "config/networkelement.h"
#include "config/settingelement.h"
#include "settings/checksystemclockbyurlsetting.h"
#include "settings/checksystemclocksetting.h"
#include "tests/support/directoryserver.h"
#include "tests/support/scratchdir.h"
#include "worker/runtimedata.h"

namespace {

// The machine's own time shifted by some hours, in the timestamp form a server writes.
std::string timestampFromNow(int hours, int seconds = 0)
{
    // Negative hours move the time back: -6 subtracts 21600 seconds.
    std::time_t when = std::time(nullptr) + hours * 3600 + seconds;
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[64];
    // Gives for example "TIMESTAMP:20190102-030405" and a line end, 27 characters in all, which
    // fits the buffer.
    std::strftime(text, sizeof text, "TIMESTAMP:%Y%m%d-%H%M%S\r\n", &parts);
    return text;
}

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Local time and UTC agree, so a shift of the server's time shifts both.
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the changed TZ now, since localtime_r is not required to
        // read it again by itself.
        tzset();
        // The pointer is kept so that tests can set server addresses after the session has taken
        // the element over.
        configuration = new nrv::NetworkElement();
        session.setConfigurationData(configuration);
    }
    // Returns a copy that the caller must keep in a variable, because the handler is given its
    // address.
    nrv::SettingElement setting(unsigned long id, const std::string& required, const std::string& additional,
                                const std::string& unenforced = "")
    {
        nrv::SettingElement element;
        element.mId = static_cast<uint32_t>(id);
        element.mRequiredValue = required;
        element.mAdditionalValue = additional;
        element.mUnenforcedValue = unenforced;
        return element;
    }

    nrv::RuntimeData session;
    nrv::NetworkElement* configuration = nullptr;  // owned by the session
};

TEST_F(ClockTest, DatesAndRangesAreCheckedAndMisconfigurationsAreInvalid)
{
    // The passing row has to stay last. Its success sets clockCheckDone, and any row after it
    // would answer OK whatever its dates.
    const std::pair<const char*, int> table[] = {
        {"1/1/2099", nrv::SETTING_RESULT_NEEDS_FIX},             // today is not later
        {"1/1/2019;12/31/2018", nrv::SETTING_RESULT_NEEDS_FIX},  // today is not earlier than the end
        {"2019-01-01", nrv::SETTING_RESULT_NEEDS_FIX},           // taken for a timestamp and refused
        {"1/1/2019;", nrv::SETTING_RESULT_INVALID},              // an end that is missing
        {"1/1/2019;2/1/2019;3/1/2019", nrv::SETTING_RESULT_INVALID},  // not a range
        {"  ", nrv::SETTING_RESULT_INVALID},
        {"1/1/2019;12/31/2099", nrv::SETTING_RESULT_OK},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.first);
        nrv::SettingElement element = setting(80020, "", row.first);
        nrv::CheckSystemClockSetting handler(&session, &element);
        EXPECT_EQ(handler.settingNeedsToBeFixed(), row.second);
        // A clock setting cannot be fixed automatically, whether its check passed, failed or found
        // the setting invalid.
        EXPECT_EQ(handler.settingCanBeAutoFixed(), nrv::SETTING_RESULT_CANNOT_AUTO_FIX);
    }
    // The last row passed: every later check passes at once, whatever it asks.
    EXPECT_TRUE(session.clockCheckDone);
    // The same date failed as the first row of the table, so an OK here can only come from the
    // flag.
    nrv::SettingElement later = setting(80020, "", "1/1/2099");
    nrv::CheckSystemClockSetting handler(&session, &later);
    EXPECT_EQ(handler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_OK);
}

TEST_F(ClockTest, TheLaterThanTestExcludesTodayAndTheEarlierThanTestIncludesIt)
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char today[32];
    // Writes month and day with leading zeros, such as 03/05/2019, while the table above leaves
    // them out. Both forms are read.
    std::strftime(today, sizeof today, "%m/%d/%Y", &parts);
    nrv::SettingElement element = setting(80020, "", today);
    nrv::CheckSystemClockSetting handler(&session, &element);
    EXPECT_EQ(handler.dateIsLaterThan(today), nrv::SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(handler.dateIsEarlierThan(today), nrv::SETTING_RESULT_OK);
    // Yesterday's end would fail, but an end of today still passes, because the end day belongs to
    // the range and the start day does not.
    EXPECT_EQ(handler.dateIsBetween(std::string("1/1/2019;") + today), nrv::SETTING_RESULT_OK);
}

TEST_F(ClockTest, TheServersTimeIsFoundThroughItsSystemConfiguration)
{
    nrvtest::ScratchDir root("clock");
    // The timestamp's path is read from this file, past a comment line, and is relative to the
    // server's root.
    root.write("system_config.xml", "# the server's own settings\ntimestamp_file=stamp/now.txt\n");
    ASSERT_EQ(mkdir((root.path() + "/stamp").c_str(), 0700), 0);
    nrvtest::DirectoryServer server(root.path());
    ASSERT_NE(server.port, 0);
    // Only the server part of this address is kept: the expected timestamp URL has nothing of
    // /PIPE/postdata.php in it.
    configuration->mServerAddress = server.url("/PIPE/postdata.php");

    struct Case { int hours; int seconds; int result; };
    // Six hours off in either direction is tolerated and eight is not. The rows stay well clear of
    // the limit, so the seconds a test takes cannot change a result.
    const Case cases[] = {
        {6, 0, nrv::SETTING_RESULT_OK},
        {-6, 0, nrv::SETTING_RESULT_OK},
        {8, 0, nrv::SETTING_RESULT_NEEDS_FIX},
        {-8, 0, nrv::SETTING_RESULT_NEEDS_FIX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        root.write("stamp/now.txt", timestampFromNow(c.hours, c.seconds));
        nrv::SettingElement element = setting(80024, "1", "");
        nrv::CheckSystemClockByUrlSetting handler(&session, &element);
        EXPECT_EQ(handler.getTimestampUrl(), server.url("/stamp/now.txt"));
        EXPECT_EQ(handler.settingNeedsToBeFixed(), c.result);
        // Without this the row with 8 hours would answer OK, because the 6 hour rows before it
        // passed.
        session.clockCheckDone = false;
    }
}

TEST_F(ClockTest, ByUrlFailuresAreInvalidOrNeedTheUser)
{
    nrvtest::ScratchDir root("clockfail");
    root.write("garbage.txt", "not a date\n");
    nrvtest::DirectoryServer server(root.path());
    ASSERT_NE(server.port, 0);

    // The blank required value alone makes this invalid, although a URL is given.
    nrv::SettingElement noRequired = setting(80024, " ", server.url("/garbage.txt"));
    EXPECT_EQ(nrv::CheckSystemClockByUrlSetting(&session, &noRequired).settingNeedsToBeFixed(),
              nrv::SETTING_RESULT_INVALID);
    // A reply that holds no timestamp counts as a clock that needs attention, not as a bad
    // setting.
    nrv::SettingElement garbage = setting(80024, "1", server.url("/garbage.txt"));
    EXPECT_EQ(nrv::CheckSystemClockByUrlSetting(&session, &garbage).settingNeedsToBeFixed(),
              nrv::SETTING_RESULT_NEEDS_FIX);
    // With the additional value empty, the URL is taken from the unenforced value. Its file does
    // not exist, and a failed download also gives NEEDS_FIX.
    nrv::SettingElement missing = setting(80024, "1", "", server.url("/absent.txt"));
    EXPECT_EQ(nrv::CheckSystemClockByUrlSetting(&session, &missing).settingNeedsToBeFixed(),
              nrv::SETTING_RESULT_NEEDS_FIX);
    // No URL in the setting and a server without system_config.xml: nothing to check against.
    configuration->mRefreshUrl = server.url("/configs/network_config.xml");
    nrv::SettingElement none = setting(80024, "1", "");
    nrv::CheckSystemClockByUrlSetting handler(&session, &none);
    // Only the file name is removed. The directory keeps its closing slash, so another name can be
    // appended directly.
    EXPECT_EQ(handler.stripRefreshUrl(configuration->mRefreshUrl), server.url("/configs/"));
    EXPECT_EQ(handler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_INVALID);
    // None of the four failures may set the flag, or the next clock check would pass without
    // looking.
    EXPECT_FALSE(session.clockCheckDone);
}

}  // namespace
