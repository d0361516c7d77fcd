/*
 * Maps each system file to a path: an override if one was set, else the built-in default. Table
 * and overrides are both indexed by the enumeration value, and a compile-time check ties the table
 * to that order. The overrides are shared by the whole process and guarded by one mutex, so they
 * last until reset is called.
 */
#include "linux/systempaths.h"

#include <cstddef>
#include <mutex>

namespace nrv {

namespace {

using File = SystemPaths::File;

struct DefaultPath {
    File file;
    const char* path;
};

// In the order of the enumeration, so that the index of a file is its position here.
constexpr DefaultPath kDefaults[] = {
    {File::OsRelease, "/etc/os-release"},
    {File::LsbRelease, "/etc/lsb-release"},
    {File::CpuInfo, "/proc/cpuinfo"},
    {File::DmiSysVendor, "/sys/class/dmi/id/sys_vendor"},
    {File::DmiProductName, "/sys/class/dmi/id/product_name"},
    {File::DmiProductVersion, "/sys/class/dmi/id/product_version"},
    {File::Hostname, "/etc/hostname"},
    {File::CaBundle, "/etc/ssl/certs/ca-certificates.crt"},
    {File::CaBundleFedora, "/etc/ssl/certs/ca-bundle.crt"},
    {File::NetworkManagerConf, "/etc/NetworkManager/NetworkManager.conf"},
    {File::NetworkManagerConfDir, "/etc/NetworkManager/conf.d/"},
};
constexpr std::size_t kCount = sizeof(kDefaults) / sizeof(kDefaults[0]);

constexpr bool tableFollowsEnumeration() {
    for (std::size_t i = 0; i < kCount; ++i) {
        if (static_cast<std::size_t>(kDefaults[i].file) != i) {
            return false;
        }
    }
    // Compares the count with the last enumerator: its value 10 plus 1 makes 11 rows. If a file is
    // added at the end of the enumeration, it must be named here instead.
    return kCount == static_cast<std::size_t>(File::NetworkManagerConfDir) + 1;
}
static_assert(tableFollowsEnumeration(), "one default path per file, in enumeration order");

struct Overrides {
    std::mutex mutex;
    std::string paths[kCount];
    // A separate flag, so that an empty path also counts as an override.
    bool set[kCount] = {};
};

Overrides& overrides() {
    // Built on first use, which C++ makes thread-safe, so it is ready even for calls made during
    // static initialisation.
    static Overrides o;
    return o;
}

std::size_t indexOf(File file) {
    return static_cast<std::size_t>(file);
}

} // namespace

std::string SystemPaths::get(File file) {
    const std::size_t i = indexOf(file);
    if (i >= kCount) {
        return "";
    }
    Overrides& o = overrides();
    std::lock_guard<std::mutex> lock(o.mutex);
    // Returns a copy made under the lock, so a later set or reset cannot change the caller's
    // string.
    return o.set[i] ? o.paths[i] : std::string(kDefaults[i].path);
}

void SystemPaths::set(File file, std::string path) {
    const std::size_t i = indexOf(file);
    if (i >= kCount) {
        return;
    }
    Overrides& o = overrides();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.paths[i] = std::move(path);
    o.set[i] = true;
}

void SystemPaths::reset() {
    Overrides& o = overrides();
    std::lock_guard<std::mutex> lock(o.mutex);
    for (std::size_t i = 0; i < kCount; ++i) {
        o.paths[i].clear();
        o.set[i] = false;
    }
}

} // namespace nrv
