// The process log: file format, levels, masking, forwarding and read-back.
// Every test runs in a process of its own, so each one owns the logger.
#include "util/logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratchdir.h"
#include "util/textcodec.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/runtimedata.h"

namespace nrv {
namespace {

using nrvtest::readFile;

class RecordingCallbacks : public LibNrvWorkerCallbacks {
public:
    void statusUpdate(int) override {}
    void statusUpdate(int, std::string) override {}
    void settingUpdate(unsigned long, int) override {}
    void configuredSsidStateChanged(SsidData, int) override {}
    void logLineAdded(std::string line) override
    {
        std::lock_guard<std::mutex> guard(mutex);
        lines.push_back(stripStamp(line));
    }
    void supportFileGenerated(std::string) override {}
    void supportFileGenerationFailed() override {}

    static std::string stripStamp(const std::string& line)
    {
        std::size_t end = line.find("s] ");
        return end == std::string::npos ? line : line.substr(end + 3);
    }

    std::mutex mutex;
    std::vector<std::string> lines;
};

std::vector<std::string> readLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> unstamped(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        out.push_back(RecordingCallbacks::stripStamp(line));
    }
    return out;
}

bool has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// "[" + whole seconds + "s] " + rest.
bool stamped(const std::string& line, const std::string& rest)
{
    std::size_t end = line.find("s] ");
    if (line.empty() || line[0] != '[' || end == std::string::npos || end < 2) {
        return false;
    }
    for (std::size_t i = 1; i < end; ++i) {
        if (!isdigit(static_cast<unsigned char>(line[i]))) {
            return false;
        }
    }
    return line.substr(end + 3) == rest;
}

std::string unscramble(const std::string& unstampedLine)
{
    const std::string prefix = "[*] ";
    if (unstampedLine.compare(0, prefix.size(), prefix) != 0) {
        return "";
    }
    TextCodec codec;
    std::string out;
    return codec.decode(unstampedLine.substr(prefix.size()), out) ? out : "";
}

// A logger with its file in a temporary directory and the callbacks set.
class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        logPath = dir.path() + "/test.log";
        runtime.setLoggerPathAndFilename(logPath);
        runtime.setAppNameAndVersion("Testapp", "2.5");
        runtime.setCallbacks(&callbacks);
    }
    void open() { ASSERT_TRUE(runtime.createLogger()); }
    std::vector<std::string> fileLines() { return unstamped(readLines(logPath)); }

    Logger* logger = Logger::getInstance();
    nrvtest::ScratchDir dir{"logger"};
    std::string logPath;
    RuntimeData runtime;
    RecordingCallbacks callbacks;
};

TEST_F(LoggerTest, FileStartsWithBannerThenPrebufferedLinesKeepingTheirStamps)
{
    logger->logInfo("early line");
    logger->logWarning("early warning");
    // Directories of the log path are created on the way.
    logPath = dir.path() + "/a/b/test.log";
    runtime.setLoggerPathAndFilename(logPath);
    open();
    logger->logInfo("late line");

    std::vector<std::string> raw = readLines(logPath);
    ASSERT_GE(raw.size(), 5u);
    EXPECT_TRUE(stamped(raw[0], "I am Testapp version 2.5.")) << raw[0];
    EXPECT_TRUE(stamped(raw[1], "Starting up on " + logger->getStartupDate() + " at " + logger->getStartupTime() + "."))
        << raw[1];
    std::string date = logger->getStartupDate();
    ASSERT_EQ(date.size(), 10u);
    EXPECT_EQ(date[2], '/');
    EXPECT_EQ(date[5], '/');
    ASSERT_EQ(logger->getStartupTime().size(), 8u);
    EXPECT_TRUE(stamped(raw[2], "early line  -- (Prebuffered)")) << raw[2];
    EXPECT_TRUE(stamped(raw[3], "<WARNING> early warning  -- (Prebuffered)")) << raw[3];
    EXPECT_TRUE(stamped(raw.back(), "late line")) << raw.back();
    // Debug lines of the opening itself were prebuffered too.
    EXPECT_TRUE(has(unstamped(raw), "*DEBUG* 'Rolled' the old log file.  -- (Prebuffered)"));

    struct stat info;
    ASSERT_EQ(lstat(logPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(LoggerTest, PrebufferedLineKeepsTheStampOfItsMoment)
{
    int before = logger->getRuntimeInSeconds();
    logger->logInfo("stamped early");
    int after = logger->getRuntimeInSeconds();
    sleep(2);
    open();
    bool found = false;
    for (const std::string& line : readLines(logPath)) {
        if (line.find("stamped early") != std::string::npos) {
            found = true;
            bool matches = false;
            for (int second = before; second <= after; ++second) {
                matches = matches || line == "[" + std::to_string(second) + "s] stamped early  -- (Prebuffered)";
            }
            EXPECT_TRUE(matches) << line;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(LoggerTest, EveryLevelHasItsPrefixAndScrambledLevelsReadBack)
{
    open();
    logger->setExcessiveLogging(true);
    struct Case {
        unsigned char level;
        const char* text;
        const char* plain;      // expected line, or null for a scrambled one
        const char* scrambled;  // what the scrambled line reads back as
    };
    const Case cases[] = {
        {1, "info text", "info text", nullptr},
        {3, "warn text", "<WARNING> warn text", nullptr},
        {4, "error text", "[!!! ERROR !!!] error text", nullptr},
        {5, "debug text", "*DEBUG* debug text", nullptr},
        {6, "secret debug", nullptr, "*DEBUG* secret debug"},
        {7, "excessive text", "[EXCESSIVE] excessive text", nullptr},
        {100, "test text", "TEST LOG -- test text", nullptr},
        {2, "odd level", nullptr, "(UNKNOWN) odd level"},
        {42, "other level", nullptr, "(UNKNOWN) other level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        logger->addLine(c.level, c.text);
        std::string last = fileLines().back();
        if (c.plain != nullptr) {
            EXPECT_EQ(last, c.plain);
        } else {
            EXPECT_EQ(unscramble(last), c.scrambled) << last;
            EXPECT_EQ(last.find(c.text), std::string::npos);
        }
    }
}

TEST_F(LoggerTest, TextIsSplitIntoLinesAndBlankPiecesAreDropped)
{
    open();
    std::size_t before = fileLines().size();
    logger->logInfo("first\n\nsecond\n");
    logger->logInfo("  \n\t\r\n");
    logger->logInfo("");
    logger->logInfo("carriage\r");
    std::vector<std::string> lines = fileLines();
    ASSERT_EQ(lines.size(), before + 3);
    EXPECT_EQ(lines[before], "first");
    EXPECT_EQ(lines[before + 1], "second");
    EXPECT_EQ(lines[before + 2], "carriage\r");
}

TEST_F(LoggerTest, ForwardingFollowsTheLevelRules)
{
    open();
    logger->setRuntimeData(&runtime);
    callbacks.lines.clear();

    logger->logInfo("i");
    logger->logWarning("w");
    logger->logError("e");
    logger->logDebug("hidden debug");
    logger->logDebugEncoded("hidden encoded");
    logger->logExcessive("never written");
    logger->setExcessiveLogging(true);
    logger->logExcessive("written, not forwarded");
    logger->addLine(100, "t");
    EXPECT_EQ(callbacks.lines, (std::vector<std::string>{"i", "<WARNING> w", "[!!! ERROR !!!] e", "TEST LOG -- t"}));
    EXPECT_FALSE(has(fileLines(), "[EXCESSIVE] never written"));
    EXPECT_TRUE(has(fileLines(), "[EXCESSIVE] written, not forwarded"));
    EXPECT_TRUE(has(fileLines(), "*DEBUG* hidden debug"));

    callbacks.lines.clear();
    logger->setDebugLogging(true);
    logger->logDebug("shown debug");
    logger->logDebugEncoded("shown encoded");
    logger->setDebugLogging(false);
    logger->logDebug("hidden again");
    ASSERT_EQ(callbacks.lines.size(), 4u);
    EXPECT_EQ(callbacks.lines[0], "*DEBUG* Debug level logging has been enabled!!");
    EXPECT_EQ(callbacks.lines[1], "*DEBUG* shown debug");
    EXPECT_EQ(unscramble(callbacks.lines[2]), "*DEBUG* shown encoded");
    EXPECT_EQ(callbacks.lines[3], "*DEBUG* Debug logging has been disabled.");
    EXPECT_TRUE(has(fileLines(), "*DEBUG* hidden again"));
}

TEST_F(LoggerTest, ExcessiveSwitchWritesOnlyWhenItWasOn)
{
    open();
    std::size_t before = fileLines().size();
    logger->setExcessiveLogging(false);
    EXPECT_EQ(fileLines().size(), before);
    logger->setExcessiveLogging(true);
    logger->setExcessiveLogging(false);
    logger->logExcessive("after off");
    std::vector<std::string> lines = fileLines();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before], "[EXCESSIVE] Excessive level logging has been enabled!");
    EXPECT_EQ(lines[before + 1], "[EXCESSIVE] Excessive level logging has been disabled!");
}

TEST_F(LoggerTest, NoLineReachesTheUserInterfaceBeforeTheSessionIsSet)
{
    ASSERT_TRUE(logger->create(logPath, "Testapp", "2.5"));
    logger->logInfo("before the session");
    EXPECT_TRUE(callbacks.lines.empty());
    runtime.setCallbacks(nullptr);
    logger->setRuntimeData(&runtime);
    logger->logInfo("no callbacks registered");
    EXPECT_TRUE(has(fileLines(), "no callbacks registered"));
}

// A user interface that logs from inside its callback must neither deadlock
// nor release the logger's lock early, and its line is not fed back to it.
class LoggingCallbacks : public RecordingCallbacks {
public:
    void logLineAdded(std::string line) override
    {
        RecordingCallbacks::logLineAdded(line);
        Logger::getInstance()->logInfo("from inside the callback");
    }
};

TEST_F(LoggerTest, LoggingFromInsideTheCallbackIsWrittenButNotFedBack)
{
    LoggingCallbacks inner;
    runtime.setCallbacks(&inner);
    open();
    logger->setRuntimeData(&runtime);
    logger->logInfo("outer");
    EXPECT_EQ(inner.lines, std::vector<std::string>{"outer"});
    std::vector<std::string> lines = fileLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "outer");
    EXPECT_EQ(lines.back(), "from inside the callback");
    runtime.setCallbacks(nullptr);
}

TEST_F(LoggerTest, MaskingReplacesLongestWordsFirstAndNeverLoops)
{
    open();
    logger->setRuntimeData(&runtime);
    logger->banish("bob", "[LoggedOnUser]");
    logger->banish("bob123", "[Removed]");
    logger->banish("User", "[LoggedOnUser]");
    logger->banish("z", "[Z]");
    callbacks.lines.clear();

    struct Case {
        const char* in;
        const char* want;
    };
    const Case cases[] = {
        {"User bob logged in with bob123", "[LoggedOnUser] [LoggedOnUser] logged in with [Removed]"},
        {"bob123bob", "[Removed][LoggedOnUser]"},
        {"Userbob123User", "[LoggedOnUser][Removed][LoggedOnUser]"},
        {"Bob and BOB123 differ in case", "Bob and BOB123 differ in case"},
        {"lazy zebra", "la[Z]y [Z]ebra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        logger->logInfo(c.in);
        EXPECT_EQ(fileLines().back(), c.want);
        EXPECT_EQ(callbacks.lines.back(), c.want);
    }
    // Scrambled lines are masked before they are scrambled.
    logger->logDebugEncoded("password bob123");
    EXPECT_EQ(unscramble(fileLines().back()), "*DEBUG* password [Removed]");
}

TEST_F(LoggerTest, MaskingCoversTheUrlEncodedFormAndIgnoresPunctuation)
{
    open();
    for (const char* ignored : {"", " ", ".", "!", ","}) {
        logger->banish(ignored, "[X]");
    }
    logger->banish("p w&d-1.", "[Removed]");
    logger->banish("alice", "[First]");
    logger->banish("alice", "[Second]");

    logger->logInfo("plain p w&d-1. and url pass=p%20w%26d%2D1%2E&x=1");
    logger->logInfo("punctuation stays. here, yes! ok");
    logger->logInfo("alice");
    std::vector<std::string> lines = fileLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "plain [Removed] and url pass=[Removed]&x=1");
    EXPECT_EQ(lines[lines.size() - 2], "punctuation stays. here, yes! ok");
    EXPECT_EQ(lines.back(), "[First]");
}

TEST_F(LoggerTest, MaskingCoversTheStandardEncodingInEitherCase)
{
    open();
    logger->banish("TOKEN-ab+c/d.e~f g", "[Token]");
    const char* echoes[] = {
        "Location: https://host/next?t=TOKEN-ab%2Bc%2Fd.e~f%20g&x=1",  // libcurl, servers
        "Location: https://host/next?t=TOKEN-ab%2bc%2fd.e~f%20g&x=1",  // lower-case hex
        "own TOKEN%2Dab%2Bc%2Fd%2Ee~f%20g",                           // this program's own form
        "plain TOKEN-ab+c/d.e~f g",
    };
    for (const char* echo : echoes) {
        SCOPED_TRACE(echo);
        logger->logInfo(echo);
        const std::string line = fileLines().back();
        EXPECT_EQ(line.find("ab"), std::string::npos) << line;
        EXPECT_NE(line.find("[Token]"), std::string::npos) << line;
    }
}

TEST_F(LoggerTest, NamesAreMaskedAsWholeNamesOnly)
{
    open();
    logger->banishName("ed", "[User]");
    logger->banishName("j.doe", "[User]");
    logger->banishName("li", "[Host]");
    logger->banish("li", "[Secret]");  // also a secret: masked everywhere, under the first marker
    logger->banish("pass", "[Removed]");

    struct Case {
        const char* in;
        const char* want;
    };
    const Case cases[] = {
        {"failed and wired on org.freedesktop", "failed and wired on org.freedesktop"},
        {"/home/ed/ ed@host user ed", "/home/[User]/ [User]@host user [User]"},
        {"%2Fhome%2Fed%2F and %2Fhome%2Fj%2Edoe%2F", "%2Fhome%2F[User]%2F and %2Fhome%2F[User]%2F"},
        {"j.doe j.doex", "[User] j.doex"},
        {"Linux client", "Linux c[Host]ent"},
        {"passed ed's password", "[Removed]ed [User]'s [Removed]word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        logger->logInfo(c.in);
        EXPECT_EQ(fileLines().back(), c.want);
    }
}

// Where a name ends: a dot ends a sentence and parts a host name's labels; any case is the name;
// a one-letter name is a word of the language except as a name field's value or in a path.
TEST_F(LoggerTest, NameEdgesCaseAndOneLetterNames)
{
    logger->close();  // forgets the words of earlier tests
    open();
    logger->banishName("ed", "[User]");
    logger->banishName("li", "[Host]");
    logger->banishName("a", "[A]");

    struct Case {
        const char* in;
        const char* want;
    };
    const Case cases[] = {
        {"The current user is ed.", "The current user is [User]."},
        {"Ed said: ED... eD", "[User] said: [User]... [User]"},
        {"li.example.org answered li.", "[Host].example.org answered [Host]."},
        {"ed.smith and j.ed", "[User].smith and j.[User]"},
        {"failed, wired, library, client, Staff wired (PEAP)", "failed, wired, library, client, Staff wired (PEAP)"},
        // One letter: running text keeps it, a path or a user or computer field does not.
        {"a cat ate a banana; A is a letter, n/a", "a cat ate a banana; A is a letter, n/a"},
        {"Path to user desktop : /home/a/Desktop/", "Path to user desktop : /home/[A]/Desktop/"},
        {"HOME=/home/a", "HOME=/home/[A]"},
        {"User : a", "User : [A]"},
        {"Computer Name:  A  ", "Computer Name:  [A]  "},
        {"Grade : a", "Grade : a"},
        {"User : a b", "User : a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        logger->logInfo(c.in);
        EXPECT_EQ(fileLines().back(), c.want);
    }
    // A field in text of several lines.
    EXPECT_EQ(logger->maskSensitive("Version : 1\nUser : a\nLevel : a\n"), "Version : 1\nUser : [A]\nLevel : a\n");
}

// A marker already in the text is never searched: masking what was masked changes nothing, and
// neither a secret nor a name breaks a marker open.
TEST_F(LoggerTest, MarkersInTheTextAreNeverMaskedAgain)
{
    logger->close();  // forgets the words of earlier tests
    open();
    logger->banish("Hunter2", "[Removed]");
    logger->banish("ove", "[Ove]");
    logger->banishName("Removed", "[User]");
    logger->banishName("NetworkIdentity", "[User]");
    logger->banishLogin("ed");

    const std::string once = logger->maskSensitive("Hunter2 moved, ed loves Removed things, ed.");
    EXPECT_EQ(once, "[Removed] m[Ove]d, [NetworkIdentity] l[Ove]s [User] things, [NetworkIdentity].");
    EXPECT_EQ(logger->maskSensitive(once), once);
    EXPECT_EQ(logger->maskSensitive("[Removed] [Ove] [NetworkIdentity] [User]"),
              "[Removed] [Ove] [NetworkIdentity] [User]");
    // The organisation's own text keeps names and loses secrets.
    EXPECT_EQ(logger->maskSecrets("<os>ed</os> Hunter2"), "<os>ed</os> [Removed]");
}

TEST_F(LoggerTest, UrlsLoseTheirUserNameAndPassword)
{
    open();
    struct Case {
        const char* in;
        const char* want;
    };
    const Case cases[] = {
        {"URL passed in : https://cfguser:S3cretPass@example.org/cfg.xml",
         "URL passed in : https://example.org/cfg.xml"},
        {"https://u:p@a.example:8443?x=1 and http://v@b.example", "https://a.example:8443?x=1 and http://b.example"},
        {"Failed to get page at 'nrvs://u:p%40ss@host/x'.", "Failed to get page at 'nrvs://host/x'."},
        {"mail bob@example.org at https://example.org/a@b", "mail bob@example.org at https://example.org/a@b"},
        {"no url://", "no url://"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        logger->logInfo(c.in);
        EXPECT_EQ(fileLines().back(), c.want);
    }
}

TEST(BanishedWordsTest, ReplaceAllResumesAfterTheMarker)
{
    EXPECT_EQ(BanishedWords::replaceAllStringsInString("User and User", "User", "[LoggedOnUser]"),
              "[LoggedOnUser] and [LoggedOnUser]");
    EXPECT_EQ(BanishedWords::replaceAllStringsInString("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(BanishedWords::replaceAllStringsInString("text", "", "x"), "text");
}

TEST_F(LoggerTest, ReadBackLeavesOutDebugLinesUnlessDebugIsOn)
{
    open();
    logger->setExcessiveLogging(true);
    logger->logInfo("kept info");
    logger->logDebug(std::string(2000, 'd'));  // arrives in pieces; its tail has no stamp
    logger->logDebugEncoded("scrambled");
    logger->logExcessive("kept excessive");
    logger->logWarning("kept warning");
    logger->logInfo(std::string(1500, 'x'));

    std::vector<std::string> off = unstamped(logger->getLogLines());
    EXPECT_TRUE(has(off, "kept info"));
    EXPECT_TRUE(has(off, "[EXCESSIVE] kept excessive"));
    EXPECT_TRUE(has(off, "<WARNING> kept warning"));
    for (const std::string& line : off) {
        EXPECT_EQ(line.find("*DEBUG*"), std::string::npos);
        EXPECT_EQ(line.find("[*]"), std::string::npos);
        EXPECT_EQ(line.find("ddd"), std::string::npos) << "continuation of a debug line";
    }
    // A long line that is not debug comes back in pieces, all of them kept.
    EXPECT_EQ(off[off.size() - 2], std::string(1023 - (readLines(logPath).back().size() - 1500), 'x'));
    EXPECT_EQ(off.back(), std::string(1500 - off[off.size() - 2].size(), 'x'));

    logger->setDebugLogging(true);
    std::vector<std::string> raw = readLines(logPath);
    std::vector<std::string> on = logger->getLogLines();
    // Long lines come back in pieces of at most 1023 bytes.
    EXPECT_GT(on.size(), raw.size());
    for (const std::string& piece : on) {
        EXPECT_LE(piece.size(), 1023u);
    }
}

TEST_F(LoggerTest, ReadBackOfAMissingFileReportsAndReturnsNothing)
{
    open();
    ASSERT_EQ(unlink(logPath.c_str()), 0);
    EXPECT_TRUE(logger->getLogLines().empty());
    // The report went into the (now unlinked but still open) file; the
    // user interface would see it through the callbacks.
}

TEST_F(LoggerTest, PreviousLogIsRolledToOld)
{
    { std::ofstream(logPath) << "previous run\n"; }
    { std::ofstream(logPath + ".old") << "run before that\n"; }
    open();
    EXPECT_EQ(readFile(logPath + ".old"), "previous run\n");
    EXPECT_NE(readFile(logPath).find("I am Testapp version 2.5."), std::string::npos);
}

TEST_F(LoggerTest, LinksAtTheLogPathAreNeverFollowed)
{
    std::string victim = dir.path() + "/victim";
    { std::ofstream(victim) << "keep me\n"; }
    std::string dangling = dir.path() + "/would-be-created";
    struct Case {
        const char* name;
        std::string target;
    };
    const Case cases[] = {{"link to an existing file", victim}, {"dangling link", dangling}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.path() + "/" + std::to_string(&c - cases) + ".log";
        ASSERT_EQ(symlink(c.target.c_str(), path.c_str()), 0);
        ASSERT_TRUE(logger->create(path, "Testapp", "2.5"));
        logger->logInfo("written line");
        struct stat info;
        ASSERT_EQ(lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_NE(readFile(path).find("written line"), std::string::npos);
    }
    EXPECT_EQ(readFile(victim), "keep me\n");
    EXPECT_NE(access(dangling.c_str(), F_OK), 0);
}

TEST_F(LoggerTest, SomethingOtherThanAFileAtTheLogPathIsNeitherMovedNorReplaced)
{
    // A FIFO stands in for a device node such as /dev/null.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    ASSERT_EQ(mkfifo(logPath.c_str(), 0600), 0);
    EXPECT_TRUE(logger->create(logPath, "Testapp", "2.5"));
    EXPECT_NE(logger->getLogPath(), logPath);
    struct stat info;
    ASSERT_EQ(lstat(logPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_NE(access((logPath + ".old").c_str(), F_OK), 0);
    ASSERT_EQ(chdir(previous), 0);
}

TEST_F(LoggerTest, OldFileThatIsALinkIsReplacedNotFollowed)
{
    std::string victim = dir.path() + "/victim";
    { std::ofstream(victim) << "keep me\n"; }
    { std::ofstream(logPath) << "previous run\n"; }
    ASSERT_EQ(symlink(victim.c_str(), (logPath + ".old").c_str()), 0);
    open();
    EXPECT_EQ(readFile(victim), "keep me\n");
    EXPECT_EQ(readFile(logPath + ".old"), "previous run\n");
}

TEST_F(LoggerTest, UnusablePathsFallBackToTheWorkingDirectory)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);

    // A path whose directory is a file cannot be created: appName + ".log".
    { std::ofstream(dir.path() + "/file") << "x"; }
    EXPECT_TRUE(logger->create(dir.path() + "/file/sub/test.log", "Fallbackapp", "1"));
    EXPECT_EQ(logger->getLogPath(), "Fallbackapp.log");
    EXPECT_NE(readFile(dir.path() + "/Fallbackapp.log").find("I am Fallbackapp version 1."), std::string::npos);

    // A blank path goes straight to the last resort name.
    EXPECT_TRUE(logger->create(" \t", "Other", "1"));
    EXPECT_EQ(logger->getLogPath(), "VoruzezOzidez.log");
    EXPECT_NE(readFile(dir.path() + "/VoruzezOzidez.log").find("I am Other version 1."), std::string::npos);

    ASSERT_EQ(chdir(previous), 0);
}

TEST_F(LoggerTest, FailedCreateKeepsLinesInMemory)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    // Every candidate refused: the log path's directory is a file, and the
    // fallback names in the working directory are directories that cannot be
    // rolled aside because their ".old" names are taken by full directories.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    for (const char* name : {"/App.log", "/App.log.old", "/App.log.old/x", "/VoruzezOzidez.log",
                             "/VoruzezOzidez.log.old", "/VoruzezOzidez.log.old/x"}) {
        ASSERT_EQ(mkdir((dir.path() + name).c_str(), 0700), 0) << name;
    }
    { std::ofstream(dir.path() + "/file") << "x"; }
    logger->logInfo("kept in memory");
    EXPECT_FALSE(logger->create(dir.path() + "/file/test.log", "App", "1"));
    ASSERT_EQ(chdir(previous), 0);

    ASSERT_TRUE(logger->create(logPath, "App", "1"));
    std::vector<std::string> lines = fileLines();
    EXPECT_TRUE(has(lines, "kept in memory  -- (Prebuffered)"));
    EXPECT_TRUE(has(lines, "[!!! ERROR !!!] Unable to create the log file.  (Tried multiple locations.)  -- (Prebuffered)"));
}

TEST_F(LoggerTest, LinesOfManyThreadsNeverInterleave)
{
    open();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 300; ++i) {
                logger->logInfo("thread " + std::to_string(t) + " line " + std::string(100, 'a' + t));
                if (i % 50 == 0) {
                    logger->banish("secret" + std::to_string(t) + std::to_string(i), "[Removed]");
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    int count = 0;
    for (const std::string& line : fileLines()) {
        if (line.compare(0, 7, "thread ") == 0) {
            ++count;
            char t = line.size() > 7 ? line[7] : '?';
            EXPECT_EQ(line, std::string("thread ") + t + " line " + std::string(100, static_cast<char>('a' + t - '0')));
        }
    }
    EXPECT_EQ(count, 1200);
}

}  // namespace
}  // namespace nrv
