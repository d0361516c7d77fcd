/*
 * Checks ConsoleOutput by capturing standard output around each call: levels 1, 3, 4 and 5 print
 * the text and a newline, while the other levels tried print a message that names the level
 * instead of the text.
 */
#include "util/consoleoutput.h"

#include <gtest/gtest.h>

namespace nrv {
namespace {

// Takes a plain function pointer, so the lambdas passed in must not capture anything.
std::string captured(void (*write)()) {
    testing::internal::CaptureStdout();
    write();
    return testing::internal::GetCapturedStdout();
}

TEST(ConsoleOutputTest, KnownLevelsWriteTheTextAlone) {
    for (int level : {1, 3, 4, 5}) {
        SCOPED_TRACE(level);
        testing::internal::CaptureStdout();
        ConsoleOutput::out(level, "some text");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "some text\n");
    }
}

TEST(ConsoleOutputTest, UnknownLevelReportsTheLevelNotTheText) {
    // 2 lies between known levels yet is unknown itself, so a simple range check from 1 to 5 would
    // fail here.
    for (int level : {0, 2, 6, -1}) {
        SCOPED_TRACE(level);
        testing::internal::CaptureStdout();
        ConsoleOutput::out(level, "hidden");
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Unknown logging level of '" + std::to_string(level) + "'!\n");
    }
}

TEST(ConsoleOutputTest, Shorthands) {
    EXPECT_EQ(captured([] { ConsoleOutput::infoOut("i"); }), "i\n");
    EXPECT_EQ(captured([] { ConsoleOutput::warningOut("w"); }), "w\n");
    EXPECT_EQ(captured([] { ConsoleOutput::errorOut("e"); }), "e\n");
    EXPECT_EQ(captured([] { ConsoleOutput::debugOut("d"); }), "d\n");
}

}  // namespace
}  // namespace nrv
