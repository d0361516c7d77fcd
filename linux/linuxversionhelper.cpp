/*
 * Answers distribution questions from a version record, by name alone or through the base class's
 * name and version comparison.
 */
#include "linux/linuxversionhelper.h"

#include "util/stringtools.h"

namespace nrv {

namespace {

// Only the record's name is lowered, so lowerName must already be lower case or nothing matches.
bool nameIs(OsVersionData* data, const char* lowerName) {
    return data != nullptr && StringTools::stringToLower(data->osName) == lowerName;
}

} // namespace

LinuxVersionHelper::~LinuxVersionHelper() = default;

bool LinuxVersionHelper::isUbuntu(OsVersionData* data) {
    return nameIs(data, "ubuntu");
}

bool LinuxVersionHelper::isFedora(OsVersionData* data) {
    return nameIs(data, "fedora");
}

bool LinuxVersionHelper::isUbuntu1704(OsVersionData* data) {
    return isOsVersion(data, "Ubuntu", 17, 4);
}

bool LinuxVersionHelper::isUbuntu1704OrHigher(OsVersionData* data) {
    return isVersionOrGreater(data, "Ubuntu", 17, 4);
}

} // namespace nrv
