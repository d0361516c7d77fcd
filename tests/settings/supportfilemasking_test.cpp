// What the support file masks: each text once, as it was written (the log and the platform
// sections arrive masked), and the organisation's configuration only for secrets, since its words
// (an OS name, a condition value) may equal a person's name without naming anyone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "settings/generatesupportfile.h"
#include "tests/support/scratchdir.h"
#include "util/logger.h"
#include "worker/runtimedata.h"

namespace {

TEST(SupportFileMasking, EachTextIsMaskedOnceAndTheConfigurationOnlyForSecrets)
{
    nrvtest::ScratchDir scratch("supportmask");
    nrv::RuntimeData session;
    session.setAppNameAndVersion("Vantrel", "1.0");
    session.setLoggerPathAndFilename(scratch.file("run.log"));
    ASSERT_TRUE(session.createLogger());
    nrv::Logger* log = nrv::Logger::getInstance();
    log->banishName("ubuntu", "[LoggedOnUser]");
    log->banishName("li", "[ComputerName]");
    log->banish("Pa55-word-Q", "[Removed]");
    log->banish("emov", "[Secret]");  // a secret that is also part of a marker
    log->banish("TOKEN-Zq9", "[AuthorizationToken]");
    log->logInfo("Found Linux OS named : Ubuntu on li.example.org, password Pa55-word-Q");
    session.setConfigurationFilePath(scratch.write(
        "network_config.xml", "<network>\n<condition os=\"ubuntu\" value=\"li\"/>\n"
                              "<url>https://h/?t=TOKEN-Zq9</url>\n</network>\n"));
    const std::string desktop = scratch.file("Desktop");
    ASSERT_EQ(mkdir(desktop.c_str(), 0700), 0);

    nrv::GenerateSupportFile generator(&session);
    generator.generateSupportFile(desktop);

    std::ifstream in(desktop + "/Vantrel-Support.txt");
    std::stringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    ASSERT_FALSE(text.empty());
    struct Case {
        const char* piece;
        bool present;
    };
    const Case cases[] = {
        // The log as it was written: masked once, every marker whole.
        {"Found Linux OS named : [LoggedOnUser] on [ComputerName].example.org, password [Removed]", true},
        {"[R[Secret]ed]", false},
        // The configuration keeps its words and loses its secrets.
        {"\t<condition os=\"ubuntu\" value=\"li\"/>\n", true},
        {"\t<url>https://h/?t=[AuthorizationToken]</url>\n", true},
        {"Pa55-word-Q", false},
        {"TOKEN-Zq9", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text.find(c.piece) != std::string::npos, c.present) << c.piece;
    }
}

}  // namespace
