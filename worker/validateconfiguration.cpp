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

// The digested part of the document: the bytes between the first <content>
// and the first </content>, or to the end of the text when the section is not
// closed. False when the text has no usable section at all; the caller treats
// that as a mismatch, never as a reason to digest something else.
bool contentSlice(const std::string& text, std::string& slice)
{
    std::size_t open = text.find(kContentOpen);
    if (open == std::string::npos) {
        return false;
    }
    std::size_t begin = open + kContentOpen.size();
    std::size_t close = text.find(kContentClose);
    if (close == std::string::npos) {
        slice = text.substr(begin);
        return true;
    }
    if (close < begin) {
        // A closing tag ahead of the opening one: no section to digest.
        return false;
    }
    slice = text.substr(begin, close - begin);
    return true;
}

}  // namespace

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

    std::string slice;
    bool matched = false;
    if (contentSlice(source, slice)) {
        // The server digests the section with a bare " & " written as an entity.
        slice = StringTools::replaceInString(slice, " & ", " &amp; ", true, false);
        Encoder encoder;
        // The digest takes a C string: a NUL byte inside the section ends it.
        std::unique_ptr<char, FreeDeleter> digest(encoder.encode(slice.c_str()));
        matched = digest != nullptr && configurationRoot->mChecksum == std::string(digest.get());
    }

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
