// Runs inside the real NetworkManager test bed, so the tools see the bed's interface and route.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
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

// A process of another user (nobody) whose command line carries a secret, stopped and reaped
// when the object goes.
class OtherUsersProcess {
public:
    explicit OtherUsersProcess(const std::string& secret)
    {
        pid = fork();
        if (pid == 0) {
            if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                setresuid(65534, 65534, 65534) != 0) {
                _exit(126);
            }
            execl("/bin/sh", "sh", "-c", "sleep 120; :", "sh", "-password", secret.c_str(), nullptr);
            _exit(127);
        }
    }
    ~OtherUsersProcess()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // True once the process runs under its own command line.
    bool waitUntilRunning(const std::string& secret)
    {
        for (int i = 0; pid > 0 && i < 200; ++i) {
            if (readAll("/proc/" + std::to_string(pid) + "/cmdline").find(secret) != std::string::npos) {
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
    const std::string secret = "Hunter2-OtherUsersSecret";
    OtherUsersProcess other(secret);
    ASSERT_TRUE(other.waitUntilRunning(secret));

    nrv::RuntimeData session;
    nrv::OsGenerateSupportFile part(&session);
    std::string text = part.createSupportSections();
    ASSERT_FALSE(text.empty());

    std::string processes = section(text, "--- Process information : ", "--- Systemd information : ");
    ASSERT_FALSE(processes.empty()) << text;
    EXPECT_EQ(processes.find(secret), std::string::npos) << processes;
    EXPECT_EQ(processes.find("sleep 120"), std::string::npos) << processes;
    // This test's own process is listed.
    EXPECT_NE(processes.find("\t\t\t" + std::to_string(getpid()) + " "), std::string::npos) << processes;
}

}  // namespace
