// Runs the built nrvtool as people and later tests use it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/scratchdir.h"
#include "tools/configchecksum.h"

namespace nrv {
namespace {

using nrvtest::readFile;

struct ToolRun {
    int status;
    std::string out;
};

// The tool with the given arguments (already quoted for the shell).
ToolRun runTool(const std::string& arguments, const std::string& input = "") {
    std::string command = std::string("'") + NRV_TOOL_PATH + "' " + arguments + " 2>/dev/null";
    if (!input.empty()) command = "printf '%s' '" + input + "' | " + command;
    ToolRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.out.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const std::string kFixture = std::string(NRV_TEST_SOURCE_DIR) + "/data/network_config.xml";

TEST(NrvToolTest, HelpAndUsageErrors) {
    for (const char* help : {"--help", "-h", ""}) {
        SCOPED_TRACE(help);
        ToolRun run = runTool(help);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("Usage: nrvtool"), std::string::npos);
    }
    EXPECT_EQ(runTool("frobnicate").status, 2);
    EXPECT_EQ(runTool("digest").status, 1);
    EXPECT_EQ(runTool("digest /nonexistent/network_config.xml").status, 1);
    EXPECT_EQ(runTool("deobfuscate ABC").status, 1);
    EXPECT_EQ(runTool("digest '" + std::string(NRV_TEST_SOURCE_DIR) + "/nrvtool_test.cpp'").status, 1);
}

TEST(NrvToolTest, DigestPrintsTheChecksumOfTheContentSection) {
    ToolRun run = runTool("digest '" + kFixture + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, ConfigChecksum::digest(readFile(kFixture)) + "\n");
}

TEST(NrvToolTest, SignWritesAValidChecksum) {
    nrvtest::ScratchDir dir("nrvtool");
    const std::string out = dir / "network_config.xml";
    ASSERT_EQ(runTool("sign '" + kFixture + "' '" + out + "'").status, 0);
    std::string expected;
    ASSERT_TRUE(ConfigChecksum::sign(readFile(kFixture), expected));
    EXPECT_EQ(readFile(out), expected);
    // In place, too.
    ASSERT_EQ(runTool("sign '" + out + "'").status, 0);
    EXPECT_EQ(readFile(out), expected);
    EXPECT_EQ(runTool("sign /nonexistent.xml").status, 1);
}

TEST(NrvToolTest, ObfuscateAndDeobfuscateRoundTrip) {
    ToolRun hidden = runTool("obfuscate 'pass word'");
    ASSERT_EQ(hidden.status, 0);
    ASSERT_EQ(hidden.out.size(), 8 * 9 + 1u);
    ToolRun fromStdin = runTool("obfuscate", "pass word\n");
    EXPECT_EQ(fromStdin.out, hidden.out);
    EXPECT_EQ(runTool("obfuscate -", "pass word").out, hidden.out);
    ToolRun back = runTool("deobfuscate " + hidden.out.substr(0, hidden.out.size() - 1));
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(back.out, "pass word\n");
}

}  // namespace
}  // namespace nrv
