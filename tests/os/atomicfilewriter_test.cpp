// The whole-file writer on its own: what a reader of the directory sees
// while a file is written, after a commit and after an abandoned write.
#include "os/atomicfilewriter.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/scratchdir.h"

namespace nrv {
namespace {

using nrvtest::entries;
using nrvtest::readFile;

unsigned modeOf(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

TEST(AtomicFileWriterTest, TheTargetChangesOnlyAtCommitAndTheNewFileIsPrivateUntilThen)
{
    nrvtest::ScratchDir dir{"afw"};
    const std::string target = dir.write("shared.conf", "old\n");
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);

    AtomicFileWriter writer(target);
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write("new\n", 4));
    std::vector<std::string> names = entries(dir.path());
    ASSERT_EQ(names.size(), 2u);
    const std::string pending = dir / names.front();
    EXPECT_EQ(names.front().rfind(".shared.conf.", 0), 0u) << names.front();
    EXPECT_EQ(modeOf(pending), 0600u);
    EXPECT_EQ(readFile(target), "old\n");

    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(readFile(target), "new\n");
    EXPECT_EQ(modeOf(target), 0644u);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"shared.conf"});
}

TEST(AtomicFileWriterTest, AnAbandonedWriteLeavesTheEarlierFileAndNothingElse)
{
    nrvtest::ScratchDir dir{"afw"};
    const std::string target = dir.write("data.bin", "earlier");
    {
        AtomicFileWriter writer(target, 0600);
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.write("partial", 7));
    }
    AtomicFileWriter discarded(target);
    ASSERT_TRUE(discarded.open());
    discarded.discard();
    EXPECT_FALSE(discarded.commit());
    EXPECT_FALSE(discarded.write("x", 1));
    EXPECT_EQ(readFile(target), "earlier");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"data.bin"});
}

TEST(AtomicFileWriterTest, TargetsThatCannotBeReplacedFail)
{
    nrvtest::ScratchDir dir{"afw"};
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0700), 0);
    struct Case {
        std::string path;
        bool opens;
    };
    const Case cases[] = {
        {dir / "missing/file", false}, {dir / "", false}, {dir / "..", false}, {dir / "sub", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int error = 0;
        bool opened = !c.opens;
        EXPECT_FALSE(AtomicFileWriter::replace(c.path, "x", 1, AtomicFileWriter::kKeepMode, error, &opened));
        EXPECT_EQ(opened, c.opens);
        EXPECT_NE(error, 0);
    }
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"sub"});
    EXPECT_EQ(entries(dir / "sub"), std::vector<std::string>{});
}

}  // namespace
}  // namespace nrv
