#include "os/urlencoding.h"

#include <curl/curl.h>

#include <cstring>
#include <memory>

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

}  // namespace nrv
