// Runs inside the real NetworkManager test bed, so the tools see the bed's interface and route.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "linux/osgeneratesupportfile.h"
#include "util/logger.h"
#include "worker/runtimedata.h"

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(OsGenerateSupportFile, SectionsCarryTheMachinesToolsAndNameTheMissingOnes)
{
    const char* iface = std::getenv("NMTB_IFACE");
    ASSERT_NE(iface, nullptr) << "run inside testbed/run-with-nm";
    nrv::RuntimeData session;
    // The program's own command line shows in the process list; a token on it must not.
    nrv::Logger::getInstance()->banish("supportfile_test", "[Program]");

    nrv::OsGenerateSupportFile part(&session);
    EXPECT_EQ(part.generateOsSpecificToC(nullptr, 2), 9);
    std::string text = part.createSupportSections();
    ASSERT_FALSE(text.empty());

    EXPECT_NE(text.find("\t--- Known interfaces : \n"), std::string::npos);
    EXPECT_NE(text.find(iface), std::string::npos) << text;
    EXPECT_NE(text.find("\t--- Route information : \n"), std::string::npos);
    EXPECT_NE(text.find("--- wpa_supplicant log data : "), std::string::npos);
    // No Wi-Fi tools on this machine: the section says so instead of staying silent.
    EXPECT_NE(text.find("\t!!!! The command 'iwconfig' is not available on this device."), std::string::npos);
    EXPECT_NE(text.find("\t!!!! Unable to get wireless interface information on this device!"), std::string::npos);
    EXPECT_NE(text.find("--- Process information : "), std::string::npos);
    EXPECT_NE(text.find("[Program]"), std::string::npos);
    EXPECT_EQ(text.find("supportfile_test"), std::string::npos);
}

// A process whose command line carries a marker no other process has (the marker is its $0,
// "-password" and a secret follow), run by nobody or by this test's own user; its whole process
// group (the shell and its sleep) is stopped and reaped when the object goes. The test looks only
// for its markers, never for what other processes of the machine run.
class MarkedProcess {
public:
    MarkedProcess(const std::string& marker, const std::string& secret, bool asNobody)
    {
        pid = fork();
        if (pid == 0) {
            setpgid(0, 0);
            if (asNobody && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                             setresuid(65534, 65534, 65534) != 0)) {
                _exit(126);
            }
            execl("/bin/sh", "sh", "-c", "sleep 120; :", marker.c_str(), "-password", secret.c_str(), nullptr);
            _exit(127);
        }
        if (pid > 0) {
            setpgid(pid, pid);
        }
    }
    ~MarkedProcess()
    {
        if (pid > 0) {
            kill(-pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // True once the process runs under its own command line.
    bool waitUntilRunning(const std::string& marker)
    {
        for (int i = 0; pid > 0 && i < 200; ++i) {
            if (readAll("/proc/" + std::to_string(pid) + "/cmdline").find(marker) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    pid_t pid = -1;
};

std::string section(const std::string& text, const std::string& from, const std::string& to)
{
    std::size_t begin = text.find(from);
    std::size_t end = begin == std::string::npos ? begin : text.find(to, begin);
    return begin == std::string::npos || end == std::string::npos ? "" : text.substr(begin, end - begin);
}

TEST(OsGenerateSupportFile, ProcessSectionListsTheUsersOwnProcessesOnly)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to start a process of another user";
    }
    // Unique on the machine, also beside this test run in another process namespace.
    const std::string tag = std::to_string(getpid()) + "-" + std::to_string(std::random_device{}());
    const std::string otherMarker = "other-users-process-" + tag;
    const std::string otherSecret = "Hunter2-OtherUsersSecret-" + tag;
    const std::string ownMarker = "own-process-" + tag;
    MarkedProcess other(otherMarker, otherSecret, true);
    MarkedProcess own(ownMarker, "Own-Secret-" + tag, false);
    ASSERT_TRUE(other.waitUntilRunning(otherMarker));
    ASSERT_TRUE(own.waitUntilRunning(ownMarker));

    nrv::RuntimeData session;
    nrv::OsGenerateSupportFile part(&session);
    std::string text = part.createSupportSections();
    ASSERT_FALSE(text.empty());

    std::string processes = section(text, "--- Process information : ", "--- Systemd information : ");
    ASSERT_FALSE(processes.empty()) << text;
    EXPECT_EQ(processes.find(otherMarker), std::string::npos) << processes;
    EXPECT_EQ(processes.find(otherSecret), std::string::npos) << processes;
    // The user's own processes are listed: this test's and the one it started.
    EXPECT_NE(processes.find("\t\t\t" + std::to_string(getpid()) + " "), std::string::npos) << processes;
    EXPECT_NE(processes.find(ownMarker), std::string::npos) << processes;
}

}  // namespace
