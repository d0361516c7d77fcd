// The process-state setting against the real process table: real programs started, found and
// stopped by name. Each test runs in a process namespace of its own, so the only processes it sees
// are those it started.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "config/networkelement.h"
#include "config/settingelement.h"
#include "settings/handlecommonsettings.h"
#include "settings/processstatesetting.h"
#include "tests/support/scratchdir.h"
#include "util/sleeper.h"
#include "util/stoprequest.h"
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

// Pauses the whole asked time, counting the pauses; raises the stop request at the pause given.
class CountingSleeper : public nrv::Sleeper {
public:
    explicit CountingSleeper(bool realTime, int stopAt = 0) : realTime(realTime), stopAt(stopAt)
    {
        previous = nrv::Sleeper::install(this);
    }
    ~CountingSleeper() override { nrv::Sleeper::install(previous); }
    void sleep(std::chrono::milliseconds duration) override
    {
        ++count;
        slept += duration;
        if (count == stopAt) {
            nrv::StopRequest::raise();
        }
        if (realTime) {
            std::this_thread::sleep_for(duration);
        }
    }
    int count = 0;
    std::chrono::milliseconds slept{0};

private:
    bool realTime;
    int stopAt;
    nrv::Sleeper* previous = nullptr;
};

// How a process started by forkNamed answers SIGTERM.
enum class OnTerm {
    Ignore,        // keeps running
    ExitLater,     // ends 300 ms after the signal, as a program that saves its state first
};

volatile sig_atomic_t termReceived = 0;
void noteTerm(int) { termReceived = 1; }

// A child process known to the kernel by that name, owned by uid (this user's when negative).
// Only async-signal-safe calls run in the child.
pid_t forkNamed(const std::string& name, OnTerm onTerm, int uid = -1)
{
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    prctl(PR_SET_NAME, name.c_str());
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (onTerm == OnTerm::Ignore) {
        signal(SIGTERM, SIG_IGN);
    } else {
        signal(SIGTERM, noteTerm);
    }
    if (uid >= 0 && setresuid(uid, uid, uid) != 0) {
        _exit(1);
    }
    for (;;) {
        pause();
        if (termReceived) {
            const struct timespec later = {0, 300 * 1000 * 1000};
            nanosleep(&later, nullptr);
            _exit(0);
        }
    }
}

// True once the kernel shows the process under its new name (the fork may not have renamed it yet).
bool showsAs(pid_t pid, const std::string& name)
{
    for (int i = 0; i < 500; ++i) {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string shown;
        if (std::getline(comm, shown) && shown == name) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool alive(pid_t pid)
{
    return waitpid(pid, nullptr, WNOHANG) == 0;
}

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
    void TearDown() override
    {
        nrv::StopRequest::clear();
        for (pid_t pid : started) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        reap();
    }

    pid_t start(const std::string& name, OnTerm onTerm, int uid = -1)
    {
        const pid_t pid = forkNamed(name, onTerm, uid);
        EXPECT_GT(pid, 0);
        if (pid > 0) {
            started.push_back(pid);
            EXPECT_TRUE(showsAs(pid, name));
        }
        return pid;
    }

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
    std::vector<pid_t> started;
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

TEST_F(ProcessStateTest, MustNotRunIsFixedOnlyOnceTheProgramIsGone)
{
    const std::string name = "nrvslow" + unique;
    const pid_t slow = start(name, OnTerm::ExitLater);
    nrv::SettingElement element = setting("0", name);
    nrv::ProcessStateSetting handler(&session, &element);
    CountingSleeper realTime(true);

    ASSERT_EQ(handler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
    EXPECT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_FIXED);
    // The verdict was read back: the program had already gone when the fix said so.
    EXPECT_GE(realTime.count, 1);
    EXPECT_EQ(handler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_OK);
    int status = 0;
    EXPECT_EQ(waitpid(slow, &status, WNOHANG), slow);
}

TEST_F(ProcessStateTest, AProgramThatIgnoresTheStopIsNotFixedAfterABoundedWait)
{
    const std::string name = "nrvdeaf" + unique;
    const pid_t deaf = start(name, OnTerm::Ignore);
    nrv::SettingElement element = setting("0", name);
    nrv::ProcessStateSetting handler(&session, &element);
    CountingSleeper instant(false);

    EXPECT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_NOT_FIXED);
    EXPECT_EQ(instant.slept, std::chrono::seconds(nrv::ProcessStateSetting::kStopWaitSeconds));
    EXPECT_TRUE(alive(deaf));
    EXPECT_EQ(handler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_NEEDS_FIX);
}

// Two settings of one id in a profile are two settings: each is checked and fixed by a handler of
// its own, also when the first one's program would not stop and its handler stays for the user.
TEST_F(ProcessStateTest, TwoMustNotRunSettingsEachStopTheirOwnProgram)
{
    const std::string deafName = "nrvdeaf" + unique;
    const pid_t deaf = start(deafName, OnTerm::Ignore);
    const std::string slowName = "nrvslow" + unique;
    const pid_t slow = start(slowName, OnTerm::ExitLater);
    nrv::SettingElement first = setting("0", deafName);
    nrv::SettingElement second = setting("0", slowName);
    nrv::HandleCommonSettings dispatcher(&session);
    {
        CountingSleeper instant(false);
        EXPECT_EQ(dispatcher.settingNeedsToBeFixed(&first, false), nrv::SETTING_RESULT_NEEDS_FIX);
        EXPECT_EQ(dispatcher.fixSetting(&first, false), nrv::SETTING_RESULT_NOT_FIXED);
    }
    {
        CountingSleeper realTime(true);
        EXPECT_EQ(dispatcher.settingNeedsToBeFixed(&second, false), nrv::SETTING_RESULT_NEEDS_FIX);
        EXPECT_EQ(dispatcher.fixSetting(&second, false), nrv::SETTING_RESULT_FIXED);
    }
    int status = 0;
    EXPECT_EQ(waitpid(slow, &status, WNOHANG), slow);
    EXPECT_TRUE(alive(deaf));
    // The first setting's handler is still the one waiting for the user; the fixed one is gone.
    EXPECT_EQ(dispatcher.cachedHandlerCount(), 1u);
    EXPECT_NE(dispatcher.findSettingHandlerInCache(&first), nullptr);
    EXPECT_EQ(dispatcher.findSettingHandlerInCache(&second), nullptr);
}

TEST_F(ProcessStateTest, AnotherUsersProgramIsNeitherCountedNorStopped)
{
    // The fix may stop only the user's own programs, so the check counts only those: another
    // user's copy neither needs a fix nor gets signalled.
    const std::string name = "nrvtheirs" + unique;
    const pid_t theirs = start(name, OnTerm::ExitLater, 65534);
    nrv::SettingElement element = setting("0", name);
    nrv::ProcessStateSetting handler(&session, &element);

    EXPECT_EQ(handler.settingNeedsToBeFixed(), nrv::SETTING_RESULT_OK);
    EXPECT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_NOT_FIXED);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(alive(theirs));
}

TEST_F(ProcessStateTest, AStopRequestEndsEitherWaitAsNotFixed)
{
    const std::string deafName = "nrvdeaf" + unique;
    start(deafName, OnTerm::Ignore);
    const std::string otherPath = program("nrvother" + unique, "exec sleep 5");
    const struct {
        const char* required;
        std::string additional;
    } cases[] = {{"0", deafName}, {"1", otherPath}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.required);
        nrv::StopRequest::clear();
        CountingSleeper stopsAtOnce(false, 1);
        nrv::SettingElement element = setting(c.required, c.additional);
        nrv::ProcessStateSetting handler(&session, &element);
        EXPECT_EQ(handler.fixSetting(), nrv::SETTING_RESULT_NOT_FIXED);
        EXPECT_EQ(stopsAtOnce.count, 1);
    }
}

}  // namespace
