// Percent-encoding of values placed in URLs and form bodies.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace nrv {

// Stateless: each call uses a libcurl easy handle of its own, so any thread and
// any caller without an HTTP object (the logger's masking) may use it. Both
// consider the text only up to its first NUL byte.
class UrlEncoding {
public:
    // Only ASCII letters, digits, "_" and "~" stay literal; every other byte
    // becomes "%" and two upper-case hex digits (a blank is "%20", never "+").
    static std::string encode(std::string text);
    // Each "%" with two hex digits (either case) becomes that byte; "+" stays.
    // The result ends at a decoded NUL byte.
    static std::string decode(std::string text);
    // The standard form others (libcurl, browsers, servers) produce: the
    // unreserved letters, digits, "-", ".", "_" and "~" stay, every other byte
    // becomes "%" and two hex digits in the case asked for.
    static std::string encodeStandard(const std::string& text, bool lowerCaseHex);
    // text with the user name and password taken out of every URL in it
    // ("https://user:pass@host/" -> "https://host/").
    static std::string withoutUserInfo(std::string text);
    // Where the user information ("user:pass") of every URL in text stands: its first byte and
    // its length (without the "@").
    static std::vector<std::pair<std::size_t, std::size_t>> userInfoSpans(const std::string& text);
};

}  // namespace nrv
