/*
 * Builds the XML fragments and the client id from what the runtime's version and interface objects
 * report. Values pass through element() or optionalElement(), which escape them, so raw text goes
 * in. When the runtime object behind a whole fragment or the id is absent, an error is logged and
 * an empty string returned; some fragments are also empty when there is nothing to report. The bit
 * tables turn device and capability masks into names, and the order of a table is the order of the
 * names.
 */
#include "os/oscommoncode.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "linux/ossystemhardware.h"
#include "os/osinterfacesbase.h"
#include "os/osversionbase.h"
#include "os/osversiondata.h"
#include "util/encoder.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

struct BitName {
    unsigned long bit;
    const char* name;
};

constexpr BitName kDeviceTypes[] = {
    {0x2, "Desktop"},          {0x4, "Laptop"},           {0x8, "Mobile Phone"},
    {0x10, "Tablet"},          {0x20, "IP Phone"},        {0x40, "Streaming Video Device"},
    {0x80, "Handheld Game Console"}, {0x100, "Game Console"}, {0x200, "Printer"},
    {0x400, "Other Embedded"},
};
// Kept out of the table because this bit overrides the others instead of adding a name.
constexpr unsigned long kDeviceTypeUnknown = 0x1;

// The trailing space in each name is the separator, so a joined result also ends in a space.
constexpr BitName kCipherNames[] = {
    {0x4, "CCMP "}, {0x2, "TKIP "}, {0x10, "WEP "}, {0x1, "WEP40 "}, {0x8, "WEP104 "},
};

constexpr BitName kAuthenticationNames[] = {
    {0x1, "OPEN "}, {0x10, "RSN "}, {0x20, "RSN-PSK "}, {0x2, "SHARED_KEY "}, {0x4, "WPA "}, {0x8, "WPA-PSK "},
};

// Follows the table's order, not the bit values: 0x6 with the cipher table gives "CCMP TKIP ",
// although TKIP has the lower bit. Bits without an entry are dropped, so a non-zero mask can still
// give an empty string.
template <std::size_t N>
std::string namesOfBits(const BitName (&table)[N], unsigned long bits) {
    std::string names;
    for (const BitName& entry : table) {
        if ((bits & entry.bit) != 0) {
            names += entry.name;
        }
    }
    return names;
}

// Only the value is escaped. The tag is written as it stands and must already be a valid element
// name.
std::string element(const std::string& tag, const std::string& value) {
    return "<" + tag + ">" + OsCommonCode::escapeXmlValue(value) + "</" + tag + ">";
}

// The whole element is left out when the value is blank.
std::string optionalElement(const std::string& tag, const std::string& value) {
    return StringTools::stringIsEmpty(value) ? std::string() : element(tag, value);
}

// Lets a unique_ptr own a buffer that has to go back through free() and not delete.
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

}  // namespace

OsCommonCode::OsCommonCode(RuntimeData* runtime) : mRuntime(runtime) {}

// Works in one pass over the input, so the ampersand of an entity just written is not escaped
// again. Calling it on text that is already escaped would do exactly that, so each value must be
// escaped once.
std::string OsCommonCode::escapeXmlValue(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::string OsCommonCode::escapeXmlAttributeValue(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            // The one-character string hands the three characters shared with element text to
            // escapeXmlValue(), so their entities are defined in one place.
            default: out += escapeXmlValue(std::string(1, c)); break;
        }
    }
    return out;
}

std::string OsCommonCode::getCommonXmlForOs() {
    OsVersionBase* version = mRuntime != nullptr ? mRuntime->getOsVersionObject() : nullptr;
    if (version == nullptr) {
        Logger::getInstance()->logError("Runtime data is invalid!  Won't generate XML to send to remote server!");
        return "";
    }
    // The version data is owned here and freed on return. Without it the name, version and service
    // pack are left out, but the rest of the fragment is still built.
    std::unique_ptr<OsVersionData> data(version->getVersionData());
    std::string xml = "<OperatingSystem>";
    if (data) {
        xml += optionalElement("Name", data->osName);
        xml += optionalElement("Version", data->osVersion);
        xml += optionalElement("ServicePack", data->servicePack);
    }
    xml += optionalElement("Family", version->getFamily());
    xml += optionalElement("Bits", version->getBitDepth());
    xml += optionalElement("NtDomainName", version->getNtDomainName());
    xml += optionalElement("ComputerName", version->getComputerName());
    // The three-letter code is preferred and the two-letter one is the fallback; the country below
    // works alike. Both elements are written even if neither form is known, so they can be empty.
    std::string language = version->getLocaleLanguage3();
    if (StringTools::stringIsEmpty(language)) {
        language = version->getLocaleLaungage2();
    }
    xml += element("Language", language);
    std::string country = version->getCountry3();
    if (StringTools::stringIsEmpty(country)) {
        country = version->getCountry2();
    }
    xml += element("Country", country);
    xml += "</OperatingSystem>";
    return xml;
}

std::string OsCommonCode::getCommonXmlForHardware() {
    OsVersionBase* version = mRuntime != nullptr ? mRuntime->getOsVersionObject() : nullptr;
    if (version == nullptr) {
        Logger::getInstance()->logError("Runtime data is invalid!  Won't generate XML to send to remote server!");
        return "";
    }
    return optionalElement("Manufacturer", version->getComputerManufacturer()) +
           optionalElement("Model", version->getComputerModel());
}

std::string OsCommonCode::getCommonXmlForInterfaces() {
    OsInterfacesBase* interfaces = mRuntime != nullptr ? mRuntime->getOsInterfacesObject() : nullptr;
    if (interfaces == nullptr) {
        Logger::getInstance()->logError("Runtime data is invalid in getCommonXmlForInterfaces!");
        return "";
    }
    // Needed only for the name in the two log lines, so a null here does not stop the fragment.
    // Unlike the object in getCommonXmlForOs(), it is not freed here.
    OsVersionData* versionData = mRuntime->getOsVersionData();
    const std::string osName = versionData != nullptr ? versionData->osName : std::string();
    Logger::getInstance()->logDebug("---> Getting interface information for " + osName + "...");
    std::string xml;
    // A null record yields an empty NetworkInterface element, because the wrapper is written
    // around whatever the single-interface method returns.
    for (NetworkInterfaceData* record : interfaces->getInterfaceData()) {
        xml += "<NetworkInterface>" + getCommonXmlForSingleInterface(record) + "</NetworkInterface>";
    }
    Logger::getInstance()->logDebug("---> Done getting interface information for " + osName + ".");
    return xml;
}

std::string OsCommonCode::getCommonXmlForSingleInterface(NetworkInterfaceData* record) {
    if (record == nullptr) {
        return "";
    }
    // The MAC and Type elements are written even when blank, while most other facts are left out
    // if the platform could not find them.
    std::string xml = element("MAC", record->macAddress);
    xml += optionalElement("FriendlyName", record->friendlyName);
    xml += optionalElement("OsName", record->interfaceName);
    xml += optionalElement("Manufacturer", record->manufacturer);
    xml += element("Type", StringTools::fromInt(record->interfaceType));
    xml += optionalElement("Chipset", record->getChipset());
    xml += optionalElement("CurrentSpeed", record->getCurrentSpeed());
    xml += optionalElement("MaxSpeed", record->getMaxSpeed());
    xml += optionalElement("Model", record->getModel());
    if (record->interfaceType == INTERFACE_TYPE_WIRELESS) {
        // Zero means no capability is known, and the element is then left out instead of being
        // sent empty.
        if (record->getEncryptionSupported() != 0) {
            xml += element("EncryptionSupported", get80211EncryptionTypesAsString(record->getEncryptionSupported()));
        }
        if (record->getAuthenticationSupported() != 0) {
            xml += element("AuthenticationSupported",
                           get80211AuthenticationTypesAsString(record->getAuthenticationSupported()));
        }
        xml += optionalElement("WifiPhysSupported", record->getPhysSupported());
        OsInterfacesBase* interfaces = mRuntime != nullptr ? mRuntime->getOsInterfacesObject() : nullptr;
        if (interfaces != nullptr) {
            Logger::getInstance()->logDebug("Attempting to get a signal strength value...");
            // The update must come before the read: it refreshes the value in this same record,
            // and the getter would otherwise return the strength from an earlier query.
            interfaces->updateSignalStrength(record);
            xml += optionalElement("SignalStrength", record->getSignalStrength());
        }
    }
    xml += "<Driver>";
    xml += optionalElement("Name", record->getDriverName());
    xml += optionalElement("Date", record->getDriverDate());
    xml += optionalElement("Provider", record->driverProvider);
    xml += optionalElement("Version", record->driverVersion);
    xml += "</Driver>";
    return xml;
}

std::string OsCommonCode::getClientId() {
    OsInterfacesBase* interfaces = mRuntime != nullptr ? mRuntime->getOsInterfacesObject() : nullptr;
    // Asks the runtime for version data only if the interface object was found, which also proves
    // mRuntime is not null. One check then covers all three.
    OsVersionData* versionData = interfaces != nullptr ? mRuntime->getOsVersionData() : nullptr;
    if (versionData == nullptr) {
        Logger::getInstance()->logError("Memory is in an improper state to attempt to generate a client ID!");
        return "";
    }
    OsSystemHardware hardware(mRuntime);
    // From here on the order and choice of the facts define the id: adding, dropping or moving one
    // gives every machine a new id.
    std::string input = hardware.getCpuNameAndType();
    input += std::to_string(static_cast<unsigned int>(hardware.getHardwareType()));
    input += hardware.getTotalMemoryInMegabytes();
    // The version numbers go in as single raw bytes, not as text; a zero byte stays part of the
    // input because the digest is taken over the full length.
    input.push_back(static_cast<char>(static_cast<unsigned char>(versionData->majorVersion & 0xFF)));
    // Only the low eight bits count: version 10 adds the byte 0x0A, and 256 adds the same zero
    // byte as 0.
    input.push_back(static_cast<char>(static_cast<unsigned char>(versionData->minorVersion & 0xFF)));
    input += versionData->osName;
    input += versionData->servicePack;
    // Records are taken in the order the interface object lists them, so the id also depends on
    // that order. Address, link state, speeds and signal strength are left out, since they can
    // change between runs on an unchanged machine.
    for (NetworkInterfaceData* record : interfaces->getInterfaceData()) {
        if (record == nullptr) {
            continue;
        }
        input += record->description;
        input += record->getDriverDate();
        input += record->getDriverName();
        input += record->driverProvider;
        input += record->driverVersion;
        input += record->connectionName;
        input += record->friendlyName;
        input += record->interfaceName;
        input += record->macAddress;
        input += record->manufacturer;
    }
    Encoder encoder;
    std::unique_ptr<char, FreeDeleter> digest(
        encoder.localmd5(input.data(), static_cast<unsigned int>(input.size())));
    if (!digest) {
        Logger::getInstance()->logError("Our MD5 encoder returned NULL in OsCommonCode::getClientId()!");
        return "";
    }
    // The string copies the digest up to its terminating zero before the deleter frees the buffer.
    return std::string(digest.get());
}

std::string OsCommonCode::getStringFromDeviceType(unsigned long bits) {
    // No bits at all, or the unknown bit next to others, gives "Unknown": 0x3 does so although it
    // includes Desktop. 0x6 gives "Desktop/Laptop", and a mask with only bits outside the table
    // gives an empty string.
    if (bits == 0 || (bits & kDeviceTypeUnknown) != 0) {
        return "Unknown";
    }
    std::string list;
    for (const BitName& entry : kDeviceTypes) {
        if ((bits & entry.bit) != 0) {
            list = addDeviceToList(list, entry.name);
        }
    }
    return list;
}

// The slash is added only between names, so the first name goes in alone and the list never starts
// with a separator.
std::string OsCommonCode::addDeviceToList(std::string list, std::string name) {
    if (StringTools::stringIsEmpty(list)) {
        return name;
    }
    return list + "/" + name;
}

std::string OsCommonCode::get80211EncryptionTypesAsString(unsigned int bits) {
    return namesOfBits(kCipherNames, bits);
}

std::string OsCommonCode::get80211AuthenticationTypesAsString(unsigned int bits) {
    return namesOfBits(kAuthenticationNames, bits);
}

}  // namespace nrv
