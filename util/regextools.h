#ifndef NRV_UTIL_REGEXTOOLS_H
#define NRV_UTIL_REGEXTOOLS_H

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include <string>
#include <vector>

namespace nrv {

// Matching and sed-like substitution (s/pattern/replacement/flags) over the 8-bit PCRE2 library.
// An object keeps the compiled pattern and match data of its last match until the next match,
// freePcrePointers() or its destruction. Users make one local object per call.
class RegexTools {
public:
    RegexTools();
    ~RegexTools();

    RegexTools(const RegexTools&) = delete;
    RegexTools& operator=(const RegexTools&) = delete;

    void freePcrePointers();

    // PCRE2's match result (>= 1 on a match, -1 on no match, other negative codes on errors),
    // or -1000 when the pattern does not compile.
    int regexMatchIntResult(std::string source, std::string pattern);
    bool regexMatch(std::string source, std::string pattern);

    // The source with the first (or, with global, every) match replaced; the source unchanged
    // when nothing matches; "" on any error.
    std::string regexReplace(std::string source, std::string pattern, std::string replacement, bool global);

    // Applies a rule written s/pattern/replacement/flags to the source.
    std::string parsedReplacementRegex(std::string source, std::string expression);

    std::vector<std::string> regexAwareSplitString(std::string text, char delimiter);
    std::string getFlagsStringPart(std::vector<std::string> parts, bool wanted);
    bool stringContainsFlag(std::string text, char flag);
    std::string pcre2ErrorToString(int code);

private:
    pcre2_code* mCompiled;
    pcre2_match_data* mMatchData;
};

} // namespace nrv

#endif
