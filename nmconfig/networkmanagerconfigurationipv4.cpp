/*
 * Builds the fixed DHCP group and reads an IPv4 group back into fields that toString prints.
 * parseData supplies readers for two keys of its own and a callback that passes entries to
 * parseCommonValues in the base class. The base class's list readers in turn call the two inner
 * readers here, once for each packed address or route. Both inner readers let uint32Members check
 * and copy the raw numbers before they turn them into text. Addresses come in as uint32 values and
 * go out as dotted strings, while a route's metric stays a number.
 */
#include "nmconfig/networkmanagerconfigurationipv4.h"

#include <functional>
#include <memory>

#include "dbus/variant.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

}  // namespace

NetworkManagerConfigurationIPv4::NetworkManagerConfigurationIPv4(RuntimeData* runtimeData)
    : NetworkManagerConfigurationIPvXCommon(runtimeData, 4) {}

NetworkManagerConfigurationIPv4::~NetworkManagerConfigurationIPv4() = default;

Variant* NetworkManagerConfigurationIPv4::getVariantConfig() {
    // The unique_ptr frees the array when an append fails and null is returned. On success
    // release() gives up that ownership as the raw pointer goes to makeGroupEntry.
    std::unique_ptr<Variant> content(new Variant());
    content->setEmptyArray();
    if (!appendEntry(content.get(), buildStringKeyedStringValue(Keys::kMethod, "auto"),
                     "Unable to set the IPv4 configuration method to DHCP!") ||
        !appendEntry(content.get(), buildStringKeyedBooleanValue(Keys::kDhcpSendHostname, true),
                     "Unable to add the 'dhcp-send-hostname' setting to the configuration object!")) {
        return nullptr;
    }
    return makeGroupEntry(kGroup, content.release());
}

bool NetworkManagerConfigurationIPv4::parseData(Variant* content) {
    const std::vector<KeyReader> readers = {
        stringKey(OwnKeys::kDhcpClientId, dhcpClientId),
        stringKey(OwnKeys::kDhcpFqdn, dhcpFqdn),
    };
    // The callback's codes differ from those of parseCommonValues, which gives 1 for a handled
    // key, 0 for a failure and -1 for an unknown key. They are returned as 1, -1 and 0, so passing
    // the result on unchanged would swap failures with unknown keys.
    return parseGroupEntries(kGroup, content, readers, [this](Variant* entry) {
        int result = parseCommonValues(entry->getString(), entry->getDictionary());
        return result == 1 ? 1 : (result == 0 ? -1 : 0);
    });
}

std::string NetworkManagerConfigurationIPv4::toString() {
    std::string text = "\t[IPv4]\n";
    if (!StringTools::stringIsEmpty(dhcpClientId)) text += "\t\tDHCP Client ID : " + dhcpClientId + "\n";
    if (!StringTools::stringIsEmpty(dhcpFqdn)) text += "\t\tDHCP FQDN : " + dhcpFqdn + "\n";
    // The call has to be qualified: a plain toString() here would call this same method again
    // without end.
    return text + NetworkManagerConfigurationIPvXCommon::toString();
}

namespace {

// Checks an element of exactly count uint32 members; texts name the reader's failures.
bool uint32Members(Variant* element, unsigned int count, unsigned int* out, const std::string& nullText,
                   const std::string& notArrayText, const std::string& countText,
                   const std::function<std::string(unsigned int)>& memberNull,
                   const std::function<std::string(unsigned int, Variant*)>& memberKind) {
    // The checks run from the outside in, because the length can only be asked of an array and the
    // members only be read once their number is known.
    if (element == nullptr) {
        log()->logError(nullText);
        return false;
    }
    if (!element->isArray()) {
        log()->logError(notArrayText + element->getTypeAsString() + "'!");
        return false;
    }
    if (element->getArrayLength() != count) {
        log()->logError(countText);
        return false;
    }
    // Members are stored while the walk is still checking, so after a false result out may be
    // partly filled. Both callers return at once in that case and leave the numbers unused.
    for (unsigned int n = 0; n < count; ++n) {
        Variant* member = element->getFromArrayIndex(n);
        if (member == nullptr) {
            log()->logError(memberNull(n));
            return false;
        }
        if (!member->isUInt32()) {
            log()->logError(memberKind(n, member));
            return false;
        }
        out[n] = member->getUInt32();
    }
    return true;
}

}  // namespace

bool NetworkManagerConfigurationIPv4::parseInnerAddressesData(Variant* element, _addressData& out) {
    unsigned int members[3] = {0, 0, 0};
    // This length goes into an error text that is built before uint32Members makes its own null
    // and array checks, so both have to be tested here too.
    const unsigned int count = element != nullptr && element->isArray() ? element->getArrayLength() : 0;
    if (!uint32Members(
            element, 3, members, "The variant provided to read the inner address data from was NULL!",
            "The variant for the inner address data wasn't an array!  It was an '",
            "The number of values in the inner address array should be 3, but it was " + std::to_string(count) + "!",
            [](unsigned int n) { return "Element " + std::to_string(n) + " in the inner address data contained a NULL value!"; },
            [](unsigned int n, Variant* m) {
                return "Element " + std::to_string(n) + " in the inner address data wasn't a uint32_t!  It was a '" +
                       m->getTypeAsString() + "'!";
            })) {
        return false;
    }
    // The members are address, prefix and gateway, in that order. From here on out is changed even
    // if a later conversion fails, so its content counts only after a true result.
    out = _addressData();
    out.address = uint32ToIpAddressString(members[0]);
    if (out.address.empty()) {
        log()->logError("There was an error converting a uint32 value to an IP address string while reading the inner address data!");
        return false;
    }
    out.prefix = prefixText(members[1]);
    if (out.prefix.empty()) {
        log()->logError("There was an error converting a uint32 value to a netmask string while reading the inner address data!");
        return false;
    }
    if (members[2] == 0) {
        log()->logDebug("There is no default route assigned for this address.  Will return an empty gateway string!");
        return true;
    }
    out.gateway = uint32ToIpAddressString(members[2]);
    if (out.gateway.empty()) {
        log()->logError("There was an error converting a uint32 value to a gateway address string while reading the inner address data!");
        return false;
    }
    return true;
}

bool NetworkManagerConfigurationIPv4::parseInnerRoutesArray(Variant* element, _routesData& out) {
    unsigned int members[4] = {0, 0, 0, 0};
    if (!uint32Members(
            element, 4, members, "The data provided for the inner route array was NULL!",
            "The data provided for the inner route array wasn't an array!  It was a '",
            "The inner routes array didn't contain exactly 4 elements!",
            [](unsigned int n) { return "Element " + std::to_string(n) + " of the inner routes array was NULL!"; },
            [](unsigned int n, Variant* m) {
                return "Element " + std::to_string(n) + " of the inner routes array wasn't a uint32_t type!  It was a '" +
                       m->getTypeAsString() + "'!";
            })) {
        return false;
    }
    const std::string texts[3] = {uint32ToIpAddressString(members[0]), prefixText(members[1]),
                                  uint32ToIpAddressString(members[2])};
    for (unsigned int n = 0; n < 3; ++n) {
        if (texts[n].empty()) {
            log()->logError("Unable to convert element " + std::to_string(n) + " of the inner routes array to a string!");
            return false;
        }
    }
    // The record is written only after all three texts have passed, so a failure leaves out as it
    // was, unlike in parseInnerAddressesData.
    out.dest = texts[0];
    out.prefix = texts[1];
    out.nextHop = texts[2];
    out.metric = members[3];
    return true;
}

}  // namespace nrv
