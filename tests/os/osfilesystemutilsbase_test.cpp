// The file-system base, driven through the Linux leaf with its three
// candidate directories replaced by directories of the test's own.
#include "os/osfilesystemutilsbase.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "linux/osfilesystemutils.h"
#include "tests/support/scratchdir.h"
#include "tests/util/capturedlog.h"
#include "util/textcodec.h"

namespace nrv {
namespace {

using nrvtest::entries;
using nrvtest::readFile;

// The directories start out empty, and an empty one is passed over when a temporary file is
// placed. Tests that set them end each path with a slash.
class TestFileSystem : public OsFileSystemUtils {
public:
    std::string getTemporaryDirectory() override { return temporary; }
    std::string getHomeDirectory() override { return home; }
    std::string getCurrentDirectory() override { return current; }
    std::string temporary;
    std::string home;
    std::string current;
};

void writeRaw(const std::string& path, const std::string& bytes)
{
    // The unnamed stream is destroyed at the end of the statement, so the bytes are on file before
    // the next line runs. An existing file is emptied first, and a link is followed.
    std::ofstream(path, std::ios::binary) << bytes;
}

bool exists(const std::string& path)
{
    struct stat info;
    // lstat looks at the link itself, so a dangling link counts as existing. Any failure, not only
    // a missing file, counts as absent.
    return lstat(path.c_str(), &info) == 0;
}

unsigned modeOf(const std::string& path)
{
    struct stat info;
    // The mask keeps the nine permission bits along with set-user-id, set-group-id and sticky, and
    // drops the file type. A missing path gives 0.
    return lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// The captured lines with scrambled ones read back.
std::vector<std::string> readable(test::CapturedLog& log)
{
    std::vector<std::string> out;
    TextCodec codec;
    for (const std::string& line : log.lines()) {
        std::string plain;
        // A scrambled line starts with "[*] ", so its coded part begins at the fifth character. If
        // decoding fails, the line is kept as captured.
        if (line.compare(0, 4, "[*] ") == 0 && codec.decode(line.substr(4), plain)) {
            out.push_back(plain);
        } else {
            out.push_back(line);
        }
    }
    return out;
}

// prefix + count letters or digits + suffix.
bool shaped(const std::string& text, const std::string& prefix, std::size_t count, const std::string& suffix)
{
    // The length is compared first, and the later parts run only if it fits; otherwise the
    // subtraction for the suffix could wrap below zero on a short text.
    if (text.size() != prefix.size() + count + suffix.size() || text.compare(0, prefix.size(), prefix) != 0 ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < prefix.size() + count; ++i) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // above 0x7F may be.
        if (!isalnum(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

bool has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Keeps writes of this process below a size, so that a write runs short.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process when a write passes the limit. With the signal
        // ignored, the write fails with an error instead.
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        // Starting from the saved values leaves the hard limit alone. Only the soft limit is
        // lowered, so the destructor can raise it again without special rights.
        struct rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }

private:
    struct rlimit saved;
};

// The scratch directory is declared first and so destroyed last, after the file system object and
// the log capture. The expression dir / "name" gives the full path as a string.
class FileSystemBaseTest : public ::testing::Test {
protected:
    nrvtest::ScratchDir dir{"fs"};
    OsFileSystemUtils fs;
    test::CapturedLog log;
};

// The answer is 1 for a directory, 0 for a path that is missing, and -1 for everything else.
// "file/below" gives -1 and not 0 because its parent is a regular file, so the lookup fails for a
// different reason than a missing name. Blank text is also -1.
TEST_F(FileSystemBaseTest, CheckDirectoryExistsAnswersThreeWays)
{
    writeRaw(dir / "file", "x");
    struct Case {
        std::string path;
        int want;
    };
    const Case cases[] = {
        {dir.path(), 1}, {dir / "missing", 0}, {dir / "file", -1}, {dir / "file/below", -1}, {" \t", -1}, {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fs.checkDirectoryExists(c.path), c.want);
    }
}

TEST_F(FileSystemBaseTest, DirectoryExistsCreatesMissingPiecesOnRequest)
{
    // With the umask cleared, the mode asked for by the code shows up whole as 0770. The old value
    // is put back below, since the umask belongs to the process.
    mode_t previous = umask(0);
    std::string deep = dir / "a/b/c/";
    EXPECT_FALSE(fs.directoryExists(deep, false));
    // Without the create flag not even the first missing piece may be made.
    EXPECT_FALSE(exists(dir / "a"));
    EXPECT_TRUE(log.contains("*DEBUG* Desired path was NOT found."));

    log.mark();
    EXPECT_TRUE(fs.directoryExists(deep, true));
    EXPECT_EQ(modeOf(dir / "a/b/c"), 0770u);
    EXPECT_TRUE(log.contains("*DEBUG* Created directory '" + dir.path() + "/a'."));
    EXPECT_TRUE(log.contains("*DEBUG* The path '" + deep + "' was found!"));

    // Backslashes and doubled trailing slashes.
    std::string windowsStyle = dir.path() + "\\x\\y\\\\";
    EXPECT_TRUE(fs.directoryExists(windowsStyle, true));
    EXPECT_TRUE(exists(dir / "x/y"));
    umask(previous);

    writeRaw(dir / "file", "x");
    // A regular file in the middle of the path cannot be walked through, so the create flag does
    // not help.
    EXPECT_FALSE(fs.directoryExists(dir / "file/sub", true));
    EXPECT_FALSE(fs.directoryExists("  ", true));
    EXPECT_TRUE(log.contains(std::string(test::kErrorPrefix) +
                             "The path that we were requested to check was empty!  Returning false!"));
}

TEST_F(FileSystemBaseTest, PathWalkHandlesRelativePathsEmptyPiecesAndTheRoot)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    // The relative paths below would otherwise be created wherever the test was started. The old
    // directory is restored before the scratch directory goes away.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);

    // A relative path is walked from the working directory, its first piece included.
    EXPECT_TRUE(fs.directoryExists("logs/today", true));
    EXPECT_TRUE(exists(dir / "logs/today"));
    EXPECT_TRUE(log.contains("*DEBUG* Path split to 2 piece(s)."));
    EXPECT_TRUE(log.contains("*DEBUG* Created directory 'logs'."));
    EXPECT_TRUE(log.contains("*DEBUG* Created directory 'logs/today'."));

    // An empty piece is tested as the accumulated text is, and the walk goes on.
    log.mark();
    // The pieces are "a", an empty one and "b", so the texts tested in turn are "a", "a/" and
    // "a//b". The system reads a doubled slash as one, which is why the result is found at a/b.
    EXPECT_TRUE(fs.directoryExists("a//b", true));
    EXPECT_TRUE(exists(dir / "a/b"));
    EXPECT_TRUE(log.contains("*DEBUG* Checking if (subvalue) 'a/' exists."));
    EXPECT_TRUE(log.contains("*DEBUG* Created directory 'a//b'."));
    ASSERT_EQ(chdir(previous), 0);

    // "/" loses its one slash and leaves nothing to test.
    for (bool create : {false, true}) {
        SCOPED_TRACE(create);
        log.mark();
        EXPECT_FALSE(fs.directoryExists("/", create));
        EXPECT_TRUE(log.contains(std::string(test::kErrorPrefix) + "Error checking if the path '' exists."));
    }
    // An existing directory written with its trailing slash is found at once, without a walk.
    log.mark();
    EXPECT_TRUE(fs.directoryExists(dir.path() + "/", false));
    EXPECT_TRUE(log.linesWith("*DEBUG* Path split to ").empty());
}

// A directory that is already there counts as a failure here, unlike in directoryExists(). A
// missing parent is a failure too, because no intermediate level is made.
TEST_F(FileSystemBaseTest, CreateDirectoryMakesOneLevelOnly)
{
    EXPECT_TRUE(fs.createDirectory(dir / "one"));
    EXPECT_FALSE(fs.createDirectory(dir / "one"));
    EXPECT_FALSE(fs.createDirectory(dir / "two/three"));
    EXPECT_FALSE(fs.createDirectory(""));
    std::vector<std::string> errors = log.errors();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
        // A find() result of 0 means that the line begins with this text; the path and the reason
        // may follow.
        return line.find("Got an error while trying to create the directory") == 0;
    }));
}

// A directory passes as well, so a true answer does not mean that the path is a regular file.
TEST_F(FileSystemBaseTest, FileExistsForAnythingReadable)
{
    writeRaw(dir / "file", "x");
    EXPECT_TRUE(fs.fileExists(dir / "file"));
    EXPECT_TRUE(fs.fileExists(dir.path()));
    EXPECT_FALSE(fs.fileExists(dir / "missing"));
    EXPECT_FALSE(fs.fileExists(""));
    // Some lines may be captured in scrambled form, so they are decoded before being compared.
    std::vector<std::string> lines = readable(log);
    EXPECT_TRUE(has(lines, "*DEBUG* File '" + dir.path() + "/file' exists!"));
    EXPECT_TRUE(has(lines, "*DEBUG* File '" + dir.path() + "/missing' does *NOT* exist."));
}

TEST_F(FileSystemBaseTest, CreateOldFileRollsAndReplacesTheOlderRoll)
{
    std::string path = dir / "report.txt";
    // A missing file is a success: there is nothing to move and nothing is created.
    EXPECT_TRUE(fs.createOldFile(path, true));  // nothing to roll
    EXPECT_FALSE(exists(path + ".old"));

    writeRaw(path, "new");
    writeRaw(path + ".old", "older");
    // The earlier ".old" is given up and the current file takes its name, so only one older
    // generation is ever kept.
    EXPECT_TRUE(fs.createOldFile(path, true));
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(readFile(path + ".old"), "new");

    // A link is moved aside as a link; what it points to is not touched.
    writeRaw(dir / "victim", "keep");
    ASSERT_EQ(symlink((dir / "victim").c_str(), path.c_str()), 0);
    EXPECT_TRUE(fs.createOldFile(path, true));
    EXPECT_EQ(readFile(dir / "victim"), "keep");
    struct stat info;
    // lstat is needed here; stat would follow the link and describe the file behind it.
    ASSERT_EQ(lstat((path + ".old").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));

    EXPECT_FALSE(fs.createOldFile(" ", false));
}

TEST_F(FileSystemBaseTest, CreateOldFileReportsAtTheChosenLevel)
{
    std::string path = dir / "report.txt";
    ASSERT_EQ(mkdir((path + ".old").c_str(), 0700), 0);
    // The inner directory makes "report.txt.old" impossible to remove, which forces the failure
    // that both cases report.
    ASSERT_EQ(mkdir((path + ".old/full").c_str(), 0700), 0);
    const std::string line = "Unable to delete the file '" + path + ".old' while 'rolling' the file!";
    struct Case {
        bool errors;
        std::string want;
    };
    // The flag changes only the level of the message. The text and the false result are the same
    // for both.
    const Case cases[] = {{true, test::kErrorPrefix + line}, {false, test::kDebugPrefix + line}};
    for (const Case& c : cases) {
        writeRaw(path, "current");
        log.mark();
        EXPECT_FALSE(fs.createOldFile(path, c.errors));
        EXPECT_TRUE(log.contains(c.want));
        // The old roll is removed before the current file is moved, so a failed removal leaves the
        // current file where it was.
        EXPECT_EQ(readFile(path), "current");
    }
}

TEST_F(FileSystemBaseTest, DeleteFileAndDirectory)
{
    writeRaw(dir / "file", "x");
    EXPECT_TRUE(fs.deleteFile(dir / "file"));
    EXPECT_FALSE(exists(dir / "file"));

    log.mark();
    EXPECT_FALSE(fs.deleteFile(dir / "file"));
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"Unable to delete the file : " + dir.path() + "/file",
                                                      "   OS error string : No such file or directory"}));
    // After a failed removal the success line must not appear.
    EXPECT_FALSE(log.contains("*DEBUG* The file '" + dir.path() + "/file' was removed."));

    ASSERT_EQ(mkdir((dir / "d").c_str(), 0700), 0);
    writeRaw(dir / "d/inside", "x");
    // Deletion is not recursive: the directory has to be emptied before it can go.
    EXPECT_FALSE(fs.deleteDirectory(dir / "d"));
    EXPECT_TRUE(fs.deleteFile(dir / "d/inside"));
    EXPECT_TRUE(fs.deleteDirectory(dir / "d"));
    EXPECT_FALSE(fs.deleteDirectory(""));
    EXPECT_FALSE(fs.deleteFile("\n"));
}

// One line feed is added whatever the text holds, so empty text gives a file of one byte. The text
// ends at its first zero byte: the five bytes of "ab", zero and "cd" are written as "ab" and a
// line feed.
TEST_F(FileSystemBaseTest, WriteStringToFileWritesTheTextAndOneLineFeed)
{
    struct Case {
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"abc", "abc\n"}, {"", "\n"}, {std::string("ab\0cd", 5), "ab\n"}, {"two\nlines", "two\nlines\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        // All cases write the same path, so each one also shows that the earlier content is
        // replaced and not appended to.
        ASSERT_TRUE(fs.writeStringToFile(dir / "out.txt", c.text));
        EXPECT_EQ(readFile(dir / "out.txt"), c.want);
    }
    // Nothing is left beside the file.
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"out.txt"});
}

// Both the writer and readFileToString() drop characters such as "!" and "=", so "we!rd=name.txt"
// is stored as "werdname.txt" and can be read back under the name first given. fileExists() takes
// the name as it is and finds nothing, so callers must not use it to check such a write.
TEST_F(FileSystemBaseTest, WrittenNamesLoseInvalidCharacters)
{
    ASSERT_TRUE(fs.writeStringToFile(dir / "we!rd=name.txt", "x"));
    EXPECT_EQ(readFile(dir / "werdname.txt"), "x\n");
    EXPECT_FALSE(fs.fileExists(dir / "we!rd=name.txt"));
    EXPECT_EQ(fs.readFileToString(dir / "we!rd=name.txt"), "x\n");
}

TEST_F(FileSystemBaseTest, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode)
{
    // A new file starts from 0666, and a umask of 027 takes away group write and all access for
    // others: 0640.
    mode_t previous = umask(027);
    ASSERT_TRUE(fs.writeStringToFile(dir / "new.txt", "x"));
    EXPECT_EQ(modeOf(dir / "new.txt"), 0640u);
    ASSERT_EQ(chmod((dir / "new.txt").c_str(), 0600), 0);
    // Replacing the file keeps the 0600 set by chmod, where a newly created one would get 0640
    // under this umask.
    ASSERT_TRUE(fs.writeStringToFile(dir / "new.txt", "y"));
    EXPECT_EQ(modeOf(dir / "new.txt"), 0600u);
    umask(previous);
}

// An explicit mode has to hold exactly in both directions. With umask 077 a request for 0644 would
// normally be cut to 0600, and an earlier file at 0600 would pass on its own mode, yet the result
// must be 0644. With an earlier file at 0644, a request for 0600 must narrow it.
TEST_F(FileSystemBaseTest, AnExplicitModeIsSetWhateverTheUmaskAndTheEarlierFile)
{
    struct Case {
        mode_t umask;
        int mode;
        unsigned earlier;  // 0: no earlier file
    };
    const Case cases[] = {
        {0, 0600, 0}, {077, 0600, 0}, {022, 0600, 0644}, {077, 0644, 0600}, {0, 0640, 0666}, {022, 0700, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.umask) + " " + std::to_string(c.mode) + " " + std::to_string(c.earlier));
        for (const char* name : {"key.pem", "key.der"}) {
            const std::string path = dir / name;
            // The path is reused by every case, so a file left by the previous case would count as
            // an earlier file where none is wanted.
            unlink(path.c_str());
            if (c.earlier != 0) {
                writeRaw(path, "old");
                // chmod ignores the umask, so the earlier file has exactly the mode named in the
                // case.
                ASSERT_EQ(chmod(path.c_str(), c.earlier), 0);
            }
            mode_t previous = umask(c.umask);
            bool written = std::string(name) == "key.pem" ? fs.writeStringToFile(path, "secret", c.mode)
                                                          : fs.writeBinaryToFile(path, "secret", 6, c.mode);
            // The umask is restored before the assertion, which would leave the test at once on
            // failure and skip this line.
            umask(previous);
            ASSERT_TRUE(written);
            EXPECT_EQ(modeOf(path), static_cast<unsigned>(c.mode));
        }
    }
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"key.der", "key.pem"}));
}

TEST_F(FileSystemBaseTest, WritesReplaceALinkInsteadOfWritingThroughIt)
{
    // The new content takes the place of the link under the same name, and the file it pointed to
    // keeps both content and mode. This depends on not opening the target path itself for writing,
    // because such an open follows links.
    writeRaw(dir / "victim", "keep");
    ASSERT_EQ(chmod((dir / "victim").c_str(), 0644), 0);
    ASSERT_EQ(symlink((dir / "victim").c_str(), (dir / "out.txt").c_str()), 0);
    ASSERT_TRUE(fs.writeStringToFile(dir / "out.txt", "new"));
    EXPECT_EQ(readFile(dir / "victim"), "keep");
    EXPECT_EQ(readFile(dir / "out.txt"), "new\n");

    // Neither a dangling link (which would create its target) nor the mode
    // of what a link points to carries over.
    ASSERT_EQ(symlink((dir / "planted").c_str(), (dir / "key").c_str()), 0);
    ASSERT_TRUE(fs.writeBinaryToFile(dir / "key", "k", 1, 0600));
    // Writing through the dangling link would have created this file.
    EXPECT_FALSE(exists(dir / "planted"));
    EXPECT_EQ(readFile(dir / "key"), "k");
    EXPECT_EQ(modeOf(dir / "key"), 0600u);
    EXPECT_EQ(modeOf(dir / "victim"), 0644u);
}

// The 65536 bytes cannot fit under a limit of 4096, so both writers run short. The earlier files
// survive because new content goes to a temporary file first and takes the real name only when
// complete.
TEST_F(FileSystemBaseTest, ShortWritesFailAndLeaveTheEarlierFile)
{
    writeRaw(dir / "text.txt", "good text\n");
    writeRaw(dir / "data.bin", "good data");
    const std::string big(64 * 1024, 'z');
    bool textWritten;
    bool dataWritten;
    {
        // The limit covers the whole process, so the results are stored inside the block and
        // checked after it, when the test's own output is no longer restricted.
        FileSizeLimit limit(4096);
        textWritten = fs.writeStringToFile(dir / "text.txt", big);
        dataWritten = fs.writeBinaryToFile(dir / "data.bin", big.data(), static_cast<unsigned>(big.size()));
    }
    EXPECT_FALSE(textWritten);
    EXPECT_FALSE(dataWritten);
    EXPECT_EQ(readFile(dir / "text.txt"), "good text\n");
    EXPECT_EQ(readFile(dir / "data.bin"), "good data");
    // The half-written temporary files must be gone too.
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"data.bin", "text.txt"}));
}

// Writers do not create missing directories. A path that ends in a slash has no file name to write
// to, and a blank path is refused.
TEST_F(FileSystemBaseTest, WritesIntoAMissingDirectoryFail)
{
    EXPECT_FALSE(fs.writeStringToFile(dir / "missing/out.txt", "x"));
    EXPECT_FALSE(fs.writeBinaryToFile(dir / "missing/out.bin", "x", 1));
    EXPECT_FALSE(fs.writeStringToFile(dir.path() + "/", "x"));
    EXPECT_FALSE(fs.writeStringToFile("", "x"));
    EXPECT_FALSE(fs.writeBinaryToFile(" ", "x", 1));
    EXPECT_TRUE(has(readable(log), "*DEBUG* Failed to write file to temporary file path : " + dir.path() +
                                       "/missing/out.txt"));
}

// The length alone decides what is written: zero bytes go through and no line feed is added,
// unlike in writeStringToFile(). A length of 0 makes an empty file and counts as success.
TEST_F(FileSystemBaseTest, WriteBinaryToFileWritesExactlyTheBytes)
{
    const std::string bytes("a\0b\n\xff", 5);
    ASSERT_TRUE(fs.writeBinaryToFile(dir / "out.bin", bytes.data(), static_cast<unsigned>(bytes.size())));
    EXPECT_EQ(readFile(dir / "out.bin"), bytes);
    ASSERT_TRUE(fs.writeBinaryToFile(dir / "empty.bin", bytes.data(), 0));
    EXPECT_EQ(readFile(dir / "empty.bin"), "");
}

// The file is read line by line, and a missing last line feed is supplied, so "a\nb" comes back
// with one more byte. Carriage returns stay, and a line of 2000 characters is not split. A zero
// byte cuts off the rest of its own line only: "ab", zero, "cd", line feed, "ef" gives the lines
// "ab" and "ef". An empty file stays empty.
TEST_F(FileSystemBaseTest, ReadFileToStringEndsEveryLineWithALineFeed)
{
    struct Case {
        std::string content;
        std::string want;
    };
    const std::string longLine(2000, 'l');
    const Case cases[] = {
        {"a\nb", "a\nb\n"},
        {"", ""},
        {"\n", "\n"},
        {"cr\r\nkept\r", "cr\r\nkept\r\n"},
        {longLine + "\nshort", longLine + "\nshort\n"},
        {std::string("ab\0cd\nef", 8), "ab\nef\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want.substr(0, 20));
        writeRaw(dir / "in.txt", c.content);
        EXPECT_EQ(fs.readFileToString(dir / "in.txt"), c.want);
    }
    log.mark();
    EXPECT_EQ(fs.readFileToString(dir / "missing"), "");
    EXPECT_EQ(log.errors(),
              (std::vector<std::string>{"Unable to open the file '" + dir.path() + "/missing' for reading!  Error : 2",
                                        "   Error string : No such file or directory"}));
    EXPECT_EQ(fs.readFileToString(""), "");
}

TEST_F(FileSystemBaseTest, ReadFileToStringReturnsNothingAfterAReadError)
{
    // Reading a directory fails after the open succeeds.
    EXPECT_EQ(fs.readFileToString(dir.path()), "");
    std::vector<std::string> errors = log.errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), "Error reading the file : " + dir.path());
}

TEST_F(FileSystemBaseTest, ReadBinaryFileToPointerHandsOutTheBytes)
{
    // The sizes include 1024 and 1025, on either side of a power of two, and 0, for which a buffer
    // is still returned, not null.
    for (std::size_t size : {0u, 1u, 1024u, 1025u, 5000u}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // Values run through all 256 bytes before they repeat, so zero bytes and bytes above
            // 0x7F are covered as soon as the file is large enough.
            bytes[i] = static_cast<char>(i * 7);
        }
        writeRaw(dir / "in.bin", bytes);
        // The odd starting value shows that the length is really set, even when it becomes 0.
        std::size_t length = 12345;
        char* buffer = fs.readBinaryFileToPointer(dir / "in.bin", length);
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(length, size);
        EXPECT_EQ(std::string(buffer, length), bytes);
        // The caller owns the buffer and must release it with free(), not delete.
        free(buffer);
    }
    std::size_t length = 99;
    EXPECT_EQ(fs.readBinaryFileToPointer(dir / "missing", length), nullptr);
    // On failure the length is left as it was, so callers have to test the pointer and not the
    // length.
    EXPECT_EQ(length, 99u);
    EXPECT_EQ(fs.readBinaryFileToPointer("", length), nullptr);
}

TEST_F(FileSystemBaseTest, ReadBinaryFileToPointerRefusesFilesOverTheCap)
{
    // Sparse files: their size is what counts, nothing is read. 4 GiB + 1
    // once wrapped a 32-bit length.
    const off_t sizes[] = {static_cast<off_t>(OsFileSystemUtilsBase::kMaxBinaryFileSize) + 1, (off_t{1} << 32) + 1};
    for (off_t size : sizes) {
        SCOPED_TRACE(size);
        writeRaw(dir / "huge.bin", "");
        // Growing the empty file with truncate gives it the full size without storing the data.
        ASSERT_EQ(truncate((dir / "huge.bin").c_str(), size), 0);
        std::size_t length = 7;
        log.mark();
        EXPECT_EQ(fs.readBinaryFileToPointer(dir / "huge.bin", length), nullptr);
        EXPECT_EQ(length, 7u);
        EXPECT_EQ(log.errors().size(), 1u);
    }
}

// A pipe reports no useful size in advance, so the reader has to go on until the end of the stream
// and let its buffer grow.
TEST_F(FileSystemBaseTest, ReadBinaryFileToPointerReadsAStreamOfUnknownSize)
{
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string bytes(100000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // 251 shares no factor with a power of two, so a lost or repeated block of such a size
        // would shift the pattern and be noticed.
        bytes[i] = static_cast<char>(i % 251);
    }
    // Opening a pipe for writing waits for a reader and the other way round, so the writer needs a
    // thread of its own.
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << bytes; });
    std::size_t length = 0;
    char* buffer = fs.readBinaryFileToPointer(fifo, length);
    // The join comes before the assertion, because leaving the test with a thread still joinable
    // would end the program.
    writer.join();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::string(buffer, length), bytes);
    free(buffer);
}

// The probe must not use up or overwrite a file that happens to be there, and must clear away
// whatever it creates. The listing at the end checks both.
TEST_F(FileSystemBaseTest, WriteProbeTouchesNoExistingFile)
{
    writeRaw(dir / "testfile.txt", "someone else's");
    EXPECT_TRUE(fs.isPathWriteable(dir.path()));
    EXPECT_EQ(readFile(dir / "testfile.txt"), "someone else's");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"testfile.txt"});

    writeRaw(dir / "file", "x");
    EXPECT_FALSE(fs.isPathWriteable(dir / "missing"));
    EXPECT_FALSE(fs.isPathWriteable(dir / "file"));
    EXPECT_FALSE(fs.isPathWriteable(""));
    EXPECT_TRUE(log.contains("*DEBUG* Failed to write our test file.  The path '" + dir.path() +
                             "/missing' cannot be written to!"));
}

TEST_F(FileSystemBaseTest, TemporaryFilesAreUniquePrivateAndStayInTheirDirectory)
{
    TestFileSystem temp;
    temp.temporary = dir.path() + "/";
    // A name is refused if it holds a slash or backslash, is just dots that name a directory, or
    // is blank. The answer is empty text, and the same holds for the two writers built on it.
    for (const char* refused : {"x/y", "x\\y", "..", ".", "/abs", "  "}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(temp.getTempFilePath(refused), "");
    }
    std::string first = temp.getTempFilePath("my!file.txt");
    std::string second = temp.getTempFilePath("my!file.txt");
    // Six random characters go between stem and extension after the name is cleaned, so
    // "my!file.txt" turns into "myfile.", six characters and ".txt".
    EXPECT_TRUE(shaped(first, dir.path() + "/myfile.", 6, ".txt")) << first;
    EXPECT_NE(first, second);
    EXPECT_EQ(modeOf(first), 0600u);
    // The file already exists, empty and with mode 0600, when its path is returned, so the name is
    // taken before the caller writes to it.
    EXPECT_EQ(readFile(first), "");
    EXPECT_TRUE(log.contains("*DEBUG* Temp file to write : " + first));

    std::string script = temp.writeStringToTempFile("tempscript.sh", "echo hi");
    EXPECT_TRUE(shaped(script, dir.path() + "/tempscript.", 6, ".sh")) << script;
    // The string writer adds its line feed here as well; the binary writer below does not.
    EXPECT_EQ(readFile(script), "echo hi\n");
    EXPECT_EQ(modeOf(script), 0600u);

    std::string data = temp.writeBinaryToTempFile("blob", "\x01\x02", 2);
    EXPECT_EQ(readFile(data), std::string("\x01\x02"));
    EXPECT_EQ(modeOf(data), 0600u);
    EXPECT_EQ(temp.writeStringToTempFile("", "x"), "");
}

TEST_F(FileSystemBaseTest, TemporaryFilesFallBackToHomeThenCurrentDirectory)
{
    nrvtest::ScratchDir home{"fs"};
    nrvtest::ScratchDir current{"fs"};
    TestFileSystem temp;
    // This directory does not exist, so creating the file there fails and the home directory is
    // tried next.
    temp.temporary = dir / "not-there/";
    temp.home = home.path() + "/";
    temp.current = current.path() + "/";

    log.mark();
    std::string path = temp.writeStringToTempFile("x.txt", "in home");
    EXPECT_EQ(path.compare(0, home.path().size(), home.path()), 0) << path;
    EXPECT_EQ(readFile(path), "in home\n");
    // The line was logged for a file placed in the temporary directory, but it is not logged for
    // the fallback to home.
    EXPECT_TRUE(log.linesWith("*DEBUG* Temp file to write : ").empty());

    temp.temporary = "";
    temp.home = "";
    path = temp.getTempFilePath("x.txt");
    EXPECT_EQ(path.compare(0, current.path().size(), current.path()), 0) << path;

    temp.current = "";
    log.mark();
    // With no candidate left, the result is an empty path and a single error, so callers must
    // check for empty text before using it.
    EXPECT_EQ(temp.getTempFilePath("x.txt"), "");
    EXPECT_EQ(log.errors(), std::vector<std::string>{"Unable to find a directory to write a temporary file to!"});
}

TEST_F(FileSystemBaseTest, RandomFileNames)
{
    EXPECT_TRUE(shaped(fs.getRandomFilename("txt"), "", 8, ".txt"));
    // A blank extension leaves out the dot as well, so the name is just the eight characters.
    EXPECT_TRUE(shaped(fs.getRandomFilename(" "), "", 8, ""));
    // Two names in the same second differ.
    EXPECT_NE(fs.getRandomFilename(""), fs.getRandomFilename(""));
}

TEST_F(FileSystemBaseTest, CurrentDirectoryEndsWithASlash)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    EXPECT_EQ(fs.getCurrentDirectory(), dir.path() + "/");
    ASSERT_EQ(chdir("/"), 0);
    // The root already ends in a slash and must not get a second one.
    EXPECT_EQ(fs.getCurrentDirectory(), "/");
    ASSERT_EQ(chdir(previous), 0);
}

// Slashes, backslashes and zero bytes each become an underscore, so "../../etc/passwd" turns into
// the single name ".._.._etc_passwd". Dots are kept, except that a name that is exactly "." or
// ".." gets an underscore in front, since it would otherwise name a directory. A blank name gives
// empty text, which callers have to handle.
TEST(SafeFileNameTest, OutsideTextCannotClimbOutOfItsDirectory)
{
    struct Case {
        std::string in;
        std::string want;
    };
    const Case cases[] = {
        {"Office WiFi", "Office WiFi"},
        {"..", "_.."},
        {".", "_."},
        {"../../etc/passwd", ".._.._etc_passwd"},
        {"a\\..\\b", "a_.._b"},
        {"/", "_"},
        {std::string("x\0y", 3), "x_y"},
        {"...hidden", "...hidden"},
        {" ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string name = OsFileSystemUtilsBase::makeSafeFileName(c.in);
        EXPECT_EQ(name, c.want);
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_NE(name, "..");
    }
}

}  // namespace
}  // namespace nrv
