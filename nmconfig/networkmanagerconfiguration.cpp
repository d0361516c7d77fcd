/*
 * Moves one connection profile between a D-Bus Variant tree and up to seven typed sections, each
 * held in its own unique_ptr slot. Reading runs from buildFromVariant through a table of group
 * names to a process method, then processGroup, then the section's own parseData. Writing runs the
 * other way: getVariantConfig asks the sections for their entries and gathers them in one root
 * array. Both directions and the create methods share the slots, and a filled slot refuses a
 * second section, so clear() has to come before the same object takes in another profile.
 */
#include "nmconfig/networkmanagerconfiguration.h"

#include <functional>

#include "dbus/variant.h"
#include "nmconfig/networkmanagerconfiguration80211wireless.h"
#include "nmconfig/networkmanagerconfiguration80211wirelesssecurity.h"
#include "nmconfig/networkmanagerconfiguration8021x.h"
#include "nmconfig/networkmanagerconfiguration8023ethernet.h"
#include "nmconfig/networkmanagerconfigurationconnection.h"
#include "nmconfig/networkmanagerconfigurationipv4.h"
#include "nmconfig/networkmanagerconfigurationipv6.h"
#include "util/logger.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

// Makes the section when absent; otherwise logs the refusal and gives null.
template <typename Section>
Section* createOnce(std::unique_ptr<Section>& slot, RuntimeData* runtimeData, const char* exists) {
    // The section already there is kept, not replaced: getters lend out raw pointers to it, and a
    // reset would leave those dangling.
    if (slot) {
        log()->logError(exists);
        return nullptr;
    }
    slot.reset(new Section(runtimeData));
    return slot.get();
}

// The texts of one group reader.
struct GroupTexts {
    const char* name;
    const char* twice;  // the refusal of a second group of the kind
};

// A group reader: checks the entry, refuses a second group of the kind, stores the new section
// before it reads (a failed read leaves it in the container), then hands it the group's content.
template <typename Section>
bool processGroup(std::unique_ptr<Section>& slot, RuntimeData* runtimeData, Variant* entry, const GroupTexts& t) {
    // These checks run before the slot is touched, so a refused entry changes nothing. The null
    // test must stay first because the next check dereferences the entry.
    if (entry == nullptr) {
        log()->logError(std::string("No data was provided while trying to parse the ") + t.name + " object!");
        return false;
    }
    if (!entry->containsDictionary()) {
        log()->logError(std::string("The data provided for the ") + t.name + " section wasn't a dictionary!");
        return false;
    }
    if (slot) {
        log()->logError(t.twice);
        return false;
    }
    slot.reset(new Section(runtimeData));
    // Only the value half of the entry goes on to the section. When this gives false the slot
    // stays filled, so a second try for the same group is refused as a duplicate until clear() has
    // run.
    return slot->parseData(entry->getDictionary());
}

}  // namespace

// The pointer is only kept and passed to each section made later. Nothing here deletes it, so it
// stays the caller's.
NetworkManagerConfiguration::NetworkManagerConfiguration(RuntimeData* runtimeData) : runtimeData(runtimeData) {}

// Defined here and not in the header because the header only forward-declares the section types,
// and a unique_ptr needs the complete type to delete its object.
NetworkManagerConfiguration::~NetworkManagerConfiguration() { clear(); }

// Every pointer that a getter or create method gave out dangles after this. The runtimeData
// pointer is kept, so the emptied container can be filled again.
void NetworkManagerConfiguration::clear() {
    wireless.reset();
    wirelessSecurity.reset();
    ieee8021x.reset();
    ethernet.reset();
    connection.reset();
    ipv4.reset();
    ipv6.reset();
}

// The returned pointer is on loan, so the caller must not delete it. A first call gives the new
// section, a second gives null, and get80211Wireless() still returns the first one.
NetworkManagerConfiguration80211Wireless* NetworkManagerConfiguration::create80211Wireless() {
    return createOnce(wireless, runtimeData,
                      "Attempted to create a new 802.11 wireless configuration section when one already exists!");
}

NetworkManagerConfiguration8021X* NetworkManagerConfiguration::create8021X() {
    return createOnce(ieee8021x, runtimeData,
                      "Attempted to create a new 802.1X configuration section when one already exists!");
}

NetworkManagerConfiguration8023Ethernet* NetworkManagerConfiguration::create8023Ethernet() {
    return createOnce(ethernet, runtimeData,
                      "Attempted to create a new 802.3 ethernet configuration section when one already exists!");
}

NetworkManagerConfiguration80211WirelessSecurity* NetworkManagerConfiguration::create80211WirelessSecurity() {
    return createOnce(wirelessSecurity, runtimeData,
                      "Attempted to create a new 802.11 wireless security configuration section when one already exists!");
}

NetworkManagerConfigurationConnection* NetworkManagerConfiguration::createConnection() {
    return createOnce(connection, runtimeData,
                      "Attempted to create a new connection configuration section when one already exists!");
}

NetworkManagerConfigurationIPv4* NetworkManagerConfiguration::createIPv4() {
    return createOnce(ipv4, runtimeData, "Attempted to create a new IPv4 configuration section when one already exists!");
}

// A section made here shows up in toString(), but getVariantConfig() only logs its presence and
// adds no entry for it.
NetworkManagerConfigurationIPv6* NetworkManagerConfiguration::createIPv6() {
    return createOnce(ipv6, runtimeData, "Attempted to create a new IPv6 configuration section when one already exists!");
}

// Null stands only for a failed section. A container without sections gives an empty array, so
// callers can tell the two apart.
Variant* NetworkManagerConfiguration::getVariantConfig() {
    std::unique_ptr<Variant> root(new Variant());
    root->setEmptyArray();
    // The order of the groups in every written dictionary.
    const struct {
        // Worked out for every row while the table is built, before the first section is written.
        bool present;
        const char* adding;
        const char* group;
        // Wrapped in a function so that the section is dereferenced only after the loop has seen
        // that it is present. Calling getVariantConfig() directly in the table would go through a
        // null pointer for each absent group.
        std::function<Variant*()> write;
    } sections[] = {
        {wireless != nullptr, "Adding 802.11 wireless Network Manager section!", "802-11-wireless",
         [&] { return wireless->getVariantConfig(); }},
        {ieee8021x != nullptr, "Adding 802.1X Network Manager section!", "802-1x",
         [&] { return ieee8021x->getVariantConfig(); }},
        {ethernet != nullptr, "Adding 802.3 ethernet Network Manager section!", "802-3-ethernet",
         [&] { return ethernet->getVariantConfig(); }},
        {wirelessSecurity != nullptr, "Adding 802.11 wireless security Network Manager section!",
         "802-11-wireless-security", [&] { return wirelessSecurity->getVariantConfig(); }},
        {connection != nullptr, "Adding connection Network Manager section!", "connection",
         [&] { return connection->getVariantConfig(); }},
        {ipv4 != nullptr, "Adding IPv4 Network Manager section!", "ipv4", [&] { return ipv4->getVariantConfig(); }},
    };
    // With only the connection and wireless sections present, the array gets "802-11-wireless"
    // first and "connection" second, whichever was created first.
    for (const auto& section : sections) {
        if (!section.present) continue;
        log()->logDebug(section.adding);
        Variant* entry = section.write();
        // One failure drops the whole result. If wireless was written and connection then fails,
        // the caller gets null and not an array with one entry, and the unique_ptr deletes the
        // root on the way out.
        if (entry == nullptr) {
            log()->logError(std::string("Failed to build the ") + section.group +
                            " section of the connection!  No configuration was created.");
            return nullptr;
        }
        root->addToArray(entry);
    }
    // The ipv6 group writes nothing: NetworkManager's own defaults apply.
    if (ipv6) log()->logDebug("The IPv6 Network Manager section adds nothing to the configuration.");
    return root.release();
}

// Adds to what the container already holds and does not clear it first, so a group that is already
// present makes the call fail. After false, sections parsed before the failing one remain: with
// "connection" read and "802-1x" failing, getConnection() still returns a section.
bool NetworkManagerConfiguration::buildFromVariant(Variant* settings) {
    log()->logExcessive("Parsing D-Bus result data to build a configuration object...");
    if (settings == nullptr) {
        log()->logError("No D-Bus result data was provided while attempting to build a configuration object!");
        return false;
    }
    if (!settings->isArray()) {
        log()->logError("The configuration variant provided wasn't an array like we expected!");
        return false;
    }
    log()->logDebug("There are " + std::to_string(settings->getArrayLength()) + " section(s) to process..");
    // Names are compared whole, so "802-11-wireless" does not match the row for
    // "802-11-wireless-security" and the order of the rows does not matter.
    const struct {
        const char* name;
        std::function<bool(Variant*)> process;  // null: passed over
    } groups[] = {
        {"802-11-wireless-security", [&](Variant* e) { return process80211WirelessSecurity(e); }},
        {"802-11-wireless", [&](Variant* e) { return process80211Wireless(e); }},
        {"802-3-ethernet", [&](Variant* e) { return process8023Ethernet(e); }},
        {"ipv6", nullptr},
        {"ipv4", nullptr},
        {"connection", [&](Variant* e) { return processConnection(e); }},
        {"802-1x", [&](Variant* e) { return process8021X(e); }},
    };
    for (unsigned int i = 0; i < settings->getArrayLength(); ++i) {
        Variant* child = settings->getFromArrayIndex(i);
        // An array of just one null child ends the loop and counts as success with no sections. A
        // null beside other elements, in whatever position, fails the call.
        if (child == nullptr) {
            // The older form of an empty dictionary: one null child and nothing else.
            if (i == 0 && settings->getArrayLength() == 1) break;
            log()->logError("The D-Bus configuration array contained a NULL element!?");
            return false;
        }
        // The kind is checked before the name is read, since getString() below is meant to give
        // the key of a dictionary entry.
        if (!child->containsDictionary()) {
            log()->logError("The element at index " + std::to_string(i) +
                            " doesn't appear to be a dictionary element!  It claims to be a " + child->getTypeAsString() +
                            " element!");
            return false;
        }
        const std::string name = child->getString();
        bool known = false;
        for (const auto& group : groups) {
            if (name != group.name) continue;
            known = true;
            // The handler is tested first because calling an empty std::function throws. A group
            // name that occurs twice with a handler also ends here, since processGroup refuses the
            // second one.
            if (group.process && !group.process(child)) {
                log()->logError("Failed to process the " + name + " section of the configuration!");
                return false;
            }
            break;
        }
        // A name outside the table is no error, so a profile with further groups still loads. The
        // "ipv4" and "ipv6" rows differ only in that they are passed over without this line.
        if (!known) log()->logDebug("Ignoring uninteresting configuration section '" + name + "'!");
    }
    log()->logExcessive("The D-Bus configuration data was all parsed!");
    return true;
}

// An empty container gives an empty string. The order is not that of the written dictionary:
// wireless security comes second here and fourth there.
std::string NetworkManagerConfiguration::toString() {
    std::string text;
    if (wireless) text += wireless->toString();
    if (wirelessSecurity) text += wirelessSecurity->toString();
    if (ieee8021x) text += ieee8021x->toString();
    if (ethernet) text += ethernet->toString();
    if (connection) text += connection->toString();
    if (ipv4) text += ipv4->toString();
    if (ipv6) text += ipv6->toString();
    return text;
}

// The group name passed along only labels the log lines. It is not compared with the entry's key,
// so a direct caller must pick the method that fits the entry.
bool NetworkManagerConfiguration::process80211WirelessSecurity(Variant* entry) {
    return processGroup(wirelessSecurity, runtimeData, entry,
                        {"802-11-wireless-security", "We appear to have already parsed an 802-11-wireless-security section!  Won't overwrite it!"});
}

bool NetworkManagerConfiguration::process80211Wireless(Variant* entry) {
    return processGroup(wireless, runtimeData, entry,
                        {"802-11-wireless", "We appear to have already parsed an 802-11-wireless section.  Won't overwrite it!"});
}

bool NetworkManagerConfiguration::process8023Ethernet(Variant* entry) {
    return processGroup(ethernet, runtimeData, entry,
                        {"802-3-ethernet", "We appear to have already parsed an 802-3-ethernet section.  Won't overwrite it!"});
}

bool NetworkManagerConfiguration::processConnection(Variant* entry) {
    log()->logExcessive("Parsing connection data.");
    return processGroup(connection, runtimeData, entry,
                        {"connection", "We appear to have already parsed a connection section.  Won't overwrite it!"});
}

bool NetworkManagerConfiguration::process8021X(Variant* entry) {
    return processGroup(ieee8021x, runtimeData, entry,
                        {"802-1x", "We appear to have already parsed an 802-1x section.  Won't overwrite it!"});
}

// A section read this way is also written by getVariantConfig(), unlike one read by processIPv6.
bool NetworkManagerConfiguration::processIPv4(Variant* entry) {
    return processGroup(ipv4, runtimeData, entry,
                        {"ipv4", "We appear to have already parsed an ipv4 section.  Won't overwrite it!"});
}

bool NetworkManagerConfiguration::processIPv6(Variant* entry) {
    return processGroup(ipv6, runtimeData, entry,
                        {"ipv6", "We appear to have already parsed an ipv6 section.  Won't overwrite it!"});
}

}  // namespace nrv
