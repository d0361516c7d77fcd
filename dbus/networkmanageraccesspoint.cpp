/*
 * Reads the properties of one NetworkManager access point and puts flag and mode numbers into
 * words for the log. The constructor sets the inherited service, path and interface fields, and
 * the getters then ask the inherited system-property calls for a value by name. A failed read is
 * logged with the object path and reported as false. The text functions are static and work on
 * numbers already fetched, without any bus call.
 */
#include "dbus/networkmanageraccesspoint.h"

#include <vector>

#include "os/ssiddata.h"
#include "util/logger.h"

namespace nrv {

namespace {

struct FlagName {
    unsigned int bit;
    const char* name;
};

// Group bits are the pairwise bits moved up by four: CCMP is 0x8 here and 0x80 in the group table.
// Names come out in table order.
constexpr FlagName kPairwiseCiphers[] = {{0x1, "WEP40"}, {0x2, "WEP104"}, {0x4, "TKIP"}, {0x8, "CCMP"}};
constexpr FlagName kGroupCiphers[] = {{0x10, "WEP40"}, {0x20, "WEP104"}, {0x40, "TKIP"}, {0x80, "CCMP"}};

// Taking the table by reference lets the compiler deduce its length. Flags 0xC with the pairwise
// table give "TKIP, CCMP"; no matching bit gives an empty string.
template <std::size_t N>
std::string namesOf(unsigned int flags, const FlagName (&table)[N]) {
    std::string text;
    for (const FlagName& entry : table) {
        if ((flags & entry.bit) == 0) continue;
        if (!text.empty()) text += ", ";
        text += entry.name;
    }
    return text;
}

}  // namespace

NetworkManagerAccessPoint::NetworkManagerAccessPoint(RuntimeData* runtime, std::string accessPointPath)
    : DBusCallerHelperBase(runtime) {
    serviceName = "org.freedesktop.NetworkManager";
    objectPath = accessPointPath;
    dbusInterface = "org.freedesktop.NetworkManager.AccessPoint";
}

NetworkManagerAccessPoint::~NetworkManagerAccessPoint() = default;

// No property value is kept in this class, so getters called after this ask for those of the new
// path.
void NetworkManagerAccessPoint::setApPath(std::string accessPointPath) { objectPath = accessPointPath; }

// Always returns false, so a getter can write "read or failedAt": the right side runs only when
// the read failed, and its false becomes the getter's result.
bool NetworkManagerAccessPoint::failedAt(const char* text) {
    Logger::getInstance()->logError(text + objectPath);
    return false;
}

bool NetworkManagerAccessPoint::getFlags(unsigned int& flags) {
    return getUint32ResultFromSystemProperty("Flags", flags) ||
           failedAt("Unable to get the current flags from the access point at path : ");
}

bool NetworkManagerAccessPoint::getWpaFlags(unsigned int& flags) {
    return getUint32ResultFromSystemProperty("WpaFlags", flags) ||
           failedAt("Unable to get the current WPA flags from the access point at path : ");
}

bool NetworkManagerAccessPoint::getRsnFlags(unsigned int& flags) {
    return getUint32ResultFromSystemProperty("RsnFlags", flags) ||
           failedAt("Unable to get the current RSN flags for the access point at path : ");
}

bool NetworkManagerAccessPoint::getFrequency(unsigned int& frequency) {
    return getUint32ResultFromSystemProperty("Frequency", frequency) ||
           failedAt("Unable to get the frequency for the access point at path : ");
}

bool NetworkManagerAccessPoint::getHwAddress(std::string& bssid) {
    return getStringResultFromSystemProperty("HwAddress", bssid) ||
           failedAt("Unable to get the BSSID for the access point at path : ");
}

bool NetworkManagerAccessPoint::getMode(unsigned int& mode) {
    return getUint32ResultFromSystemProperty("Mode", mode) ||
           failedAt("Unable to get the operating mode for the access point at path : ");
}

bool NetworkManagerAccessPoint::getMaxBitrate(unsigned int& bitrate) {
    return getUint32ResultFromSystemProperty("MaxBitrate", bitrate) ||
           failedAt("Unable to get the maximum bitrate for the access point at path : ");
}

// Signal strength is a single byte on the bus, unlike the other numeric properties here, and so
// needs the byte call.
bool NetworkManagerAccessPoint::getStrength(unsigned char& strength) {
    return getByteResultFromSystemProperty("Strength", strength) ||
           failedAt("Unable to get the current signal strength for the access point at path : ");
}

bool NetworkManagerAccessPoint::getSsid(SsidData& ssid) {
    std::vector<unsigned char> octets;
    if (!getByteVariantListResultFromSystemProperty("Ssid", octets)) {
        return failedAt("Unable to get the SSID for the access point at path : ");
    }
    // An SSID is raw bytes with a length and may contain zeros, so it is never treated as a C
    // string. An empty one is passed as null with length 0.
    const char* bytes = octets.empty() ? nullptr : reinterpret_cast<const char*>(octets.data());
    if (!ssid.setSsid(bytes, static_cast<unsigned int>(octets.size()))) {
        Logger::getInstance()->logError("Unable to store the SSID information in to the SsidData object!");
        return false;
    }
    return true;
}

// Only the lowest bit is looked at: 0x3 gives "Privacy", 0x2 an empty string.
std::string NetworkManagerAccessPoint::getFlagsAsAString(unsigned int flags) {
    return (flags & 0x1) != 0 ? "Privacy" : "";
}

std::string NetworkManagerAccessPoint::getModeAsAString(unsigned int mode) {
    switch (mode) {
    case 0: return "Unknown";
    case 1: return "Ad-Hoc";
    case 2: return "Infrastructure";
    case 3: return "AP";
    // The number is added so that a value without a name here, such as 4, can be told apart from a
    // reported 0.
    default: return "Unknown/unexpected value " + std::to_string(static_cast<int>(mode));
    }
}

// Key management comes first, then both cipher lists. For 0x188 the bits are 0x100, 0x80 and 0x8,
// which gives "PSK - Pairwise : CCMP   Group : CCMP". Both labels appear even for 0, and a bit
// that is not tested adds nothing.
std::string NetworkManagerAccessPoint::getSecurityFlagsAsAString(unsigned int flags) {
    std::string text;
    if ((flags & 0x200) != 0) text += "802.1X - ";
    if ((flags & 0x100) != 0) text += "PSK - ";
    return text + "Pairwise : " + namesOf(flags, kPairwiseCiphers) + "   Group : " + namesOf(flags, kGroupCiphers);
}

}  // namespace nrv
