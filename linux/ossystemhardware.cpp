/*
 * Reads the processor model through ResourceParser and the memory size through sysconf, and
 * returns a fixed device type. Failure comes back as ordinary text, "" for the processor and "0"
 * for memory.
 */
#include "linux/ossystemhardware.h"

#include <unistd.h>

#include "config/resourceparser.h"
#include "linux/systempaths.h"
#include "util/logger.h"

namespace nrv {

namespace {
constexpr unsigned long long kBytesPerMegabyte = 1048576ULL;
constexpr int kHardwareTypeDesktop = 2;
}  // namespace

OsSystemHardware::OsSystemHardware(RuntimeData* runtime) : mRuntime(runtime) {}

std::string OsSystemHardware::getCpuNameAndType() {
    ResourceParser cpuInfo(SystemPaths::get(SystemPaths::File::CpuInfo), true, ":");
    if (!cpuInfo.parsed) {
        Logger::getInstance()->logError("Unable to parse /proc/cpuinfo!");
        return "";
    }
    return cpuInfo.getByName("model name");
}

// Multiplies before dividing, because a page is usually smaller than a megabyte; the rest is cut
// off. 2000000 pages of 4096 bytes are 7812.5 megabytes and give "7812".
std::string OsSystemHardware::megabytesFromPages(unsigned long long pages, unsigned long long pageSize) {
    return std::to_string((pages * pageSize) / kBytesPerMegabyte);
}

std::string OsSystemHardware::getTotalMemoryInMegabytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1, which the casts below would turn into a huge count.
    if (pages < 0 || pageSize < 0) {
        return "0";
    }
    return megabytesFromPages(static_cast<unsigned long long>(pages), static_cast<unsigned long long>(pageSize));
}

int OsSystemHardware::getHardwareType() { return kHardwareTypeDesktop; }

}  // namespace nrv
