/*
 * Loads the session properties into the runtime data. parse has a ResourceParser read the file and
 * passes it to gatherData, which copies the enrolment values and gets the DPSK from getDpskValue.
 * gatherData and getDpskValue can also be called directly, but only with a reader that has already
 * parsed its file, which both check through its parsed flag. An absent value is not a failure.
 */
#include "settings/parsesessionproperties.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "config/resourceparser.h"
#include "util/blobobject.h"
#include "util/encoder.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

const char* const kEnrollmentGuidKey = "enrollmentGuid";
const char* const kAuthorizationTokenKey = "authorizationToken";
const char* const kDpskKey = "dpsk";

// The decoder's result is released with free; the default deleter of unique_ptr would use delete,
// which does not match.
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

}  // namespace

ParseSessionProperties::ParseSessionProperties(RuntimeData* runtimeData) : runtimeData(runtimeData) {}

ParseSessionProperties::~ParseSessionProperties() = default;

bool ParseSessionProperties::parse(std::string path, bool reportErrors)
{
    Logger* logger = Logger::getInstance();
    ResourceParser reader("", true, "=");

    // An empty path is logged as an error whatever reportErrors says; the flag matters only for a
    // file that cannot be parsed.
    if (StringTools::stringIsEmpty(path)) {
        logger->logError("The path to the session.properties file was empty!");
        return false;
    }

    reader.parseFile(path);
    if (!reader.parsed) {
        std::string line = "Unable to parse the session.properties file at '" + path + "'.";
        if (reportErrors) {
            logger->logError(line);
        } else {
            logger->logDebug(line);
        }
        return false;
    }
    return gatherData(&reader);
}

// The values are stored one after another without rollback: when storing the DPSK fails, the
// result is false but the enrolment GUID and the token are already in the runtime data.
bool ParseSessionProperties::gatherData(ResourceParser* reader)
{
    Logger* logger = Logger::getInstance();
    if (reader == nullptr) {
        logger->logError("A NULL resource parser was provided while trying to gather session.properties data!?");
        return false;
    }
    if (!reader->parsed) {
        logger->logError("DEVELOPER ERROR : Invalid use of ParseSessionProperties::gatherData()!  You *MUST* have "
                         "parsed the session.properties file first!");
        return false;
    }
    if (runtimeData == nullptr) {
        logger->logError("Unable to store the session.properties values: there is no runtime data!");
        return false;
    }

    // Each value is stored before it is named in a log line: storing registers
    // it with the log's masking, so the line shows the marker instead.
    std::string guid = reader->getByName(kEnrollmentGuidKey);
    if (StringTools::stringIsEmpty(guid)) {
        logger->logDebug("No enrollment GUID was included in the session.properties file.");
    } else {
        runtimeData->setEnrollmentId(guid);
        logger->logDebug("The enrollment GUID is : " + guid);
    }

    std::string token = reader->getByName(kAuthorizationTokenKey);
    if (StringTools::stringIsEmpty(token)) {
        logger->logDebug("No authorization token was included in the session.properties file.");
    } else {
        runtimeData->setAuthorizationToken(token);
        // The text is fixed, so this line does not depend on masking.
        logger->logDebug("The authorization token is : [Removed]");
    }

    bool result = true;
    // An empty string stands for a missing DPSK as well as one that did not decode. Neither
    // changes the result, and the runtime data keeps the DPSK it had.
    std::string dpsk = getDpskValue(reader);
    if (dpsk.empty()) {
        logger->logDebug("No DPSK value was included in the session.properties file.");
    } else {
        logger->logDebug("A DPSK value was included in the session.properties file.");
        // The blob gets the characters without a terminating zero: a key of 8 characters is stored
        // as 8 bytes.
        std::vector<char> bytes(dpsk.begin(), dpsk.end());
        auto blob = std::make_unique<BlobObject>();
        if (!blob->set(bytes.data(), static_cast<unsigned int>(bytes.size())) || blob->isEmpty()) {
            logger->logError("Unable to store the DPSK data!");
            result = false;
        } else {
            // release() gives up ownership, so the blob is left to the runtime data. On the
            // failing branch the unique_ptr still owns it and deletes it.
            runtimeData->setDpsk(blob.release());
        }
    }
    return result;
}

std::string ParseSessionProperties::getDpskValue(ResourceParser* reader)
{
    Logger* logger = Logger::getInstance();
    if (reader == nullptr) {
        logger->logError("A NULL resource parser was provided while trying to gather session.properties data!?");
        return "";
    }
    if (!reader->parsed) {
        logger->logError("DEVELOPER ERROR : Invalid use of ParseSessionProperties::getDpskValue()!  You *MUST* have "
                         "parsed the session.properties file first!");
        return "";
    }

    std::string obfuscated = reader->getByName(kDpskKey);
    if (StringTools::stringIsEmpty(obfuscated)) {
        return "";
    }
    // The obfuscated form opens the key to anyone holding the program, so it
    // is masked like the key itself.
    logger->banish(obfuscated, "[DPSK]");

    std::vector<char> buffer(obfuscated.begin(), obfuscated.end());
    // The decoder receives only a pointer, without a length, so the zero marks where its input
    // ends.
    buffer.push_back('\0');
    Encoder encoder;
    std::unique_ptr<char, FreeDeleter> plain(encoder.nrvDeobfuscate(buffer.data()));
    // A null result and an empty string are treated alike; the null test has to come first because
    // the second one dereferences the pointer.
    if (plain == nullptr || plain.get()[0] == '\0') {
        logger->logWarning("A DPSK was provided, but decoding it resulted in an empty value!");
        return "";
    }
    // Copied as a C string, so the value ends at the first zero byte. The copy is needed because
    // the decoder's buffer is freed on return.
    std::string value(plain.get());
    // Masking is registered before the value is returned, so that it already applies when the
    // caller logs.
    logger->banish(value, "[DPSK]");
    logger->logDebug("A DPSK was read.");
    return value;
}

}  // namespace nrv
