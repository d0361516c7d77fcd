#include "os/versionhelperbase.h"

#include "util/stringtools.h"

namespace nrv {

namespace {
bool nameMatches(const OsVersionData* data, const std::string& name) {
    return StringTools::stringIsEmpty(name) ||
           StringTools::stringToLower(data->osName) == StringTools::stringToLower(name);
}
}  // namespace

bool VersionHelperBase::isOsVersion(OsVersionData* data, std::string name, int major, int minor) {
    if (data == nullptr || !nameMatches(data, name)) {
        return false;
    }
    return data->majorVersion == major && data->minorVersion == minor;
}

bool VersionHelperBase::isVersionOrGreater(OsVersionData* data, std::string name, int major, int minor) {
    if (data == nullptr || !nameMatches(data, name)) {
        return false;
    }
    return data->majorVersion > major || (data->majorVersion == major && data->minorVersion >= minor);
}

}  // namespace nrv
