#include "os/osversiondata.h"

#include <vector>

#include "util/stringtools.h"

namespace nrv {

OsVersionData::OsVersionData() { clear(); }

OsVersionData::OsVersionData(std::string version) {
    clear();
    setOsVersion(std::move(version));
}

OsVersionData::OsVersionData(const OsVersionData* other) {
    clear();
    if (other == nullptr) {
        return;
    }
    osCodename = other->osCodename;
    osName = other->osName;
    servicePack = other->servicePack;
    setOsServicePackNumber(other->servicePackNumber);
    setOsVersion(other->osVersion);
}

void OsVersionData::clear() {
    resetVersionNumbers();
    osName.clear();
    osVersion.clear();
    osCodename.clear();
    servicePack.clear();
    buildNumber.clear();
}

void OsVersionData::resetVersionNumbers() {
    majorVersion = -1;
    minorVersion = -1;
    servicePackNumber = -1;
}

bool OsVersionData::setOsVersion(std::string version) {
    osVersion = std::move(version);
    return parseOsVersionForIntValues();
}

// Every successful parse ends here, which is what rewrites osVersion in its normalised form.
void OsVersionData::setOsServicePackNumber(int number) {
    servicePackNumber = number;
    servicePack = StringTools::fromInt(number);
    osVersion = StringTools::fromInt(majorVersion) + "." + StringTools::fromInt(minorVersion) + "." + servicePack;
}

void OsVersionData::setOsBuildNumber(std::string build) { buildNumber = std::move(build); }

bool OsVersionData::parseOsVersionForIntValues() {
    if (StringTools::stringIsEmpty(osVersion)) {
        return false;
    }
    const bool hasComma = osVersion.find(',') != std::string::npos;
    const bool hasDot = osVersion.find('.') != std::string::npos;
    if (hasComma && hasDot) {
        return false;
    }
    if (hasComma) {
        return parseVersionWithSeperator(',');
    }
    if (hasDot) {
        return parseVersionWithSeperator('.');
    }
    if (!StringTools::stringIsNumeric(osVersion)) {
        return false;
    }
    majorVersion = StringTools::toInt(osVersion);
    minorVersion = 0;
    setOsServicePackNumber(0);
    return true;
}

bool OsVersionData::parseVersionWithSeperator(char separator) {
    const std::vector<std::string> pieces = StringTools::split(osVersion, separator);
    if (pieces.empty() || !StringTools::stringIsNumeric(pieces[0])) {
        resetVersionNumbers();
        return false;
    }
    majorVersion = StringTools::toInt(pieces[0]);
    if (pieces.size() == 1) {
        minorVersion = 0;
        setOsServicePackNumber(0);
        return true;
    }
    if (!StringTools::stringIsNumeric(pieces[1])) {
        resetVersionNumbers();
        return false;
    }
    minorVersion = StringTools::toInt(pieces[1]);
    if (pieces.size() == 2) {
        setOsServicePackNumber(0);
        return true;
    }
    if (!StringTools::stringIsNumeric(pieces[2])) {
        resetVersionNumbers();
        return false;
    }
    setOsServicePackNumber(StringTools::toInt(pieces[2]));
    return true;
}

bool OsVersionData::dataValuesAreReadyToCompare() {
    if ((majorVersion < 0 || minorVersion < 0) && !parseOsVersionForIntValues()) {
        return false;
    }
    if (servicePackNumber < 0) {
        setOsServicePackNumber(0);
    }
    return true;
}

}  // namespace nrv
