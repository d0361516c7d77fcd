// The command runner against /bin/sh, the process table and stub programs on PATH.
#include "linux/osexecutecommand.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/scratchdir.h"
#include "util/stoprequest.h"

namespace {

using nrv::OsExecuteCommand;
using nrvtest::pathExists;
using nrvtest::readFile;

const std::string kStubs = NRV_TEST_SOURCE_DIR "/stubs";

// Hostile texts that must reach a program as one unchanged argument.
const char* const kHostile[] = {
    "plain",
    "two words",
    "it's",
    "'; touch TOUCHED; '",
    "\"; touch TOUCHED; \"",
    "$(touch TOUCHED)",
    "`touch TOUCHED`",
    "a&b|c;d>e<f",
    "'''",
    "\\'\\",
    "*",
    "-n",
    "",
};

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        dir = scratch.path();
        ASSERT_EQ(chdir(dir.c_str()), 0);  // so that a stray "touch TOUCHED" would land here
        stubLog = dir + "/stub.log";
        oldPath = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", (kStubs + ":" + oldPath).c_str(), 1);
        setenv("NRV_STUB_LOG", stubLog.c_str(), 1);
        unsetenv("NRV_STUB_EXIT");
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        EXPECT_FALSE(pathExists(dir + "/TOUCHED")) << "a quoted value ran as a command";
        ASSERT_EQ(chdir("/"), 0);
    }

    nrvtest::ScratchDir scratch{"cmd"};
    std::string dir;
    std::string stubLog;
    std::string oldPath;
};

TEST_F(CommandTest, NewObjectHasNoRun) {
    OsExecuteCommand command(nullptr);
    EXPECT_EQ(command.getLastReturnCode(), -1);
    EXPECT_EQ(command.getStdErrOutput(), "");
}

TEST_F(CommandTest, ExitCodesAndCapturedOutput) {
    struct Case {
        const char* line;
        int code;
        const char* out;
        const char* err;  // a part of the standard error text
    };
    const Case cases[] = {
        {"echo hello", 0, "hello\n", ""},
        {"echo out; echo err >&2; exit 3", 3, "out\n", "err"},
        {"printf 'no newline'", 0, "no newline", ""},
        {"no-such-program-nrv", 127, "", "not found"},
        {"false", 1, "", ""},
        {"echo first && echo second", 0, "first\nsecond\n", ""},
        {"exit 255", 255, "", ""},
        {"echo tail # a trailing comment", 0, "tail\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        OsExecuteCommand command(nullptr);
        EXPECT_TRUE(command.executeWithShell(c.line));
        EXPECT_EQ(command.getLastReturnCode(), c.code);
        EXPECT_NE(command.getStdErrOutput().find(c.err), std::string::npos) << command.getStdErrOutput();
        EXPECT_EQ(command.executeBinary(c.line, false), c.out);
        EXPECT_EQ(command.getLastReturnCode(), c.code);
    }
}

// The output is caught in memory: no file of it is ever in the file system for another user to
// open, none is left behind, and a full temporary directory cannot cut it short.
TEST_F(CommandTest, OutputIsCaughtInMemory) {
    OsExecuteCommand command(nullptr);
    EXPECT_EQ(command.executeBinary("readlink /proc/self/fd/1 /proc/self/fd/2; echo apart >&2", false),
              "/memfd:cmdstdout (deleted)\n/memfd:cmdstderr (deleted)\n");
    EXPECT_EQ(command.getStdErrOutput(), "apart\n");
}

TEST_F(CommandTest, QuotedWordsReachTheProgramUnchanged) {
    for (const char* value : kHostile) {
        SCOPED_TRACE(value);
        OsExecuteCommand command(nullptr);
        const std::string line = "printf '%s|%s' " + OsExecuteCommand::shellQuote(value) + " \"$#\"";
        EXPECT_EQ(command.executeBinary("set -- " + OsExecuteCommand::shellQuote(value) + "; " + line, false),
                  std::string(value) + "|1");
    }
    EXPECT_EQ(OsExecuteCommand::shellQuote("it's"), "'it'\\''s'");
}

TEST_F(CommandTest, BrowserGetsTheUrlAsOneArgument) {
    const std::string url = "http://example.test/a b?x='1';touch TOUCHED&y=$(touch TOUCHED)";
    OsExecuteCommand command(nullptr);
    EXPECT_TRUE(command.openBrowserForUrl(url));
    // Started, not waited for: the browser's own end is not known here.
    EXPECT_EQ(command.getLastReturnCode(), -1);
    EXPECT_EQ(nrvtest::awaitLines(stubLog), "xdg-open 1\n" + url + "\n");

    // Whether it started is what counts: a browser that fails later is the desktop's to report.
    setenv("NRV_STUB_EXIT", "4", 1);
    EXPECT_TRUE(command.openBrowserForUrl("http://example.test/"));
    setenv("PATH", dir.c_str(), 1);
    EXPECT_FALSE(command.openBrowserForUrl("http://example.test/"));
    EXPECT_FALSE(command.startDetached({dir + "/missing-program"}));
    EXPECT_FALSE(command.startDetached({}));
}

TEST_F(CommandTest, AShellEndedByASignalFails) {
    struct Case {
        const char* line;
        bool ran;
        int code;
    };
    const Case cases[] = {
        {"kill -9 $$", false, 128 + 9},
        {"kill -TERM $$", false, 128 + 15},
        {"sh -c 'kill -9 $$'", true, 128 + 9},  // the shell itself reports its child's signal
        {"exit 3", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        OsExecuteCommand command(nullptr);
        EXPECT_EQ(command.executeWithShell(c.line), c.ran);
        EXPECT_EQ(command.getLastReturnCode(), c.code);
    }
}

// A stop request ends a command that would never end by itself, with everything its line started,
// as a failure; its capture files are gone and the next run after a new start works again.
TEST_F(CommandTest, AStopRequestEndsARunningCommand) {
    nrv::StopRequest::clear();
    const std::string marker = dir + "/still-running";
    std::thread closer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        nrv::StopRequest::raise();
    });
    OsExecuteCommand command(nullptr);
    const auto start = std::chrono::steady_clock::now();
    // The shell itself waits, on a pipe nobody writes to: no other test can end it by name.
    const std::string fifo = dir + "/never-written";
    EXPECT_FALSE(command.executeWithShell("mkfifo '" + fifo + "' && read line < '" + fifo + "'; touch '" + marker + "'"));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    closer.join();
    EXPECT_LT(elapsed, std::chrono::seconds(2));
    EXPECT_EQ(command.getLastReturnCode(), -1);
    EXPECT_FALSE(command.startDetached({"true"}));  // still stopping
    nrv::StopRequest::clear();
    EXPECT_EQ(command.executeBinary("echo again", false), "again\n");
    EXPECT_FALSE(pathExists(marker));
}

// A copy of sleep started under a command name of our choosing (the name of
// the link it is started through).
class NamedSleeper {
public:
    NamedSleeper(const std::string& directory, const std::string& name, uid_t uid = getuid()) {
        const std::string link = directory + "/" + name;
        symlink("/bin/sleep", link.c_str());
        pid = fork();
        if (pid == 0) {
            if (uid != getuid() && setuid(uid) != 0) _exit(99);
            execl(link.c_str(), name.c_str(), "30", static_cast<char*>(nullptr));
            _exit(98);
        }
        // Running under its name once exec is through.
        for (int i = 0; i < 200 && readFile("/proc/" + std::to_string(pid) + "/comm") != name + "\n"; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~NamedSleeper() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // The signal that ended it, 0 while it runs.
    int endedBy() {
        int status = 0;
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return 0;
    }
    pid_t pid = -1;
};

TEST_F(CommandTest, StoppingByNameSignalsOnlyTheCallersOwnProcesses) {
    OsExecuteCommand command(nullptr);
    // Nothing of that name: no shell and no killall is ever run for it.
    EXPECT_FALSE(command.killProcessByName("firefox'; touch TOUCHED; '", false));
    EXPECT_FALSE(pathExists(stubLog));

    NamedSleeper mine(dir, "nrvstoptest");
    EXPECT_TRUE(command.isProcessRunning("nrvstoptest"));
    EXPECT_TRUE(command.killProcessByName("nrvstoptest", false));
    EXPECT_EQ(mine.endedBy(), SIGTERM);
    EXPECT_FALSE(command.killProcessByName("nrvstoptest", false));
    EXPECT_EQ(command.getLastReturnCode(), -1);  // the captured results are left alone
    EXPECT_FALSE(pathExists(stubLog));

    if (getuid() != 0) {
        GTEST_SKIP() << "another user's process needs root to start";
    }
    ASSERT_EQ(chmod(dir.c_str(), 0711), 0);  // the other user starts it through our link
    NamedSleeper theirs(dir, "nrvstoptest", 65534);
    ASSERT_TRUE(command.isProcessRunning("nrvstoptest"));
    EXPECT_FALSE(command.killProcessByName("nrvstoptest", false));
    EXPECT_EQ(theirs.endedBy(), 0);
}

// Once the program is stopping nothing new is started and nothing is signalled: a shell would
// otherwise run a whole quick command through before it could be asked to end.
TEST_F(CommandTest, NothingStartsOrIsSignalledOnceAStopIsRaised) {
    NamedSleeper program(dir, "nrvstopfirst");
    const std::string script = dir + "/starter.sh";
    std::ofstream(script) << "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n";
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    nrv::StopRequest::raise();
    OsExecuteCommand command(nullptr);
    EXPECT_FALSE(command.executeWithShell("touch '" + dir + "/started'"));
    EXPECT_EQ(command.executeBinary(script, false), "");
    EXPECT_FALSE(command.executeBinaryNoWait(script, false));
    EXPECT_FALSE(command.killProcessByName("nrvstopfirst", false));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    nrv::StopRequest::clear();
    EXPECT_FALSE(pathExists(dir + "/started"));
    EXPECT_EQ(program.endedBy(), 0);
}

TEST_F(CommandTest, ProcessNamesWithParenthesesNeitherHideNorBlindTheLookup) {
    std::string own = readFile("/proc/self/comm");
    ASSERT_FALSE(own.empty());
    own.pop_back();
    NamedSleeper closing(dir, ")x");
    NamedSleeper spaced(dir, "a) (b");
    OsExecuteCommand command(nullptr);
    EXPECT_TRUE(command.isProcessRunning(own));
    EXPECT_TRUE(command.isProcessRunning(")x"));
    EXPECT_TRUE(command.isProcessRunning("a) (b"));
    EXPECT_FALSE(command.isProcessRunning("a"));
    EXPECT_FALSE(command.isProcessRunning("no-such-proc-nrv"));
}

TEST_F(CommandTest, KillallAsAdminRunsNothing) {
    OsExecuteCommand command(nullptr);
    EXPECT_FALSE(command.killProcessByName("firefox", true));
    EXPECT_FALSE(pathExists(stubLog));
}

TEST_F(CommandTest, ProcessLookupByCommandName) {
    std::string own = readFile("/proc/self/comm");
    ASSERT_FALSE(own.empty());
    own.pop_back();  // the line feed
    OsExecuteCommand command(nullptr);
    EXPECT_TRUE(command.isProcessRunning(own));
    EXPECT_FALSE(command.isProcessRunning("no-such-proc-nrv"));
    EXPECT_FALSE(command.isProcessRunning(own + "-longer-than-fifteen"));
    EXPECT_FALSE(command.isProcessRunning(""));
}

TEST_F(CommandTest, BackgroundStart) {
    OsExecuteCommand command(nullptr);
    EXPECT_FALSE(command.executeBinaryNoWait(dir + "/missing-program", false));

    const std::string notExecutable = dir + "/plain.txt";
    std::ofstream(notExecutable) << "text\n";
    EXPECT_TRUE(command.executeBinaryNoWait(notExecutable, false));

    const std::string script = dir + "/starter's.sh";
    std::ofstream(script) << "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n";
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    EXPECT_TRUE(command.executeBinaryNoWait(script, false));
    for (int i = 0; i < 100 && !pathExists(dir + "/started"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(pathExists(dir + "/started"));
    EXPECT_EQ(command.getLastReturnCode(), -1);
}

TEST_F(CommandTest, TemporaryScripts) {
    OsExecuteCommand command(nullptr);
    const std::string first = command.createExecutableScript("#!/bin/sh\necho \"script ran\"\nexit 5");
    const std::string second = command.createExecutableScript("#!/bin/sh\nexit 0");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(path.rfind("/tmp/tempscript", 0), 0u);
        EXPECT_EQ(path.substr(path.size() - 3), ".sh");
        struct stat info {};
        ASSERT_EQ(lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0700u);
    }
    EXPECT_EQ(readFile(first), "#!/bin/sh\necho \"script ran\"\nexit 5\n");
    EXPECT_EQ(command.executeScript(first, false), "script ran\n");
    EXPECT_EQ(command.getLastReturnCode(), 5);

    EXPECT_TRUE(command.deleteExecutableScript(first));
    EXPECT_TRUE(command.deleteExecutableScript(second));
    EXPECT_FALSE(pathExists(first));
    EXPECT_FALSE(command.deleteExecutableScript(first));
}

}  // namespace
