/*
 * Checks path lookup and file appending against real directories, links and pipes in a scratch
 * directory. The home and desktop lookups are steered through the HOME variable, and their
 * failures are recognised by the exact error texts in the captured log. A test therefore sets
 * HOME, marks the log, makes the call and only then compares the errors. Looking up the home
 * directory also has a lasting effect, since the user name found in it is masked in later log
 * lines.
 */
#include "linux/osfilesystemutils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratchdir.h"
#include "tests/util/capturedlog.h"

namespace nrv {
namespace {

using nrvtest::readFile;

class OsFileSystemUtilsTest : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so a HOME left set would reach the next test.
    // It is removed, not put back to its earlier value.
    void TearDown() override { unsetenv("HOME"); }
    nrvtest::ScratchDir dir{"fs"};
    OsFileSystemUtils fs;
    test::CapturedLog log;
};

TEST_F(OsFileSystemUtilsTest, HomeDirectoryComesFromHomeAndMasksTheUserName)
{
    const std::string noUser = "Unable to extract the username from the user's home path!  Won't be able to filter it!";
    const std::string fewPieces =
        "The user's home path didn't split in to enough pieces!  Won't be able to extract the username from the path!";
    struct Case {
        const char* home;  // null: unset
        std::string want;
        std::vector<std::string> errors;
    };
    // The errors follow from splitting at the slashes. "/" gives two empty pieces, too few, so
    // both errors appear; "/root/" gives three with the last one empty, so only the missing name
    // is reported; "/var/lib/service/" has "lib" in third place and logs nothing.
    const Case cases[] = {
        {nullptr, "", {"Unable to determine user's home directory!"}},
        {"/root", "/root/", {noUser}},
        {"/", "/", {fewPieces, noUser}},
        {"/var/lib/service/", "/var/lib/service/", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home == nullptr ? "unset" : c.home);
        if (c.home == nullptr) {
            unsetenv("HOME");
        } else {
            setenv("HOME", c.home, 1);
        }
        log.mark();
        EXPECT_EQ(fs.getHomeDirectory(), c.want);
        EXPECT_EQ(log.errors(), c.errors);
    }
}

TEST_F(OsFileSystemUtilsTest, UserNameOfTheHomePathIsMaskedFromThenOn)
{
    Logger::getInstance()->logInfo("before alice");
    setenv("HOME", "/home/alice", 1);
    EXPECT_EQ(fs.getHomeDirectory(), "/home/alice/");
    log.mark();
    Logger::getInstance()->logInfo("user alice at /home/alice/ and %2Fhome%2Falice");
    EXPECT_TRUE(log.contains("user <OSUsernameRemoved> at /home/<OSUsernameRemoved>/ and %2Fhome%2F<OSUsernameRemoved>"));

    // A name that URL encoding changes is masked in both forms.
    setenv("HOME", "/home/j.doe", 1);
    // Called only for its effect of registering the name for masking; the dot becomes %2E in the
    // encoded form.
    fs.getHomeDirectory();
    log.mark();
    Logger::getInstance()->logInfo("j.doe j%2Edoe");
    EXPECT_TRUE(log.contains("<OSUsernameRemoved> <OSUsernameRemoved>"));
}

TEST_F(OsFileSystemUtilsTest, UserNameIsTheThirdPieceOfThePath)
{
    struct Case {
        std::string path;
        std::string want;
    };
    // A leading slash counts as an empty first piece, which is why "a/b/c" yields "c" while
    // "/var/lib/alice/" yields "lib".
    const Case cases[] = {
        {"/home/alice/", "alice"}, {"/var/lib/alice/", "lib"}, {"/root/", ""}, {"/", ""}, {"", ""}, {"a/b/c", "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fs.getUsernameFromPath(c.path), c.want);
    }
}

TEST_F(OsFileSystemUtilsTest, DesktopDirectoryMustExistAndIsNotCreated)
{
    std::string home = dir.path() + "/home/bob";
    ASSERT_EQ(system(("mkdir -p '" + home + "'").c_str()), 0);
    setenv("HOME", home.c_str(), 1);
    log.mark();
    EXPECT_EQ(fs.getDesktopDirectory(), "");
    EXPECT_EQ(log.errors(), std::vector<std::string>{"The user's desktop path isn't where we expected!"});
    struct stat info;
    EXPECT_NE(stat((home + "/Desktop").c_str(), &info), 0);

    ASSERT_EQ(mkdir((home + "/Desktop").c_str(), 0700), 0);
    EXPECT_EQ(fs.getDesktopDirectory(), home + "/Desktop/");

    unsetenv("HOME");
    // Two errors are expected in this order, because the failed home lookup reports first and the
    // desktop lookup adds its own.
    log.mark();
    EXPECT_EQ(fs.getDesktopDirectory(), "");
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"Unable to determine user's home directory!",
                                                      "Unable to determine the path to the user's desktop!"}));
}

TEST_F(OsFileSystemUtilsTest, FixedDirectories)
{
    EXPECT_EQ(fs.getTemporaryDirectory(), "/tmp/");
    EXPECT_EQ(fs.getLogFileDirectory("Anything"), "/tmp/");
    EXPECT_EQ(fs.getLogFileDirectory(""), "/tmp/");
}

TEST_F(OsFileSystemUtilsTest, AbsolutePathResolvesLinksAndDots)
{
    ASSERT_EQ(mkdir((dir.path() + "/real").c_str(), 0700), 0);
    ASSERT_EQ(symlink((dir.path() + "/real").c_str(), (dir.path() + "/link").c_str()), 0);
    char resolved[4096];
    // The scratch path may itself lead through a link, so the expected results are built on its
    // resolved form. realpath needs room for PATH_MAX bytes, 4096 on Linux.
    ASSERT_NE(realpath(dir.path().c_str(), resolved), nullptr);
    std::string base = resolved;
    struct Case {
        std::string in;
        std::string want;
    };
    const Case cases[] = {
        {dir.path() + "/link", base + "/real"},
        {dir.path() + "/real/../real/.", base + "/real"},
        {dir.path() + "/missing", ""},
        {"", ""},
        {"  ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(fs.getAbsolutePath(c.in), c.want);
    }
}

TEST_F(OsFileSystemUtilsTest, AppendStringToFileAddsLines)
{
    std::string path = dir.path() + "/append.txt";
    EXPECT_TRUE(fs.appendStringToFile(path, "A"));
    EXPECT_TRUE(fs.appendStringToFile(path, "B"));
    EXPECT_EQ(readFile(path), "A\nB\n");

    // The path is tidied before opening: the backslash turns into a slash and the exclamation mark
    // is dropped, giving "/backslash.txt" inside the scratch directory.
    EXPECT_TRUE(fs.appendStringToFile(dir.path() + "\\back!slash.txt", "C"));
    EXPECT_EQ(readFile(dir.path() + "/backslash.txt"), "C\n");

    log.mark();
    EXPECT_FALSE(fs.appendStringToFile(dir.path() + "/missing/x.txt", "A"));
    EXPECT_FALSE(fs.appendStringToFile(" ", "A"));
    // The single entry belongs to the blank path; the missing directory fails without an error
    // entry.
    EXPECT_EQ(log.errors(), std::vector<std::string>{"The path to write a string to was empty!"});
}

TEST_F(OsFileSystemUtilsTest, AppendStringToFileNeverFollowsALinkOrOpensAPipe)
{
    const std::string victim = dir.path() + "/victim";
    std::ofstream(victim) << "keep\n";
    ASSERT_EQ(symlink(victim.c_str(), (dir.path() + "/link").c_str()), 0);
    // This link's target does not exist, so an open that followed it could create the file; the
    // lstat below checks that it did not.
    ASSERT_EQ(symlink((dir.path() + "/planted").c_str(), (dir.path() + "/dangling").c_str()), 0);
    // A pipe without a reader would block a plain open for ever.
    ASSERT_EQ(mkfifo((dir.path() + "/pipe").c_str(), 0600), 0);
    for (const char* name : {"link", "dangling", "pipe"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs.appendStringToFile(dir.path() + "/" + name, "injected"));
    }
    EXPECT_EQ(readFile(victim), "keep\n");
    struct stat info;
    EXPECT_NE(lstat((dir.path() + "/planted").c_str(), &info), 0);

    // With the umask cleared, the file's mode shows exactly what was asked for at creation. The
    // umask is shared by the whole process, so it is restored before the next ASSERT could leave
    // the test early.
    mode_t previous = umask(0);
    EXPECT_TRUE(fs.appendStringToFile(dir.path() + "/private.log", "x", 0600));
    umask(previous);
    ASSERT_EQ(stat((dir.path() + "/private.log").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace nrv
