/*
 * Tests the support file from its smallest parts upwards: line formatting, the removal of secrets
 * from a configuration, the numbered platform sections, and the finished file with its failures.
 * The generator reports through the session's callbacks, and a recording implementation here keeps
 * those reports and can raise a stop request while a given status is shown. Tests that need a full
 * disk run the generator in a forked child with mounts of its own and get their findings back as
 * one string through a pipe. The logger and the stop request are shared by the whole process, so
 * the fixture clears the stop after each test.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "settings/generatesupportfile.h"
#include "settings/generatesupportfilebase.h"
#include "settings/supportfilecommon.h"
#include "tests/support/scratchdir.h"
#include "util/logger.h"
#include "util/stoprequest.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/runtimedata.h"

namespace {

using nrv::SupportFileCommon;

// Records what the generator reports and also acts as the user: with stopAt set, it raises the
// stop from inside the status callback. The stop thus falls at an exact point of the run, without
// threads or timing.
class Callbacks : public nrv::LibNrvWorkerCallbacks {
public:
    void statusUpdate(int statusId) override
    {
        statuses.push_back(statusId);
        // The user closes the window while this status is shown.
        if (statusId == stopAt) {
            nrv::StopRequest::raise();
        }
    }
    // The tests look at none of these four reports, so they are dropped.
    void statusUpdate(int, std::string) override {}
    void settingUpdate(unsigned long, int) override {}
    void configuredSsidStateChanged(nrv::SsidData, int) override {}
    void logLineAdded(std::string) override {}
    void supportFileGenerated(std::string path) override { generated.push_back(path); }
    void supportFileGenerationFailed() override { ++failed; }

    std::vector<int> statuses;
    std::vector<std::string> generated;
    // A count and not a flag, so that a failure reported twice is noticed.
    int failed = 0;
    // Zero means no stop, as the statuses seen in these tests lie at 1503 and above.
    int stopAt = 0;
};

// A file that cannot be opened reads as an empty string, so a missing file fails a content
// comparison and not this function.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Pins the exact columns, because readers find a section by searching for its locator.
TEST(SupportFileCommon, LinesAreFormattedToTheirFixedWidths)
{
    struct Case { std::string got; std::string want; };
    // Padding follows the locator: "(osverdata)" gets eight blanks in the table of contents and
    // "(logdata)" ten, so both titles start in the same column. A label of 15 characters still
    // fits and one of 16 gives an empty string. In a text block the line feed at the end starts
    // one more, empty line, which gets its tab too.
    const Case cases[] = {
        {SupportFileCommon::getFormattedToc(1, "osverdata", "OS Version and Basic Hardware Information"),
         "\t\t 1.   (osverdata)        OS Version and Basic Hardware Information\n"},
        {SupportFileCommon::getFormattedToc(10, "logdata", "Log Data So Far"),
         "\t\t10.   (logdata)          Log Data So Far\n"},
        {SupportFileCommon::getSectionHeader(1, "osverdata", "OS Version and Basic Hardware Data"),
         " ----- (osverdata)         1. OS Version and Basic Hardware Data                 ----- \n\n"},
        {SupportFileCommon::getSectionHeader(10, "logdata", "Log Data So Far"),
         " ----- (logdata)           10. Log Data So Far                                    ----- \n\n"},
        {SupportFileCommon::getOsEntry("Start Up Tmstmp", "1700000000"), "\tStart Up Tmstmp : 1700000000\n"},
        {SupportFileCommon::getFormattedToc(2, 3, "sub", "Title"), "\t\t 2.3  (sub)              Title\n"},
        // Too long a label or locator gives nothing.
        {SupportFileCommon::getOsEntry("A label too long", "x"), ""},
        {SupportFileCommon::getSectionHeader(1, "sixteen-chars-xx", "T"), ""},
        {SupportFileCommon::getOsEntryTextBlock("a\n\nb\n"), "\ta\n\t\n\tb\n\t\n"},
        {SupportFileCommon::getOsEntryTextBlock(" \t\n"), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want);
    }
    // The whole entry, with its tab and label, is cut to 1023 characters; the limit does not apply
    // to the value alone.
    EXPECT_EQ(SupportFileCommon::getOsEntry("Label", std::string(3000, 'x')).size(), 1023u);
}

// Works on text and not on a parsed document, so everything around a secret must come back byte
// for byte.
TEST(SupportFileRedaction, PreSharedKeysAndDefaultPasswordsAreReplaced)
{
    struct Case { const char* in; const char* want; };
    // The odd spellings are there on purpose: single quotes, blanks around "=", and a ">" inside
    // an attribute, which must not end the tag. A CDATA section is replaced whole. The id is
    // compared in full, so 400190 does not count as 40019.
    const Case cases[] = {
        {"<setting id=\"40019\"><additional_value>s3cret-psk</additional_value></setting>",
         "<setting id=\"40019\"><additional_value>[Removed]</additional_value></setting>"},
        {"<setting id = '40019' is_required=\"a>b\">\n  <additional_value><![CDATA[k&y]]></additional_value>\n</setting>",
         "<setting id = '40019' is_required=\"a>b\">\n  <additional_value>[Removed]</additional_value>\n</setting>"},
        {"<default_password>0a1b2c</default_password><name>Staff</name>",
         "<default_password>[Removed]</default_password><name>Staff</name>"},
        // Other settings, empty values and look-alike names stay as they are.
        {"<setting id=\"40012\"><additional_value>CorpNet</additional_value></setting>",
         "<setting id=\"40012\"><additional_value>CorpNet</additional_value></setting>"},
        {"<setting id=\"400190\"><additional_value>x</additional_value></setting><default_password/>",
         "<setting id=\"400190\"><additional_value>x</additional_value></setting><default_password/>"},
        {"<!-- <default_password>p</default_password> --><default_password></default_password>",
         "<!-- <default_password>p</default_password> --><default_password></default_password>"},
        // A document cut in the middle of a secret hides the rest.
        {"<setting id=\"40019\"><additional_value>half", "<setting id=\"40019\"><additional_value>[Removed]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // Called on the class, so no session is needed.
        EXPECT_EQ(nrv::GenerateSupportFile::redactConfiguration(c.in), c.want);
    }
}

// Opens the base's line writers to the test.
class BaseSections : public nrv::GenerateSupportFileBase {
public:
    using GenerateSupportFileBase::GenerateSupportFileBase;
    // The overridden section hook is the way to call the line writers while a section is being
    // written. The base version runs first, so its header stands above these lines.
    void gatherOsOtherData() override
    {
        GenerateSupportFileBase::gatherOsOtherData();
        // The inner blank line stays without tabs, and the blanks around "b" are removed.
        writeTabbedGeneralResult("a\n\n  b  \n");
        // This writer puts three tabs in front of each line when given 1, against two tabs for the
        // general result above.
        writeTabbedMultiLineResult(1, "x\ny");
        // Blank and empty results are passed to see that they add line feeds but no stray tabs.
        writeTabbedGeneralResult(" ");
        writeTabbedMultiLineResult(0, "");
        // Holds a word the test has banished in the logger, to show that section text is masked as
        // log lines are.
        writeLine("token-Zq9 in a line");
    }
};

TEST(SupportFileBase, SectionsAreNumberedListedAndAnnouncedInTheirOrder)
{
    nrvtest::ScratchDir scratch("supportbase");
    nrv::RuntimeData session;
    Callbacks callbacks;
    session.setCallbacks(&callbacks);
    // The word must be banished before the sections are created, as the masking is applied to text
    // written after that.
    nrv::Logger::getInstance()->banish("token-Zq9", "[AuthorizationToken]");

    BaseSections base(&session);
    std::string tocPath = scratch.file("toc");
    FILE* toc = std::fopen(tocPath.c_str(), "w");
    ASSERT_NE(toc, nullptr);
    // Numbering starts at 2 and seven lines are written, so the return value is the next free
    // number: 2 + 7 = 9. A caller continues its own sections from there.
    EXPECT_EQ(base.generateOsSpecificToC(toc, 2), 9);
    // Closing flushes the buffered lines; before that, the file could still read as empty.
    std::fclose(toc);
    EXPECT_EQ(readAll(tocPath),
              "\t\t 2.   (osintfdata)       Interface Information\n"
              "\t\t 3.   (osnetdata)        Network Information\n"
              "\t\t 4.   (oslogdata)        OS Log Information\n"
              "\t\t 5.   (wrlessdata)       Wireless Information\n"
              "\t\t 6.   (webdata)          Web Browser Information\n"
              "\t\t 7.   (otherdata)        Other OS Specific Data\n"
              "\t\t 8.   (osprocdata)       Processes and Services\n");

    std::string text = base.createSupportSections();
    // The order is that of the sections and not of the numbers: 1507 belongs to the processes
    // section, which comes last.
    EXPECT_EQ(callbacks.statuses, (std::vector<int>{1504, 1505, 1506, 1508, 1509, 1510, 1507}));
    // The section numbers must be those given in the table of contents above, 7 and 8 here,
    // although the two titles of section 7 differ in their last word.
    EXPECT_NE(text.find(" ----- (otherdata)         7. Other OS Specific Information"), std::string::npos);
    EXPECT_NE(text.find(" ----- (osprocdata)        8. Processes and Services"), std::string::npos);
    EXPECT_NE(text.find("\t\ta\n\n\t\tb\n\n\t\t\tx\n\t\t\ty\n\n\n\n\n\n\n[AuthorizationToken] in a line\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("token-Zq9"), std::string::npos);
}

// Mounts a tmpfs of 16 KiB on directory, puts the files in it and fills the rest.
bool mountFull(const std::string& directory, const std::vector<std::pair<std::string, std::string>>& files = {})
{
    // Mode 1777 gives the mount the usual rights of a /tmp, so a failed write there comes from
    // lack of space and not from permissions. Without the right to mount, the function answers
    // false.
    if (mount("tmpfs", directory.c_str(), "tmpfs", 0, "size=16k,mode=1777") != 0) {
        return false;
    }
    // These files are written before the filler, while there is still room. Each stream is a
    // temporary and closes at the end of its statement.
    for (const auto& file : files) {
        std::ofstream(directory + "/" + file.first, std::ios::binary) << file.second;
    }
    int fd = open((directory + "/filler").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const char block[512] = {};
    // A short write still counts as progress; the loop ends when nothing more can be written.
    while (fd >= 0 && write(fd, block, sizeof(block)) > 0) {
    }
    // errno has to be read before close(), which may change it. Any reason other than a full disk,
    // a failed open included, makes the answer false.
    bool full = errno == ENOSPC;
    close(fd);
    return full;
}

// Runs body in a child process with a mount namespace of its own (root only, as the test beds),
// so that the mounts it makes are seen by nobody else and go with it; hands back what body
// answers.
std::string inOwnMounts(const std::function<std::string()>& body)
{
    // The child works on a copy of the memory, so what body changes in the fixture is lost to the
    // parent. The pipe carries back the one thing that survives, the returned string.
    int fds[2];
    if (pipe(fds) != 0) {
        return "no pipe";
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // A new namespace alone is not enough: where the root mount is shared, new mounts would
        // still spread to the parent's namespace. Making everything private, recursively, prevents
        // that, and it must happen before body mounts anything.
        std::string report = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                                 ? body()
                                 : "no mount namespace";
        const char* data = report.data();
        std::size_t left = report.size();
        // A pipe may take less than was offered, so data and left move on by what was really
        // written.
        for (ssize_t n; left > 0 && (n = write(fds[1], data, left)) > 0; data += n, left -= static_cast<std::size_t>(n)) {
        }
        // Leaves without running destructors or exit handlers, which would otherwise run in the
        // child on its copies of the parent's fixture and test framework.
        _exit(0);
    }
    // The parent must give up its write end, otherwise read() below would wait for an end of file
    // that cannot come.
    close(fds[1]);
    std::string report;
    char chunk[65536];
    // Everything is read before the wait. A report larger than the pipe's buffer would otherwise
    // block the child in write() and the parent in waitpid().
    for (ssize_t n; (n = read(fds[0], chunk, sizeof(chunk))) > 0;) {
        report.append(chunk, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return report;
}

class SupportFileGeneration : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application name is also used for the file: with "Vantrel" the generator writes
        // Vantrel-Support.txt.
        session.setAppNameAndVersion("Vantrel", "1.0");
        // The path has to be set before createLogger(). Since the log lies in the scratch
        // directory, tests can read it back, even when a child process wrote it.
        session.setLoggerPathAndFilename(scratch.file("run.log"));
        ASSERT_TRUE(session.createLogger());
        session.setCallbacks(&callbacks);
    }
    // The callbacks object is declared after the session and destroyed before it, so the session
    // must let go of it here. The stop request outlives the fixture and would end the next test's
    // file early.
    void TearDown() override
    {
        session.setCallbacks(nullptr);
        nrv::StopRequest::clear();
    }

    nrvtest::ScratchDir scratch{"supportfile"};
    nrv::RuntimeData session;
    Callbacks callbacks;
};

// Covers the complete run: two secrets reach the generator by different ways, the key through the
// configuration file and the password through both that file and the log.
TEST_F(SupportFileGeneration, WritesTheWholeFileWithoutTheSessionsSecrets)
{
    const std::string psk = "psk-Secret-77";
    const std::string password = "Pa55-word-Q";
    // Banished before it is logged, so that the line goes into the log already masked.
    nrv::Logger::getInstance()->banish(password, "[Removed]");
    nrv::Logger::getInstance()->logInfo("The user typed " + password);
    // Longer than one piece of 1023 characters, so 1500 splits into 1023 and 477 in the check
    // below.
    std::string longLine(1500, 'L');
    session.setConfigurationFilePath(scratch.write(
        "network_config.xml", "<network>\n<default_password>" + password + "</default_password>\n"
                              "<setting id=\"40019\"><additional_value>" + psk + "</additional_value></setting>\n" +
                              longLine + "\n</network>\n"));
    std::string desktop = scratch.file("Desktop");
    ASSERT_EQ(mkdir(desktop.c_str(), 0700), 0);
    std::string target = desktop + "/Vantrel-Support.txt";
    // Two generations exist beforehand: the current file must become .old and the former .old must
    // give way.
    scratch.write("Desktop/Vantrel-Support.txt", "the earlier file");
    scratch.write("Desktop/Vantrel-Support.txt.old", "the file before that");

    nrv::GenerateSupportFile generator(&session);
    generator.generateSupportFile(desktop);  // no trailing "/"

    // Stops the test here if no file was announced, as the rest reads that file.
    ASSERT_EQ(callbacks.generated, std::vector<std::string>{target});
    EXPECT_EQ(callbacks.failed, 0);
    EXPECT_EQ(readAll(target + ".old"), "the earlier file");
    std::string text = readAll(target);
    // rfind() with start position 0 can match only at the beginning, so this asks whether the text
    // starts with these lines.
    EXPECT_EQ(text.rfind(" ----- Basic Information and Table of Contents -----\n\n\tApp Name        : Vantrel\n", 0), 0u);
    for (const char* header : {" ----- (osverdata)         1. ", " ----- (osintfdata)        2. ",
                               " ----- (osprocdata)        8. ", " ----- (conffiledata)      9. ",
                               " ----- (logdata)           10. "}) {
        EXPECT_NE(text.find(header), std::string::npos) << header;
    }
    EXPECT_NE(text.find("you would use \"(logdata)\" as the search string"), std::string::npos);
    // Whether the machine has a name depends on where the test runs; in both cases a fixed text
    // stands in its place.
    EXPECT_TRUE(text.find("\tComputer Name   : <Set, but filtered>\n") != std::string::npos ||
                text.find("\tComputer Name   : <Not Set>\n") != std::string::npos);
    // The long configuration line arrives in two pieces, each behind a tab.
    EXPECT_NE(text.find("\t" + std::string(1023, 'L') + "\t" + std::string(477, 'L') + "\n"), std::string::npos);
    // The element stays and its content goes, so the file still shows that a password was
    // configured.
    EXPECT_NE(text.find("\t<default_password>[Removed]</default_password>\n"), std::string::npos);
    EXPECT_EQ(text.find(psk), std::string::npos);
    EXPECT_EQ(text.find(password), std::string::npos);
    EXPECT_NE(text.find("The user typed [Removed]"), std::string::npos);
    EXPECT_EQ(callbacks.statuses.front(), 1503);
    EXPECT_EQ(callbacks.statuses.back(), 1514);
}

// A missing configuration does not stop the file: the section holds the error with path and
// reason, and the log section still follows.
TEST_F(SupportFileGeneration, AMissingConfigurationFileIsNamedInItsSection)
{
    session.setConfigurationFilePath(scratch.file("absent.xml"));
    nrv::GenerateSupportFile generator(&session);
    // Passes the directory with a trailing "/", where the test above passes it without one; both
    // must give a valid path.
    generator.generateSupportFile(scratch.path() + "/");
    ASSERT_EQ(callbacks.generated.size(), 1u);
    std::string text = readAll(callbacks.generated[0]);
    EXPECT_NE(text.find("    !!!!!  Configuration file couldn't be opened for reading!   File path : " +
                        scratch.file("absent.xml") + "   (Error 2 : No such file or directory)\n\n\n\n\n\n\n ----- (logdata)"),
              std::string::npos);
}

// The parent directories do not exist, so the target cannot be created. The failure must be
// reported exactly once.
TEST_F(SupportFileGeneration, ADirectoryThatCannotBeWrittenFailsOnce)
{
    nrv::GenerateSupportFile generator(&session);
    generator.generateSupportFile(scratch.file("no/such/dir"));
    EXPECT_TRUE(callbacks.generated.empty());
    EXPECT_EQ(callbacks.failed, 1);
}

// A stop must leave the directory as it was, at whatever stage it comes: no new file, no renaming
// of the earlier ones, no remains.
TEST_F(SupportFileGeneration, AStoppedFileIsNotWrittenAndTheEarlierOneStays)
{
    std::string desktop = scratch.file("Desktop");
    ASSERT_EQ(mkdir(desktop.c_str(), 0700), 0);
    std::string target = desktop + "/Vantrel-Support.txt";
    struct Case { int stopAt; int lastStatus; };
    // As the platform sections start, as the last of them starts, and after all of them.
    const Case cases[] = {{1504, 1504}, {1507, 1507}, {1513, 1514}, {1514, 1514}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAt);
        // The request raised by the previous case is still set and would stop this run at its
        // start. The recorded reports are emptied for the same reason.
        nrv::StopRequest::clear();
        callbacks.statuses.clear();
        callbacks.generated.clear();
        callbacks.failed = 0;
        callbacks.stopAt = c.stopAt;
        // Both files are written anew, so that each case starts from the same contents even if an
        // earlier one failed.
        scratch.write("Desktop/Vantrel-Support.txt", "the earlier file");
        scratch.write("Desktop/Vantrel-Support.txt.old", "the file before that");

        nrv::GenerateSupportFile generator(&session);
        generator.generateSupportFile(desktop);

        EXPECT_TRUE(callbacks.generated.empty());
        EXPECT_EQ(callbacks.failed, 1);
        EXPECT_EQ(readAll(target), "the earlier file");
        EXPECT_EQ(readAll(target + ".old"), "the file before that");
        // The complete listing also shows that no partly written file is left beside the two.
        EXPECT_EQ(nrvtest::entries(desktop), (std::vector<std::string>{"Vantrel-Support.txt", "Vantrel-Support.txt.old"}));
        // No further section is gathered once the stop is raised.
        EXPECT_EQ(callbacks.statuses.back(), c.lastStatus);
    }
}

// The ten section headers in their order. The leading dashes and the number keep the table of
// contents, which has the same locators, from matching.
const char* const kSectionHeaders[] = {
    " ----- (osverdata)         1. ", " ----- (osintfdata)        2. ", " ----- (osnetdata)         3. ",
    " ----- (oslogdata)         4. ", " ----- (wrlessdata)        5. ", " ----- (webdata)           6. ",
    " ----- (otherdata)         7. ", " ----- (osprocdata)        8. ", " ----- (conffiledata)      9. ",
    " ----- (logdata)           10. ",
};

// The sections must be complete even when the temporary directory has no room, so gathering them
// may not depend on space there.
TEST_F(SupportFileGeneration, AFullTemporaryDirectoryLeavesNoSectionOut)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root for a mount namespace of its own";
    }
    // The full tmpfs would hide the scratch directory below it, and the support file would have no
    // place to go.
    if (scratch.path().rfind("/tmp/", 0) == 0) {
        GTEST_SKIP() << "the build directory lies under /tmp, which this test covers with a full tmpfs";
    }
    std::string report = inOwnMounts([&] {
        // Mounted before the generator is created, so that nothing it does can find room in /tmp.
        if (!mountFull("/tmp")) {
            return std::string("no full /tmp");
        }
        nrv::GenerateSupportFile generator(&session);
        generator.generateSupportFile(scratch.path());
        if (callbacks.generated.size() != 1 || callbacks.failed != 0) {
            return "generated " + std::to_string(callbacks.generated.size()) + ", failed " +
                   std::to_string(callbacks.failed);
        }
        // The child's own process id goes in front of the file text, as the parent does not learn
        // it from inOwnMounts().
        return std::to_string(getpid()) + "\n" + readAll(callbacks.generated[0]);
    });
    for (const char* header : kSectionHeaders) {
        // Shows just the start of the report, which also holds the short reason when the child
        // could not do its work.
        EXPECT_NE(report.find(header), std::string::npos) << header << "\n" << report.substr(0, 300);
    }
    // The tools' output is there too: the process list shows the process that wrote the file.
    std::string pid = report.substr(0, report.find('\n'));
    // The three tabs before the id and the blank after it make sure that the whole number matches
    // and not a part of a longer one.
    EXPECT_NE(report.find("\t\t\t" + pid + " "), std::string::npos) << report;
}

// Unlike the missing directory above, the target directory exists and the space runs out, so the
// two earlier files are there to be lost.
TEST_F(SupportFileGeneration, AFullDesktopFailsWithItsReasonAndKeepsTheEarlierFile)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root for a mount namespace of its own";
    }
    std::string desktop = scratch.file("Desktop");
    ASSERT_EQ(mkdir(desktop.c_str(), 0700), 0);
    std::string report = inOwnMounts([&] {
        // The earlier files are placed inside the mount, because what lay in the directory before
        // is hidden by it.
        if (!mountFull(desktop, {{"Vantrel-Support.txt", "the earlier file"},
                                 {"Vantrel-Support.txt.old", "the file before that"}})) {
            return std::string("no full desktop");
        }
        nrv::GenerateSupportFile generator(&session);
        generator.generateSupportFile(desktop);
        std::string names;
        for (const std::string& name : nrvtest::entries(desktop)) {
            names += name + " ";
        }
        // Counts, both file contents and the directory listing are joined with "|", since a single
        // string is all that comes back from the child.
        return "generated " + std::to_string(callbacks.generated.size()) + ", failed " +
               std::to_string(callbacks.failed) + "|" + readAll(desktop + "/Vantrel-Support.txt") + "|" +
               readAll(desktop + "/Vantrel-Support.txt.old") + "|" + names;
    });
    // The filler belongs to the test itself. Any other name in the listing would be something the
    // generator left behind.
    EXPECT_EQ(report,
              "generated 0, failed 1|the earlier file|the file before that|"
              "Vantrel-Support.txt Vantrel-Support.txt.old filler ");
    // The log lies outside the full directory, so the child could still write the reason and the
    // parent can read it.
    std::string log = readAll(scratch.file("run.log"));
    EXPECT_NE(log.find("Unable to create the support file at " + desktop + "/Vantrel-Support.txt"), std::string::npos)
        << log;
    EXPECT_NE(log.find("No space left on device"), std::string::npos);
}

// Without a session there are no callbacks either, so coming back from the call is all that can be
// checked.
TEST(SupportFileGenerationWithoutSession, FailsWithoutWriting)
{
    nrv::GenerateSupportFile generator(nullptr);
    generator.generateSupportFile("/tmp");  // nothing to report to, nothing written, no crash
    SUCCEED();
}

}  // namespace
