// The request trace and the locale-name reader take text from outside (a server's header
// block, the environment); neither may crash on any input, and a credential header's value
// never reaches the trace: each input gets such a header added, and every trace line is
// searched for its value.
#include "fuzz/fuzzsupport.h"
#include "linux/osversion.h"
#include "os/oshttphandlerbase.h"
#include "util/logger.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/runtimedata.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The trace lines of one input, handed over by the logger.
class TraceCapture : public nrv::LibNrvWorkerCallbacks {
public:
    void statusUpdate(int) override {}
    void statusUpdate(int, std::string) override {}
    void settingUpdate(unsigned long, int) override {}
    void configuredSsidStateChanged(nrv::SsidData, int) override {}
    void logLineAdded(std::string line) override { lines.push_back(line); }
    void supportFileGenerated(std::string) override {}
    void supportFileGenerationFailed() override {}
    std::vector<std::string> lines;
};

TraceCapture* gCapture = nullptr;
unsigned gRuns = 0;

// Credential headers as a server or libcurl may spell them.
const char* const kCredentialLines[] = {
    "Authorization: Basic ", "proxy-authorization:Bearer ", "COOKIE: session=", " Set-Cookie : id=",
};
const char kSecret[] = "Qz7vK2xW9pLm4RtY";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Lines reach the callbacks only through a session; the session stays for the whole run.
    static nrv::RuntimeData runtime;
    static TraceCapture capture;
    nrvfuzz::openLog("curltrace_fuzz", true);
    runtime.setCallbacks(&capture);
    nrv::Logger::getInstance()->setRuntimeData(&runtime);
    gCapture = &capture;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (++gRuns % 4096 == 0) {
        nrvfuzz::restartLog("curltrace_fuzz", true);
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::string language = nrv::OsVersion::languageFromLocaleName(text);
    const std::string country = nrv::OsVersion::countryFromLocaleName(text);
    if (language.size() > 2 || country.size() > 2) {
        __builtin_trap();
    }

    // An input that holds the secret itself would find it in its own lines.
    if (text.find(kSecret) != std::string::npos) {
        return 0;
    }
    const char* credential = kCredentialLines[size % (sizeof(kCredentialLines) / sizeof(kCredentialLines[0]))];
    const std::string block = text + "\r\n" + credential + kSecret + "\r\n";
    gCapture->lines.clear();
    nrv::OsHttpHandlerBase::logCurlData("[CURL] <= Recv header",
                                        reinterpret_cast<const unsigned char*>(block.data()), block.size());
    if (gCapture->lines.empty()) {
        __builtin_trap();  // the trace must have been seen for the check to mean anything
    }
    for (const std::string& line : gCapture->lines) {
        if (line.find(kSecret) != std::string::npos) {
            __builtin_trap();
        }
    }
    return 0;
}
