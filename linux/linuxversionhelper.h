#pragma once

#include "os/osversiondata.h"
#include "os/versionhelperbase.h"

namespace nrv {

// Named distribution tests over an OS version record; all false for a null record.
class LinuxVersionHelper : public VersionHelperBase {
public:
    ~LinuxVersionHelper() override;

    static bool isUbuntu(OsVersionData* data);
    static bool isFedora(OsVersionData* data);
    static bool isUbuntu1704(OsVersionData* data);
    static bool isUbuntu1704OrHigher(OsVersionData* data);
};

} // namespace nrv
