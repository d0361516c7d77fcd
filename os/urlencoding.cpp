#include "os/urlencoding.h"

#include <curl/curl.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <utility>

#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

struct EasyHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleDeleter>;

struct CurlStringDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

EasyHandle makeHandle()
{
    EasyHandle handle(curl_easy_init());
    if (!handle) {
        Logger::getInstance()->logError("Unable to initialize the HTTP library!");
    }
    return handle;
}

// Where the user information of every URL in text stands: its first byte and its length, the "@"
// that ends it left out.
std::vector<std::pair<std::size_t, std::size_t>> findUserInfo(const std::string& text)
{
    std::vector<std::pair<std::size_t, std::size_t>> found;
    std::size_t start = text.find("://");
    while (start != std::string::npos) {
        const std::size_t authority = start + 3;
        // The authority ends where the path, query or fragment starts, or
        // where the URL itself ends inside the surrounding text.
        std::size_t end = text.find_first_of("/?#\\ \t\r\n'\"<>", authority);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::size_t at = text.rfind('@', end == 0 ? 0 : end - 1);
        std::size_t next = authority;
        if (at != std::string::npos && at >= authority && at < end) {
            found.emplace_back(authority, at - authority);
            next = at + 1;
        }
        start = text.find("://", next);
    }
    return found;
}

}  // namespace

std::string UrlEncoding::encode(std::string text)
{
    std::string result;
    EasyHandle handle = makeHandle();
    if (handle) {
        const char* cText = text.c_str();
        CurlString escaped(curl_easy_escape(handle.get(), cText, static_cast<int>(std::strlen(cText))));
        if (escaped) {
            result = escaped.get();
        }
    }
    // libcurl leaves "-" and "." literal; they are encoded too, so that only
    // letters, digits, "_" and "~" stay as they are.
    result = StringTools::replaceInString(result, "-", "%2D");
    return StringTools::replaceInString(result, ".", "%2E");
}

std::string UrlEncoding::decode(std::string text)
{
    std::string result;
    EasyHandle handle = makeHandle();
    if (!handle) {
        return result;
    }
    const char* cText = text.c_str();
    CurlString unescaped(
        curl_easy_unescape(handle.get(), cText, static_cast<int>(std::strlen(cText)), nullptr));
    if (unescaped) {
        result = unescaped.get();
    }
    return result;
}

std::string UrlEncoding::encodeStandard(const std::string& text, bool lowerCaseHex)
{
    const char* digits = lowerCaseHex ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            result += c;
        } else {
            result += '%';
            result += digits[byte >> 4];
            result += digits[byte & 0x0f];
        }
    }
    return result;
}

std::string UrlEncoding::withoutUserInfo(std::string text)
{
    const auto spans = findUserInfo(text);
    // From the last to the first, so that the earlier places stay where they were found.
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        text.erase(span->first, span->second + 1);
    }
    return text;
}

std::vector<std::pair<std::size_t, std::size_t>> UrlEncoding::userInfoSpans(const std::string& text)
{
    return findUserInfo(text);
}

}  // namespace nrv
