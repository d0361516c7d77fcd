#pragma once

#include <string>

#include "os/osversiondata.h"

namespace nrv {

// Base of the platform's named version tests.
class VersionHelperBase {
public:
    virtual ~VersionHelperBase() = default;

    // True when the record names the OS (case-insensitively; a blank name matches any) at exactly
    // major.minor. The numbers are compared as they stand; no parse is attempted.
    static bool isOsVersion(OsVersionData* data, std::string name, int major, int minor);
    // As isOsVersion, but true for major.minor or any later version.
    static bool isVersionOrGreater(OsVersionData* data, std::string name, int major, int minor);
};

}  // namespace nrv
