#pragma once

#include <string>

namespace nrv {

// The operating system's name and version, with the version split into numbers. After a
// successful parse osVersion is rewritten as major "." minor "." service pack.
class OsVersionData {
public:
    OsVersionData();
    explicit OsVersionData(std::string version);
    explicit OsVersionData(const OsVersionData* other);

    void clear();
    void resetVersionNumbers();
    bool setOsVersion(std::string version);
    void setOsServicePackNumber(int number);
    void setOsBuildNumber(std::string build);
    bool parseOsVersionForIntValues();
    bool parseVersionWithSeperator(char separator);
    bool dataValuesAreReadyToCompare();

    std::string osName;
    std::string osVersion;
    std::string osCodename;
    std::string servicePack;
    std::string buildNumber;
    int majorVersion = -1;
    int minorVersion = -1;
    int servicePackNumber = -1;
};

}  // namespace nrv
