#pragma once

#include <string>

namespace nrv {

// Where the system files that the Linux layer reads live. Code that reads one of these files
// asks here for its path, so that tests can point it at a fixture instead of this machine's
// own file.
class SystemPaths {
public:
    enum class File {
        OsRelease,              // /etc/os-release
        LsbRelease,             // /etc/lsb-release
        CpuInfo,                // /proc/cpuinfo
        DmiSysVendor,           // /sys/class/dmi/id/sys_vendor
        DmiProductName,         // /sys/class/dmi/id/product_name
        DmiProductVersion,      // /sys/class/dmi/id/product_version
        Hostname,               // /etc/hostname
        CaBundle,               // /etc/ssl/certs/ca-certificates.crt (Debian, Ubuntu)
        CaBundleFedora,         // /etc/ssl/certs/ca-bundle.crt
        NetworkManagerConf,     // /etc/NetworkManager/NetworkManager.conf
        NetworkManagerConfDir,  // /etc/NetworkManager/conf.d/ (ends with "/")
    };

    static std::string get(File file);
    // For tests: read this file from another path from now on.
    static void set(File file, std::string path);
    // Every path back to its system default.
    static void reset();
};

} // namespace nrv
