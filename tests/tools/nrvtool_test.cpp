// Runs the built nrvtool as people and later tests use it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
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

// The tool with the given arguments (already quoted for the shell); with errors true, what it
// writes to standard error is read instead of standard output.
ToolRun runTool(const std::string& arguments, const std::string& input = "", bool errors = false) {
    std::string command =
        std::string("'") + NRV_TOOL_PATH + "' " + arguments + (errors ? " 2>&1 >/dev/null" : " 2>/dev/null");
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
// One the wizard's reader takes whole.
const std::string kReadable = std::string(NRV_TEST_SOURCE_DIR) + "/data/readable_config.xml";

TEST(NrvToolTest, HelpAndUsageErrors) {
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        ToolRun run = runTool(help);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("Usage: nrvtool"), std::string::npos);
    }
    // A script that calls the tool wrongly must see it fail, and the user how to call it.
    for (const char* wrong : {"", "frobnicate", "digest", "digest a b", "sign", "sign a b c", "obfuscate a b",
                              "deobfuscate"}) {
        SCOPED_TRACE(wrong);
        ToolRun run = runTool(wrong, "", true);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.out.find("Usage: nrvtool"), std::string::npos);
    }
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
    ASSERT_EQ(runTool("sign '" + kReadable + "' '" + out + "'").status, 0);
    std::string expected;
    ASSERT_TRUE(ConfigChecksum::sign(readFile(kReadable), expected));
    EXPECT_EQ(readFile(out), expected);
    // In place, too.
    ASSERT_EQ(runTool("sign '" + out + "'").status, 0);
    EXPECT_EQ(readFile(out), expected);
    EXPECT_EQ(runTool("sign /nonexistent.xml").status, 1);
}

// A file the wizard's reader refuses is not signed: the tool says why and where, and leaves the
// file as it was.
TEST(NrvToolTest, SignRefusesAFileTheReaderCannotRead) {
    nrvtest::ScratchDir dir("nrvtool");
    const std::string good = readFile(kReadable);
    struct Case {
        const char* name;
        std::string from, to;  // the fault put into the fixture
        std::string want;      // a line the tool writes to standard error
    };
    const Case cases[] = {
        {"misspelt end tag", "</network_items>", "</network_item>",
         "error: A close tag didn't line up with an open tag of the same name while parsing the configuration file! "
         "(Line : "},
        {"bare ampersand", "</name>", " & co</name>",
         "error: Syntax error while parsing the configuration file. (Line : "},
        {"unknown condition key", "key=\"os\"", "key=\"arch\"", "error: Condition key is invalid!"},
        {"cut off", "</contents>", "", "It appears to have been truncated. (Line : "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t at = good.find(c.from);
        ASSERT_NE(at, std::string::npos);
        std::string broken = good;
        broken.replace(at, c.from.size(), c.to);
        const std::string path = dir.write("network_config.xml", broken);
        ToolRun run = runTool("sign '" + path + "'", "", true);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find(c.want), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Unable to sign " + path + ": the configuration reader cannot read it"),
                  std::string::npos) << run.out;
        EXPECT_EQ(readFile(path), broken);
    }
    // The line named is the line the fault stands on; a file with a bare "&" is refused too.
    const std::size_t fault = good.find("</network_items>");
    std::string broken = good;
    broken.replace(fault, 16, "</network_item>");
    const auto line = 1 + std::count(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(fault), '\n');
    ToolRun run = runTool("sign '" + dir.write("network_config.xml", broken) + "'", "", true);
    EXPECT_NE(run.out.find("(Line : " + std::to_string(line) + "  Char : 21)"), std::string::npos) << run.out;
    EXPECT_EQ(runTool("sign '" + kFixture + "' '" + (dir / "out.xml") + "'").status, 1);
    EXPECT_FALSE(nrvtest::pathExists(dir / "out.xml"));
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
