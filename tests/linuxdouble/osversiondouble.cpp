// nrv::OsVersion of the doubled machine: every member function of linux/osversion.h, answered from
// nrv::linuxdouble::machine() instead of the host's files and locale.
#include "linux/osversion.h"

#include "tests/linuxdouble/linuxdouble.h"
#include "util/stringtools.h"

namespace nrv {

using linuxdouble::machine;

OsVersion::OsVersion(RuntimeData* runtimeData) : OsVersionBase(runtimeData) {}

OsVersion::~OsVersion() = default;

// Gives a new object on each call, filled from the machine's values at that moment, or nullptr
// once a test has cleared versionDataAvailable.
OsVersionData* OsVersion::getVersionData() {
    if (!machine().versionDataAvailable) {
        return nullptr;
    }
    OsVersionData* data = new OsVersionData();
    data->osName = machine().osName;
    data->osCodename = machine().osCodename;
    data->setOsVersion(machine().osVersion);
    return data;
}

std::string OsVersion::getOsArch() { return machine().osArch; }
std::string OsVersion::getComputerName() { return machine().computerName; }
std::string OsVersion::getComputerManufacturer() { return machine().manufacturer; }
std::string OsVersion::getComputerModel() { return machine().model; }
std::string OsVersion::getLocaleLaungage2() { return machine().language2; }
std::string OsVersion::getLocaleLanguage3() { return ""; }
std::string OsVersion::getCountry2() { return machine().country2; }
std::string OsVersion::getCountry3() { return ""; }
std::string OsVersion::getCurrentUser() { return machine().currentUser; }
std::string OsVersion::getFamily() { return "Linux"; }
std::string OsVersion::getBitDepth() { return "32"; }

// No file is read here: both parsers give the getVersionData() answer, nullptr included.
OsVersionData* OsVersion::parseOsReleaseFile() { return getVersionData(); }
OsVersionData* OsVersion::parseLsbOsFile() { return getVersionData(); }

std::string OsVersion::distributionNameForId(std::string id) {
    if (id == "ubuntu") {
        return "Ubuntu";
    }
    if (id == "fedora") {
        return "Fedora";
    }
    return "";
}

std::string OsVersion::languageFromLocaleName(std::string localeName) {
    // The prefix test is needed for names such as "C.UTF-8", which pass the size test and would
    // otherwise give "C." as a language. A name like "en_US.UTF-8" gives "EN".
    if (localeName.size() < 2 || localeName == "C" || localeName.rfind("C.", 0) == 0 || localeName == "POSIX") {
        return "";
    }
    return StringTools::stringToUpper(localeName.substr(0, 2));
}

std::string OsVersion::countryFromLocaleName(std::string localeName) {
    // The size test runs first, so index 2 exists when it is read. "en_US.UTF-8" has '_' there and
    // gives "US"; "en" is too short and "de.UTF-8" has a dot there, so both give an empty string.
    return localeName.size() >= 5 && localeName[2] == '_' ? StringTools::stringToUpper(localeName.substr(3, 2)) : "";
}

}  // namespace nrv
