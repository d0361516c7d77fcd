#include "proxy/dconfhelper.h"

#include <cstdint>

#include <unistd.h>

#include "linux/osfilesystemutils.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

const char* const kToolPlaces[] = {"/usr/bin/dconf", "/bin/dconf"};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string withoutLineBreaks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '\r' && c != '\n') out += c;
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void appendUtf8(std::string& out, uint32_t code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Reads one quoted GVariant string starting at text[pos] (the quote) and leaves pos after the
// closing quote (or at the end when there is none). The tool prints a string in double quotes
// when it holds an apostrophe, and escapes backslashes, the quote and control characters.
std::string readQuoted(const std::string& text, std::size_t& pos) {
    const char quote = text[pos++];
    std::string out;
    while (pos < text.size()) {
        char c = text[pos++];
        if (c == quote) return out;
        if (c != '\\' || pos >= text.size()) {
            out += c;
            continue;
        }
        char e = text[pos++];
        switch (e) {
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        case 'u':
        case 'U': {
            const std::size_t digits = e == 'u' ? 4 : 8;
            uint32_t code = 0;
            std::size_t used = 0;
            while (used < digits && pos < text.size() && hexDigit(text[pos]) >= 0) {
                code = code * 16 + static_cast<uint32_t>(hexDigit(text[pos]));
                ++pos;
                ++used;
            }
            if (used == digits) {
                appendUtf8(out, code);
            } else {
                out += e;
                out.append(text, pos - used, used);
            }
            break;
        }
        default: out += e; break;
        }
    }
    return out;
}

// The value inside a quoted GVariant string. Line breaks and tabs are written as escapes too,
// so that the text the tool takes stays on one line.
std::string escaped(const std::string& value, char quote) {
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c == '\\' || c == quote) out += '\\';
            out += c;
            break;
        }
    }
    return out;
}

}  // namespace

struct DConfHelper::OperationTexts {
    const char* blankKey;
    const char* toolMissing;
    const char* failedCode;
};

DConfHelper::DConfHelper(RuntimeData* runtimeData) : mCommand(runtimeData), mRuntimeData(runtimeData) {}

bool DConfHelper::findDConfExe(bool reportMissing) {
    if (!StringTools::stringIsEmpty(mToolPath)) return true;
    OsFileSystemUtils fileSystem;
    for (const char* place : kToolPlaces) {
        if (access(place, X_OK) == 0 && fileSystem.fileExists(place)) {
            mToolPath = place;
            break;
        }
    }
    if (mToolPath.empty()) {
        std::string found = mCommand.executeBinary("which dconf", false);
        if (StringTools::stringIsEmpty(found)) {
            if (reportMissing) {
                log()->logError("Unable to locate the dconf executable!");
            } else {
                log()->logDebug("Unable to locate the dconf executable!");
            }
            return false;
        }
        mToolPath = trimmed(withoutLineBreaks(found));
    }
    log()->logDebugEncoded("Found DConf at : " + mToolPath);
    return true;
}

int DConfHelper::executeDConf(std::string parameters, std::string& output, std::string& errorOutput) {
    if (StringTools::stringIsEmpty(parameters)) {
        log()->logError("No parameters were provided for DConf!");
        return -1;
    }
    if (StringTools::stringIsEmpty(mToolPath)) {
        log()->logError("Unable to locate the DConf app to execute!");
        return -1;
    }
    const std::string line = OsExecuteCommand::shellQuote(mToolPath) + " " + parameters;
    log()->logDebugEncoded("Executing : " + line);
    output = mCommand.executeBinary(line, false);
    errorOutput = mCommand.getStdErrOutput();
    return mCommand.getLastReturnCode();
}

bool DConfHelper::runOnKey(const char* operation, const std::string& key, const std::string* value,
                           const OperationTexts& texts, std::string& output) {
    if (StringTools::stringIsEmpty(key)) {
        log()->logError(texts.blankKey);
        return false;
    }
    if (!findDConfExe()) {
        log()->logError(texts.toolMissing);
        return false;
    }
    std::string parameters = std::string(operation) + " " + OsExecuteCommand::shellQuote(key);
    if (value != nullptr) parameters += " " + OsExecuteCommand::shellQuote(*value);
    std::string errorOutput;
    const int code = executeDConf(parameters, output, errorOutput);
    if (code != 0) {
        log()->logError(std::string(texts.failedCode) + StringTools::fromInt(code) + ")");
        return false;
    }
    if (!StringTools::stringIsEmpty(errorOutput)) {
        log()->logDebugEncoded("Got STDERR result from dconf : " + errorOutput);
    }
    return true;
}

bool DConfHelper::resetKey(std::string key) {
    static const OperationTexts texts = {"No key path was specified while trying to reset a dconf key!",
                                         "Unable to reset a dconf key/value pair!",
                                         "Unable to reset a dconf key/value pair!  (Error code : "};
    std::string output;
    return runOnKey("reset", key, nullptr, texts, output);
}

bool DConfHelper::readRawKey(std::string key, std::string& value) {
    static const OperationTexts texts = {"No key path was specified while trying to read a dconf key!",
                                         "Unable to read a dconf key/value pair!",
                                         "Unable to read a dconf key/value pair!  (Error code : "};
    if (!runOnKey("read", key, nullptr, texts, value)) return false;
    log()->logDebug("Result : " + value);
    return true;
}

bool DConfHelper::writeRawKey(std::string key, std::string value) {
    static const OperationTexts texts = {"No key path was specified while trying to write a dconf key!",
                                         "Unable to set a dconf key/value pair!",
                                         "Unable to write a dconf key/value pair!  (Error code : "};
    std::string output;
    return runOnKey("write", key, &value, texts, output);
}

bool DConfHelper::readIntKeyAsString(std::string key, std::string& value) {
    if (!readRawKey(key, value)) return false;
    value = withoutLineBreaks(value);
    return true;
}

bool DConfHelper::readStringKey(std::string key, std::string& value) {
    std::string raw;
    if (!readRawKey(key, raw)) return false;
    value = stripResult(raw);
    return true;
}

bool DConfHelper::readStringArray(std::string key, std::vector<std::string>& values) {
    std::string raw;
    if (!readRawKey(key, raw)) return false;
    values = parseStringArray(raw);
    return true;
}

bool DConfHelper::writeStringKey(std::string key, std::string value) {
    return writeRawKey(key, quoteString(value));
}

bool DConfHelper::writeIntKeyAsString(std::string key, std::string value) {
    if (!StringTools::stringIsNumeric(value)) {
        log()->logError("The value provided to write to '" + key + "' was not an integer value!");
        return false;
    }
    return writeRawKey(key, value);
}

bool DConfHelper::writeStringArray(std::string key, std::vector<std::string> values) {
    const std::string text = quoteStringArray(values);
    log()->logDebugEncoded("GVariant string array : " + text);
    log()->logDebug("GVariant string array : " + text);
    return writeRawKey(key, text);
}

std::string DConfHelper::stripResult(std::string text) {
    if (StringTools::stringIsEmpty(text)) {
        log()->logDebug("The result string to strip was empty!  Returning an empty string!");
        return "";
    }
    const std::string value = withoutLineBreaks(trimmed(text));
    if (value.empty() || (value[0] != '\'' && value[0] != '"')) return value;
    std::size_t pos = 0;
    return readQuoted(value, pos);
}

std::vector<std::string> DConfHelper::parseStringArray(std::string text) {
    std::string value = withoutLineBreaks(trimmed(text));
    // An empty list is printed with its type, since the tool cannot infer it from "[]".
    if (StringTools::startsWith(value, "@as")) value = trimmed(value.substr(3));
    std::vector<std::string> items;
    std::size_t pos = 0;
    if (pos < value.size() && value[pos] == '[') ++pos;
    while (pos < value.size()) {
        char c = value[pos];
        if (c == ']') break;
        if (isBlank(c) || c == ',') {
            ++pos;
            continue;
        }
        if (c == '\'' || c == '"') {
            items.push_back(readQuoted(value, pos));
            continue;
        }
        // A bare item (the tool never prints one, but a hand-written value may hold it).
        std::size_t end = value.find_first_of(",]", pos);
        if (end == std::string::npos) end = value.size();
        items.push_back(trimmed(value.substr(pos, end - pos)));
        pos = end;
    }
    return items;
}

std::string DConfHelper::quoteString(const std::string& value) { return "\"" + escaped(value, '"') + "\""; }

std::string DConfHelper::quoteStringArray(const std::vector<std::string>& values) {
    if (values.empty()) return "@as []";
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ",";
        text += "'" + escaped(values[i], '\'') + "'";
    }
    return text + "]";
}

}  // namespace nrv
