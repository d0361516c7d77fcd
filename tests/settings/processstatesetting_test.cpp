// The process-state setting against the real process table: real programs started, found and
// stopped by name.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "config/networkelement.h"
#include "config/settingelement.h"
#include "settings/processstatesetting.h"
#include "tests/support/scratchdir.h"
#include "util/sleeper.h"
#include "worker/runtimedata.h"

namespace {

// Pauses a tenth of the asked time, so that a started program has a moment to show.
class ShortSleeper : public nrv::Sleeper {
public:
    ShortSleeper() { previous = nrv::Sleeper::install(this); }
    ~ShortSleeper() override { nrv::Sleeper::install(previous); }
    void sleep(std::chrono::milliseconds duration) override
    {
        ++count;
        std::this_thread::sleep_for(duration / 10);
    }
    int count = 0;

private:
    nrv::Sleeper* previous = nullptr;
};

class ProcessStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Programs started in the background are handed to this process when their shell ends,
        // so that a stopped one is reaped here and leaves the process table.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
        session.setConfigurationData(new nrv::NetworkElement());
        unique = std::to_string(getpid() % 100000);
    }
    void TearDown() override { reap(); }

    // An executable script of that name in the scratch directory.
    std::string program(const std::string& name, const std::string& body)
    {
        std::string path = scratch.write(name, "#!/bin/sh\n" + body + "\n");
        chmod(path.c_str(), 0700);
        return path;
    }
    nrv::SettingElement setting(const std::string& required, const std::string& additional)
    {
        nrv::SettingElement element;
        element.mId = 80004;
        element.mRequiredValue = required;
        element.mAdditionalValue = additional;
        return element;
    }
    static void reap()
    {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    }
    // Waits (really) until no process of that name is left.
    bool gone(nrv::ProcessStateSetting& mustNotRun)
    {
        for (int i = 0; i < 100; ++i) {
            reap();
            if (mustNotRun.settingNeedsToBeFixed() == nrv::SETTING_RESULT_OK) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    nrvtest::ScratchDir scratch;
    nrv::RuntimeData session;
    ShortSleeper sleeper;
    std::string unique;
};

TEST_F(ProcessStateTest, TheRequiredValueZeroMeansMustNotRunAndAnythingElseMustRun)
{
    const std::string absent = "nrvnone" + unique;
    const struct {
        const char* required;
        std::string additional;
        int want;
    } cases[] = {
        {"0", absent, nrv::SETTING_RESULT_OK},
        {"1", absent, nrv::SETTING_RESULT_NEEDS_FIX},
        {"00", absent, nrv::SETTING_RESULT_NEEDS_FIX},
        {"", absent, nrv::SETTING_RESULT_INVALID},
        {"0", " ", nrv::SETTING_RESULT_INVALID},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.required) + " " + c.additional);
        nrv::SettingElement element = setting(c.required, c.additional);
        nrv::ProcessStateSetting handler(&session, &element);
        EXPECT_EQ(handler.settingNeedsToBeFixed(), c.want);
    }
}

TEST_F(ProcessStateTest, AProgramGivenByItsPathIsStartedFoundAndStopped)
{
    const std::string name = "nrvrun" + unique;
    const std::string path = program(name, "while :; do sleep 1; done");
    nrv::SettingElement mustRunElement = setting("1", path);
    nrv::ProcessStateSetting mustRun(&session, &mustRunElement);
    nrv::SettingElement mustNotRunElement = setting("0", name);
    nrv::ProcessStateSetting mustNotRun(&session, &mustNotRunElement);

    EXPECT_EQ(mustRun.settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(mustRun.fixSetting(), nrv::SETTING_RESULT_FIXED);
    EXPECT_GE(sleeper.count, 1);
    EXPECT_EQ(mustRun.settingNeedsToBeFixed(), nrv::SETTING_RESULT_OK);

    EXPECT_EQ(mustNotRun.settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(mustNotRun.fixSetting(), nrv::SETTING_RESULT_FIXED);
    EXPECT_TRUE(gone(mustNotRun));
    // Nothing left to stop: the stop reports that it did nothing.
    EXPECT_EQ(mustNotRun.fixSetting(), nrv::SETTING_RESULT_NOT_FIXED);
}

TEST_F(ProcessStateTest, AStartedProgramThatRunsUnderAnotherNameIsNotFixedAfterTenChecks)
{
    const std::string path = program("nrvother" + unique, "exec sleep 2");
    nrv::SettingElement element = setting("1", path);
    nrv::ProcessStateSetting handler(&session, &element);
    EXPECT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_NOT_FIXED);
    EXPECT_EQ(sleeper.count, 10);
}

TEST_F(ProcessStateTest, AProgramThatCannotBeStartedIsNotFixedAtOnce)
{
    nrv::SettingElement element = setting("1", scratch.file("missing" + unique));
    nrv::ProcessStateSetting handler(&session, &element);
    EXPECT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_NOT_FIXED);
    EXPECT_EQ(sleeper.count, 0);
}

TEST_F(ProcessStateTest, AnInstallationSettingAsksTheUserFirst)
{
    nrv::SettingElement element = setting("1", scratch.file("missing" + unique));
    element.mIsInstall = true;
    nrv::ProcessStateSetting handler(&session, &element);
    EXPECT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_NEEDS_USER_INTERVENTION);
}

}  // namespace
