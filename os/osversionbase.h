#pragma once

#include <string>

#include "os/osversiondata.h"

namespace nrv {

class RuntimeData;

// The operating-system facts the worker asks the platform for.
class OsVersionBase {
public:
    explicit OsVersionBase(RuntimeData* runtime) : mRuntime(runtime) {}
    virtual ~OsVersionBase() = default;

    // A new record owned by the caller, or null.
    virtual OsVersionData* getVersionData() = 0;
    virtual std::string getOsArch() = 0;
    virtual std::string getComputerName() = 0;
    virtual std::string getComputerManufacturer() = 0;
    virtual std::string getComputerModel() = 0;
    virtual std::string getLocaleLaungage2() = 0;
    virtual std::string getLocaleLanguage3() = 0;
    virtual std::string getCountry2() = 0;
    virtual std::string getCountry3() = 0;
    virtual std::string getCurrentUser() = 0;
    virtual std::string getFamily() = 0;
    virtual std::string getBitDepth() = 0;
    virtual std::string getNtDomainName() { return ""; }
    virtual std::string getCalculatedOsName() { return ""; }

protected:
    RuntimeData* mRuntime;
};

}  // namespace nrv
