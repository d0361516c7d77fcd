// Test helper: a session with a status recorder, and documents parsed through the real reader.
#ifndef NRV_TESTS_CONFIG_CONFIGFIXTURE_H
#define NRV_TESTS_CONFIG_CONFIGFIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/configparser.h"
#include "config/networkelement.h"
#include "tests/support/scratchdir.h"
#include "tests/util/capturedlog.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/runtimedata.h"

namespace nrv {
namespace test {

class StatusRecorder : public LibNrvWorkerCallbacks {
public:
    void statusUpdate(int statusId) override { statuses.push_back(statusId); }
    void statusUpdate(int statusId, std::string) override { statuses.push_back(statusId); }
    void settingUpdate(unsigned long, int) override {}
    void configuredSsidStateChanged(SsidData, int) override {}
    void logLineAdded(std::string) override {}
    void supportFileGenerated(std::string) override {}
    void supportFileGenerationFailed() override {}

    std::vector<int> statuses;
};

inline std::string readFixture(const std::string& name)
{
    return nrvtest::readFile(std::string(NRV_TEST_SOURCE_DIR) + "/data/" + name);
}

// One parse of a document written to a file of its own; the tree is kept by the fixture.
class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime = std::make_unique<RuntimeData>();
        runtime->setCallbacks(&recorder);
        path = std::string(NRV_TEST_BINARY_DIR) + "/config-" + std::to_string(getpid()) + ".xml";
    }

    void TearDown() override
    {
        std::remove(path.c_str());
        runtime->setCallbacks(nullptr);
    }

    // Parses text through the file reader; true on success.
    bool parse(const std::string& text)
    {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << text;
        }
        recorder.statuses.clear();
        log.mark();
        ConfigParser parser(runtime.get(), path, "");
        bool ok = parser.parseConfiguration();
        errorCode = parser.mErrorCode;
        tree.reset(parser.mConfigurationData);
        return ok;
    }

    // A minimal valid document around the given body of <network>.
    static std::string network(const std::string& body, const std::string& attributes = "version=\"1\"")
    {
        return "<contents><content><network " + attributes + ">" + body + "</network></content></contents>";
    }

    CapturedLog log;
    StatusRecorder recorder;
    std::unique_ptr<RuntimeData> runtime;
    std::string path;
    std::unique_ptr<NetworkElement> tree;
    int errorCode = 0;
};

}  // namespace test
}  // namespace nrv

#endif
