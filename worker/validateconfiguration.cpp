#include "worker/validateconfiguration.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "config/networkelement.h"
#include "util/encoder.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

const std::string kContentOpen = "<content>";
const std::string kContentClose = "</content>";

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

}  // namespace

bool ValidateConfiguration::checksummedSlice(const std::string& text, std::string& slice)
{
    std::size_t open = text.find(kContentOpen);
    if (open == std::string::npos) {
        return false;
    }
    std::size_t begin = open + kContentOpen.size();
    std::size_t close = text.find(kContentClose);
    std::string section;
    if (close == std::string::npos) {
        section = text.substr(begin);
    } else if (close < begin) {
        // A closing tag ahead of the opening one: no section to digest.
        return false;
    } else {
        section = text.substr(begin, close - begin);
    }
    slice = StringTools::replaceInString(section, " & ", " &amp; ", true, false);
    return true;
}

bool ValidateConfiguration::checksumDigest(const std::string& text, std::string& digest)
{
    std::string slice;
    if (!checksummedSlice(text, slice)) {
        return false;
    }
    Encoder encoder;
    std::unique_ptr<char, FreeDeleter> result(encoder.encode(slice.c_str()));
    if (result == nullptr) {
        return false;
    }
    digest = result.get();
    return true;
}

ValidateConfiguration::ValidateConfiguration(RuntimeData* runtimeData, std::string configurationFilePath,
                                             std::string configurationText, NetworkElement* configurationRoot)
    : configurationRoot(configurationRoot),
      configurationFilePath(std::move(configurationFilePath)),
      configurationText(std::move(configurationText)),
      checksRun(false),
      haveData(!StringTools::stringIsEmpty(this->configurationFilePath) && configurationRoot != nullptr),
      checksumPassed(false),
      runtimeData(runtimeData)
{
}

void ValidateConfiguration::runValidationChecks()
{
    checksumPassed = checksumIsValid();
    Logger::getInstance()->logInfo(std::string("     Configuration : ") + (checksumPassed ? "1" : "0"));
    checksRun = true;
}

bool ValidateConfiguration::checksumIsValid()
{
    Logger* logger = Logger::getInstance();

    std::string source = configurationText;
    if (StringTools::stringIsEmpty(source)) {
        std::ifstream file(configurationFilePath, std::ios::in | std::ios::binary);
        if (!file.is_open()) {
            logger->logError("Unable to open configuration file for checksuming.");
            return false;
        }
        source.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    if (configurationRoot == nullptr) {
        logger->logError("No configuration data available while attempting to validate the configuration file!");
        haveData = false;
        return false;
    }
    if (StringTools::stringIsEmpty(source)) {
        logger->logError(
            "There was no configuration data available while attempting to validate the configuration file!");
        haveData = false;
        return false;
    }

    std::string digest;
    bool matched = checksumDigest(source, digest) && configurationRoot->mChecksum == digest;

    if (!matched) {
        logger->logWarning("Configuration file checksum check failed!");
        return false;
    }
    return true;
}

int ValidateConfiguration::isDataValid(bool result)
{
    if (!haveData) {
        return RESULT_NO_DATA;
    }
    if (!checksRun) {
        return RESULT_NOT_RUN;
    }
    return result ? RESULT_VALID : RESULT_INVALID;
}

int ValidateConfiguration::isConfigurationValid()
{
    return isDataValid(checksumPassed);
}

}  // namespace nrv
