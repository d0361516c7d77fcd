/*
 * Checks the content section of a configuration text against the checksum held in its parsed tree.
 * contentBounds() finds the section's limits, checksummedSlice() cuts it out and normalises
 * ampersands, checksumDigest() encodes the slice, and checksumIsValid() compares the digest with
 * mChecksum. runValidationChecks() has to run before isConfigurationValid() can report valid or
 * invalid; haveData, checksRun and checksumPassed carry the outcome between the two.
 */
#include "worker/validateconfiguration.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "config/networkelement.h"
#include "util/encoder.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

// Lets unique_ptr release the buffer that Encoder::encode() returns with std::free instead of
// delete.
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

// The slash ends a name, so a self-closing content tag without a space still gives the name
// content. A colon does not, so a prefixed name never equals the plain one.
bool isNameCharacter(char c)
{
    return c != '>' && c != '/' && c != '=' && c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

// Where a construct that starts at "<" ends: the position behind it, or npos
// when the text ends first.
std::size_t behind(const std::string& text, std::size_t from, const char* terminator)
{
    std::size_t found = text.find(terminator, from);
    return found == std::string::npos ? found : found + std::strlen(terminator);
}

// End of a start or end tag that begins at open, with quoted attribute values
// (which may hold ">") skipped; npos when the text ends first.
std::size_t tagEnd(const std::string& text, std::size_t open, bool& selfClosing)
{
    char quote = 0;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        char c = text[i];
        if (quote != 0) {
            // Only the quote character that opened the value closes it, so an apostrophe inside
            // double quotes changes nothing.
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            selfClosing = text[i - 1] == '/';
            return i + 1;
        }
    }
    return std::string::npos;
}

}  // namespace

// The section is found as the reader finds elements: markup inside comments,
// CDATA sections, processing instructions and declarations is text, not an
// element. The reader keeps the last <content> and the last <network> it
// meets, so a document with more than one of either could show the reader
// something other than what was digested: it has no section.
bool ValidateConfiguration::contentBounds(const std::string& text, std::size_t& begin, std::size_t& end)
{
    int contents = 0;
    int networks = 0;
    int contentCloses = 0;
    begin = std::string::npos;
    end = std::string::npos;
    std::size_t i = text.find('<');
    while (i != std::string::npos && i < text.size()) {
        std::size_t next;
        // The longer openers are tested before the bare declaration opener, which is a prefix of
        // both; in the other order a comment could end at a bracket inside it. Each search starts
        // behind the opener, so a comment's opening dashes cannot count as its terminator.
        if (text.compare(i, 4, "<!--") == 0) {
            next = behind(text, i + 4, "-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            next = behind(text, i + 9, "]]>");
        } else if (text.compare(i, 2, "<?") == 0) {
            next = behind(text, i + 2, "?>");
        } else if (text.compare(i, 2, "<!") == 0) {
            bool ignored = false;
            next = tagEnd(text, i, ignored);
        } else {
            const bool closing = text.compare(i, 2, "</") == 0;
            std::size_t nameStart = i + (closing ? 2 : 1);
            std::size_t nameEnd = nameStart;
            while (nameEnd < text.size() && isNameCharacter(text[nameEnd])) {
                ++nameEnd;
            }
            const std::string name = text.substr(nameStart, nameEnd - nameStart);
            bool selfClosing = false;
            next = tagEnd(text, i, selfClosing);
            if (name == "content") {
                if (closing) {
                    // Only the close of the one open section counts.
                    if (begin == std::string::npos || ++contentCloses > 1) {
                        return false;
                    }
                    // With a plain content start tag at 0 followed by ab, begin is 9 and end is
                    // 11, where the closing tag starts, so the slice is ab.
                    end = i;
                } else if (++contents > 1 || next == std::string::npos) {
                    return false;
                } else if (selfClosing) {
                    // Equal bounds give an empty slice, and counting the section as closed makes a
                    // later closing tag reject the document.
                    begin = next;
                    end = next;
                    ++contentCloses;
                } else {
                    begin = next;
                }
            } else if (name == "network" && !closing && ++networks > 1) {
                return false;
            }
        }
        // An unterminated construct stops the scan without rejecting the text; a section still
        // open then keeps end at npos.
        if (next == std::string::npos) {
            break;
        }
        i = text.find('<', next);
    }
    return begin != std::string::npos;
}

bool ValidateConfiguration::checksummedSlice(const std::string& text, std::string& slice)
{
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!contentBounds(text, begin, end)) {
        return false;
    }
    // An unclosed section runs to the end of the text.
    std::string section = end == std::string::npos ? text.substr(begin) : text.substr(begin, end - begin);
    // An ampersand between spaces is digested in its escaped form, so both spellings give the same
    // digest.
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

// Nothing is read or digested yet. haveData looks at the stored path because the parameter has
// been moved from, and an empty path makes it false even when a text is given.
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
        // Read only when no text was passed in. Binary mode keeps line endings as stored, since a
        // translated one would change the digest.
        std::ifstream file(configurationFilePath, std::ios::in | std::ios::binary);
        if (!file.is_open()) {
            // Leaves haveData alone, so a file that cannot be opened counts as invalid, whereas a
            // missing tree or an empty text counts as no data.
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
    // Tested before checksRun because a run can itself clear haveData; the answer is then no data,
    // not invalid.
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
