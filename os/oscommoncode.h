#pragma once

#include <string>

#include "os/networkinterfacedata.h"

namespace nrv {

class RuntimeData;

// Describes the machine to the configuration server: XML fragments about the operating system,
// the computer and its network interfaces, and the client id, a digest of hardware, OS and
// interface facts that stays the same on every run on an unchanged machine.
class OsCommonCode {
public:
    explicit OsCommonCode(RuntimeData* runtime);
    ~OsCommonCode() = default;

    std::string getCommonXmlForOs();
    std::string getCommonXmlForHardware();
    std::string getCommonXmlForInterfaces();
    std::string getCommonXmlForSingleInterface(NetworkInterfaceData* record);
    std::string getClientId();

    std::string getStringFromDeviceType(unsigned long bits);
    std::string addDeviceToList(std::string list, std::string name);
    std::string get80211EncryptionTypesAsString(unsigned int bits);
    std::string get80211AuthenticationTypesAsString(unsigned int bits);

    // "&", "<" and ">" as entities, so that a value taken from the machine (a host or interface
    // name) can never break the document the server receives.
    static std::string escapeXmlValue(const std::string& value);
    // The same plus both quote characters, for a value written inside an attribute.
    static std::string escapeXmlAttributeValue(const std::string& value);

private:
    RuntimeData* mRuntime;
};

}  // namespace nrv
