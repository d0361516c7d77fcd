// The key/value reader (session.properties, os-release, cpuinfo) on arbitrary text with
// each separator it is used with: reading never crashes, and every key read answers.
#include "config/resourceparser.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

unsigned gRuns = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nrvfuzz::openLog("keyvalue_fuzz", true);
    nrv::Logger::getInstance()->setExcessiveLogging(true);  // the lines that name keys
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (++gRuns % 4096 == 0) {
        nrvfuzz::restartLog("keyvalue_fuzz", true);
    }
    if (size == 0) {
        return 0;
    }
    const char* separators[] = {"=", ":", "=="};
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    nrv::ResourceParser parser("", false, separators[data[0] % 3]);
    parser.parseString(text);
    // The first key of each line, as the reader would cut it, is looked up.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        parser.getByName(line.substr(0, line.find(separators[data[0] % 3])));
        start = end + 1;
    }
    parser.removeComments(text);
    parser.handleMultipleSplitChar(text);
    return 0;
}
