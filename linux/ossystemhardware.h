#pragma once

#include <string>

namespace nrv {

class RuntimeData;

// Three facts about the machine for the client id, the server upload and the support file.
// Holds no state; made as a local object wherever one of its facts is needed.
class OsSystemHardware {
public:
    explicit OsSystemHardware(RuntimeData* runtime);
    ~OsSystemHardware() = default;

    // The model name of the first processor, "" when /proc/cpuinfo cannot be read.
    std::string getCpuNameAndType();
    // Physical memory in whole megabytes, as decimal text.
    std::string getTotalMemoryInMegabytes();
    // Device-type bits; a Linux desktop is always "Desktop" (2).
    int getHardwareType();

    // The memory text for a given page count and page size; kept apart so that any machine
    // size can be checked.
    static std::string megabytesFromPages(unsigned long long pages, unsigned long long pageSize);

private:
    [[maybe_unused]] RuntimeData* mRuntime;
};

}  // namespace nrv
