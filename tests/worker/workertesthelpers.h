// Shared pieces of the worker tests: a recording callback object, a private
// log file and signed configurations.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratchdir.h"
#include "tools/configchecksum.h"
#include "util/logger.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/runtimedata.h"

namespace nrvtest {

// Remembers every report in arrival order.
class RecordingCallbacks : public nrv::LibNrvWorkerCallbacks {
public:
    void statusUpdate(int statusId) override { statuses.push_back(statusId); }
    void statusUpdate(int statusId, std::string text) override
    {
        textStatuses.push_back(statusId);
        texts.push_back(text);
    }
    void settingUpdate(unsigned long, int) override {}
    void configuredSsidStateChanged(nrv::SsidData, int) override {}
    void logLineAdded(std::string line) override { logLines.push_back(line); }
    void supportFileGenerated(std::string) override {}
    void supportFileGenerationFailed() override {}

    bool logged(const std::string& needle) const
    {
        for (const std::string& line : logLines) {
            if (line.find(needle) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<int> statuses;
    std::vector<int> textStatuses;
    std::vector<std::string> texts;
    std::vector<std::string> logLines;
};

// Sends the process log to a file of the scratch directory and the lines,
// debug included, to the callbacks registered in the session.
inline std::string openLog(nrv::RuntimeData& session, const ScratchDir& scratch)
{
    std::string path = scratch.file("test.log");
    session.setAppNameAndVersion("Vantrel", "1.0");
    session.setLoggerPathAndFilename(path);
    session.createLogger();
    nrv::Logger::getInstance()->setDebugLogging(true);
    return path;
}

inline std::string configurationText(const std::string& networkName = "Test Network")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<contents><content><network version=\"1\">"
           "<name>" + networkName + "</name>"
           "<server_address>https://config.example.test/pipe/postData.php</server_address>"
           "<network_items><network_item><name>Staff</name></network_item></network_items>"
           "</network></content><checksum>0</checksum></contents>\n";
}

// The configuration with the digest the configuration server would put in it.
inline std::string signedConfiguration(const std::string& networkName = "Test Network")
{
    std::string out;
    EXPECT_TRUE(nrv::ConfigChecksum::sign(configurationText(networkName), out));
    return out;
}

}  // namespace nrvtest
