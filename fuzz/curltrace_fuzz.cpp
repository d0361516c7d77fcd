// The request trace and the locale-name reader take text from outside (a server's header
// block, the environment); neither may crash on any input, and a credential header's value
// never reaches the trace.
#include "linux/osversion.h"
#include "os/oshttphandlerbase.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nrv::OsHttpHandlerBase::logCurlData("[CURL] <= Recv header", data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string language = nrv::OsVersion::languageFromLocaleName(text);
    const std::string country = nrv::OsVersion::countryFromLocaleName(text);
    if (language.size() > 2 || country.size() > 2) {
        __builtin_trap();
    }
    return 0;
}
