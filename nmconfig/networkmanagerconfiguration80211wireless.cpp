/*
 * Reads, writes and prints the Wi-Fi group of a profile. parseData builds a table that ties each
 * key to a member and hands it to the base class's parseGroupEntries; getVariantConfig appends
 * entries to a content array and wraps it under the group name. The two are not mirror images:
 * band, BSSID, channel, powersave, seen BSSIDs and TX power are read and printed but not written
 * back. The SSID object carries both the network name and its hidden state, which arrive as
 * separate keys.
 */
#include "nmconfig/networkmanagerconfiguration80211wireless.h"

#include <memory>

#include "dbus/variant.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

}  // namespace

NetworkManagerConfiguration80211Wireless::NetworkManagerConfiguration80211Wireless(RuntimeData* runtimeData)
    : NetworkManagerDeviceConfigurationBase(runtimeData) {}

// Members that are empty or zero leave their key out, while mode and security are written
// regardless of the members. Any entry that cannot be stored ends the call with null, and the
// unique_ptr then deletes the partial content.
Variant* NetworkManagerConfiguration80211Wireless::getVariantConfig() {
    std::unique_ptr<Variant> content(new Variant());
    content->setEmptyArray();
    // A plain alias for the append calls; content stays the owner until the release at the end.
    Variant* group = content.get();
    if (!StringTools::stringIsEmpty(assignedMacAddress) &&
        !appendEntry(group, buildStringKeyedStringValue(Keys::kAssignedMacAddress, assignedMacAddress),
                     "Unable to store the assigned MAC address in our result variant!")) {
        return nullptr;
    }
    // The program only joins access points, whatever a stored profile said.
    if (!appendEntry(group, buildStringKeyedStringValue(Keys::kMode, kInfrastructure),
                     "Unable to store the 802.11 wireless mode in our result variant!") ||
        !appendEntry(group, buildStringKeyedStringValue(Keys::kSecurity, "802-11-wireless-security"),
                     "Unable to set the wireless security setting in our result variant!")) {
        return nullptr;
    }
    // Sent as bytes with a length because an SSID is a run of octets that need not be readable
    // text and may contain zeros.
    if (!ssid.isEmpty() &&
        !appendEntry(group, buildStringKeyedByteArrayValue(Keys::kSsid, ssid.getSsidBytes(), ssid.getSsidLength()),
                     "Unable to store the SSID value in our result variant!")) {
        return nullptr;
    }
    // Zero means that no choice was made, so it reads the same as a missing key.
    if (macAddressRandomization != 0 &&
        !appendEntry(group, buildStringKeyedUInt32Value(Keys::kMacAddressRandomization, macAddressRandomization),
                     "Unable to store the MAC address randomization value in our result variant!")) {
        return nullptr;
    }
    if (!ssid.isEmpty()) {
        const int hidden = ssid.getIsHidden();
        // Only a definite state becomes an entry: NO writes false and YES writes true. UNKNOWN and
        // IGNORE write nothing, and any other value costs a warning but does not fail the profile.
        if (hidden == SSID_HIDDEN_NO || hidden == SSID_HIDDEN_YES) {
            if (!appendEntry(group, buildStringKeyedBooleanValue(Keys::kHidden, hidden == SSID_HIDDEN_YES),
                             "Unable to store the hidden SSID flag in our result variant!")) {
                return nullptr;
            }
        } else if (hidden != SSID_HIDDEN_UNKNOWN && hidden != SSID_HIDDEN_IGNORE) {
            log()->logWarning("Unknown SSID hidden setting of : " + std::to_string(hidden));
        }
    }
    // The base class adds its entries to the same array, so this must come before content is
    // released.
    if (!getVariantBaseConfig(group)) return nullptr;
    // After release() the unique_ptr no longer deletes the content, so no step that can return
    // early may be put between the release and the wrapping.
    return makeGroupEntry(kGroup, content.release());
}

bool NetworkManagerConfiguration80211Wireless::parseData(Variant* content) {
    // NetworkManager leaves out "hidden" when it is false: a stored group without it is a
    // broadcast network, not one of unknown state.
    ssid.setIsHidden(SSID_HIDDEN_NO);
    // Each row stores its value in a member, and the handwritten ones also give a readable form
    // through shown. A key that should be read needs a row here as well as a name in Keys.
    const std::vector<KeyReader> readers = {
        stringKey(Keys::kBand, band),
        {Keys::kBssid,
         [this](Variant* e, std::string& shown) {
             if (!getMacAddressFromDictionaryVariant(Keys::kBssid, e, bssid)) return false;
             shown = StringTools::macAddressToString(bssid);
             return true;
         }},
        uint32Key(Keys::kChannel, channel),
        {Keys::kHidden,
         [this](Variant* e, std::string& shown) {
             // Read into a local first, so a failed read leaves the state set at the top of the
             // method.
             bool hidden = false;
             if (!getBoolFromDictionaryVariant(Keys::kHidden, e, hidden)) return false;
             ssid.setIsHidden(hidden ? SSID_HIDDEN_YES : SSID_HIDDEN_NO);
             shown = StringTools::stringFromBool(hidden);
             return true;
         }},
        uint32Key(Keys::kMacAddressRandomization, macAddressRandomization),
        stringKey(Keys::kMode, mode),
        notedKey(Keys::kName, ""),
        uint32Key(Keys::kPowersave, powersave),
        notedKey(Keys::kSecurity, ""),
        stringListKey(Keys::kSeenBssids, seenBssids, ""),
        {Keys::kSsid,
         [this](Variant* e, std::string& shown) {
             // data() and size() are passed together so that a zero byte inside the SSID does not
             // cut it short. As the hidden state survives this call, "ssid" and "hidden" may come
             // in either order.
             std::string bytes;
             if (!getStringFromByteArrayDictionaryVariant(Keys::kSsid, e, bytes)) return false;
             ssid.setSsid(bytes.data(), static_cast<unsigned int>(bytes.size()));  // keeps the hidden state
             shown = ssid.getSsidAsString();
             return true;
         }},
        uint32Key(Keys::kTxPower, txPower),
        stringKey(Keys::kAssignedMacAddress, assignedMacAddress),
    };
    // parseBaseData is the reading counterpart of getVariantBaseConfig in the writer.
    return parseGroupEntries(kGroup, content, readers, [this](Variant* entry) { return parseBaseData(entry); });
}

// Prints only members that differ from their unset value, so a missing line means empty or zero.
std::string NetworkManagerConfiguration80211Wireless::toString() {
    auto line = [](const std::string& label, const std::string& value) { return textLine(label, value); };
    // The cast shows large values as signed: 4294967295 prints as -1.
    auto number = [](unsigned int value) { return std::to_string(static_cast<int>(value)); };
    std::string text = "\t[802-11-Wireless]\n";
    if (!StringTools::stringIsEmpty(assignedMacAddress)) text += line("Assigned MAC address : ", assignedMacAddress);
    if (!StringTools::stringIsEmpty(band)) text += line("Band : ", band);
    // Six zero bytes mean that no BSSID was given, and the test is made on the text form.
    const std::string bssidText = StringTools::macAddressToString(bssid);
    if (bssidText != "00:00:00:00:00:00") text += line("BSSID : ", bssidText);
    if (channel != 0) text += line("Channel : ", number(channel));
    if (macAddressRandomization != 0) text += line("Mac Address Randomziation : ", number(macAddressRandomization));
    if (!StringTools::stringIsEmpty(mode)) text += line("Mode : ", mode);
    if (powersave != 0) text += line("Powersave : ", number(powersave));
    if (!seenBssids.empty()) text += listLines("Seen BSSIDs :", seenBssids);
    if (!ssid.isEmpty()) text += line("SSID : ", ssid.getSsidAsString());
    if (txPower != 0) text += line("TX Power : ", number(txPower));
    return text;
}

}  // namespace nrv
