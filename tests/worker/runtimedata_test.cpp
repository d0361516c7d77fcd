// The session state's part that the log depends on.
#include "worker/runtimedata.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratchdir.h"
#include "util/logger.h"
#include "worker/libnrvworkercallbacks.h"

namespace nrv {
namespace {

class Recorder : public LibNrvWorkerCallbacks {
public:
    void statusUpdate(int) override {}
    void statusUpdate(int, std::string) override {}
    void settingUpdate(unsigned long, int) override {}
    void configuredSsidStateChanged(SsidData, int) override {}
    void logLineAdded(std::string line) override { lines.push_back(line.substr(line.find("s] ") + 3)); }
    void supportFileGenerated(std::string) override {}
    void supportFileGenerationFailed() override {}
    std::vector<std::string> lines;
};

class RuntimeDataTest : public ::testing::Test {
protected:
    nrvtest::ScratchDir dir{"rt"};
};

TEST_F(RuntimeDataTest, StartsWithTheDocumentedDefaults)
{
    RuntimeData data;
    EXPECT_EQ(data.getLoggerPathAndFilename(), "/tmp/Vantrel.log");
    EXPECT_EQ(data.getLibraryVersion(), "804");
    EXPECT_EQ(data.getCallbacks(), nullptr);
    EXPECT_EQ(data.getAppName(), "");
    EXPECT_TRUE(data.getSubmitOnWindows());
    EXPECT_FALSE(data.getOnChainedNetwork());
    EXPECT_FALSE(data.clockCheckDone);
}

TEST_F(RuntimeDataTest, LoggerPathHasItsBackslashesTurned)
{
    RuntimeData data;
    data.setLoggerPathAndFilename("C:\\logs\\app.log");
    EXPECT_EQ(data.getLoggerPathAndFilename(), "C:/logs/app.log");
}

TEST_F(RuntimeDataTest, CreateLoggerOpensTheFileAndConnectsTheCallbacks)
{
    RuntimeData data;
    Recorder recorder;
    data.setCallbacks(&recorder);
    data.setAppNameAndVersion("Sessionapp", "3.1");
    data.setLoggerPathAndFilename(dir / "session.log");
    ASSERT_TRUE(data.createLogger());

    Logger::getInstance()->logInfo("after create");
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"after create"});
    std::ifstream in(dir / "session.log");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.substr(first.find("s] ") + 3), "I am Sessionapp version 3.1.");
    data.setCallbacks(nullptr);
}

TEST_F(RuntimeDataTest, CertificateIdentityIsMaskedOnceStored)
{
    RuntimeData data;
    Recorder recorder;
    data.setCallbacks(&recorder);
    data.setLoggerPathAndFilename(dir / "session.log");
    ASSERT_TRUE(data.createLogger());
    data.setUserCertIdentity("alice@example.org");
    EXPECT_EQ(data.getUserCertIdentity(), "alice@example.org");
    Logger::getInstance()->logInfo("identity alice@example.org and alice%40example%2Eorg");
    EXPECT_EQ(recorder.lines.back(), "identity [UserCertIdentity] and [UserCertIdentity]");
    data.setCallbacks(nullptr);
}

}  // namespace
}  // namespace nrv
