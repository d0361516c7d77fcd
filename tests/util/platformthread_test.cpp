/*
 * Checks that each thread operation logs one error about missing threading and returns with a
 * fixed answer instead of running anything. Idle supplies an empty run() so that thread objects
 * can be made.
 */
#include "util/platformthread.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/scratchdir.h"
#include "util/logger.h"

namespace nrv {
namespace {

class Idle : public PlatformThread {
public:
    using PlatformThread::PlatformThread;

protected:
    void run() override {}
};

// Counts lines, not occurrences: a line holding the text twice adds one. A file that cannot be
// opened gives 0.
int countInLog(const std::string& path, const std::string& needle) {
    std::ifstream in(path);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find(needle) != std::string::npos) ++count;
    }
    return count;
}

TEST(PlatformThreadTest, EveryOperationReportsMissingThreading) {
    nrvtest::ScratchDir dir("platformthread");
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir / "test.log";
    ASSERT_TRUE(Logger::getInstance()->create(path, "platformthread_test", "1"));
    const std::string line = "[!!! ERROR !!!] Threading is not implemented for this platform!";

    Idle thread("worker");
    EXPECT_EQ(thread.name(), "worker");
    EXPECT_EQ(Idle().name(), "");
    EXPECT_FALSE(thread.start());
    EXPECT_FALSE(thread.start());
    EXPECT_TRUE(thread.terminate());
    EXPECT_FALSE(thread.isRunning());
    EXPECT_TRUE(thread.wait(10));
    // Two start() calls, terminate(), isRunning() and wait() make five; name() logs nothing.
    EXPECT_EQ(countInLog(path, line), 5);
}

}  // namespace
}  // namespace nrv
