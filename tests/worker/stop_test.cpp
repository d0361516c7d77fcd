// A close (the stop request) in the middle of the configuration step: whatever was waiting ends,
// and nothing starts after it: no further setting is checked or fixed, no program is signalled,
// nothing is committed and no later phase is entered.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "settings/settingresults.h"
#include "tests/support/certificatesession.h"
#include "tests/support/opensslcli.h"
#include "tests/support/stallingserver.h"
#include "tests/worker/laterphasestest.h"
#include "util/stoprequest.h"
#include "worker/statuseventvalues.h"

namespace {

using nrvtest::itemXml;
using nrvtest::walkProfile;
using nrvtest::walkSetting;

// Answered by the doubled configuration object from a script.
constexpr unsigned long A = 99001;

const char* const kConfigureOnly = " migration_behavior=\"0\"";

// A child that the kernel knows by that name and that stays until it is killed (SIGTERM ends it).
pid_t startNamed(const std::string& name)
{
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    prctl(PR_SET_NAME, name.c_str());
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (;;) {
        pause();
    }
}

class StopTest : public nrvtest::LaterPhasesTest {
protected:
    void TearDown() override
    {
        if (closer.joinable()) {
            closer.join();
        }
        for (pid_t pid : children) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        nrvtest::LaterPhasesTest::TearDown();
        nrv::StopRequest::clear();
    }

    // Raises the stop once the step has reached the stalling server.
    void closeWhenTheServerIsReached()
    {
        closer = std::thread([this] {
            if (server.awaitConnection(std::chrono::seconds(20))) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            nrv::StopRequest::raise();
        });
    }
    std::string stallingUrl() const { return "http://127.0.0.1:" + std::to_string(server.port()) + "/now.txt"; }

    bool sent(int status) const
    {
        return std::find(callbacks.statuses.begin(), callbacks.statuses.end(), status) != callbacks.statuses.end();
    }
    bool reported(unsigned long id) const
    {
        return std::any_of(callbacks.settingUpdates.begin(), callbacks.settingUpdates.end(),
                           [id](const std::pair<unsigned long, int>& update) { return update.first == id; });
    }
    static bool stillRuns(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

    nrvtest::StallingServer server;
    std::thread closer;
    std::vector<pid_t> children;
};

// Entries of a directory; none when it does not exist.
int entryCount(const std::string& path)
{
    int count = 0;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            count += name != "." && name != ".." ? 1 : 0;
        }
        closedir(dir);
    }
    return count;
}

// The user closes the window while an optional clock check waits for its server: the program
// that a later setting says must not run is left alone, the CA certificate of the setting after
// it is not installed, and the last setting is not touched.
TEST_F(StopTest, ACloseDuringASettingsWaitStartsNoLaterSetting)
{
    ASSERT_GT(server.port(), 0);
    nrvtest::ScratchDir home("stophome");
    nrvtest::ScratchDir ca("stopca");
    ASSERT_TRUE(nrvtest::makeCa(ca, "Stop CA"));
    setenv("HOME", home.path().c_str(), 1);
    const std::string caSetting = "<setting id=\"61302\"><incorrect_text>CA</incorrect_text><unenforced_value>" +
                                  nrvtest::xmlEscape(nrvtest::readFile(ca.file("ca.pem"))) +
                                  "</unenforced_value><additional_value>1</additional_value></setting>";
    const std::string name = "nrvstop" + std::to_string(getpid() % 100000);
    const pid_t program = startNamed(name);
    ASSERT_GT(program, 0);
    children.push_back(program);
    machine().scriptedSettings[A].checks = {nrv::SETTING_RESULT_NEEDS_FIX};
    load(itemXml("Staff",
                 walkProfile(walkSetting(80024, stallingUrl(), " is_required=\"false\"", "1") +
                             walkSetting(80004, name, "", "0") + caSetting + walkSetting(A, "a")),
                 kConfigureOnly));

    closeWhenTheServerIsReached();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runFrom(500), nrv::ERROR_STOPPED);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

    EXPECT_TRUE(stillRuns(program));
    EXPECT_FALSE(reported(80004));
    EXPECT_FALSE(reported(61302));
    EXPECT_EQ(entryCount(home.path() + "/.certificates"), 0);
    EXPECT_EQ(machine().scriptedSettings[A].checkCalls, 0);
    EXPECT_EQ(machine().scriptedSettings[A].fixCalls, 0);
    EXPECT_EQ(machine().commitCalls, 0);
    EXPECT_EQ(machine().keepCommittedCalls, 0);

    // A step the user interface had already asked for runs nothing either.
    EXPECT_EQ(worker->execute(), nrv::ERROR_STOPPED);
    EXPECT_TRUE(stillRuns(program));
    EXPECT_EQ(machine().scriptedSettings[A].checkCalls, 0);
}

// NetworkManager is slow while the step talks to it and the user closes meanwhile: what comes
// after that call does not start, and no later phase is entered.
TEST_F(StopTest, ACloseWhileNetworkManagerIsSlowEntersNoLaterPhase)
{
    struct Case {
        const char* name;
        bool duringPreConfiguration;
        int commits;  // the commit in progress when the close came counts
    };
    const Case cases[] = {
        {"during the platform's pre-configuration steps", true, 0},
        {"during the commit", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nrv::StopRequest::clear();
        nrv::linuxdouble::reset();
        machine().scriptedSettings[A].checks = {nrv::SETTING_RESULT_OK};
        auto close = [] { nrv::StopRequest::raise(); };
        if (c.duringPreConfiguration) {
            machine().duringPreConfiguration = close;
        } else {
            machine().duringCommit = close;
        }
        // Connecting after the commit is what the item asks for.
        load(itemXml("Staff", walkProfile(walkSetting(A, "a"))));

        EXPECT_EQ(runFrom(500), nrv::ERROR_STOPPED);
        EXPECT_EQ(machine().commitCalls, c.commits);
        EXPECT_EQ(machine().scriptedSettings[A].checkCalls, c.duringPreConfiguration ? 0 : 1);
        for (int phase : {nrv::STATUS_PRE_CONNECTION_PHASE, nrv::STATUS_CONNECTION_PHASE}) {
            EXPECT_FALSE(sent(phase)) << phase;
        }
        EXPECT_EQ(worker->getCurrentPhase(), 500u);
        EXPECT_EQ(machine().connectCalls, 0);
    }
}

}  // namespace
