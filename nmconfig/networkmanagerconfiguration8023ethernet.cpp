/*
 * Reads and writes the wired group of a connection. Both directions combine the wired keys handled
 * here with the device keys handled by the base class. Reading records what the stored profile
 * holds, whereas writing sends only auto-negotiation and the base class's entries, so the duplex,
 * port and wake-on-LAN values that were read are for display and the getters.
 */
#include "nmconfig/networkmanagerconfiguration8023ethernet.h"

#include <memory>

#include "dbus/variant.h"
#include "util/stringtools.h"

namespace nrv {

NetworkManagerConfiguration8023Ethernet::NetworkManagerConfiguration8023Ethernet(RuntimeData* runtimeData)
    : NetworkManagerDeviceConfigurationBase(runtimeData) {}

// The reset must come before the readers run, otherwise a stored true would be overwritten. It
// also replaces the member's initial true: a group without the key gives false after parsing.
bool NetworkManagerConfiguration8023Ethernet::parseData(Variant* content) {
    // NetworkManager leaves out a key that holds its default, and its default for this one is off.
    autoNegotiate = false;
    const std::vector<KeyReader> readers = {
        boolKey(Keys::kAutoNegotiate, autoNegotiate),
        stringKey(Keys::kDuplex, duplex),
        notedKey(Keys::kName, "<Ignored>"),
        stringKey(Keys::kPort, port),
        notedKey(Keys::kS390NetType, "<Present, but ignored>"),
        notedKey(Keys::kS390Options, "<Present, but ignored>"),
        notedKey(Keys::kS390Subchannels, "<Present, but ignored>"),
        uint32Key(Keys::kWakeOnLan, wakeOnLan),
        secretKey(Keys::kWakeOnLanPassword, wakeOnLanPassword, "[WakeOnLanPassword]"),
    };
    // The base class's parser is handed over with the table, because the group mixes wired keys
    // with ones that belong to the device base.
    return parseGroupEntries(kGroup, content, readers, [this](Variant* entry) { return parseBaseData(entry); });
}

// Ignores the autoNegotiate member: after parsing a group that left it false, true is still
// written. Returns null if any entry fails, and content then frees the partial array.
Variant* NetworkManagerConfiguration8023Ethernet::getVariantConfig() {
    std::unique_ptr<Variant> content(new Variant());
    content->setEmptyArray();
    // Always on: the program never forces a speed or duplex, so the link is negotiated.
    if (!appendEntry(content.get(), buildStringKeyedBooleanValue(Keys::kAutoNegotiate, true),
                     "Unable to store the auto-negotiate setting in our result variant!")) {
        return nullptr;
    }
    if (!getVariantBaseConfig(content.get())) return nullptr;
    return makeGroupEntry(kGroup, content.release());
}

std::string NetworkManagerConfiguration8023Ethernet::toString() {
    std::string text = "\t[802-3-Ethernet]\n";
    text += "\t\tAuto negotiate : " + StringTools::stringFromBool(autoNegotiate) + "\n";
    if (!StringTools::stringIsEmpty(duplex)) text += "\t\tDuplex : " + duplex + "\n";
    if (!StringTools::stringIsEmpty(port)) text += "\t\tPort : " + port + "\n";
    if (wakeOnLan != 0) text += "\t\tWake on LAN : " + StringTools::fromInt(static_cast<int>(wakeOnLan)) + "\n";
    // The password is reported by presence only, so its text does not end up in the output.
    if (!StringTools::stringIsEmpty(wakeOnLanPassword)) text += "\t\tWake on LAN Password : <Present>\n";
    return text;
}

}  // namespace nrv
