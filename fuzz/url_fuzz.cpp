// The URL reader and the log's removal of user names and passwords from URLs, on arbitrary
// text: neither crashes, and the removal leaves nothing a second pass would still remove.
#include "fuzz/fuzzsupport.h"
#include "os/urlencoding.h"
#include "util/urlparser.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

unsigned gRuns = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nrvfuzz::openLog("url_fuzz", true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (++gRuns % 4096 == 0) {
        nrvfuzz::restartLog("url_fuzz", true);
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    nrv::UrlParser parser;
    if (parser.parse(text)) {
        std::string sink = parser.scheme() + parser.server() + parser.filenameAndPath();
        for (const std::string& key : parser.keys()) {
            sink += parser.valueFromKey(key);
        }
        (void)sink;
    }
    const std::string once = nrv::UrlEncoding::withoutUserInfo(text);
    if (once.size() > text.size() || nrv::UrlEncoding::withoutUserInfo(once) != once) {
        __builtin_trap();
    }
    const std::string upper = nrv::UrlEncoding::encodeStandard(text, false);
    if (upper.size() < text.size() || upper.size() > 3 * text.size()) {
        __builtin_trap();
    }
    return 0;
}
