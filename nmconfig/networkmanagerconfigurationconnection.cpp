/*
 * Handles the group that identifies a connection: its id, type, uuid and autoconnect settings.
 * Writing emits that small set from the members, while reading accepts many more keys and keeps
 * them for the getters and the text output. A new profile needs its uuid made by createNewUuid
 * before getVariantConfig runs, because an empty uuid is left out without an error. The uuid is
 * formed from 16 random bytes by formatUuid.
 */
#include "nmconfig/networkmanagerconfigurationconnection.h"

#include <openssl/rand.h>

#include <memory>

#include "dbus/variant.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

}  // namespace

NetworkManagerConfigurationConnection::NetworkManagerConfigurationConnection(RuntimeData* runtimeData)
    : NetworkManagerConfigurationSettingsBase(runtimeData) {}

// Returns the wrapped group, or null once an entry fails, in which case content frees what was
// built so far. The read-only entry is a constant, so a readOnly value taken from a stored profile
// has no effect on it.
Variant* NetworkManagerConfigurationConnection::getVariantConfig() {
    std::unique_ptr<Variant> content(new Variant());
    content->setEmptyArray();
    Variant* group = content.get();
    // Always read-write: a profile the program wrote must stay deletable by its next run.
    if (!appendEntry(group, buildStringKeyedBooleanValue(Keys::kReadOnly, false),
                     "Unable to set the connection to read-write in our final configuration object!")) {
        return nullptr;
    }
    log()->logDebug("Adding the autoconnect member..");
    // Written whether true or false, because NetworkManager takes a missing autoconnect as on;
    // leaving out a false would turn it on.
    if (!appendEntry(group, buildStringKeyedBooleanValue(Keys::kAutoconnect, autoconnect),
                     "Unable to set the autoconnect value to our final configuration object!")) {
        return nullptr;
    }
    // Zero is NetworkManager's default priority, so leaving the key out means the same. Negative
    // priorities are written.
    if (autoconnectPriority != 0) {
        log()->logDebug("Adding the autoconnect-priority member..");
        if (!appendEntry(group, buildStringKeyedInt32Value(Keys::kAutoconnectPriority, autoconnectPriority),
                         "Unable to set the autoconnect priority value to our final configuration object!")) {
            return nullptr;
        }
    }
    // The rows hold references to the members, not copies, so they see the current values; the
    // table must not outlive this call.
    const struct {
        const char* key;
        const std::string& value;
        const char* debug;
        const char* failure;
    } texts[] = {
        {Keys::kId, id, "Adding the id member..", "Unable to set the connection ID value to our final configuration object!"},
        {Keys::kType, type, "Adding the type member..",
         "Unable to set the connection type value to our final configuration object!"},
        {Keys::kUuid, uuid, "Adding the UUID member..",
         "Unable to set the connection UUID value to our final configuration object!"},
    };
    for (const auto& row : texts) {
        // An empty text is skipped, not treated as a failure, so the caller has to make sure that
        // id, type and uuid are set when the profile needs them.
        if (StringTools::stringIsEmpty(row.value)) continue;
        log()->logDebug(row.debug);
        if (!appendEntry(group, buildStringKeyedStringValue(row.key, row.value), row.failure)) return nullptr;
    }
    log()->logDebug("Creating the 'connection' structure..");
    return makeGroupEntry(kGroup, content.release());
}

// Reads each known key into its member. Absent keys leave their members untouched, and nothing
// here restores the old values if the parse fails.
bool NetworkManagerConfigurationConnection::parseData(Variant* content) {
    const std::vector<KeyReader> readers = {
        boolKey(Keys::kAutoconnect, autoconnect),
        int32Key(Keys::kAutoconnectPriority, autoconnectPriority),
        notedKey(Keys::kAutoconnectSlaves, "<Ignored>"),
        uint32Key(Keys::kGatewayPingTimeout, gatewayPingTimeout),
        stringKey(Keys::kId, id),
        stringKey(Keys::kInterfaceName, interfaceName),
        int32Key(Keys::kLldp, lldp),
        stringKey(Keys::kMaster, master),
        int32Key(Keys::kMetered, metered),
        notedKey(Keys::kName, "<Ignored>"),
        stringListKey(Keys::kPermissions, permissions, "<Present>"),
        boolKey(Keys::kReadOnly, readOnly),
        stringListKey(Keys::kSecondaries, secondaries, "<Present>"),
        stringKey(Keys::kSlaveType, slaveType),
        uint64Key(Keys::kTimestamp, timestamp),
        stringKey(Keys::kType, type),
        stringKey(Keys::kUuid, uuid),
        stringKey(Keys::kZone, zone),
    };
    return parseGroupEntries(kGroup, content, readers);
}

// Texts, lists and numbers that are empty or zero give no line; the two booleans are printed
// regardless, since false is informative for them.
std::string NetworkManagerConfigurationConnection::toString() {
    // Adds the separator itself, so labels are passed bare.
    auto line = [](const char* label, const std::string& value) { return textLine(std::string(label) + " : ", value); };
    auto list = [](const char* label, const std::vector<std::string>& entries) {
        return listLines(std::string(label) + " : ", entries);
    };
    auto shownIfSet = [&](const char* label, const std::string& value) {
        return StringTools::stringIsEmpty(value) ? std::string() : line(label, value);
    };
    auto numberIfSet = [&](const char* label, long long value) {
        return value == 0 ? std::string() : line(label, std::to_string(value));
    };
    std::string text = "\t[Connection]\n";
    text += line("Autoconnect", StringTools::stringFromBool(autoconnect));
    text += numberIfSet("Autoconnect Priority", autoconnectPriority);
    text += numberIfSet("Autoconnect Slaves", autoconnectSlaves);
    text += numberIfSet("Gateway Ping Timeout", static_cast<int>(gatewayPingTimeout));
    text += shownIfSet("ID", id);
    text += shownIfSet("Interface Name", interfaceName);
    text += numberIfSet("LLDP", lldp);
    text += shownIfSet("Master Device", master);
    text += numberIfSet("Metered", metered);
    if (!permissions.empty()) text += list("Permissions", permissions);
    text += line("Read Only", StringTools::stringFromBool(readOnly));
    if (!secondaries.empty()) text += list("Secondaries", secondaries);
    text += shownIfSet("Slave Type", slaveType);
    // Printed directly instead of through numberIfSet, whose long long parameter could not hold
    // the upper half of the unsigned 64-bit range the reader accepts.
    if (timestamp != 0) text += line("Timestamp", std::to_string(timestamp));
    text += shownIfSet("Type", type);
    text += shownIfSet("UUID", uuid);
    text += shownIfSet("Zone", zone);
    return text;
}

// Turns 16 bytes into the 36-character text form of a version 4 uuid. The caller must supply at
// least 16 readable bytes; the same input gives the same text, so randomness is entirely the
// caller's concern.
std::string NetworkManagerConfigurationConnection::formatUuid(const unsigned char* random16) {
    unsigned char bytes[16];
    // Works on a copy, because the version and variant bits are overwritten next and the input is
    // const.
    for (int i = 0; i < 16; ++i) bytes[i] = random16[i];
    // The low half of the byte is kept and the high half becomes 4: 0xAB gives 0x0B | 0x40 = 0x4B,
    // written "4b".
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    // The low six bits are kept and the top two become binary 10: 0xFF gives 0x3F | 0x80 = 0xBF,
    // written "bf".
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // variant: 8, 9, a or b
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Dashes go before bytes 4, 6, 8 and 10, which splits the 32 digits into groups of 8, 4,
        // 4, 4 and 12.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        // The high half comes first, so 0x4B reads "4b" and not "b4".
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

// Replaces the current uuid. There is no return value, so a caller who must know whether it worked
// has to look at the uuid afterwards.
void NetworkManagerConfigurationConnection::createNewUuid() {
    // Lower case: NetworkManager stores a uuid lower-cased, and a later look-up by the upper-case
    // text would find nothing. The bytes come from the system's secure generator so that two
    // profiles made in the same instant never share a uuid.
    unsigned char random[16];
    // RAND_bytes returns 1 only on success. On failure the buffer must not be used, so the method
    // logs the error and leaves the previous uuid in place; if that was empty, the written group
    // will have no uuid entry.
    if (RAND_bytes(random, sizeof(random)) != 1) {
        log()->logError("Failed to get random bytes for a new connection UUID!");
        return;
    }
    // Six of the 128 bits are fixed by the format, which leaves 122 random ones to keep two uuids
    // apart.
    uuid = formatUuid(random);
}

}  // namespace nrv
