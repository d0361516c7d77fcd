/*
 * Finds, reads, changes and deletes stored NetworkManager profiles, together with the certificate
 * and key files that belong to them. Most methods list the profile paths, point one settings proxy
 * at each path in turn and turn the reply into a configuration container through readProfile(),
 * then pick by name, SSID, interface or UUID. The deleting methods remove the stored profile first
 * and clean up its files afterwards, from the container read beforehand. A file goes only when no
 * other stored profile names it and it is one of the program's own certificate files. The UUID
 * given to keepConnection() is shared state: both bulk deletions pass over that profile, so it has
 * to be set before they run.
 */
#include "dbus/networkmanagerutils.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <utility>

#include "dbus/networkmanageraccesspoint.h"
#include "dbus/networkmanagerdevicehelper.h"
#include "dbus/networkmanagerdevicewirelesshelper.h"
#include "dbus/networkmanagerhelper.h"
#include "dbus/networkmanagersettingsconnectionhelper.h"
#include "dbus/networkmanagersettingshelper.h"
#include "dbus/variant.h"
#include "linux/osfilesystemutils.h"
#include "nmconfig/networkmanagerconfiguration.h"
#include "nmconfig/networkmanagerconfiguration80211wireless.h"
#include "nmconfig/networkmanagerconfiguration8021x.h"
#include "nmconfig/networkmanagerconfiguration8023ethernet.h"
#include "nmconfig/networkmanagerconfigurationconnection.h"
#include "os/networkinterfacedata.h"
#include "os/ssiddata.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

// The text that a profile's MAC address converts to when the profile is not tied to an adapter.
// Comparisons below treat it as "fits every port", not as an address.
constexpr const char* kUnbound = "00:00:00:00:00:00";

// NetworkManager refuses a profile whose autoconnect priority is above this.
constexpr int kHighestPriority = 999;

// The certificate and key files an 802-1x group names that go with its profile, each with the
// line logged when it cannot be deleted.
struct OwnedFile {
    std::string reference;
    const char* failure;
};

// Collects the references as the profile holds them, which may be empty or not name a file at all;
// deleteBlobFile() sorts those out. The order here is the order of deletion.
std::vector<OwnedFile> ownedFiles(const NetworkManagerConfiguration8021X& dot1x) {
    return {
        {dot1x.getPrivateKeyPath(), "There was an error removing the old private key file!"},
        {dot1x.getClientCertPath(), "There was an error removing the user certificate file!"},
        {dot1x.getCaPath(), "There was an error removing the CA certificate(s) file!"},
    };
}

// One spelling for one file, so that "a//b", "a/./b" and a link to b all name b.
std::string comparablePath(const std::string& path) {
    // When no absolute path comes back, the text is used as it stands, so a path that cannot be
    // resolved still equals the same path written the same way.
    OsFileSystemUtils files;
    const std::string resolved = files.getAbsolutePath(path);
    return resolved.empty() ? path : resolved;
}

// Every text a stored profile's settings hold, whatever the group or key: strings (a CA directory,
// a VPN's data), and byte arrays read up to their first NUL, as NetworkManager stores a
// certificate as "file://" + path + NUL. Keys name settings and are passed over.
void collectTexts(const Variant* node, std::vector<std::string>& texts) {
    // Nested values may be null, and the recursion relies on this test rather than checking before
    // each call.
    if (node == nullptr) return;
    if (node->isString()) {
        texts.push_back(node->getString());
    } else if (node->isVariant()) {
        collectTexts(node->getVariant(), texts);
    } else if (node->isStringKeyedDictionary()) {
        // This is one key and value pair of a dictionary: getString() would give the key,
        // getDictionary() gives the value. Only the value is followed.
        collectTexts(node->getDictionary(), texts);
    } else if (node->isArray()) {
        const Variant* first = node->getFromArrayIndex(0);
        if (first != nullptr && first->isByte()) {
            std::string text;
            for (unsigned int i = 0; i < node->getArrayLength(); ++i) {
                const Variant* byte = node->getFromArrayIndex(i);
                if (byte == nullptr || !byte->isByte() || byte->getByte() == 0) break;
                text += static_cast<char>(byte->getByte());
            }
            texts.push_back(text);
            return;
        }
        for (unsigned int i = 0; i < node->getArrayLength(); ++i) collectTexts(node->getFromArrayIndex(i), texts);
    } else if (node->isStruct()) {
        for (unsigned int i = 0; i < node->getStructLength(); ++i) collectTexts(node->getFromStructIndex(i), texts);
    }
}

// The value of the entry key in an a{s...} dictionary; null when there is none.
const Variant* entryValue(const Variant* dictionary, const char* key) {
    // The null test sits in the loop condition so that calls can be nested: a missing outer group
    // gives null, and looking up a key in that null gives null again.
    for (unsigned int i = 0; dictionary != nullptr && i < dictionary->getArrayLength(); ++i) {
        const Variant* entry = dictionary->getFromArrayIndex(i);
        if (entry != nullptr && entry->isStringKeyedDictionary() && entry->getString() == key) {
            return entry->getDictionary();
        }
    }
    return nullptr;
}

std::string storedUuid(const Variant* settings) {
    // Two steps down the a{sa{sv}} tree: first the "connection" group, then its "uuid" entry. The
    // entry's value is wrapped in a variant, which the next line takes off. A profile without a
    // readable UUID yields an empty string, which matches no UUID a caller looks for.
    const Variant* uuid = entryValue(entryValue(settings, "connection"), "uuid");
    if (uuid != nullptr && uuid->isVariant()) uuid = uuid->getVariant();
    return uuid != nullptr && uuid->isString() ? uuid->getString() : std::string();
}

// Whether the files other profiles name hold the file: by its own path, or by the directory it
// lies in, as a CA directory names every certificate in it.
bool isNamed(const std::set<std::string>& named, const std::string& path) {
    const std::string file = comparablePath(path);
    // With "/etc/ssl/certs" in the set, "/etc/ssl/certs/a.pem" counts as named although no profile
    // spells out the file. Only the directory directly above the file is tried, not those further
    // up. Both lookups use comparablePath(), because the entries of the set were stored in that
    // form.
    return named.count(file) != 0 || named.count(comparablePath(StringTools::getPathWithoutFilename(file))) != 0;
}

// Whether NetworkManager could bring a stored profile up on the wired port with this interface
// name and MAC: a wired profile bound to neither, or only to what the port has. A port whose MAC
// is not known matches no profile bound to a MAC.
bool couldComeUpOnPort(NetworkManagerConfiguration& profile, const std::string& interfaceName,
                       const std::string& macAddress) {
    NetworkManagerConfigurationConnection* connection = profile.getConnection();
    // The type decides, not the presence of a wired group, so profiles of another type are turned
    // down here whatever else they contain.
    if (connection == nullptr || connection->getType() != NetworkManagerConfiguration8023Ethernet::kGroup) return false;
    const std::string boundName = connection->getInterfaceName();
    // An empty interface name means the profile is not limited to one interface, so only a
    // different, non-empty name rules it out.
    if (!boundName.empty() && boundName != interfaceName) return false;
    NetworkManagerConfiguration8023Ethernet* wired = profile.get8023Ethernet();
    // With no wired group there is no MAC address and no blacklist to test, and the type and
    // interface name already fit.
    if (wired == nullptr) return true;
    // NetworkManager writes MAC addresses in upper case, the kernel in lower case.
    const std::string port = StringTools::stringToUpper(macAddress);
    const std::string bound = StringTools::macAddressToString(wired->getMacAddress());
    // If the port's MAC is unknown, port is empty and differs from every real binding, so a bound
    // profile is treated as belonging to another port and is not deleted as a conflict.
    if (bound != kUnbound && bound != port) return false;
    // A profile may fit every port except those it lists here, so an unbound profile can still be
    // ruled out for this one.
    for (const std::string& refused : wired->getMacAddressBlacklist()) {
        if (StringTools::stringToUpper(refused) == port) return false;
    }
    return true;
}

}  // namespace

// The pointer may be null; methods that need the selected interface test it before they follow it.
NetworkManagerUtils::NetworkManagerUtils(RuntimeData* runtimeData) : runtimeData(runtimeData) {}

// ---- The NetworkManager calls ----

bool NetworkManagerUtils::listConnections(std::vector<std::string>& paths) {
    NetworkManagerSettingsHelper settings(runtimeData);
    return settings.listConnections(paths);
}

// Points the shared proxy at path and leaves it there, so a caller can go on to update or delete
// the same profile. The container returned is new and belongs to the caller; null means that the
// profile could not be fetched or understood, which the loops in this class mostly treat as "skip
// it".
NetworkManagerConfiguration* NetworkManagerUtils::readProfile(NetworkManagerSettingsConnectionHelper& profiles,
                                                              const std::string& path) {
    profiles.setConnectionPath(path);
    Variant* raw = nullptr;
    if (!profiles.getSettings(&raw)) return nullptr;  // the proxy has logged why
    // The raw tree is needed only while the container is built from it and is freed on each way
    // out.
    std::unique_ptr<Variant> settings(raw);
    std::unique_ptr<NetworkManagerConfiguration> configuration(new NetworkManagerConfiguration(runtimeData));
    if (!configuration->buildFromVariant(settings.get())) {
        log()->logError("Unable to read the settings of the connection at : " + path);
        return nullptr;
    }
    return configuration.release();
}

// Serves log lines only, which is why a missing interface gives an empty name rather than an
// error.
std::string NetworkManagerUtils::selectedInterfaceName() {
    NetworkInterfaceData* selected = runtimeData != nullptr ? runtimeData->getSelectedInterface() : nullptr;
    return selected != nullptr ? selected->interfaceName : std::string();
}

// ---- Priority ----

int NetworkManagerUtils::getHighestNetworkPriorityValue() {
    std::vector<std::string> paths;
    if (!listConnections(paths)) {
        log()->logError("Unable to get the list of all network configurations!");
        return -1;
    }
    log()->logDebug("There are " + std::to_string(paths.size()) + " connection(s) in our list...");
    int highest = -1;
    // Created without a path, since readProfile() sets one for each profile before it is used.
    NetworkManagerSettingsConnectionHelper profiles(runtimeData, "");
    for (const std::string& path : paths) {
        std::unique_ptr<NetworkManagerConfiguration> configuration(readProfile(profiles, path));
        if (!configuration || configuration->getConnection() == nullptr) continue;
        highest = std::max(highest, configuration->getConnection()->getAutoconnectPriority());
    }
    log()->logDebug("The highest priority for a configured network is : " + std::to_string(highest));
    // 998 still leads to 999, while 999 or more gives 999 again. Adding one there would produce a
    // profile that NetworkManager refuses.
    if (highest >= kHighestPriority) {
        log()->logDebug("No priority can be higher than " + std::to_string(kHighestPriority) +
                        ".  The new network shares it.");
        return kHighestPriority;
    }
    return highest + 1;
}

// ---- Files a profile names ----

bool NetworkManagerUtils::getPathFromBlobString(std::string reference, std::string& path) {
    if (StringTools::stringIsEmpty(reference)) return false;
    if (!StringTools::startsWith(reference, "file://")) return false;
    path = reference.substr(7);
    return true;
}

// Two tests have to hold: the file lies directly in the certificate directory, and its name has
// the program's pattern. "CA_USTORE_Office.pem" passes the second, "Office.pem" does not. The
// directory part is resolved, while the name is taken as written.
bool NetworkManagerUtils::isOwnCertificateFile(const std::string& path, const std::string& certificateDirectory) {
    // The names the certificate store gives its files: kind, store, network name, ".pem".
    static const std::regex kOwnName("(PKEY_|USERCERT_|CA_)(USTORE_|SSTORE_)[^/]+\\.pem");
    OsFileSystemUtils files;
    const std::string directory = files.getAbsolutePath(certificateDirectory);
    const std::string parent = files.getAbsolutePath(StringTools::getPathWithoutFilename(path));
    const std::string name = StringTools::getFilenameFromPath(path);
    // Both sides resolved, so that "..", doubled slashes or a linked directory cannot lead out.
    return !directory.empty() && parent == directory && std::regex_match(name, kOwnName);
}

// False means only that the runtime data is missing. A reference that names no file, a file
// already gone, a file that is not the program's own and even a failed deletion all return true,
// so a leftover file does not stop the removal of a connection. Callers therefore can't read true
// as "the file is gone".
bool NetworkManagerUtils::deleteBlobFile(std::string reference) {
    if (runtimeData == nullptr) {
        log()->logError("The runtime data is invalid in deleteBlobFile()!");
        return false;
    }
    std::string path;
    if (!getPathFromBlobString(reference, path)) return true;
    log()->logDebug("The blob file is located at : " + path);
    OsFileSystemUtils files;
    if (!files.fileExists(path)) {
        log()->logDebug("The blob file doesn't exist.  Ignoring it.");
        return true;
    }
    // A stored profile is outside input: it may name any file the user can delete, such as a
    // certificate the user keeps elsewhere. Only the program's own files go with the profile.
    const std::string home = files.getHomeDirectory();
    // The directory name is appended without a separator, so this relies on the home directory
    // ending in a slash. With no home directory known, nothing is deleted.
    if (StringTools::stringIsEmpty(home) || !isOwnCertificateFile(path, home + ".certificates/")) {
        log()->logWarning("Keeping the file at : " + path + "  It isn't one of the certificate files this program installs.");
        return true;
    }
    if (files.deleteFile(path)) {
        log()->logDebug("The blob file was deleted.");
    } else {
        log()->logWarning("Failed to delete the blob file at : " + path);
    }
    return true;
}

// Deletes the files named by the 802.1X group that no other stored profile needs. True also covers
// the cases where nothing was deleted: no 802.1X group, or other profiles that could not be read.
// It works from the container alone, so the profile itself may already have been deleted, as it
// has in the bulk deletions.
bool NetworkManagerUtils::deleteConfigurationRelatedFilesForConnection(NetworkManagerConfiguration* configuration) {
    if (configuration == nullptr) {
        log()->logError(
            "No configuration object was provided while attempting to delete files related to conflicting connections.");
        return false;
    }
    NetworkManagerConfiguration8021X* dot1x = configuration->get8021X();
    if (dot1x == nullptr) {
        log()->logDebug(
            "The connection doesn't appear to be an 802.1X connection.  Won't attempt to delete certificates that won't "
            "be there!");
        return true;
    }
    // Two networks that pin the same CA share its file: it goes with the last profile naming it.
    const NetworkManagerConfigurationConnection* connection = configuration->getConnection();
    std::set<std::string> inUse;
    // The profile's own UUID is passed so that, if it is still stored, it does not protect its own
    // files. Without a UUID that exception falls away and a profile still stored keeps its files.
    if (!filesNamedByOtherProfiles(connection != nullptr ? connection->getUuid() : std::string(), inUse)) {
        log()->logWarning(
            "Keeping the certificate and key files of the connection.  Not every other stored connection could be read "
            "to tell whether one still uses them.");
        return true;
    }
    for (const OwnedFile& file : ownedFiles(*dot1x)) {
        std::string path;
        // References that are not file paths fail the first test and go on to deleteBlobFile(),
        // which ignores them.
        if (getPathFromBlobString(file.reference, path) && isNamed(inUse, path)) {
            log()->logDebug("Keeping the file at : " + path + "  Another stored connection still uses it.");
            continue;
        }
        if (!deleteBlobFile(file.reference)) {
            log()->logError(file.failure);
            return false;
        }
    }
    return true;
}

// Takes plain paths of files that may have been written before any profile named them. The result
// tells whether the stored profiles could be checked, not whether each file was deleted.
bool NetworkManagerUtils::deleteFilesNoProfileNames(const std::vector<std::string>& paths) {
    std::set<std::string> inUse;
    // The empty UUID leaves no profile out: a file named by any stored connection is kept.
    if (!filesNamedByOtherProfiles(std::string(), inUse)) {
        log()->logWarning("Keeping the enrolled certificate and key files.  Not every stored connection could be read "
                          "to tell whether one uses them.");
        return false;
    }
    for (const std::string& path : paths) {
        if (isNamed(inUse, path)) {
            log()->logDebug("Keeping the file at : " + path + "  A stored connection uses it.");
            continue;
        }
        // deleteBlobFile() expects a reference, so the prefix it strips again is added here. Its
        // limits on which files may go apply to these paths too.
        deleteBlobFile("file://" + path);
    }
    return true;
}

// Fills files with the paths that stored profiles name, leaving out the profile with the given
// UUID. False means the set may be incomplete, and callers then delete nothing, since a path
// missing from it would look unused.
bool NetworkManagerUtils::filesNamedByOtherProfiles(const std::string& uuid, std::set<std::string>& files) {
    std::vector<std::string> paths;
    if (!listConnections(paths)) {
        log()->logError("Unable to get the list of all network configurations!");
        return false;
    }
    NetworkManagerSettingsConnectionHelper profiles(runtimeData, "");
    for (const std::string& path : paths) {
        // Read as NetworkManager stores it, not through the 802-1x group alone: a profile may name
        // a file under any key of any group.
        profiles.setConnectionPath(path);
        Variant* raw = nullptr;
        // One unreadable profile ends the whole search, unlike in the other loops, because the
        // files it names would stay unknown.
        if (!profiles.getSettings(&raw)) return false;
        std::unique_ptr<Variant> settings(raw);
        // Without a uuid every stored profile counts, the one whose files these are too.
        if (!uuid.empty() && storedUuid(settings.get()) == uuid) continue;
        std::vector<std::string> texts;
        collectTexts(settings.get(), texts);
        // Each text is copied so that the lines below can rewrite it.
        for (std::string text : texts) {
            // The result is ignored on purpose: a text without the prefix stays as it is, because
            // a plain path such as a CA directory counts as well.
            getPathFromBlobString(text, text);
            text = StringTools::stripBeginningEndingSpaces(text);
            if (!text.empty() && text[0] == '/') files.insert(comparablePath(text));
        }
    }
    return true;
}

// Both bulk deletions compare against this UUID. An empty one protects no profile.
void NetworkManagerUtils::keepConnection(std::string uuid) { keptUuid = uuid; }

// Finds the profile by UUID, reads it, changes the one flag and writes it all back. The whole
// dictionary has to be sent because update() replaces the stored profile rather than merging into
// it.
bool NetworkManagerUtils::setAutoconnect(const std::string& uuid, bool on) {
    NetworkManagerSettingsHelper settings(runtimeData);
    std::string path;
    // The lookup can succeed and still give no usable path, so the path is tested as well as the
    // result.
    if (uuid.empty() || !settings.getConnectionByUuid(uuid, path) || path.empty()) return false;
    NetworkManagerSettingsConnectionHelper profile(runtimeData, path);
    // Read back through the container the profile was written from: the reply's empty arrays carry
    // no element type to send them back with.
    std::unique_ptr<NetworkManagerConfiguration> stored(readProfile(profile, path));
    if (!stored || stored->getConnection() == nullptr) return false;
    stored->getConnection()->setAutoconnect(on);
    // update() leaves the tree with its caller, so it is owned here and freed after the call.
    std::unique_ptr<Variant> dictionary(stored->getVariantConfig());
    // Without its secrets: NetworkManager keeps the stored ones.
    return dictionary && profile.update(dictionary.get());
}

// Reads the container from NetworkManager, so the profile still has to be stored when this is
// called. After a deletion, use the overload that takes a container.
bool NetworkManagerUtils::deleteConfigurationRelatedFilesForConnection(std::string path) {
    if (path.empty()) {
        log()->logError("The connection path provided to deleteConfigurationRelatedFilesForConnection() was empty!");
        return false;
    }
    NetworkManagerSettingsConnectionHelper profiles(runtimeData, "");
    std::unique_ptr<NetworkManagerConfiguration> configuration(readProfile(profiles, path));
    if (!configuration) {
        log()->logError("Failed to get the settings for connection path : " + path);
        return false;
    }
    return deleteConfigurationRelatedFilesForConnection(configuration.get());
}

// ---- Version ----

bool NetworkManagerUtils::networkManagerIsNewerThan(std::string version) {
    if (StringTools::stringIsEmpty(version)) {
        log()->logError("The Network Manager version provided to compare against was empty!");
        return false;
    }
    std::string running;
    NetworkManagerHelper manager(runtimeData);
    if (!manager.getVersion(running)) {
        log()->logError(
            "Unable to determine the current version of Network Manager while attempting to compare it to another "
            "version number!");
        return false;
    }
    // True when the given version is newer than or equal to the running one: callers ask
    // whether NetworkManager is still at most that old. Parts compare as numbers (0.9.10 > 0.9.4).
    return StringTools::compareVersionNumbers(version, running) >= 0;
}

// ---- Reading single profiles ----

NetworkManagerConfiguration* NetworkManagerUtils::getConfigurationByConnectionPath(std::string path, bool logAsError) {
    NetworkManagerSettingsConnectionHelper profiles(runtimeData, "");
    NetworkManagerConfiguration* configuration = readProfile(profiles, path);
    if (configuration == nullptr) {
        const std::string line =
            "Unable to read the current configuration in use for interface '" + selectedInterfaceName() + "'!";
        if (logAsError) {
            log()->logError(line);
        } else {
            log()->logDebug(line);
        }
    }
    return configuration;
}

// Writes ssid only on success. A profile that can be read but has no wireless group is a failure
// too, so a caller going through mixed profiles should expect false for the wired ones.
bool NetworkManagerUtils::getSsidInfoFromConnectionPath(std::string path, SsidData& ssid, bool logAsError) {
    if (path.empty()) {
        log()->logError("No connection path was provided while attempting to get SSID information from a connection path!");
        return false;
    }
    // The container is needed only until the SSID has been taken out, and is freed on every
    // return.
    std::unique_ptr<NetworkManagerConfiguration> configuration(getConfigurationByConnectionPath(path, logAsError));
    if (!configuration) return false;
    if (configuration->get80211Wireless() == nullptr) {
        const std::string line = "There does not appear to be a valid wireless configuration tied to interface '" +
                                 selectedInterfaceName() + "'!";
        if (logAsError) {
            log()->logError(line);
        } else {
            log()->logDebug(line);
        }
        return false;
    }
    ssid = configuration->get80211Wireless()->getSsid();
    return true;
}

// Looks for the exact path in the current list. False can also mean that the path was empty or the
// list could not be read, so it is not proof that the profile is gone.
bool NetworkManagerUtils::configurationPathIsValid(std::string path) {
    if (path.empty()) {
        log()->logError("No path was given to find in configurationPathIsValid()!");
        return false;
    }
    std::vector<std::string> paths;
    if (!listConnections(paths)) {
        log()->logError("Unable to get the list of all network configurations while checking the validity of a path!");
        return false;
    }
    for (const std::string& candidate : paths) {
        if (candidate == path) {
            log()->logDebug("The connection path '" + path + "' is valid!");
            return true;
        }
    }
    log()->logDebug("The connection path '" + path + "' is *NOT* valid!");
    return false;
}

// ---- By name ----

bool NetworkManagerUtils::collectByName(
    const std::string& name, const std::function<void()>& clearOutput,
    const std::function<bool(const std::string&, NetworkManagerConfiguration*)>& take) {
    if (StringTools::stringIsEmpty(name)) {
        log()->logError("No connection name was given to find in getAllConnectionsWithName()!");
        return false;
    }
    // Runs after the name check, so an empty name leaves the caller's earlier results alone, while
    // a failing list call leaves them empty.
    clearOutput();
    std::vector<std::string> all;
    if (!listConnections(all)) {
        log()->logError("Unable to get the list of all network configurations!");
        return false;
    }
    log()->logDebug("There are " + std::to_string(all.size()) + " connection(s) in our list...");
    NetworkManagerSettingsConnectionHelper profiles(runtimeData, "");
    for (const std::string& path : all) {
        std::unique_ptr<NetworkManagerConfiguration> configuration(readProfile(profiles, path));
        // A profile that cannot be read is passed over instead of ending the search, so true does
        // not promise that each stored profile was compared.
        if (!configuration || configuration->getConnection() == nullptr) continue;
        // Byte for byte: "Office" is neither "office" nor "Office ".
        if (configuration->getConnection()->getId() != name) continue;
        // Releasing without using the pointer is correct here, as the callback already holds it.
        // Without this the container would be freed while still in the caller's list.
        if (take(path, configuration.get())) configuration.release();
    }
    return true;
}

bool NetworkManagerUtils::getAllConnectionsWithName(std::string name, std::vector<std::string>& paths) {
    return collectByName(name, [&] { paths.clear(); },
                         [&](const std::string& path, NetworkManagerConfiguration*) {
                             paths.push_back(path);
                             // Only the path is kept, so the container goes back to
                             // collectByName() to be freed.
                             return false;
                         });
}

// On return the caller owns each container in the list and has to delete it.
bool NetworkManagerUtils::getAllConnectionsWithName(std::string name,
                                                    std::vector<NetworkManagerConfiguration*>& configurations) {
    // The list is emptied without deleting what it held: those containers are the caller's.
    return collectByName(name, [&] { configurations.clear(); },
                         [&](const std::string&, NetworkManagerConfiguration* configuration) {
                             configurations.push_back(configuration);
                             return true;
                         });
}

// Supplies the selected interface's name and MAC address to the overload below. Without a
// selection it refuses, because nothing could then tell a conflicting profile from one meant for
// another port.
bool NetworkManagerUtils::deleteAllConfigurationsWithName(std::string name) {
    NetworkInterfaceData* selected = runtimeData != nullptr ? runtimeData->getSelectedInterface() : nullptr;
    if (selected == nullptr) {
        log()->logError("No interface is selected, so no connection named '" + name +
                        "' can be told to conflict with the new one!");
        return false;
    }
    return deleteAllConfigurationsWithName(name, selected->interfaceName, selected->macAddress);
}

// Works in two passes: first collect the conflicting profiles with their containers, then delete
// them. The containers have to outlive the stored profiles, because the file references needed for
// the cleanup can no longer be read once a profile is deleted. One failure does not stop the rest,
// but makes the result false.
bool NetworkManagerUtils::deleteAllConfigurationsWithName(std::string name, const std::string& interfaceName,
                                                          const std::string& macAddress) {
    if (StringTools::stringIsEmpty(name)) {
        log()->logError("The network name to locate was empty in deleteAllConfigurationsWithName()!");
        return false;
    }
    log()->logDebug("Getting all connections with the name : " + name);
    // A profile of the name is a conflict only where it could come up on this port; the user's
    // Wi-Fi, virtual and other ports' profiles of the same name are the user's own.
    std::vector<std::pair<std::string, std::unique_ptr<NetworkManagerConfiguration>>> conflicts;
    const bool listed = collectByName(
        name, [&] { conflicts.clear(); },
        [&](const std::string& path, NetworkManagerConfiguration* configuration) {
            if (!couldComeUpOnPort(*configuration, interfaceName, macAddress)) {
                log()->logDebug("Keeping the connection at : " + path +
                                "  It isn't a wired connection that could come up on interface '" + interfaceName +
                                "'.");
                return false;
            }
            // The container moves into the list, and returning true keeps collectByName() from
            // freeing it as well.
            conflicts.emplace_back(path, std::unique_ptr<NetworkManagerConfiguration>(configuration));
            return true;
        });
    if (!listed) {
        log()->logError("Unable to get the list of connections with the name '" + name + "'!");
        return false;
    }
    log()->logDebug("Deleting all connections that conflict.");
    bool allDeleted = true;
    NetworkManagerSettingsConnectionHelper profiles(runtimeData, "");
    // Two conflicts that share a CA file are handled by this order: after the first is deleted the
    // second still names the file, so it stays, and it goes once the second is deleted too.
    for (const auto& conflict : conflicts) {
        // This run's own profile is of the same network, but it is what the others make way for.
        const NetworkManagerConfigurationConnection* connection = conflict.second->getConnection();
        if (!keptUuid.empty() && connection != nullptr && connection->getUuid() == keptUuid) continue;
        // The profile first: while it stays, its files are still in use.
        profiles.setConnectionPath(conflict.first);
        if (!profiles.deleteConnection()) {
            allDeleted = false;
            // A profile that could not be deleted is still stored, so its files must stay with it.
            continue;
        }
        if (!deleteConfigurationRelatedFilesForConnection(conflict.second.get())) {
            log()->logError("Error cleaning up old connection data for the connection named '" + name + "'!");
            allDeleted = false;
        }
    }
    return allDeleted;
}

// ---- By interface and SSID ----

bool NetworkManagerUtils::getUnboundWirelessConnections(std::string macAddress, std::vector<std::string>& paths) {
    paths.clear();
    std::vector<std::string> all;
    if (!listConnections(all)) {
        log()->logError("Unable to get all connections from NetworkManager!");
        return false;
    }
    NetworkInterfaceData* selected = runtimeData != nullptr ? runtimeData->getSelectedInterface() : nullptr;
    const bool wired = selected != nullptr && selected->interfaceType == INTERFACE_TYPE_WIRED;
    NetworkManagerSettingsConnectionHelper profiles(runtimeData, "");
    for (const std::string& path : all) {
        std::unique_ptr<NetworkManagerConfiguration> configuration(readProfile(profiles, path));
        if (!configuration) {
            log()->logWarning("Unable to get configuration information for the connection at : " + path);
            continue;
        }
        // Both kinds of group share this base, so the MAC address check below is written once for
        // either.
        NetworkManagerDeviceConfigurationBase* binding = nullptr;
        if (wired) {
            binding = configuration->get8023Ethernet();
        } else {
            binding = configuration->get80211Wireless();
        }
        // A profile without the group in question is for another kind of interface.
        if (binding == nullptr) continue;
        const std::string bound = StringTools::macAddressToString(binding->getMacAddress());
        if (bound == kUnbound || bound == macAddress) paths.push_back(path);
    }
    return true;
}

// Joins two sources: the connections the device reports as available and those found by reading
// the stored profiles. Nothing removes duplicates, so a path found by both appears twice and
// callers have to cope with that.
bool NetworkManagerUtils::getConnectionPathListFromSelectedInterface(std::vector<std::string>& paths) {
    paths.clear();
    NetworkInterfaceData* selected = runtimeData != nullptr ? runtimeData->getSelectedInterface() : nullptr;
    if (selected == nullptr) {
        log()->logError(
            "Either no interface is selected, or the runtime data is invalid when attempting to get configured SSIDs.");
        return false;
    }
    NetworkManagerDeviceHelper device(runtimeData, selected->osSpecificName);
    if (!device.getAvailableConnections(paths)) {
        log()->logError("Unable to list the available configurations for interface '" + selected->interfaceName + "'!");
        return false;
    }
    // A separate list is needed because getUnboundWirelessConnections() clears its output first;
    // passing paths would throw away what the device reported.
    std::vector<std::string> unbound;
    if (!getUnboundWirelessConnections(selected->macAddress, unbound)) {
        log()->logWarning("Unable to gather unbound connections!  The connection list may be incomplete!");
        // The device's own list is still useful, so a failure of the second source is logged but
        // not reported to the caller.
        return true;
    }
    paths.insert(paths.end(), unbound.begin(), unbound.end());
    return true;
}

// Deletes the wireless profiles for the SSID that the selected interface can use, except the one
// named by keepConnection(). It carries on after a failure and returns false if any profile could
// not be removed. An empty SSID is refused before anything is listed.
bool NetworkManagerUtils::deleteAllConfigurationsForSsid(SsidData& target) {
    if (target.isEmpty()) {
        log()->logError("No SSID was provided that we want to delete all configurations for!");
        return false;
    }
    std::vector<std::string> paths;
    if (!getConnectionPathListFromSelectedInterface(paths)) {
        log()->logError("Unable to get the connection path list for the target interface!");
        return false;
    }
    log()->logDebug("There are " + std::to_string(paths.size()) + " connection(s) in our list...");
    bool result = true;
    NetworkManagerSettingsConnectionHelper profiles(runtimeData, "");
    for (const std::string& path : paths) {
        // Read before the deletion, since both the SSID test and the later file cleanup need the
        // contents. A path listed twice can no longer be read once its profile is gone, and is
        // then skipped.
        std::unique_ptr<NetworkManagerConfiguration> configuration(readProfile(profiles, path));
        if (!configuration || configuration->get80211Wireless() == nullptr) continue;
        const NetworkManagerConfigurationConnection* connection = configuration->getConnection();
        // The profile to keep can have the very SSID being cleared, so it is ruled out before the
        // SSIDs are compared.
        if (!keptUuid.empty() && connection != nullptr && connection->getUuid() == keptUuid) continue;
        if (!configuration->get80211Wireless()->getSsid().equals(target)) continue;
        log()->logDebug("Connection path '" + path + "' matches our SSID.  Will attempt to delete it.");
        // The profile first: while it stays, its files are still in use.
        profiles.setConnectionPath(path);
        if (!profiles.deleteConnection()) {
            log()->logWarning("Unable to delete a conflicting SSID connection!  Your connection may not work properly!");
            result = false;
            // The profile is still stored and still needs its files, so the cleanup is skipped.
            continue;
        }
        if (!deleteConfigurationRelatedFilesForConnection(configuration.get())) {
            log()->logWarning("Unable to delete related configuration files for connection path : " + path);
            result = false;
        }
    }
    return result;
}

// The first match in list order wins, with the device's available connections ahead of the unbound
// ones. When nothing matches, path keeps its old value, so the result has to be checked before it
// is used.
bool NetworkManagerUtils::getConnectionPathFromSsid(SsidData& target, std::string& path) {
    if (runtimeData == nullptr || runtimeData->getSelectedInterface() == nullptr) {
        log()->logError("Either no interface is selected, or the runtime data is invalid!");
        return false;
    }
    std::vector<std::string> paths;
    if (!getConnectionPathListFromSelectedInterface(paths)) {
        log()->logError("Unable to get the list of available connection paths from the selected interface!");
        return false;
    }
    for (const std::string& candidate : paths) {
        SsidData stored;
        // A profile without an SSID is logged as an error here but does not end the search, as the
        // list can hold other kinds of profile.
        if (!getSsidInfoFromConnectionPath(candidate, stored, true)) {
            log()->logWarning("Failed to get the SSID information from connection path '" + candidate +
                              "'!  Will attempt to continue anyway!");
            continue;
        }
        if (target.equals(stored)) {
            log()->logDebug("Found the SSID '" + stored.getSsidAsString() + "' at connection path : " + candidate);
            path = candidate;
            return true;
        }
    }
    log()->logDebug("Unable to find a connection path for SSID '" + target.getSsidAsString() + "'!");
    return false;
}

// ---- Access points ----

void NetworkManagerUtils::dumpVisibleSsids() {
    if (runtimeData == nullptr) {
        log()->logError("Invalid run time data while attempting to get a list of visible SSIDs!");
        return;
    }
    if (runtimeData->getSelectedInterface() == nullptr) {
        log()->logError("There was no interface selected while attempting to get a list of visible SSIDs!");
        return;
    }
    NetworkManagerDeviceWirelessHelper device(runtimeData, runtimeData->getSelectedInterface()->osSpecificName);
    std::vector<std::string> accessPoints;
    if (!device.getAccessPointsVisible(accessPoints)) {
        log()->logError("Unable to get the list of available access points!");
        return;
    }
    log()->logDebug(" *****  Available SSIDs (" + std::to_string(accessPoints.size()) + " total) *****");
    // One proxy serves all access points; setApPath() has to come before the reads in each round.
    NetworkManagerAccessPoint accessPoint(runtimeData, "");
    for (const std::string& path : accessPoints) {
        accessPoint.setApPath(path);
        log()->logDebug("\t----- Available SSID ----- ");
        SsidData ssid;
        std::string bssid;
        unsigned char strength = 0;
        // Reused by several reads below. Each one looks at it only after its own getter has
        // succeeded, so a value from the read before is not shown under the wrong label.
        unsigned int number = 0;
        if (accessPoint.getSsid(ssid)) log()->logDebug("\t\t          SSID  : " + ssid.getSsidAsString());
        if (accessPoint.getHwAddress(bssid)) log()->logDebug("\t\t          BSSID : " + bssid);
        // to_string() takes the unsigned char as an integer, so a strength of 70 is logged as "70"
        // and not as the letter F.
        if (accessPoint.getStrength(strength)) log()->logDebug("\t\tSignal Strength : " + std::to_string(strength));
        if (accessPoint.getFrequency(number)) log()->logDebug("\t\t      Frequency : " + std::to_string(number));
        // Zero means that no flag is set, and the line is then left out. The mode further down has
        // no such test, so a mode of 0 is still logged.
        if (accessPoint.getFlags(number) && number != 0) {
            log()->logDebug("\t\t          Flags : " + NetworkManagerAccessPoint::getFlagsAsAString(number));
        }
        if (accessPoint.getWpaFlags(number) && number != 0) {
            log()->logDebug("\t\t   WPA Settings : " + NetworkManagerAccessPoint::getSecurityFlagsAsAString(number));
        }
        if (accessPoint.getRsnFlags(number) && number != 0) {
            log()->logDebug("\t\t   RSN Settings : " + NetworkManagerAccessPoint::getSecurityFlagsAsAString(number));
        }
        if (accessPoint.getMode(number)) {
            log()->logDebug("\t\t            Mode : " + NetworkManagerAccessPoint::getModeAsAString(number));
        }
        if (accessPoint.getMaxBitrate(number)) log()->logDebug("\t\t     Max Bitrate : " + std::to_string(number));
    }
}

}  // namespace nrv
