// The INI reader and writer on arbitrary text: reading never crashes, and a value set
// through the writer never renders as a section of its own. The input is read as a file's
// lines up to its first NUL byte; the rest is split at NUL bytes into a section, an
// attribute and a value to set.
#include "config/inifilehandler.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

unsigned gRuns = 0;

void parseText(nrv::IniFileHandler& ini, const std::string& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ini.parseLine(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nrvfuzz::openLog("inifile_fuzz", false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (++gRuns % 4096 == 0) {
        nrvfuzz::restartLog("inifile_fuzz", false);
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t nul = input.find('\0', start);
        parts.push_back(input.substr(start, nul == std::string::npos ? std::string::npos : nul - start));
        start = nul == std::string::npos ? input.size() : nul + 1;
    }
    parts.push_back(input.substr(start));

    nrv::IniFileHandler ini;
    parseText(ini, parts[0]);
    std::string value;
    ini.getValueFromSectionAndAttribute(parts[1], parts[2], value, false);
    const int before = ini.getSectionCount();
    if (!ini.setValueToSectionAndAttribute(parts[1], parts[2], parts[3], true)) {
        return 0;
    }
    // The writer adds one section at most, and one value set alone renders and reads back
    // as one section at most.
    const int after = ini.getSectionCount();
    if (after < before || after > before + 1) {
        __builtin_trap();
    }
    nrv::IniFileHandler direct;
    direct.setValueToSectionAndAttribute(parts[1], parts[2], parts[3], true);
    nrv::IniFileHandler directBack;
    parseText(directBack, direct.toString());
    if (directBack.getSectionCount() > 1) {
        __builtin_trap();
    }
    return 0;
}
