/*
 * Runs PCRE2 matches and substitutions, including sed-like expressions such as "s/foo/bar/gi". An
 * expression is split at its slashes, its flags are folded into the pattern as an inline option
 * group, and the result goes through the same replace path as a plain pattern. Each match or
 * replace starts in regexMatchIntResult, which compiles the pattern anew and leaves it in the
 * object, where the substitution picks it up. Because each such call frees the previous pattern,
 * one object must not be used by two threads at once.
 */
#include "util/regextools.h"

#include "util/logger.h"
#include "util/stringtools.h"

#include <cstring>

namespace nrv {

namespace {

// Fallback texts for codes PCRE2 has no message for, in PCRE2's numbering of match errors
// starting at -29.
constexpr const char* kMatchErrorTexts[] = {
    "Bad data",                   // -29
    "Mixed tables",               // -30
    "Bad magic",                  // -31
    "Bad mode",                   // -32
    "Bad offset",                 // -33
    "Bad option",                 // -34
    "Bad replacement",            // -35
    "Bad UTF offset",             // -36
    "Callout error",              // -37
    "(dfa) Bad restart",          // -38
    "(dfa) Recursion error",      // -39
    "(dfa) Ucond error",          // -40
    "(dfa) Ufunc error",          // -41
    "(dfa) Uitem error",          // -42
    "(dfa) Wssize error",         // -43
    "Internal error",             // -44
    "JIT bad option error",       // -45
    "JIT stack limit error",      // -46
    "Match limit error",          // -47
    "Insufficient memory",        // -48
    "No substring found",         // -49
    "No unique substring found",  // -50
    "Null error",                 // -51
    "Recusion loop error",        // -52
    "Recursion limit exceeded",   // -53
    "Unavailable",                // -54
    "Unset error",                // -55
    "Bad offset limit",           // -56
    "Bad rep escape",             // -57
    "Bad rep missing brace",      // -58
    "Bad substitution",           // -59
    "Bad substitution pattern",   // -60
    "Too many replacements",      // -61
    "Bad serilization data",      // -62
};
// Both bounds must move with the table: the index is kFirstTableCode - code, so -29 reads entry 0
// and -62 reads entry 33, the last.
constexpr int kFirstTableCode = -29;
constexpr int kLastTableCode = -62;

// Lies outside the codes that ownErrorText knows, so a failed compile can't be taken for a match
// result. It is negative, like the match errors, so callers' tests for a failure catch it too.
constexpr int kCompileFailed = -1000;
// Counts the terminating zero that PCRE2 writes, so a rewritten text can hold at most 1023 bytes.
constexpr std::size_t kSubstituteBufferSize = 1024;
constexpr std::size_t kErrorBufferSize = 1024;

std::string ownErrorText(int code) {
    if (code == 0) {
        return "No error";
    }
    if (code == -1) {
        return "No match";
    }
    if (code == -2) {
        return "Partial match";
    }
    // Each UTF range is numbered from 1 again: -3 gives UTF8_ERR1 and -23 gives UTF8_ERR21, while
    // -24 starts over at UTF16_ERR1 and -27 at UTF32_ERR1.
    if (code <= -3 && code >= -23) {
        return "PCRE2_ERROR_UTF8_ERR" + StringTools::fromInt(-2 - code) + "  (UTF-8 validity check)";
    }
    if (code <= -24 && code >= -26) {
        return "PCRE2_ERROR_UTF16_ERR" + StringTools::fromInt(-23 - code) + "  (UTF-16 validity check)";
    }
    if (code <= -27 && code >= -28) {
        return "PCRE2_ERROR_UTF32_ERR" + StringTools::fromInt(-26 - code) + "  (UTF-32 validity check)";
    }
    if (code <= kFirstTableCode && code >= kLastTableCode) {
        return kMatchErrorTexts[kFirstTableCode - code];
    }
    return "Unknown error " + StringTools::fromInt(code);
}

} // namespace

RegexTools::RegexTools() : mCompiled(nullptr), mMatchData(nullptr) {}

RegexTools::~RegexTools() { freePcrePointers(); }

void RegexTools::freePcrePointers() {
    if (mMatchData != nullptr) {
        pcre2_match_data_free(mMatchData);
    }
    if (mCompiled != nullptr) {
        pcre2_code_free(mCompiled);
    }
    // Clearing both pointers lets this run again without a double free: it is called at the start
    // of each match and once more by the destructor, also after a compile that failed.
    mMatchData = nullptr;
    mCompiled = nullptr;
}

// Returns PCRE2's own result: zero or more for a match, PCRE2_ERROR_NOMATCH for none, other
// negative values for errors, or kCompileFailed. On a match the compiled pattern stays in
// mCompiled until the next call.
int RegexTools::regexMatchIntResult(std::string source, std::string pattern) {
    freePcrePointers();

    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    mCompiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), PCRE2_ZERO_TERMINATED, 0, &errorCode,
                              &errorOffset, nullptr);
    if (mCompiled == nullptr) {
        Logger::getInstance()->logError("Unable to compile pre-credential regex!  Error " +
                                        pcre2ErrorToString(errorCode) + "\n");
        return kCompileFailed;
    }

    // Sized from the pattern, so there is room for each of its capture groups. It has to be
    // created after the compile.
    mMatchData = pcre2_match_data_create_from_pattern(mCompiled, nullptr);
    if (mMatchData == nullptr) {
        // pcre2_match needs match data; without it there is nothing to match into.
        Logger::getInstance()->logError("Unable to allocate the match data for a regex match!");
        return PCRE2_ERROR_NOMEMORY;
    }

    // The source counts up to its first NUL, as the C string PCRE2 is handed.
    const std::size_t length = std::strlen(source.c_str());
    // The search starts at offset 0 without options, so the pattern may match anywhere in the
    // source unless it anchors itself.
    return pcre2_match(mCompiled, reinterpret_cast<PCRE2_SPTR>(source.c_str()), length, 0, 0, mMatchData, nullptr);
}

// No match and an error both give false; only the log tells them apart, with a debug line for the
// first and an error line for the second. A pattern that doesn't compile is logged twice, once
// with PCRE2's message and once here as code -1000.
bool RegexTools::regexMatch(std::string source, std::string pattern) {
    const int result = regexMatchIntResult(source, pattern);
    if (result >= 0) {
        return true;
    }
    if (result == PCRE2_ERROR_NOMATCH) {
        Logger::getInstance()->logDebug("The source string did not contain any values that matched the regex of '" +
                                        pattern + "'.");
        return false;
    }
    Logger::getInstance()->logError("Error running regex match.  Error code : " + StringTools::fromInt(result));
    return false;
}

// Gives back the source unchanged when nothing matches, but an empty string when the pattern, the
// match or the substitution fails. An empty result can therefore also be a genuine one, where the
// whole text was replaced by nothing.
std::string RegexTools::regexReplace(std::string source, std::string pattern, std::string replacement, bool global) {
    // This call also compiles the pattern that pcre2_substitute uses below, so it can't be dropped
    // as a mere check.
    const int matched = regexMatchIntResult(source, pattern);
    if (matched == PCRE2_ERROR_NOMATCH) {
        return source;
    }
    if (matched < 0) {
        Logger::getInstance()->logError("PCRE2 error : " + pcre2ErrorToString(matched) + "\n");
        return "";
    }

    PCRE2_UCHAR output[kSubstituteBufferSize];
    std::memset(output, 0, sizeof(output));
    PCRE2_SIZE outputLength = kSubstituteBufferSize;
    const std::size_t length = std::strlen(source.c_str());
    // Works from the start of the source again with match data of its own, since none is passed. A
    // result too long for the buffer comes back as a negative code and so ends in the empty
    // string, not in a shortened text. In the replacement, "$1" and the like insert groups, while
    // backslashes are plain characters because the extended syntax isn't asked for.
    const int result = pcre2_substitute(mCompiled, reinterpret_cast<PCRE2_SPTR>(source.c_str()), length, 0,
                                        global ? PCRE2_SUBSTITUTE_GLOBAL : 0, nullptr, nullptr,
                                        reinterpret_cast<PCRE2_SPTR>(replacement.c_str()), replacement.size(),
                                        output, &outputLength);
    if (result < 0) {
        Logger::getInstance()->logError("PCRE substitute error : " + pcre2ErrorToString(result) + "\n");
        return "";
    }

    // The written length never exceeds the buffer; the text ends at its first NUL.
    std::string rewritten(reinterpret_cast<const char*>(output), outputLength < kSubstituteBufferSize
                                                                     ? outputLength
                                                                     : kSubstituteBufferSize - 1);
    rewritten = std::string(rewritten.c_str());
    // The call receives the whole rewritten text, not just the inserted replacement, so double
    // backslashes that came from the source are in its reach too.
    return StringTools::replaceInString(rewritten, "\\\\", "\\", true, false);
}

// Takes "command/pattern/replacement/flags". For "s/foo/bar/gi" the parts are "s", "foo", "bar"
// and "gi", the pattern becomes "(?si-xm:foo)", and each match is replaced by "bar". A blank
// source or expression returns the source, while a wrong number of parts returns an empty string.
std::string RegexTools::parsedReplacementRegex(std::string source, std::string expression) {
    if (StringTools::stringIsEmpty(source)) {
        Logger::getInstance()->logWarning("No source string was specified in the call to parsedReplacementRegex()!");
        return source;
    }
    if (StringTools::stringIsEmpty(expression)) {
        Logger::getInstance()->logDebug("No regex provided for replacement.  Returning original string.");
        return source;
    }

    // The final slash is required even without flags: "s/a/b/" gives four parts, the last one
    // empty, but "s/a/b" gives three and is refused.
    const std::vector<std::string> parts = regexAwareSplitString(expression, '/');
    if (parts.size() != 4) {
        Logger::getInstance()->logError("Regex '" + expression +
                                        "' doesn't appear to have enough parts to make up a fully formed "
                                        "replacement regex!  (Expected 4, got " +
                                        StringTools::fromSizet(parts.size()) + ")");
        return "";
    }

    const std::string onFlags = getFlagsStringPart(parts, true);
    const std::string offFlags = getFlagsStringPart(parts, false);
    // g is no pattern option and can't go into the inline group, so it travels separately as the
    // substitute option.
    const bool global = stringContainsFlag(parts[3], 'g');

    // The group is non-capturing, so "$1" in the replacement still means the first group of the
    // caller's own pattern.
    const std::string wrapped = "(?" + onFlags + "-" + offFlags + ":" + parts[1] + ")";
    Logger::getInstance()->logDebug("Remapped regex to match on : " + wrapped);
    return regexReplace(source, wrapped, parts[2], global);
}

// Yields one part more than there are unescaped delimiters, so empty text gives a single empty
// part. An escaped delimiter stays in its part together with its backslash: "a\/b" split at "/"
// remains one part.
std::vector<std::string> RegexTools::regexAwareSplitString(std::string text, char delimiter) {
    std::vector<std::string> result;
    std::string current;
    std::size_t start = 0;
    if (!text.empty() && text[0] == delimiter) {
        result.push_back("");
        start = 1;
    }
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c != delimiter) {
            current += c;
            continue;
        }
        // Only the two characters before a delimiter decide: one backslash escapes it, two do not.
        const bool escaped = i >= 1 && text[i - 1] == '\\' && !(i >= 2 && text[i - 2] == '\\');
        if (escaped) {
            current += c;
        } else {
            result.push_back(current);
            current.clear();
        }
    }
    // The last part has no delimiter after it and is added here, even when empty.
    result.push_back(current);
    return result;
}

// Called once with true and once with false, it sorts the letters s, x, m and i into two lists,
// with each letter in exactly one of them. Every option is thus set explicitly, on or off, in the
// wrapped pattern.
std::string RegexTools::getFlagsStringPart(std::vector<std::string> parts, bool wanted) {
    if (parts.size() < 4) {
        return "";
    }
    const std::string& command = parts[0];
    const std::string& flags = parts[3];
    std::string result;
    // Looks only at the command, so the "s" of "s/foo/bar/" also lets a dot match line breaks, and
    // an "s" among the trailing flags has no effect. The letter i, in contrast, is read only from
    // the flags, and x and m from either place.
    if (stringContainsFlag(command, 's') == wanted) {
        result += "s";
    }
    if ((stringContainsFlag(command, 'x') || stringContainsFlag(flags, 'x')) == wanted) {
        result += "x";
    }
    if ((stringContainsFlag(command, 'm') || stringContainsFlag(flags, 'm')) == wanted) {
        result += "m";
    }
    if (stringContainsFlag(flags, 'i') == wanted) {
        result += "i";
    }
    return result;
}

bool RegexTools::stringContainsFlag(std::string text, char flag) { return text.find(flag) != std::string::npos; }

std::string RegexTools::pcre2ErrorToString(int code) {
    PCRE2_UCHAR buffer[kErrorBufferSize];
    const int length = pcre2_get_error_message(code, buffer, kErrorBufferSize);
    // PCRE2 returns a negative number for a code it doesn't know, and the texts of ownErrorText
    // take over then.
    if (length > 0) {
        return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    }
    return ownErrorText(code);
}

} // namespace nrv
