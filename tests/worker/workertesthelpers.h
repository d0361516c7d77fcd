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

#include "config/configparser.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/support/scratchdir.h"
#include "tools/configchecksum.h"
#include "util/logger.h"
#include "worker/libnrvworker.h"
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

// The process's worker on the standard doubled machine, reporting to callbacks and logging into a
// file of the scratch directory (its path in logPath when asked). Null when the worker of this
// process is gone: each test runs in a process of its own.
inline nrv::LibNrvWorker* startDoubledWorker(RecordingCallbacks& callbacks, const ScratchDir& scratch,
                                             std::string* logPath = nullptr)
{
    nrv::linuxdouble::reset();
    nrv::LibNrvWorker* worker = nrv::LibNrvWorker::getInstance();
    if (worker == nullptr) {
        return nullptr;
    }
    worker->setAppNameAndVersion("Vantrel", "1.0");
    worker->setCallbackObject(&callbacks);
    nrv::linuxdouble::installInterfaces(worker->getRuntimeData());
    std::string path = openLog(*worker->getRuntimeData(), scratch);
    if (logPath != nullptr) {
        *logPath = path;
    }
    return worker;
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

// A whole configuration document: the network block's own elements (server address, refresh URL,
// ...) and the network items, around which the content and checksum elements are put. Attributes
// go on the network element.
inline std::string networkDocument(const std::string& networkElements, const std::string& items,
                                   const std::string& networkAttributes = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<contents><content><network version=\"1\"" +
           networkAttributes + "><name>Test Network</name>" + networkElements + "<network_items>" + items +
           "</network_items></network></content><checksum>0</checksum></contents>\n";
}

inline std::string signedDocument(const std::string& text)
{
    std::string out;
    EXPECT_TRUE(nrv::ConfigChecksum::sign(text, out));
    return out;
}

// One profile; conditions and sections are the inner XML of their blocks.
inline std::string profileXml(const std::string& name, const std::string& conditions,
                              const std::string& attributes = "", const std::string& sections = "")
{
    return "<profile" + attributes + "><name>" + name + "</name><conditions>" + conditions + "</conditions>" +
           "<sections>" + sections + "</sections></profile>";
}

// One network item; elements are its value elements (message, registration_url, ...).
inline std::string itemXml(const std::string& name, const std::string& profiles, const std::string& attributes = "",
                           const std::string& elements = "")
{
    return "<network_item" + attributes + "><name>" + name + "</name>" + elements + "<profiles>" + profiles +
           "</profiles></network_item>";
}

inline std::string conditionXml(const std::string& key, const std::string& op, const std::string& value)
{
    return "<condition key=\"" + key + "\" operator=\"" + op + "\">" + value + "</condition>";
}

// The conditions of a profile for the doubled machine (Ubuntu 16.04) and one interface type.
inline std::string ubuntuConditions(int interfaceType)
{
    return conditionXml("OS", "EQ", "ubuntu") + conditionXml("VERSION", "GE", "16.04") +
           conditionXml("TYPE", "EQ", std::to_string(interfaceType));
}

inline std::string settingXml(unsigned long id, const std::string& additionalValue,
                              const std::string& requiredValue = "", const std::string& whenRepaired = "")
{
    return "<setting id=\"" + std::to_string(id) + "\"><required_value>" + requiredValue +
           "</required_value><additional_value>" + additionalValue + "</additional_value><when_repaired_text>" +
           whenRepaired + "</when_repaired_text></setting>";
}

// Parses the text into the session as start-up does; false (with a test failure) when it does not parse.
inline bool loadConfiguration(nrv::RuntimeData& session, const std::string& text)
{
    nrv::ConfigParser parser(&session, "", "");
    if (!parser.parseBuffer(text.data(), text.size()) || parser.mConfigurationData == nullptr) {
        ADD_FAILURE() << "the test configuration does not parse (code " << parser.mErrorCode << ")";
        return false;
    }
    session.setConfigurationData(parser.mConfigurationData);
    parser.mConfigurationData = nullptr;
    return true;
}

}  // namespace nrvtest
