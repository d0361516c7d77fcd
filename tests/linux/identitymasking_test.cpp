// The three identity names the Linux layer registers (the user of the home directory, the
// computer and the logged-on user) are masked where they stand as a name, never inside a word:
// the help desk must still read "failed", "freedesktop" and "wired" in the log. Secrets stay
// masked wherever they appear.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "linux/osfilesystemutils.h"
#include "linux/osversion.h"
#include "linux/systempaths.h"
#include "tests/util/capturedlog.h"

namespace nrv {
namespace {

class IdentityMaskingTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        unsetenv("HOME");
        SystemPaths::reset();
    }
    test::CapturedLog log;
};

TEST_F(IdentityMaskingTest, NamesAreMaskedAsWholeNamesAndSecretsEverywhere)
{
    OsFileSystemUtils fileSystem;
    for (const char* home : {"/home/ed", "/home/alice"}) {
        setenv("HOME", home, 1);
        ASSERT_FALSE(fileSystem.getHomeDirectory().empty());
    }
    SystemPaths::set(SystemPaths::File::Hostname, NRV_TEST_SOURCE_DIR "/data/hostname-li");
    OsVersion version(nullptr);
    ASSERT_EQ(version.getComputerName(), "li");
    const std::string me = version.getCurrentUser();
    ASSERT_FALSE(me.empty());
    Logger::getInstance()->banish("Hunter2", "[Removed]");

    const std::string user = "<OSUsernameRemoved>";
    struct Case {
        std::string line;
        std::string want;
    };
    const Case cases[] = {
        // Words that hold a name's letters stay readable.
        {"Failed to connect: the link failed", "Failed to connect: the link failed"},
        {"org.freedesktop.NetworkManager", "org.freedesktop.NetworkManager"},
        {"wired and wireless", "wired and wireless"},
        {"Family : Linux, kernel linux-6.1, client lib", "Family : Linux, kernel linux-6.1, client lib"},
        {"malice, alice_b, alice-b, alice2, edward", "malice, alice_b, alice-b, alice2, edward"},
        {"x" + me + "y", "x" + me + "y"},
        // The names themselves go, in plain and URL-encoded text.
        {"/home/ed/.certificates", "/home/" + user + "/.certificates"},
        {"ed@host", user + "@host"},
        {"user ed", "user " + user},
        {"(alice) 'ed' ed", "(" + user + ") '" + user + "' " + user},
        {"path=%2Fhome%2Falice%2Fx", "path=%2Fhome%2F" + user + "%2Fx"},
        {"host li answered", "host [ComputerName] answered"},
        // A dot parts a host name's labels and ends a sentence.
        {"li.example.org, alice.smith and Ed.", "[ComputerName].example.org, " + user + ".smith and " + user + "."},
        {"logged on as " + me, "logged on as [LoggedOnUser]"},
        // A secret is masked inside words too.
        {"xHunter2y and pw%3DHunter2%26", "x[Removed]y and pw%3D[Removed]%26"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log.mark();
        Logger::getInstance()->logInfo(c.line);
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.want});
    }
}

}  // namespace
}  // namespace nrv
