/*
 * Reads the keys that bind a stored connection to one network device, and writes the one that
 * binds a new profile to the selected interface. On reading, parseBaseData() looks the entry's key
 * up in a table, checks that a variant is present, and fills the matching field through an
 * inherited value reader. On writing, getVariantBaseConfig() ignores those fields: it takes the
 * address text of the interface selected in the runtime data, turns it into six bytes and appends
 * them to the group array.
 */
#include "nmconfig/networkmanagerdeviceconfigurationbase.h"

#include <cstring>
#include <functional>

#include "dbus/variant.h"
#include "os/networkinterfacedata.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

// One device key: its reader and the texts of its three failures.
struct DeviceKey {
    const char* key;
    const char* noValue;
    const char* notVariant;
    const char* refused;
};

// The lookup table of parseBaseData(). A key listed here also needs its own branch there: the
// closing else reads whatever is left, now "rate" and "speed", as a speed.
constexpr DeviceKey kDeviceKeys[] = {
    {NetworkManagerDeviceConfigurationBase::Keys::kClonedMacAddress,
     "The dictionary portion of the cloned MAC address was NULL!",
     "The dictionary provided for the cloned MAC address setting didn't contain a variant!?",
     "Unable to parse the 'cloned-mac-address' value from the configuration!"},
    {NetworkManagerDeviceConfigurationBase::Keys::kMacAddress, "The dictionary portion of the MAC address setting was NULL!",
     "The dictionary provided for the MAC addresss setting didn't contain a variant!?",
     "Unable to parse the 'mac-address' value from the configuration!"},
    {NetworkManagerDeviceConfigurationBase::Keys::kMacAddressBlacklist,
     "The dictionary portion of the MAC address blacklist was NULL!",
     "The dictionary provided for the MAC address blacklist setting didn't contain a variant!?",
     "Unable to parse the 'mac-address-blacklist' value from the configuration!"},
    {NetworkManagerDeviceConfigurationBase::Keys::kMtu, "The dictionary portion of the MTU setting was NULL!",
     "The dictionary provided for the MTU setting didn't contain a variant!?",
     "Unable to parse the 'mtu' value from the configration!"},
    {NetworkManagerDeviceConfigurationBase::Keys::kRate, "The dictionary portion of the rate/speed setting was NULL!",
     "The dictionary provided for the rate/speed setting didn't contain a variant!?",
     "Unable to parse the rate/speed value from the configuration!"},
    {NetworkManagerDeviceConfigurationBase::Keys::kSpeed, "The dictionary portion of the rate/speed setting was NULL!",
     "The dictionary provided for the rate/speed setting didn't contain a variant!?",
     "Unable to parse the rate/speed value from the configuration!"},
};

}  // namespace

NetworkManagerDeviceConfigurationBase::NetworkManagerDeviceConfigurationBase(RuntimeData* runtimeData)
    : NetworkManagerConfigurationSettingsBase(runtimeData) {}

// Copies exactly six bytes, so the caller's buffer must hold that many. A null pointer leaves the
// stored address unchanged.
void NetworkManagerDeviceConfigurationBase::setMacAddress(const unsigned char* mac) {
    if (mac != nullptr) memcpy(macAddress, mac, sizeof(macAddress));
}

void NetworkManagerDeviceConfigurationBase::setClonedMacAddress(const unsigned char* mac) {
    if (mac != nullptr) memcpy(clonedMacAddress, mac, sizeof(clonedMacAddress));
}

int NetworkManagerDeviceConfigurationBase::parseBaseData(Variant* entry) {
    if (entry == nullptr) {
        log()->logError("A NULL value was provided to parse in parseBaseData()!");
        return -1;
    }
    const std::string key = entry->getString();
    const DeviceKey* row = nullptr;
    for (const DeviceKey& candidate : kDeviceKeys) {
        if (key == candidate.key) {
            row = &candidate;
            break;
        }
    }
    // Zero, without a log line, lets a caller try the key elsewhere; it must not be taken for a
    // failure.
    if (row == nullptr) return 0;
    // The checks run from the outside in, since getDictionary() is dereferenced just below.
    if (!entry->containsDictionary()) {
        log()->logError(row->noValue);
        return -1;
    }
    if (!entry->getDictionary()->isVariant()) {
        log()->logError(row->notVariant);
        return -1;
    }
    Variant* value = entry->getDictionary()->getVariant();
    bool read = false;
    std::string shown;
    if (key == Keys::kClonedMacAddress) {
        // The address is written straight into the field, so a refusal at the fourth byte leaves
        // the first three already replaced.
        read = parseMacAddressVariant(value, clonedMacAddress);
    } else if (key == Keys::kMacAddress) {
        read = parseMacAddressVariant(value, macAddress);
        shown = "MAC Address = " + StringTools::macAddressToString(macAddress);
    } else if (key == Keys::kMacAddressBlacklist) {
        read = parseStringArrayVariant(value, macAddressBlacklist);
    } else if (key == Keys::kMtu) {
        read = parseUInt32Variant(value, mtu);
        // The cast affects only the log text: a stored 4294967295 shows as -1, while the field
        // keeps the unsigned value.
        shown = "MTU = " + std::to_string(static_cast<int>(mtu));
    } else {
        // Both spellings share one field, so if a group carried the two keys, the one read later
        // would win.
        read = parseUInt32Variant(value, speed);
        shown = "Rate/Speed = " + std::to_string(static_cast<int>(speed));
    }
    if (!read) {
        log()->logError(row->refused);
        return -1;
    }
    // The text is built before the result is known but logged only after a successful read. The
    // cloned address and the blacklist leave it empty and so log nothing.
    if (!shown.empty()) log()->logDebug(shown);
    return 1;
}

// Converts the whole address before it touches the array, so a malformed one adds no partial
// entry.
bool NetworkManagerDeviceConfigurationBase::getVariantBaseConfig(Variant* groupArray) {
    if (groupArray == nullptr) {
        log()->logError("An invalid variant was provided to getVariantBaseConfig()!");
        return false;
    }
    NetworkInterfaceData* selected = runtimeData != nullptr ? runtimeData->getSelectedInterface() : nullptr;
    if (selected == nullptr) {
        log()->logError("No interface was selected while attempting to create a base configuration object!");
        return false;
    }
    if (!groupArray->isArray()) {
        log()->logError("The variant provided to getVariantBaseConfig() was not an array type!");
        return false;
    }
    const std::string text = selected->macAddress;
    if (StringTools::stringIsEmpty(text)) {
        log()->logWarning(
            "There was no MAC address available for the selected wireless interface!  No interface will be bound to "
            "this profile, and this profile may not connect properly!");
        return true;
    }
    std::vector<std::string> pieces = StringTools::split(text, std::string(":"));
    // "00:1a:2b:3c:4d:5e" gives six pieces; "00:1a:2b" gives three and is refused. This check also
    // keeps the loop below inside mac.
    if (pieces.size() != 6) {
        log()->logError("The MAC address didn't appear to split in to 6 hex values!");
        return false;
    }
    char mac[6];
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        unsigned char octet = 0;
        if (!StringTools::hexOctetStringToByte(pieces[i], octet)) {
            log()->logError("Unable to convert the target interface MAC address from a string to a binary value!");
            return false;
        }
        // The builder takes char data; the cast keeps the bit pattern, so "ff" is still stored as
        // the byte 0xff.
        mac[i] = static_cast<char>(octet);
    }
    return appendEntry(groupArray, buildStringKeyedByteArrayValue(Keys::kMacAddress, mac, 6),
                       "Unable to store the MAC address of the selected interface in our result variant!");
}

}  // namespace nrv
