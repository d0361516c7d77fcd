#include "config/configparser.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "config/networkelement.h"
#include "config/yxml.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

// The tokenizer's name stack: bounds the nesting depth and the name lengths together.
constexpr std::size_t kNameStackSize = YXML_DEFAULT_STACK_SIZE;
constexpr std::size_t kReadChunk = 64 * 1024;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// Where a byte stands, counted the way an editor shows it: lines from 1 (CR, LF and CR LF
// each end one), columns from 1 on every line. The tokenizer's own column starts the lines
// after the first at 2, so the syntax-error line is worked out again from the bytes.
struct TextPosition {
    uint64_t line = 1;
    uint64_t column = 0;  // bytes of the current line seen so far
    bool afterCr = false;

    void advance(unsigned char c)
    {
        if (c == '\r' || (c == '\n' && !afterCr)) {
            ++line;
            column = 0;
        } else if (c != '\n') {
            ++column;
        }
        afterCr = c == '\r';
    }

    // "(Line : 3  Char : 5)": where the next byte stands, as every line of the reader that names
    // a place in the file writes it.
    std::string describe() const
    {
        return "(Line : " + StringTools::stringFromUint64t(line) +
               "  Char : " + StringTools::stringFromUint64t(column + 1) + ")";
    }

    void advance(const char* data, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i)
            advance(static_cast<unsigned char>(data[i]));
    }

    // Moves past a whole chunk the tokenizer has taken without complaint. The tokenizer counts
    // line breaks exactly as advance() does, so only the length of the last line is looked for:
    // no second pass over every byte, and no need to read the input again (it may be a pipe).
    void skip(const char* data, std::size_t length, uint64_t lineAfter)
    {
        if (length == 0)
            return;
        std::size_t start = length;
        while (start > 0 && data[start - 1] != '\n' && data[start - 1] != '\r')
            --start;
        column = start == 0 ? column + length : length - start;
        line = lineAfter;
        afterCr = data[length - 1] == '\r';
    }
};

}  // namespace

// One run of the tokenizer over the document, handing its tokens to the tree.
class ConfigParser::Feeder {
public:
    explicit Feeder(NetworkElement* root) : mRoot(root)
    {
        yxml_init(&mTokenizer, mStack, sizeof(mStack));
    }

    // 0 while the document is fine so far, else the failure code. The document arrives in
    // chunks, in order.
    int feed(const char* data, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i) {
            int result = yxml_parse(&mTokenizer, static_cast<unsigned char>(data[i]));
            if (result == yxml_none)
                continue;
            if (result < 0) {
                mErrorAt = mChunkStart;
                mErrorAt.advance(data, i);
            }
            if (result == yxml_content) {
                appendToken(mText);
                continue;
            }
            int code = handle(result);
            if (code != 0) {
                if (result > 0) {
                    // The tree refused what it was handed: the element's own lines say why, this
                    // one where (the byte that completed the tag or the attribute).
                    TextPosition at = mChunkStart;
                    at.advance(data, i);
                    Logger::getInstance()->logError("Failed to parse the configuration file at " + mRefused + ". " +
                                                    at.describe());
                }
                return code;
            }
        }
        mChunkStart.skip(data, length, mTokenizer.line);
        return 0;
    }

    bool elementsOpen() const { return !mOpenNames.empty(); }

    // Where the document stopped and which element it left open.
    std::string describeEnd() const
    {
        return mChunkStart.describe() + " <" + (mOpenNames.empty() ? std::string() : mOpenNames.back()) +
               "> is not closed.";
    }

private:
    int handle(int result)
    {
        switch (result) {
        case yxml_content:
            appendToken(mText);
            return 0;
        case yxml_element_start:
            flushText();
            mOpenNames.emplace_back(mTokenizer.element_name);
            if (mRoot->startElement(mOpenNames.back()))
                return 0;
            mRefused = "the start of <" + mOpenNames.back() + ">";
            return kErrorStartHandler;
        case yxml_element_end: {
            flushText();
            std::string name;
            if (!mOpenNames.empty()) {
                name = std::move(mOpenNames.back());
                mOpenNames.pop_back();
            }
            if (mRoot->endElement(name))
                return 0;
            mRefused = "the end of <" + name + ">";
            return kErrorEndHandler;
        }
        case yxml_attribute_value:
            appendToken(mAttributeValue);
            return 0;
        case yxml_attribute_end:
            if (!mRoot->handleAttribute(mTokenizer.attribute_name, mAttributeValue)) {
                mRefused = std::string("the attribute '") + mTokenizer.attribute_name + "'";
                return kErrorAttributeHandler;
            }
            mAttributeValue.clear();
            return 0;
        case yxml_attribute_start:
        case yxml_pi_start:
        case yxml_pi_content:
        case yxml_pi_end:
            return 0;
        case yxml_error_eof:
            Logger::getInstance()->logError("Unexpected end of file while parsing the configuration! " +
                                            mErrorAt.describe());
            return kErrorTokenizerBase + result;
        case yxml_error_reference:
            Logger::getInstance()->logError(
                "Invalid character or entity reference error while parsing the configuration file! " +
                mErrorAt.describe());
            return kErrorTokenizerBase + result;
        case yxml_error_close:
            Logger::getInstance()->logError("A close tag didn't line up with an open tag of the same name while "
                                            "parsing the configuration file! " + mErrorAt.describe());
            return kErrorTokenizerBase + result;
        case yxml_error_stack:
            Logger::getInstance()->logError("XML parser stack overflow while parsing the configuration file! " +
                                            mErrorAt.describe());
            return kErrorTokenizerBase + result;
        case yxml_error_syntax:
            Logger::getInstance()->logError("Syntax error while parsing the configuration file. " +
                                            mErrorAt.describe());
            return kErrorTokenizerBase + result;
        default:
            Logger::getInstance()->logError("Failed to parse the configuration data!  (Unknown reason.)");
            return kErrorTokenizerBase;
        }
    }

    // Almost every text token is a single byte.
    void appendToken(std::string& to) const
    {
        if (mTokenizer.token_data[1] == 0)
            to.push_back(mTokenizer.token_data[0]);
        else
            to.append(mTokenizer.token_data);
    }

    // Text reaches the tree in runs rather than byte by byte; the tree only
    // appends it, so the result is the same.
    void flushText()
    {
        if (!mText.empty()) {
            mRoot->characters(std::move(mText));
            mText.clear();
        }
    }

    NetworkElement* mRoot;
    TextPosition mChunkStart;  // where the current chunk begins
    TextPosition mErrorAt;     // where the byte the tokenizer refused stands
    yxml_parser mTokenizer;
    char mStack[kNameStackSize];
    std::vector<std::string> mOpenNames;
    std::string mText;
    std::string mAttributeValue;
    std::string mRefused;  // what the tree refused, for the line that says where
};

ConfigParser::ConfigParser(RuntimeData* runtimeData, std::string path, std::string text)
    : mConfigFilePath(StringTools::normalizeSlashes(path)), mConfigText(text), mRuntimeData(runtimeData)
{
    if (mRuntimeData)
        mRuntimeData->setConfigurationFilePath(mConfigFilePath);
}

ConfigParser::~ConfigParser() = default;

bool ConfigParser::parseConfiguration()
{
    if (!mRuntimeData) {
        Logger::getInstance()->logError("No runtime data object passed to parseConfiguration()!");
        return false;
    }
    Logger::getInstance()->logInfo("Loading configuration from : " + mConfigFilePath);

    std::unique_ptr<FILE, FileCloser> file(std::fopen(mConfigFilePath.c_str(), "r"));
    if (!file) {
        int error = errno;
        Logger::getInstance()->logError("Unable to open configuration file! (errno = " + StringTools::fromInt(error) +
                                        ", strerror = '" + std::strerror(error) + "')");
        mErrorCode = kErrorOpenFile;
        sendNotification(kStatusOpenFailed);
        return false;
    }

    mConfigurationData = new NetworkElement();
    auto feeder = std::make_unique<Feeder>(mConfigurationData);
    std::vector<char> chunk(kReadChunk);
    std::size_t got;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) {
        int code = feeder->feed(chunk.data(), got);
        if (code != 0) {
            parseFailedCleanup(code);
            return false;
        }
    }
    file.reset();
    return finishParse(*feeder);
}

bool ConfigParser::parseBuffer(const char* data, std::size_t length)
{
    mConfigurationData = new NetworkElement();
    auto feeder = std::make_unique<Feeder>(mConfigurationData);
    int code = data ? feeder->feed(data, length) : 0;
    if (code != 0) {
        parseFailedCleanup(code);
        return false;
    }
    return finishParse(*feeder);
}

bool ConfigParser::finishParse(Feeder& feeder)
{
    if (feeder.elementsOpen()) {
        Logger::getInstance()->logError(
            "Failed to parse the configuration file.   It appears to have been truncated. " + feeder.describeEnd());
        // Nobody takes the tree of a failed parse: release it here.
        delete mConfigurationData;
        mConfigurationData = nullptr;
        return false;
    }
    return true;
}

void ConfigParser::sendNotification(int status)
{
    if (!mRuntimeData)
        return;
    LibNrvWorkerCallbacks* callbacks = mRuntimeData->getCallbacks();
    if (callbacks)
        callbacks->statusUpdate(status);
}

void ConfigParser::parseFailedCleanup(int code)
{
    mErrorCode = code;
    sendNotification(kStatusParseFailed);
    delete mConfigurationData;
    mConfigurationData = nullptr;
}

uint32_t ConfigParser::idFromString(std::string text)
{
    constexpr unsigned long kMax = 0xFFFFFFFFul;
    unsigned long value = StringTools::ulongFromString(text);
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = i < text.size() && text[i] == '-';
    // Beyond 32 bits the C library's unsigned conversion answers its maximum;
    // a negative number within range wraps.
    unsigned long magnitude = negative ? 0ul - value : value;
    if (magnitude > kMax)
        return static_cast<uint32_t>(kMax);
    return static_cast<uint32_t>(value & kMax);
}

}  // namespace nrv
