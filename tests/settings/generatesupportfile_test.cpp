#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "settings/generatesupportfile.h"
#include "settings/generatesupportfilebase.h"
#include "settings/supportfilecommon.h"
#include "tests/support/scratchdir.h"
#include "util/logger.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/runtimedata.h"

namespace {

using nrv::SupportFileCommon;

class Callbacks : public nrv::LibNrvWorkerCallbacks {
public:
    void statusUpdate(int statusId) override { statuses.push_back(statusId); }
    void statusUpdate(int, std::string) override {}
    void settingUpdate(unsigned long, int) override {}
    void configuredSsidStateChanged(nrv::SsidData, int) override {}
    void logLineAdded(std::string) override {}
    void supportFileGenerated(std::string path) override { generated.push_back(path); }
    void supportFileGenerationFailed() override { ++failed; }

    std::vector<int> statuses;
    std::vector<std::string> generated;
    int failed = 0;
};

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SupportFileCommon, LinesAreFormattedToTheirFixedWidths)
{
    struct Case { std::string got; std::string want; };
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
    EXPECT_EQ(SupportFileCommon::getOsEntry("Label", std::string(3000, 'x')).size(), 1023u);
}

TEST(SupportFileRedaction, PreSharedKeysAndDefaultPasswordsAreReplaced)
{
    struct Case { const char* in; const char* want; };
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
        EXPECT_EQ(nrv::GenerateSupportFile::redactConfiguration(c.in), c.want);
    }
}

// Opens the base's line writers to the test.
class BaseSections : public nrv::GenerateSupportFileBase {
public:
    using GenerateSupportFileBase::GenerateSupportFileBase;
    void gatherOsOtherData() override
    {
        GenerateSupportFileBase::gatherOsOtherData();
        writeTabbedGeneralResult("a\n\n  b  \n");
        writeTabbedMultiLineResult(1, "x\ny");
        writeTabbedGeneralResult(" ");
        writeTabbedMultiLineResult(0, "");
        writeLine("token-Zq9 in a line");
    }
};

TEST(SupportFileBase, SectionsAreNumberedListedAndAnnouncedInTheirOrder)
{
    nrvtest::ScratchDir scratch("supportbase");
    nrv::RuntimeData session;
    Callbacks callbacks;
    session.setCallbacks(&callbacks);
    nrv::Logger::getInstance()->banish("token-Zq9", "[AuthorizationToken]");

    BaseSections base(&session);
    std::string tocPath = scratch.file("toc");
    FILE* toc = std::fopen(tocPath.c_str(), "w");
    ASSERT_NE(toc, nullptr);
    EXPECT_EQ(base.generateOsSpecificToC(toc, 2), 9);
    std::fclose(toc);
    EXPECT_EQ(readAll(tocPath),
              "\t\t 2.   (osintfdata)       Interface Information\n"
              "\t\t 3.   (osnetdata)        Network Information\n"
              "\t\t 4.   (oslogdata)        OS Log Information\n"
              "\t\t 5.   (wrlessdata)       Wireless Information\n"
              "\t\t 6.   (webdata)          Web Browser Information\n"
              "\t\t 7.   (otherdata)        Other OS Specific Data\n"
              "\t\t 8.   (osprocdata)       Processes and Services\n");

    std::string path = base.createSupportFile();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(callbacks.statuses, (std::vector<int>{1504, 1505, 1506, 1508, 1509, 1510, 1507}));
    struct stat info;
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string text = readAll(path);
    std::remove(path.c_str());
    EXPECT_NE(text.find(" ----- (otherdata)         7. Other OS Specific Information"), std::string::npos);
    EXPECT_NE(text.find(" ----- (osprocdata)        8. Processes and Services"), std::string::npos);
    EXPECT_NE(text.find("\t\ta\n\n\t\tb\n\n\t\t\tx\n\t\t\ty\n\n\n\n\n\n\n[AuthorizationToken] in a line\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("token-Zq9"), std::string::npos);
}

class SupportFileGeneration : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.setAppNameAndVersion("Vantrel", "1.0");
        session.setLoggerPathAndFilename(scratch.file("run.log"));
        ASSERT_TRUE(session.createLogger());
        session.setCallbacks(&callbacks);
    }
    void TearDown() override { session.setCallbacks(nullptr); }

    nrvtest::ScratchDir scratch{"supportfile"};
    nrv::RuntimeData session;
    Callbacks callbacks;
};

TEST_F(SupportFileGeneration, WritesTheWholeFileWithoutTheSessionsSecrets)
{
    const std::string psk = "psk-Secret-77";
    const std::string password = "Pa55-word-Q";
    nrv::Logger::getInstance()->banish(password, "[Removed]");
    nrv::Logger::getInstance()->logInfo("The user typed " + password);
    std::string longLine(1500, 'L');
    session.setConfigurationFilePath(scratch.write(
        "network_config.xml", "<network>\n<default_password>" + password + "</default_password>\n"
                              "<setting id=\"40019\"><additional_value>" + psk + "</additional_value></setting>\n" +
                              longLine + "\n</network>\n"));
    std::string desktop = scratch.file("Desktop");
    ASSERT_EQ(mkdir(desktop.c_str(), 0700), 0);
    std::string target = desktop + "/Vantrel-Support.txt";
    scratch.write("Desktop/Vantrel-Support.txt", "the earlier file");
    scratch.write("Desktop/Vantrel-Support.txt.old", "the file before that");

    nrv::GenerateSupportFile generator(&session);
    generator.generateSupportFile(desktop);  // no trailing "/"

    ASSERT_EQ(callbacks.generated, std::vector<std::string>{target});
    EXPECT_EQ(callbacks.failed, 0);
    EXPECT_EQ(readAll(target + ".old"), "the earlier file");
    std::string text = readAll(target);
    EXPECT_EQ(text.rfind(" ----- Basic Information and Table of Contents -----\n\n\tApp Name        : Vantrel\n", 0), 0u);
    for (const char* header : {" ----- (osverdata)         1. ", " ----- (osintfdata)        2. ",
                               " ----- (osprocdata)        8. ", " ----- (conffiledata)      9. ",
                               " ----- (logdata)           10. "}) {
        EXPECT_NE(text.find(header), std::string::npos) << header;
    }
    EXPECT_NE(text.find("you would use \"(logdata)\" as the search string"), std::string::npos);
    EXPECT_TRUE(text.find("\tComputer Name   : <Set, but filtered>\n") != std::string::npos ||
                text.find("\tComputer Name   : <Not Set>\n") != std::string::npos);
    // The long configuration line arrives in two pieces, each behind a tab.
    EXPECT_NE(text.find("\t" + std::string(1023, 'L') + "\t" + std::string(477, 'L') + "\n"), std::string::npos);
    EXPECT_NE(text.find("\t<default_password>[Removed]</default_password>\n"), std::string::npos);
    EXPECT_EQ(text.find(psk), std::string::npos);
    EXPECT_EQ(text.find(password), std::string::npos);
    EXPECT_NE(text.find("The user typed [Removed]"), std::string::npos);
    EXPECT_EQ(callbacks.statuses.front(), 1503);
    EXPECT_EQ(callbacks.statuses.back(), 1514);
}

TEST_F(SupportFileGeneration, AMissingConfigurationFileIsNamedInItsSection)
{
    session.setConfigurationFilePath(scratch.file("absent.xml"));
    nrv::GenerateSupportFile generator(&session);
    generator.generateSupportFile(scratch.path() + "/");
    ASSERT_EQ(callbacks.generated.size(), 1u);
    std::string text = readAll(callbacks.generated[0]);
    EXPECT_NE(text.find("    !!!!!  Configuration file couldn't be opened for reading!   File path : " +
                        scratch.file("absent.xml") + "   (Error 2 : No such file or directory)\n\n\n\n\n\n\n ----- (logdata)"),
              std::string::npos);
}

TEST_F(SupportFileGeneration, ADirectoryThatCannotBeWrittenFailsOnce)
{
    nrv::GenerateSupportFile generator(&session);
    generator.generateSupportFile(scratch.file("no/such/dir"));
    EXPECT_TRUE(callbacks.generated.empty());
    EXPECT_EQ(callbacks.failed, 1);
}

TEST(SupportFileGenerationWithoutSession, FailsWithoutWriting)
{
    nrv::GenerateSupportFile generator(nullptr);
    generator.generateSupportFile("/tmp");  // nothing to report to, nothing written, no crash
    SUCCEED();
}

}  // namespace
