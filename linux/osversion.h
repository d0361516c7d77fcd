#pragma once

#include "os/osversionbase.h"
#include "os/osversiondata.h"

#include <string>

namespace nrv {

class RuntimeData;

// Who and what this Linux machine is: distribution and version (os-release, else
// lsb-release), host name, DMI maker and model, locale codes, current user. System files are
// found through nrv::SystemPaths.
class OsVersion : public OsVersionBase {
public:
    // Sets the process's C library locale from the environment; the locale codes rely on it.
    explicit OsVersion(RuntimeData* runtimeData);
    ~OsVersion() override;

    OsVersionData* getVersionData() override;
    std::string getOsArch() override;
    std::string getComputerName() override;
    std::string getComputerManufacturer() override;
    std::string getComputerModel() override;
    std::string getLocaleLaungage2() override;
    std::string getLocaleLanguage3() override;
    std::string getCountry2() override;
    std::string getCountry3() override;
    std::string getCurrentUser() override;
    std::string getFamily() override;
    std::string getBitDepth() override;

    // Each a new record the caller owns, or null.
    OsVersionData* parseOsReleaseFile();
    OsVersionData* parseLsbOsFile();

    // The distribution's name for an os-release ID ("fedora" gives "Fedora"); "" for an ID that
    // is not in the table.
    static std::string distributionNameForId(std::string id);
    // Language and country of a C library locale name ("en_US.UTF-8" gives "EN" and "US");
    // "" when the name holds none ("C", "POSIX", "C.UTF-8").
    static std::string languageFromLocaleName(std::string localeName);
    static std::string countryFromLocaleName(std::string localeName);
};

} // namespace nrv
