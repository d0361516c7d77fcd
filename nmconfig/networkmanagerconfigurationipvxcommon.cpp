/*
 * Reads the settings that IPv4 and IPv6 groups have in common, and prints them. parseCommonValues
 * looks a key up in a table and unwraps the value for that row's reader, which stores it in a
 * field of the object. List keys go through walkList, which handles empty, null and unset children
 * in one place and leaves each real child to a callback. For packed addresses and routes that
 * callback uses the inner readers of the IPv4 or IPv6 class, while the dictionary forms are read
 * here. The ipVersion given at construction decides how prefixes and DNS entries are decoded.
 */
#include "nmconfig/networkmanagerconfigurationipvxcommon.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <functional>

#include "dbus/variant.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

std::string index(unsigned int i) { return std::to_string(i); }

// The texts of one list reader; nullptr where the reader has no such line.
struct ListTexts {
    // The tables below fill these members by position, so a new or moved member means changing
    // each of them. nullNode, notArrayStart and missingStart are used without a null test and must
    // always be given; the others may be nullptr, which drops that log line, the kind text or, for
    // childNotArray, the check itself.
    const char* nullNode;
    const char* notArrayStart;  // followed by the kind text and notArrayEnd, when given
    const char* notArrayEnd;
    const char* empty;          // debug
    const char* count;          // debug: "There are " + n + count
    const char* missingStart;   // "Element " + i + missingStart
    const char* childNotArray;  // "Element " + i + childNotArray + kind + "'!"
    const char* failedElement;  // nullptr: the element reader names the element itself
};

// The one walk of every list key: empty forms, missing and unset children, then the element.
// appendNext reads child i and appends it; clear empties the list.
bool walkList(Variant* value, const ListTexts& t, const std::function<void()>& clear,
              const std::function<bool(unsigned int, Variant*)>& appendNext, bool unsetMeansEmpty,
              const std::function<std::string(unsigned int)>& unsetLine) {
    if (value == nullptr) {
        log()->logError(t.nullNode);
        return false;
    }
    if (!value->isArray()) {
        // Without notArrayEnd the start text is already a whole sentence, and the kind of the
        // value is left out.
        std::string line = t.notArrayStart;
        if (t.notArrayEnd != nullptr) line += value->getTypeAsString() + t.notArrayEnd;
        log()->logError(line);
        return false;
    }
    // A null first child counts as an empty list and ends the walk with success. A null child at a
    // later index is an error in the loop below.
    if (value->getArrayLength() == 0 || value->getFromArrayIndex(0) == nullptr) {
        if (t.empty != nullptr) log()->logDebug(t.empty);
        return true;
    }
    // Old entries go only once there is something to read, so a repeated parse replaces the list
    // instead of adding to it.
    clear();
    if (t.count != nullptr) log()->logDebug("There are " + index(value->getArrayLength()) + t.count);
    for (unsigned int i = 0; i < value->getArrayLength(); ++i) {
        Variant* child = value->getFromArrayIndex(i);
        if (child == nullptr) {
            log()->logError("Element " + index(i) + t.missingStart);
            return false;
        }
        // One unset child makes the whole list empty, wherever it stands. If the third of three
        // children is unset, the two entries already appended are dropped and the result is still
        // true. The flag also guards unsetLine, which is an empty function when unsetMeansEmpty is
        // false.
        if (!child->isSet() && unsetMeansEmpty) {
            log()->logDebug(unsetLine(i));
            clear();
            return true;
        }
        // Readers whose children aren't arrays, or whose inner reader checks the kind itself,
        // leave childNotArray null to skip this test.
        if (t.childNotArray != nullptr && !child->isArray()) {
            log()->logError("Element " + index(i) + t.childNotArray + child->getTypeAsString() + "'!");
            return false;
        }
        // A failure stops the walk but keeps what was appended before it: if child 2 fails, the
        // entries of children 0 and 1 stay in the list, so callers have to go by the result.
        if (!appendNext(i, child)) {
            if (t.failedElement != nullptr) log()->logError(t.failedElement);
            return false;
        }
    }
    return true;
}

}  // namespace

// The derived classes pass 4 or 6. The code here only ever compares the number with 6, so another
// value would be treated like IPv4.
NetworkManagerConfigurationIPvXCommon::NetworkManagerConfigurationIPvXCommon(RuntimeData* runtimeData,
                                                                             unsigned int ipVersion)
    : NetworkManagerConfigurationSettingsBase(runtimeData), ipVersion(ipVersion) {}

NetworkManagerConfigurationIPvXCommon::~NetworkManagerConfigurationIPvXCommon() = default;

std::string NetworkManagerConfigurationIPvXCommon::prefixText(unsigned int value) {
    if (ipVersion == 6 || value <= 32) return std::to_string(value);
    return uint32ToIpAddressString(value);
}

// Returns 1 when the key was dealt with, 0 when its value is missing or can't be read, and -1 when
// the key isn't in the table. The IPv4 and IPv6 callers translate these codes, so a change here
// has to be made there too.
int NetworkManagerConfigurationIPvXCommon::parseCommonValues(std::string key, Variant* value) {
    if (StringTools::stringIsEmpty(key)) {
        log()->logError("No token was provided while attempting to parse common values for IPv4 & IPv6.");
        return 0;
    }
    if (value == nullptr) {
        log()->logError("The dictionary provided for token '" + key + "' was NULL!");
        return 0;
    }
    // The name entry is accepted without being read or stored. It is tested after the null check,
    // so even this key needs a value.
    if (key == Keys::kName) return 1;
    auto flag = [](bool v) { return StringTools::stringFromBool(v); };
    // Table order: key, label of the variant error, reader, debug line on success.
    struct Row {
        // This member hides the method's key parameter only inside the struct; the loop below
        // compares the two by their text, as one side is a std::string.
        const char* key;
        const char* label;
        std::function<bool(Variant*)> read;
        std::function<std::string()> shown;
    };
    // The lambdas capture this object and the local flag by reference, so the table is built anew
    // for each call and must not outlive it. A nullptr in the last column marks keys that get no
    // debug line here, which are the list keys.
    const Row rows[] = {
        {Keys::kDadTimeout, "DAD timeout", [&](Variant* v) { return parseInt32Variant(v, dadTimeout); },
         [&] { return "Dad-timeout : " + std::to_string(dadTimeout); }},
        {Keys::kDhcpHostname, "DHCP hostname timeout", [&](Variant* v) { return parseStringVariant(v, dhcpHostname); },
         [&] { return "DHCP Hostname : " + dhcpHostname; }},
        {Keys::kDhcpSendHostname, "DHCP send hostname",
         [&](Variant* v) { return parseBoolVariant(v, dhcpSendHostname); },
         [&] { return "DHCP send hostname : " + flag(dhcpSendHostname); }},
        {Keys::kDhcpTimeout, "DHCP timeout", [&](Variant* v) { return parseInt32Variant(v, dhcpTimeout); },
         [&] { return "DHCP timeout : " + std::to_string(dhcpTimeout); }},
        {Keys::kDnsOptions, "DNS options", [&](Variant* v) { return parseStringArrayVariant(v, dnsOptions); }, nullptr},
        {Keys::kDnsSearch, "DNS search", [&](Variant* v) { return parseStringArrayVariant(v, dnsSearch); }, nullptr},
        {Keys::kGateway, "gateway", [&](Variant* v) { return parseStringVariant(v, gateway); },
         [&] { return "Gateway : " + gateway; }},
        {Keys::kIgnoreAutoDns, "ignore auto DNS", [&](Variant* v) { return parseBoolVariant(v, ignoreAutoDns); },
         [&] { return "Ignore auto DNS : " + flag(ignoreAutoDns); }},
        {Keys::kIgnoreAutoRoutes, "ignore auto routes",
         [&](Variant* v) { return parseBoolVariant(v, ignoreAutoRoutes); },
         [&] { return "Ignore auto routes : " + flag(ignoreAutoRoutes); }},
        {Keys::kMayFail, "may fail", [&](Variant* v) { return parseBoolVariant(v, mayFail); },
         [&] { return "May fail : " + flag(mayFail); }},
        {Keys::kMethod, "method", [&](Variant* v) { return parseStringVariant(v, method); },
         [&] { return "Method : " + method; }},
        {Keys::kNeverDefault, "never default", [&](Variant* v) { return parseBoolVariant(v, neverDefault); },
         [&] { return "Never default : " + flag(neverDefault); }},
        {Keys::kRouteMetric, "route metric", [&](Variant* v) { return parseInt64Variant(v, routeMetric); },
         [&] { return "Route metric : " + std::to_string(routeMetric); }},
        {Keys::kAddressData, "address data", [&](Variant* v) { return parseAddressData(v); }, nullptr},
        {Keys::kRouteData, "route data", [&](Variant* v) { return parseRouteData(v); }, nullptr},
        {Keys::kRoutes, "routes", [&](Variant* v) { return parseRoutes(v); }, nullptr},
        {Keys::kAddresses, "addresses", [&](Variant* v) { return parseAddresses(v); }, nullptr},
        {Keys::kDns, "DNS", [&](Variant* v) { return parseDnsAddressArray(v, dns); }, nullptr},
    };
    for (const Row& row : rows) {
        if (key != row.key) continue;
        // The value is still in its variant wrapper. It has to be of that kind before getVariant
        // is called to reach the payload the readers expect.
        if (!value->isVariant()) {
            log()->logError("The dictionary provided for the " + std::string(row.label) +
                            " setting didn't contain a variant!?");
            return 0;
        }
        if (!row.read(value->getVariant())) {
            log()->logError("Unable to parse the '" + key + "' value from the configuration!");
            return 0;
        }
        // The text is made only now because it is taken from the field that read has just filled.
        // The test is needed because calling an empty std::function throws.
        if (row.shown) log()->logDebug(row.shown());
        return 1;
    }
    // An unknown key isn't logged or treated as a failure here; that is left to the caller.
    return -1;
}

// Reads the packed form, whose children are decoded by the IPv4 or IPv6 override of
// parseInnerAddressesData. That override checks the child's kind itself, so the table has no text
// for it. The records go to a list separate from the one that parseAddressData fills.
bool NetworkManagerConfigurationIPvXCommon::parseAddresses(Variant* value) {
    static const ListTexts texts = {
        "The variant provided to parse the 'addresses' value was NULL!",
        "The variant provided to parse the 'addresses' value wasn't an array!  It was a '",
        "'!",
        "Our 'addresses' array is empty.",
        " element(s) in the addresses array.",
        " contained a NULL value while trying to read the 'addresses' data!",
        nullptr,
        "Failed to parse the inner 'addresses' data!",
    };
    return walkList(
        value, texts, [&] { addresses.clear(); },
        [&](unsigned int, Variant* child) {
            _addressData record;
            // The record joins the list only after a full read, so a half-filled one is dropped
            // here.
            if (!parseInnerAddressesData(child, record)) return false;
            addresses.push_back(record);
            return true;
        },
        true,
        [](unsigned int i) { return "Element " + index(i) + " contained an empty value.  Assuming the array is empty!"; });
}

// Reads the dictionary form, where each child is an array of key and value entries instead of a
// fixed row of members. One reader therefore serves both IP versions, and walkList can already
// reject children that aren't arrays.
bool NetworkManagerConfigurationIPvXCommon::parseAddressData(Variant* value) {
    static const ListTexts texts = {
        "The variant provided to parse 'address-data' from was NULL!",
        "The variant provided to parse 'address-data' from wasn't an array!  It was a '",
        "'!",
        nullptr,
        " element(s) in the address-data array.",
        " in the address-data array was a NULL value!",
        " was not an array!  It was a '",
        "Unable to parse the inner address-data values!",
    };
    return walkList(
        value, texts, [&] { addressData.clear(); },
        [&](unsigned int, Variant* child) {
            _addressData record;
            if (!parseInnerAddressDataData(child, record)) return false;
            addressData.push_back(record);
            return true;
        },
        true,
        [](unsigned int i) {
            return "Element " + index(i) + " was an empty variant.  Assuming the address-data is an empty array.";
        });
}

// Packed routes are decoded by the derived class, as their members differ in kind: IPv4 has four
// uint32 values, IPv6 has byte arrays for destination and next hop.
bool NetworkManagerConfigurationIPvXCommon::parseRoutes(Variant* value) {
    static const ListTexts texts = {
        "No data was provided while attempting to parse route information!",
        "The variant provided to parse route data from didn't contain an array!",
        nullptr,
        "No 'routes' entries in the parsed configuration...",
        nullptr,
        " contained a NULL value while attempting to parse route data!",
        nullptr,
        "Failed to parse the inner array data for the routes configuration member!",
    };
    return walkList(
        value, texts, [&] { routes.clear(); },
        [&](unsigned int, Variant* child) {
            _routesData record;
            if (!parseInnerRoutesArray(child, record)) return false;
            routes.push_back(record);
            return true;
        },
        true,
        [](unsigned int i) {
            return "The 'routes' array contains an empty variant at element " + index(i) +
                   ".  Assuming the routes array is empty!";
        });
}

// The only list here in which an unset child doesn't mean an empty list: such a child goes on to
// the array check like the rest. That is why the last argument of walkList may be a null function.
bool NetworkManagerConfigurationIPvXCommon::parseRouteData(Variant* value) {
    static const ListTexts texts = {
        "The variant provided when parsing the 'route-data' was NULL!",
        "The variant provided when parsing the 'route-data' didn't contain an array!  It contained a '",
        "'!",
        nullptr,
        nullptr,
        " contained a NULL value while parsing our 'route-data' configuration item!",
        " didn't contain an array while parsing our 'route-data' configuration item!",
        nullptr,
    };
    // This reader names the element in its failure line, so it logs it itself.
    return walkList(
        value, texts, [&] { routeData.clear(); },
        [&](unsigned int i, Variant* child) {
            _routesData record;
            if (!parseInnerRouteData(child, record)) {
                log()->logError("Unable to parse the route data dictionary at element " + index(i) + "!");
                return false;
            }
            routeData.push_back(record);
            return true;
        },
        false, nullptr);
}

// The kind of a child depends on ipVersion, a byte array for 6 and a uint32 otherwise, so the
// check is made in the callback and not by walkList. The callback also logs its own failures, as
// it knows the index.
bool NetworkManagerConfigurationIPvXCommon::parseDnsAddressArray(Variant* value, std::vector<std::string>& out) {
    static const ListTexts texts = {
        "Unable to parse an array of IPv4 addresses.  The data provided is NULL!",
        "Unable to parse an array of IPv4 addresses.  The data provided isn't an array!  It was a '",
        "'!",
        "No DNS entries in the parsed configuration...",
        " element(s) in the IPv4 address array.",
        " in the IP address array was NULL!",
        nullptr,
        nullptr,
    };
    return walkList(
        value, texts, [&] { out.clear(); },
        [&](unsigned int i, Variant* child) {
            std::string text;
            if (ipVersion == 6) {
                if (!parseByteArrayVariantToIPv6String(child, text)) {
                    log()->logError("Unable to parse an IPv6 address from element " + index(i) + "!");
                    return false;
                }
            } else {
                if (!child->isUInt32()) {
                    log()->logError("Element " + index(i) + " didn't contain a uint32_t type as expected!  It was a '" +
                                    child->getTypeAsString() + "'!");
                    return false;
                }
                text = uint32ToIpAddressString(child->getUInt32());
                // An empty string is how uint32ToIpAddressString reports failure, so it must not
                // get into the list as an address.
                if (text.empty()) {
                    log()->logError("Element " + index(i) + " resulted in an empty IPv4 address!");
                    return false;
                }
            }
            out.push_back(text);
            return true;
        },
        true,
        [](unsigned int i) {
            return "Element " + index(i) + " contained an empty value.  Assuming the whole set is empty.";
        });
}

namespace {

// The value node of the entry's variant, or null.
Variant* innerValue(Variant* entry) {
    // A missing wrapper and a wrapper that holds something other than a variant both give null, so
    // a caller can't tell the two cases apart.
    Variant* wrapper = entry->getDictionary();
    return wrapper != nullptr && wrapper->isVariant() ? wrapper->getVariant() : nullptr;
}

}  // namespace

// Accepts only the keys "address" and "prefix". The gateway is cleared but never filled here, so
// in these records it is always empty. An array without entries succeeds and gives a record of
// empty strings.
bool NetworkManagerConfigurationIPvXCommon::parseInnerAddressDataData(Variant* element, _addressData& out) {
    if (element == nullptr) {
        log()->logError("The variant provided to parse the inner address-data was NULL!");
        return false;
    }
    if (!element->isArray()) {
        log()->logError("The variant provided to parse the inner address-data wasn't an array!  It was an '" +
                        element->getTypeAsString() + "'!");
        return false;
    }
    out.address.clear();
    out.prefix.clear();
    out.gateway.clear();
    log()->logDebug("The inner address-data has " + index(element->getArrayLength()) + " element(s).");
    for (unsigned int i = 0; i < element->getArrayLength(); ++i) {
        Variant* entry = element->getFromArrayIndex(i);
        if (entry == nullptr) {
            log()->logError("The inner address data array element " + index(i) + " was a NULL value!");
            return false;
        }
        if (!entry->containsDictionary()) {
            log()->logError("The inner address data array element " + index(i) +
                            " didn't contain a dictionary element!  It contains a '" + entry->getTypeAsString() + "'!");
            return false;
        }
        const std::string key = entry->getString();
        Variant* v = innerValue(entry);
        // Stays false unless a typed reader succeeds, so a single check after the branches covers
        // both keys.
        bool read = false;
        if (key == "address") {
            read = parseStringVariant(v, out.address);
        } else if (key == "prefix") {
            unsigned int n = 0;
            read = parseUInt32Variant(v, n);
            if (read) {
                // For IPv4 a number above 32 is taken as a netmask here as well, and so the text
                // may be a dotted mask instead of a length.
                out.prefix = prefixText(n);
                if (out.prefix.empty()) {
                    log()->logError("Unable to convert the uint32_t value of '" + std::to_string(n) +
                                    "' to a netmask string for the address-data!");
                    return false;
                }
            }
        } else {
            // One unexpected key fails the record, and with it the whole list, since walkList
            // stops at the first child that can't be read. A new key needs its own branch above.
            log()->logError("Unknown/unexpected inner address-data element of '" + key + "'!");
            return false;
        }
        if (!read) {
            log()->logError("Unable to parse the '" + key + "' value from the configuration!");
            return false;
        }
    }
    return true;
}

// Works like parseInnerAddressDataData, but for the keys "dest", "prefix", "gateway" and "metric".
// Entries may come in any order, and a key that is absent isn't an error.
bool NetworkManagerConfigurationIPvXCommon::parseInnerRouteData(Variant* element, _routesData& out) {
    if (element == nullptr) {
        log()->logError("The data provided for the inner route data was NULL!");
        return false;
    }
    if (!element->isArray()) {
        log()->logError("The data provided for the inner route data wasn't an array!");
        return false;
    }
    // Starting from a fresh record means absent keys keep its defaults and nothing is left over
    // from earlier use.
    out = _routesData();
    for (unsigned int i = 0; i < element->getArrayLength(); ++i) {
        Variant* entry = element->getFromArrayIndex(i);
        if (entry == nullptr) {
            log()->logError("Element " + index(i) + " in our inner route data was NULL!");
            return false;
        }
        if (!entry->containsDictionary()) {
            log()->logError("Element " + index(i) + " in our inner route data wasn't a dictionary!");
            return false;
        }
        const std::string key = entry->getString();
        Variant* v = innerValue(entry);
        bool read = false;
        if (key == "dest") {
            read = parseStringVariant(v, out.dest);
        } else if (key == "prefix") {
            unsigned int n = 0;
            read = parseUInt32Variant(v, n);
            // The prefix is always written as a decimal number here, for both IP versions, without
            // the netmask case of prefixText.
            if (read) out.prefix = std::to_string(n);
        } else if (key == "gateway") {
            // The dictionary calls it "gateway", but it goes into the same nextHop field that the
            // packed route readers fill.
            read = parseStringVariant(v, out.nextHop);
        } else if (key == "metric") {
            read = parseUInt32Variant(v, out.metric);
        } else {
            log()->logError("Unknown/unexpected inner route configuration member '" + key + "'!");
            return false;
        }
        if (!read) {
            log()->logError("Unable to parse the '" + key + "' value from the configuration!");
            return false;
        }
    }
    return true;
}

std::string NetworkManagerConfigurationIPvXCommon::uint32ToIpAddressString(unsigned int value) {
    // The value's bytes in memory order are the address in network byte order.
    struct in_addr address;
    memcpy(&address, &value, sizeof(address));
    char text[INET_ADDRSTRLEN] = {0};
    if (inet_ntop(AF_INET, &address, text, sizeof(text)) == nullptr || text[0] == '\0') {
        log()->logError("Unable to convert the uint32_t address to an IPv4 string! (uint32_t value is " +
                        std::to_string(value) + ")");
        return std::string();
    }
    return text;
}

// Changes out only on success, so a failed call leaves the caller's text alone. The bytes 32, 1,
// 13, 184, then eleven zeros and a 1 give "2001:db8::1".
bool NetworkManagerConfigurationIPvXCommon::parseByteArrayVariantToIPv6String(Variant* value, std::string& out) {
    if (value == nullptr) {
        log()->logError("The variant passed to convert to an IPv6 string was NULL!");
        return false;
    }
    if (!value->isArray()) {
        log()->logError("The variant provided wasn't an array!  It was a '" + value->getTypeAsString() + "'!");
        return false;
    }
    // Bytes after the sixteenth are ignored; a shorter array is filled up with zero bytes.
    unsigned char bytes[16] = {0};
    // The loop covers the whole array, so a null or non-byte child fails the conversion even at an
    // index whose value wouldn't be used.
    for (unsigned int i = 0; i < value->getArrayLength(); ++i) {
        Variant* child = value->getFromArrayIndex(i);
        if (child == nullptr) {
            log()->logError("Element " + index(i) + " contained a NULL value while creating an IPv6 string!");
            return false;
        }
        if (!child->isByte()) {
            log()->logError("Element " + index(i) + " didn't contain a byte while creating an IPv6 string!  It contained a '" +
                            child->getTypeAsString() + "'!");
            return false;
        }
        // The bound keeps longer arrays from writing past the buffer: with 18 elements, those at
        // index 16 and 17 are checked but not stored.
        if (i < 16) bytes[i] = child->getByte();
    }
    char text[256] = {0};
    if (inet_ntop(AF_INET6, bytes, text, sizeof(text)) == nullptr) {
        log()->logError("Unable to convert the binary data to an IPv6 string!");
        return false;
    }
    out = text;
    log()->logDebug("Binary data resulted in the IPv6 address : " + out);
    return true;
}

// Gives only the lines, without a heading, because the derived classes put their own title and
// fields in front. Numbers that are 0 and empty texts or lists are left out, so a zero that was
// read looks the same as a missing key.
std::string NetworkManagerConfigurationIPvXCommon::toString() {
    auto line = [](const std::string& label, const std::string& value) { return textLine(label, value); };
    auto flag = [](bool v) { return StringTools::stringFromBool(v); };
    auto list = [](const std::string& label, const std::vector<std::string>& entries) { return listLines(label, entries); };
    std::string text;
    if (dadTimeout != 0) text += line("DAD Timeout : ", std::to_string(dadTimeout));
    if (!StringTools::stringIsEmpty(dhcpHostname)) text += line("DHCP Hostname : ", dhcpHostname);
    if (dhcpTimeout != 0) text += line("DHCP Timeout : ", std::to_string(dhcpTimeout));
    // The flags are printed whatever their value, so a line here doesn't show that the group
    // contained the key.
    text += line("DHCP Send Hostname : ", flag(dhcpSendHostname));
    text += line("Ignore Auto DNS : ", flag(ignoreAutoDns));
    text += line("Ignore Auto Routes : ", flag(ignoreAutoRoutes));
    text += line("May Fail : ", flag(mayFail));
    text += line("Never Default : ", flag(neverDefault));
    if (!StringTools::stringIsEmpty(method)) text += line("Method : ", method);
    if (routeMetric != 0) text += line("Route Metric : ", std::to_string(routeMetric));
    if (!dnsOptions.empty()) text += list("DNS Options : ", dnsOptions);
    if (!dnsSearch.empty()) text += list("DNS Search : ", dnsSearch);
    if (!StringTools::stringIsEmpty(gateway)) text += line("Gateway : ", gateway);
    // For the four lists of records the text shows only that there are entries, not what they
    // hold; the DNS lists are written out in full.
    if (!addressData.empty()) text += line("Address Data : ", "<Present>");
    if (!routeData.empty()) text += line("Route Data : ", "<Present>");
    if (!routes.empty()) text += line("Routes : ", "<Present>");
    if (!addresses.empty()) text += line("Addresses : ", "<Present>");
    if (!dns.empty()) text += list("DNS : ", dns);
    return text;
}

}  // namespace nrv
