/*
 * Reads an IPv6 group into fields and prints them; its writer gives null. parseData supplies
 * readers for two integer keys and a callback that passes entries to parseCommonValues in the base
 * class. For the packed address and route lists the base class calls back into the two inner
 * readers here, which expect addresses as byte arrays and prefixes as uint32 values. Both fill the
 * caller's record step by step, so a record is complete only when they return true.
 */
#include "nmconfig/networkmanagerconfigurationipv6.h"

#include "dbus/variant.h"
#include "util/logger.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

}  // namespace

NetworkManagerConfigurationIPv6::NetworkManagerConfigurationIPv6(RuntimeData* runtimeData)
    : NetworkManagerConfigurationIPvXCommon(runtimeData, 6) {}

NetworkManagerConfigurationIPv6::~NetworkManagerConfigurationIPv6() = default;

// Null is the regular result here, whereas the IPv4 class returns null when an append fails, so
// the same value means different things in the two classes.
Variant* NetworkManagerConfigurationIPv6::getVariantConfig() { return nullptr; }

bool NetworkManagerConfigurationIPv6::parseData(Variant* content) {
    const std::vector<KeyReader> readers = {
        int32Key(OwnKeys::kAddrGenMode, addrGenMode),
        int32Key(OwnKeys::kIp6Privacy, ip6Privacy),
    };
    // The result is translated because the two sides number their outcomes differently: handled
    // stays 1, a failure goes from 0 to -1, and an unknown key goes from -1 to 0.
    return parseGroupEntries(kGroup, content, readers, [this](Variant* entry) {
        int result = parseCommonValues(entry->getString(), entry->getDictionary());
        return result == 1 ? 1 : (result == 0 ? -1 : 0);
    });
}

std::string NetworkManagerConfigurationIPv6::toString() {
    std::string text = "\t[IPv6]\n";
    // Zero is also the initial value of both fields, so a group that gives 0 prints the same as
    // one that lacks the key.
    if (addrGenMode != 0) text += "\t\tAddress Generation Mode : " + std::to_string(addrGenMode) + "\n";
    if (ip6Privacy != 0) text += "\t\tIPv6 Privacy : " + std::to_string(ip6Privacy) + "\n";
    return text + NetworkManagerConfigurationIPvXCommon::toString();
}

bool NetworkManagerConfigurationIPv6::parseInnerAddressesData(Variant* element, _addressData& out) {
    if (element == nullptr) {
        log()->logError("The data provided for the inner addresses data was NULL!");
        return false;
    }
    if (!element->isArray()) {
        log()->logError("The data provided for the inner addresses data wasn't an array!  It was a '" +
                        element->getTypeAsString() + "'!");
        return false;
    }
    const unsigned int count = element->getArrayLength();
    log()->logDebug("The inner addresses data array contains " + std::to_string(count) + " element(s)..");
    if (count != 3) {
        log()->logError("The inner addresses data array didn't contain exactly 3 elements!  It contained " +
                        std::to_string(count) + " element(s).");
        return false;
    }
    // The reset comes after the shape checks, so an element of the wrong kind or length leaves out
    // untouched. A bad member further on leaves it partly filled.
    out = _addressData();
    for (unsigned int n = 0; n < 3; ++n) {
        Variant* member = element->getFromArrayIndex(n);
        if (member == nullptr) {
            log()->logError("Element " + std::to_string(n) + " in the inner addresses data was NULL!");
            return false;
        }
        // The middle member is the prefix length and the only plain number; the continue keeps it
        // away from the array check meant for its two neighbours. A value of 64 is stored as "64".
        if (n == 1) {
            if (!member->isUInt32()) {
                log()->logError("Element 1 in the inner addresses data wasn't a uint32_t type!  It was a '" +
                                member->getTypeAsString() + "'!");
                return false;
            }
            out.prefix = std::to_string(member->getUInt32());
            continue;
        }
        if (!member->isArray()) {
            log()->logError("Element " + std::to_string(n) + " in the inner addresses data wasn't an array!  It was a '" +
                            member->getTypeAsString() + "'!");
            return false;
        }
        // Member 0 is the address and member 2 the gateway. Sixteen zero bytes are converted like
        // other values, so such a gateway is stored as "::" and not as an empty string.
        if (!parseByteArrayVariantToIPv6String(member, n == 0 ? out.address : out.gateway)) {
            log()->logError(n == 0 ? "Failed to convert a byte array to an IPv6 address for the inner addresses structure!"
                                   : "Failed to convert a byte array to an IPv6 gateway address for the inner addresses structure!");
            return false;
        }
    }
    return true;
}

bool NetworkManagerConfigurationIPv6::parseInnerRoutesArray(Variant* element, _routesData& out) {
    if (element == nullptr) {
        log()->logError("The variant provided to parse inner route data was NULL!");
        return false;
    }
    if (!element->isArray()) {
        log()->logError("The variant provided for the inner route data wasn't an array!  It was a '" +
                        element->getTypeAsString() + "'!");
        return false;
    }
    const unsigned int count = element->getArrayLength();
    log()->logDebug("The inner ipv6 routes array contains " + std::to_string(count) + " element(s)..");
    if (count != 4) {
        log()->logError("Expected an inner route data array with 4 elements.  It actually had " + std::to_string(count) +
                        " element(s)!");
        return false;
    }
    // Used only for the wording of the error line below, and indexed by the same n as the members.
    static const char* const kPlace[4] = {"first", "second", "third", "fourth"};
    out = _routesData();
    for (unsigned int n = 0; n < 4; ++n) {
        Variant* member = element->getFromArrayIndex(n);
        if (member == nullptr) {
            log()->logError("The inner route data element " + std::to_string(n) + " is a NULL value!");
            return false;
        }
        // The layout is destination bytes, prefix, next hop bytes, metric. Even positions must
        // therefore be arrays and odd ones uint32 values, and the check below relies on this
        // before a member is read.
        const bool wantsArray = n == 0 || n == 2;
        if (wantsArray ? !member->isArray() : !member->isUInt32()) {
            log()->logError(std::string("The ") + kPlace[n] + " element of the inner route data array should be " +
                            (wantsArray ? "an array" : "a uint32_t") + ", but it isn't!  It is a '" +
                            member->getTypeAsString() + "'!");
            return false;
        }
        // The two numeric members are dealt with first, so the last branch is reached only for n 0
        // or 2 and can choose between destination and next hop with a single test.
        if (n == 1) {
            out.prefix = std::to_string(member->getUInt32());
        } else if (n == 3) {
            out.metric = member->getUInt32();
        } else if (!parseByteArrayVariantToIPv6String(member, n == 0 ? out.dest : out.nextHop)) {
            log()->logError(n == 0 ? "Unable to convert the inner route data destination byte array to an IPv6 address string!"
                                   : "Unable to convert the inner route data next hop address to an IPv6 address string!");
            return false;
        }
    }
    return true;
}

}  // namespace nrv
