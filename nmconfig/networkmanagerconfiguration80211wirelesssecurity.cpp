/*
 * Reads, writes and prints how a Wi-Fi profile authenticates. Values come in through the setters
 * or through parseData, which ties each key to a member for parseGroupEntries; secrets are given a
 * marker on both ways in. getVariantConfig writes back key management, the authentication
 * algorithm, the PSK and static WEP keys, while ciphers, protocols, LEAP values and flags are only
 * read and kept.
 */
#include "nmconfig/networkmanagerconfiguration80211wirelesssecurity.h"

#include <memory>

#include "dbus/variant.h"
#include "util/stringtools.h"

namespace nrv {

NetworkManagerConfiguration80211WirelessSecurity::NetworkManagerConfiguration80211WirelessSecurity(
    RuntimeData* runtimeData)
    : NetworkManagerConfigurationSettingsBase(runtimeData) {}

void NetworkManagerConfiguration80211WirelessSecurity::setPsk(std::string value) {
    // The value is stored before it is masked: after the move the parameter no longer holds the
    // PSK, so the mask has to be taken from the member.
    psk = std::move(value);
    maskValue(psk, kPskMarker);
}

bool NetworkManagerConfiguration80211WirelessSecurity::setWepKey(unsigned int index, std::string value) {
    // Refused before anything is stored or masked. The index is unsigned, so a caller's -1 arrives
    // as a huge number and is refused as well.
    if (index >= 4) return false;
    wepKeys[index] = std::move(value);
    maskValue(wepKeys[index], "[WepKey]");
    return true;
}

bool NetworkManagerConfiguration80211WirelessSecurity::parseData(Variant* content) {
    // Secret keys use secretKey with a marker in place of their text; a new secret needs the same,
    // since stringKey takes no marker. The PSK shares its marker with setPsk, and the WEP keys
    // share theirs with setWepKey.
    const std::vector<KeyReader> readers = {
        stringKey(Keys::kAuthAlg, authAlgorithm),
        stringListKey(Keys::kGroupCiphers, groupCiphers, ""),
        stringKey(Keys::kKeyMgmt, keyManagement),
        secretKey(Keys::kLeapPassword, leapPassword, "[LeapPassword]"),
        uint32Key(Keys::kLeapPasswordFlags, leapPasswordFlags),
        stringKey(Keys::kLeapUsername, leapUsername),
        notedKey(Keys::kName, ""),
        stringListKey(Keys::kPairwise, pairwiseCiphers, ""),
        stringListKey(Keys::kProto, authenticationProtocols, "<Present>"),
        secretKey(Keys::kPsk, psk, kPskMarker),
        uint32Key(Keys::kPskFlags, pskFlags),
        uint32Key(Keys::kWepKeyFlags, wepKeyFlags),
        uint32Key(Keys::kWepKeyType, wepKeyType),
        secretKey(Keys::kWepKeys[0], wepKeys[0], "[WepKey]"),
        secretKey(Keys::kWepKeys[1], wepKeys[1], "[WepKey]"),
        secretKey(Keys::kWepKeys[2], wepKeys[2], "[WepKey]"),
        secretKey(Keys::kWepKeys[3], wepKeys[3], "[WepKey]"),
        uint32Key(Keys::kWepTxKeyIdx, wepTxKeyIndex),
    };
    return parseGroupEntries(kGroup, content, readers);
}

// With nothing set, the result is still a group entry with empty content; null means that an entry
// could not be stored.
Variant* NetworkManagerConfiguration80211WirelessSecurity::getVariantConfig() {
    std::unique_ptr<Variant> content(new Variant());
    content->setEmptyArray();
    const struct {
        const char* key;
        // A reference to the member, so the table makes no further copy of the PSK.
        const std::string& value;
        const char* failure;
    } written[] = {
        {Keys::kKeyMgmt, keyManagement, "Unable to store the key management value in our result variant!"},
        {Keys::kAuthAlg, authAlgorithm, "Unable to store the authentication algorithm in our result variant!"},
        {Keys::kPsk, psk, "Unable to store the PSK in our result variant!"},
    };
    for (const auto& row : written) {
        // An empty value counts as not set, and its key is left out instead of being sent as an
        // empty string.
        if (StringTools::stringIsEmpty(row.value)) continue;
        if (!appendEntry(content.get(), buildStringKeyedStringValue(row.key, row.value), row.failure)) return nullptr;
    }
    // Static WEP: NetworkManager needs the key's slot, which slot to send with and how to read the key.
    bool wep = false;
    // The slot number picks the key name: with only wepKeys[2] filled, the loop writes "wep-key2"
    // alone and sets wep.
    for (unsigned int i = 0; i < 4; ++i) {
        if (StringTools::stringIsEmpty(wepKeys[i])) continue;
        wep = true;
        if (!appendEntry(content.get(), buildStringKeyedStringValue(Keys::kWepKeys[i], wepKeys[i]),
                         "Unable to store the WEP key in our result variant!")) {
            return nullptr;
        }
    }
    // Both numbers are written even when they are zero, because index 0 is a real slot. The index
    // is not compared with the filled slots, so for a key in slot 2 the caller must also have
    // called setWepTxKeyIndex(2).
    if (wep && (!appendEntry(content.get(), buildStringKeyedUInt32Value(Keys::kWepKeyType, wepKeyType),
                             "Unable to store the WEP key type in our result variant!") ||
                !appendEntry(content.get(), buildStringKeyedUInt32Value(Keys::kWepTxKeyIdx, wepTxKeyIndex),
                             "Unable to store the WEP key index in our result variant!"))) {
        return nullptr;
    }
    return makeGroupEntry(kGroup, content.release());
}

// Secrets and the LEAP username appear only as "<Present>", so the text tells that they are set
// without giving their value. Keep to this for any secret added later.
std::string NetworkManagerConfiguration80211WirelessSecurity::toString() {
    auto line = [](const std::string& label, const std::string& value) { return textLine(label, value); };
    auto number = [](unsigned int value) { return StringTools::fromInt(static_cast<int>(value)); };
    std::string text = "\t[802-11-Wireless-Security]\n";
    if (!StringTools::stringIsEmpty(keyManagement)) text += line("Key Management : ", keyManagement);
    if (!StringTools::stringIsEmpty(authAlgorithm)) text += line("Auth. Algorithm : ", authAlgorithm);
    // Gives just the count, such as "Have 2 of them.", whereas the pairwise ciphers and protocols
    // below are listed.
    if (!groupCiphers.empty()) text += line("Group :   Have ", std::to_string(groupCiphers.size()) + " of them.");
    if (!StringTools::stringIsEmpty(leapPassword)) text += line("LEAP Password : ", "<Present>");
    if (leapPasswordFlags != 0) text += line("LEAP Password flags : ", number(leapPasswordFlags));
    if (!StringTools::stringIsEmpty(leapUsername)) text += line("LEAP Username : ", "<Present>");
    if (!pairwiseCiphers.empty()) text += listLines("Pairwise : ", pairwiseCiphers);
    if (!authenticationProtocols.empty()) text += listLines("Proto : ", authenticationProtocols);
    if (!StringTools::stringIsEmpty(psk)) text += line("PSK : ", "<Present>");
    if (pskFlags != 0) text += line("PSK Flags : ", number(pskFlags));
    if (wepKeyFlags != 0) text += line("WEP Key Flags : ", number(wepKeyFlags));
    for (int i = 0; i < 4; ++i) {
        // Numbered from 0 to 3, in step with "wep-key0" to "wep-key3".
        if (!StringTools::stringIsEmpty(wepKeys[i])) text += line("WEP Key " + std::to_string(i) + " : ", "<Present>");
    }
    // Slot 0 gets no line, so when WEP keys are shown without an index, the index is 0.
    if (wepTxKeyIndex != 0) text += line("WEP Tx Key Index : ", number(wepTxKeyIndex));
    return text;
}

}  // namespace nrv
