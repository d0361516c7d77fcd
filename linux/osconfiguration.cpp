/*
 * Turns the settings of a network profile into a NetworkManager connection and later keeps or
 * removes it, depending on whether it connects. settingNeedsToBeFixed first collects values in the
 * profile-settings store; commit then builds the groups from that store, the runtime data and the
 * selected interface, and adds a profile or updates the run's own one. A stored profile stays
 * provisional: keepCommittedConfiguration settles it together with the chain of networks before
 * it, while leaveNetwork queues it in that chain or drops them all. The members unconnected,
 * replacedSsids and chain carry this state between the calls, so settings must be checked before
 * commit and a closing call must follow it.
 */
#include "linux/osconfiguration.h"

#include <memory>

#include "config/networkitemelement.h"
#include "config/profileelement.h"
#include "config/settingelement.h"
#include "dbus/networkmanagersettingsconnectionhelper.h"
#include "dbus/networkmanagersettingshelper.h"
#include "dbus/networkmanagerutils.h"
#include "dbus/variant.h"
#include "linux/installcacertificatesetting.h"
#include "linux/networkmanagerenabledsetting.h"
#include "linux/networkmanagermanageinterface.h"
#include "linux/networkmanagerwirelessenabled.h"
#include "linux/networkmanagerwirelesshardwareenabledsetting.h"
#include "linux/osfilesystemutils.h"
#include "linux/osinterfaces.h"
#include "linux/ubuntu1704macrandomizationcheck.h"
#include "nmconfig/networkmanagerconfiguration.h"
#include "nmconfig/networkmanagerconfiguration80211wireless.h"
#include "nmconfig/networkmanagerconfiguration80211wirelesssecurity.h"
#include "nmconfig/networkmanagerconfiguration8021x.h"
#include "nmconfig/networkmanagerconfiguration8023ethernet.h"
#include "nmconfig/networkmanagerconfigurationconnection.h"
#include "nmconfig/networkmanagerconfigurationipv4.h"
#include "os/networkinterfacedata.h"
#include "os/osversiondata.h"
#include "proxy/httpproxysetting.h"
#include "settings/settingresults.h"
#include "util/blobobject.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

// Answers of currentOsIsSupported. The third is kept apart from a refusal: it means the version
// data was missing, not that the distribution is too old.
constexpr int kNotSupported = 0;
constexpr int kSupported = 1;
constexpr int kNoDataToDecide = 2;

// Oldest supported major version per distribution (os-release ID, lower case).
struct SupportedDistribution {
    // Compared with the lower-cased name of the running system, so an entry written with capitals
    // would never match.
    const char* id;
    const char* displayName;
    // Inclusive: Ubuntu 12 passes and Ubuntu 11 is refused.
    int minimumMajor;
};
const SupportedDistribution kSupportedDistributions[] = {
    {"ubuntu", "Ubuntu", 12},
    {"fedora", "Fedora", 18},
};

// Value-only settings carry a value for the connection profile and are never checked for a fix.
const unsigned long kValueOnlySettingIds[] = {40043, 40012, 40013, 40025, 40042, 40014, 40015, 40046};
const unsigned long kDeprecatedSettingIds[] = {90000, 90001};

// These two ids are used in two ways: here they read the value straight from the configuration,
// while kStoredSettings copies the same settings into the profile-settings store.
constexpr int kSettingSsid = 40012;
constexpr int kSettingEapMethod = 40013;
constexpr int kProfileSection = 1;

// Relative to the working directory; getOsSpecificSessionPropertiesPath resolves it and falls back
// to this very text when it cannot.
const char* const kSessionPropertiesPath = "./session.properties";

// Zero is the only result that lets commit go on after the base class check. A nonzero status is
// not always a failure, though: 530 is a warning that comes from checkOsSpecificWorkarounds.
constexpr int kStatusSuccess = 0;
constexpr int kErrorInvalidInternalState = 2;
constexpr int kErrorCommitFailed = 18;
constexpr int kStatusMacRandomizationWarning = 530;

// What a stored security type asks of the wireless profile. Static WEP carries its key in the
// WEP key slots (NetworkManager refuses a WEP profile without key management "none"); the
// 802.1X types get an 802-1x group, the personal types the PSK.
enum class KeyKind { Eap, Psk, Wep };
// One row ties a stored type to its two NetworkManager values and to the way its secret is
// written. A new type therefore needs only a row here, unless its key has to be handled in a way
// that KeyKind does not know yet.
struct SecurityType {
    const char* name;  // upper case
    const char* authAlg;
    const char* keyMgmt;
    KeyKind key;
};
// The WPA and WPA2 rows differ in name only, so the WPA version does not reach the profile. For
// example "wpa2_personal" is upper-cased, matches the fifth row and gives "open", "wpa-psk" and
// the PSK branch.
const SecurityType kSecurityTypes[] = {
    {"DOT1X_WEP", "open", "ieee8021x", KeyKind::Eap},
    {"WEP", "shared", "none", KeyKind::Wep},
    {"WPA2_ENTERPRISE", "open", "wpa-eap", KeyKind::Eap},
    {"WPA_ENTERPRISE", "open", "wpa-eap", KeyKind::Eap},
    {"WPA2_PERSONAL", "open", "wpa-psk", KeyKind::Psk},
    {"WPA_PERSONAL", "open", "wpa-psk", KeyKind::Psk},
};

// Upper or lower case does not matter, as the stored text is upper-cased before the comparison.
// Null stands for blank, "OPEN" and unknown types alike, so a caller that must tell them apart
// asks isOpenSecurityType as well. The result points into the static table and is not to be freed.
const SecurityType* findSecurityType(const std::string& stored)
{
    const std::string name = StringTools::stringToUpper(stored);
    for (const SecurityType& type : kSecurityTypes) {
        if (name == type.name) return &type;
    }
    return nullptr;
}

// A blank type is an open network too: an empty security group cannot be sent.
bool isOpenSecurityType(const std::string& stored)
{
    return StringTools::stringIsEmpty(stored) || StringTools::stringToUpper(stored) == "OPEN";
}

// Outer EAP method codes of the profile settings.
constexpr unsigned int kEapPeap = 1;
// The only method that uses the enrolled certificate and key; the tests on it in
// create8021XConfiguration keep both out of PEAP and TTLS profiles.
constexpr unsigned int kEapTls = 3;
constexpr unsigned int kEapTtls = 4;
// Treated exactly like kEapTtls when the 802-1x group is built.
constexpr unsigned int kEapTtlsAlternate = 60;
// This code and the two below are known only so that each can be refused with a message of its own
// instead of the one for unknown methods.
constexpr unsigned int kEapSim = 70;
constexpr unsigned int kEapAka = 80;
constexpr unsigned int kEapAkaPrime = 90;

// The same code means different things in the two tunnels: 1 is "mschapv2" inside PEAP but "pap"
// inside TTLS. The outer method must therefore be known before a code can be translated.
struct InnerMethodName {
    unsigned int code;
    const char* peap;  // null: no PEAP name
    const char* ttls;
};
const InnerMethodName kInnerMethodNames[] = {
    {1, "mschapv2", "pap"}, {2, "tls", "chap"}, {3, nullptr, "mschap"}, {4, nullptr, "mschapv2"}, {5, nullptr, "md5"},
};

// NetworkManager takes the names of the servers as one ";"-separated list of domain suffixes. A
// leading "*." or "." is dropped: a suffix already matches every name below it, and the
// supplicant compares whole labels, so ".example.com" would match nothing.
std::string domainSuffixList(const std::string& servers)
{
    // For example "*.example.com; .corp.example.org;*" is split into three pieces. The first two
    // become "example.com" and "corp.example.org", the third has nothing left after the wildcard,
    // and the result is "example.com;corp.example.org".
    std::string list;
    for (std::string name : StringTools::split(servers, ';')) {
        // Blanks go first: the search below would stop at a leading blank and leave the "*."
        // behind it in place.
        name = StringTools::stripBeginningEndingSpaces(name);
        std::size_t start = name.find_first_not_of("*.");
        // An empty piece or a bare wildcard names no server and is left out. A list made up of
        // such pieces gives "".
        if (start == std::string::npos) continue;
        if (!list.empty()) list += ";";
        list += name.substr(start);
    }
    return list;
}

// A static WEP key as NetworkManager's key type 1 reads it: 10 or 26 hex digits, or 5 or 13
// characters.
bool isWepKey(const std::string& key)
{
    // The length decides how the key is read. Keys of 5 or 13 characters are text and may hold
    // anything, so "abcde" passes; "12345abcde" has 10 characters and passes as hexadecimal, while
    // "hello12345" is refused for its "h".
    if (key.size() == 5 || key.size() == 13) return true;
    if (key.size() != 10 && key.size() != 26) return false;
    return key.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

constexpr unsigned int kWepKeyTypeKey = 1;

// The settings whose value goes into the profile-settings store instead of being checked.
struct StoredSetting {
    unsigned long id;
    // A plain function pointer is enough because none of the lambdas in the table captures
    // anything. A false answer becomes SETTING_RESULT_INVALID in settingNeedsToBeFixed.
    bool (*store)(ProfileSettings&, const SettingElement&);
};
// Each row knows which field of the element carries its value: some settings use the additional
// value, others the required one, and 40015 hands over both. This list is separate from
// kValueOnlySettingIds and not the same: 40019 is stored here but is not listed there, so a new id
// has to be considered for both.
const StoredSetting kStoredSettings[] = {
    {40012, [](ProfileSettings& s, const SettingElement& e) { return s.setSsid(e.mAdditionalValue); }},
    {40013, [](ProfileSettings& s, const SettingElement& e) { return s.setOuterEapMethod(e.mAdditionalValue); }},
    {40014, [](ProfileSettings& s, const SettingElement& e) { return s.setTtlsInnerMethod(e.mRequiredValue); }},
    {40015, [](ProfileSettings& s, const SettingElement& e) { return s.setOuterIdentity(e.mRequiredValue, e.mAdditionalValue); }},
    {40019, [](ProfileSettings& s, const SettingElement& e) { return s.setPsk(e.mAdditionalValue); }},
    {40025, [](ProfileSettings& s, const SettingElement& e) { return s.setSsidSecurityType(e.mRequiredValue); }},
    {40042, [](ProfileSettings& s, const SettingElement& e) { return s.setPeapInnerMethod(e.mRequiredValue); }},
    {40043, [](ProfileSettings& s, const SettingElement& e) { return s.setProfileName(e.mAdditionalValue); }},
    {40046, [](ProfileSettings& s, const SettingElement& e) { return s.setForcedPeapVersion(e.mRequiredValue); }},
};

}  // namespace

// The profile-settings store is not made here but by the first setting that is checked, so until
// then the methods that use it have to cope with a null pointer.
OsConfiguration::OsConfiguration(RuntimeData* runtimeData)
    : OsConfigurationBase(runtimeData), eventListener(runtimeData)
{
    // Called from this constructor and not left to the base class: a virtual call resolves to this
    // class only once the base part has been built.
    init();
}

OsConfiguration::~OsConfiguration() = default;

// Points to a member, so the listener lives exactly as long as this object and the caller must not
// delete it.
DBusEventListener* OsConfiguration::getDBusEventListener()
{
    return &eventListener;
}

// Makes a new object on each call and keeps no pointer to it. createConnectionConfiguration and
// keepNetwork later cast the runtime's interfaces object back to OsInterfaces, and skip the steps
// that need it when the cast gives null.
OsInterfacesBase* OsConfiguration::createOsInterfacesObject()
{
    return new OsInterfaces(mRuntime);
}

// Makes a new handler on each call and keeps no pointer to it, so releasing it is up to the
// caller. Null comes back both for a missing setting, which is logged, and for an id without a
// handler, which is not.
SettingHandlerBase* OsConfiguration::getNewSettingHandler(SettingElement* setting)
{
    if (setting == nullptr) {
        Logger::getInstance()->logError("No setting object was provided while trying to create a new setting object!");
        return nullptr;
    }
    switch (setting->mId) {
    case NetworkManagerEnabledSetting::SETTING_ID:
        return new NetworkManagerEnabledSetting(mRuntime, setting);
    case NetworkManagerWirelessEnabled::SETTING_ID:
        return new NetworkManagerWirelessEnabled(mRuntime, setting);
    case NetworkManagerWirelessHardwareEnabledSetting::SETTING_ID:
        return new NetworkManagerWirelessHardwareEnabledSetting(mRuntime, setting);
    case NetworkManagerManageInterface::SETTING_ID:
        return new NetworkManagerManageInterface(mRuntime, setting);
    // The handler gets a bare pointer to the store that this object owns, so it must not outlive
    // this object.
    case InstallCaCertificateSetting::kSettingId:
        // The store exists: every check passes through settingNeedsToBeFixed, which makes it.
        return new InstallCaCertificateSetting(mRuntime, setting, InstallCaCertificateSetting::kSettingId,
                                               profileSettings.get());
    case HttpProxySetting::SETTING_ID:
        return new HttpProxySetting(mRuntime, setting);
    default:
        // The dispatcher answers SETTING_RESULT_NOT_SUPPORTED for an id without a handler.
        return nullptr;
    }
}

// Also the way in for profile values: an id listed in kStoredSettings is written to the store and
// never compared with the state of the system. For those settings SETTING_RESULT_OK means that the
// value was accepted, not that something was found to be in order.
int OsConfiguration::settingNeedsToBeFixed(SettingElement* setting, bool complain)
{
    (void)complain;
    if (setting == nullptr) {
        Logger::getInstance()->logError(
            "The setting object provided was NULL while attempting to check if a setting needs to be fixed!");
        return kErrorInvalidInternalState;
    }
    if (!profileSettings) {
        profileSettings = std::make_unique<ProfileSettings>(mRuntime);
    }
    for (const StoredSetting& stored : kStoredSettings) {
        if (stored.id == setting->mId) {
            return stored.store(*profileSettings, *setting) ? SETTING_RESULT_OK : SETTING_RESULT_INVALID;
        }
    }
    // Every other setting is checked through its handler, and a missing handler is reported.
    return OsConfigurationBase::settingNeedsToBeFixed(setting, true);
}

// Empties the store but keeps the object, so pointers handed out earlier by getProfileSettings
// stay valid. The CA path goes too, so that the next network does not inherit it. The provisional
// profile, the SSIDs to replace and the chain are left alone: they describe networks that still
// have to be kept or dropped.
void OsConfiguration::startNewNetworkConfiguration()
{
    if (profileSettings) {
        profileSettings->clear();
    }
    currentCaCertificatePath.clear();
}

// Null until settingNeedsToBeFixed has seen its first setting; ownership stays with this object.
ProfileSettings* OsConfiguration::getProfileSettings()
{
    return profileSettings.get();
}

// Only the name and the major version count. "Fedora" with major version 17 gives kNotSupported
// and with 18 kSupported; a name outside the table, such as "debian", runs through the loop and is
// not supported at any version.
int OsConfiguration::currentOsIsSupported()
{
    Logger* logger = Logger::getInstance();
    OsVersionData* versionData = mRuntime != nullptr ? mRuntime->getOsVersionData() : nullptr;
    if (versionData == nullptr) {
        logger->logError("Either the runtime data or the OS version data is invalid while trying to determine if this "
                         "OS is supported!");
        return kNoDataToDecide;
    }
    logger->logDebug("Running on a Linux OS named : " + versionData->osName);

    std::string name = StringTools::stringToLower(versionData->osName);
    for (const SupportedDistribution& distribution : kSupportedDistributions) {
        if (name != distribution.id) {
            continue;
        }
        // An unparsed major version (-1) counts as too old.
        if (versionData->majorVersion < distribution.minimumMajor) {
            logger->logError(std::string("Running on ") + distribution.displayName + " " +
                             StringTools::fromInt(versionData->majorVersion) + " which is not supported.");
            return kNotSupported;
        }
        return kSupported;
    }
    logger->logError("Not running on a supported flavor of Linux!");
    return kNotSupported;
}

std::string OsConfiguration::getEapMethodFromConfiguration()
{
    return mConfigurationUtils.getAdditionalValueFromProfileById(kProfileSection, kSettingEapMethod, false);
}

std::string OsConfiguration::getSsidFromConfiguration()
{
    return mConfigurationUtils.getAdditionalValueFromProfileById(kProfileSection, kSettingSsid);
}

// Never answers with an empty path: when the path cannot be resolved, the relative one still works
// for as long as the working directory does not change.
std::string OsConfiguration::getOsSpecificSessionPropertiesPath()
{
    OsFileSystemUtils fileSystem;
    std::string path = fileSystem.getAbsolutePath(kSessionPropertiesPath);
    if (path.empty()) {
        Logger::getInstance()->logDebug("Unable to determine the absolute path to the session.properties file.  "
                                        "Returning the relative path instead.");
        return kSessionPropertiesPath;
    }
    return path;
}

void OsConfiguration::populateValueOnlySettingIds()
{
    for (unsigned long id : kValueOnlySettingIds) {
        addValueOnlySettingId(id);
    }
}

void OsConfiguration::populateDeprecatedSettingIds()
{
    for (unsigned long id : kDeprecatedSettingIds) {
        addDeprecatedSettingId(id);
    }
}

// Asks NetworkManager for the path by uuid on each call instead of returning
// finalConfigurationPath, which holds the path as it was at the commit and may be stale by now. ""
// means that nothing was committed yet or that the profile is no longer there.
std::string OsConfiguration::getFinalConfigurationPath()
{
    if (committedUuid.empty()) return "";
    NetworkManagerSettingsHelper settings(mRuntime);
    std::string path;
    return settings.getConnectionByUuid(committedUuid, path) ? path : "";
}

void OsConfiguration::setCurrentCaCertificatePath(std::string path)
{
    currentCaCertificatePath = path;
}

std::string OsConfiguration::getCurrentCaCertificatePath()
{
    return currentCaCertificatePath;
}

// Changes no stored profile; it makes sure that an interface and a network are selected and then
// passes on the answer of checkOsSpecificWorkarounds. The result can therefore be the 530 warning
// although nothing has failed.
int OsConfiguration::executeOsSpecificPreConfigurationSteps()
{
    Logger* logger = Logger::getInstance();
    NetworkInterfaceData* selected = mRuntime != nullptr ? mRuntime->getSelectedInterface() : nullptr;
    NetworkItemElement* item = mRuntime != nullptr ? mRuntime->getSelectedNetworkItem() : nullptr;
    if (selected == nullptr || item == nullptr) {
        logger->logError("Our runtime data is invalid in executeOsSpecificPreConfigurationSteps()!");
        return kErrorInvalidInternalState;
    }
    // The profiles the new one competes with are what the machine connects with until the new
    // one has proven itself: they go once it has connected (keepCommittedConfiguration), and the
    // new one is stored above them, so NetworkManager tries it first meanwhile.
    logger->logDebug("The stored profiles of the network '" + item->mName +
                     "' are kept until its new profile has connected.");
    return checkOsSpecificWorkarounds();
}

// Only notes the SSID; its profiles are deleted by keepNetwork once the run has connected. The
// list belongs to one selection at a time: naming "A" twice for the same network keeps one entry,
// and naming "B" after another network was chosen drops "A" and leaves "B" alone.
void OsConfiguration::replaceSsidOnceConnected(const SsidData& ssid)
{
    const Selection selected = selection();
    if (selected != replacedSsidsOf) {
        // Named by a network or profile that was left: they were never this one's to replace.
        replacedSsids.clear();
        replacedSsidsOf = selected;
    }
    for (const SsidData& listed : replacedSsids) {
        if (listed.equals(ssid)) return;
    }
    replacedSsids.push_back(ssid);
}

// The network name and the profile together say whom the list of replaced SSIDs belongs to, so a
// change of profile within one network also starts a new list. Whatever is not selected keeps the
// default value of Selection.
OsConfiguration::Selection OsConfiguration::selection()
{
    Selection selected;
    const NetworkItemElement* item = mRuntime != nullptr ? mRuntime->getSelectedNetworkItem() : nullptr;
    if (item != nullptr) selected.network = item->mName;
    if (mRuntime != nullptr) selected.profile = mRuntime->getSelectedProfile();
    return selected;
}

// Moves the state of the selected network out of the members, so that it is settled once: a second
// call straight afterwards yields neither a profile nor SSIDs. It must run while that network is
// still selected, because the SSID list is handed over only when its tag matches the current
// selection. The enrolled files are merely read, as the runtime data keeps them.
OsConfiguration::PendingNetwork OsConfiguration::takeSelectedNetwork()
{
    PendingNetwork network;
    network.profile = unconnected;
    unconnected = OwnProfile();
    // A list that was named for another selection is not taken along; the clear below throws it
    // away.
    if (replacedSsidsOf == selection()) network.replacedSsids.swap(replacedSsids);
    replacedSsids.clear();
    replacedSsidsOf = Selection();
    if (mRuntime != nullptr) {
        for (const std::string& file : {mRuntime->getUserCertInstallPath(), mRuntime->getUserPrivateKeyInstallPath()}) {
            if (!StringTools::stringIsEmpty(file)) network.enrolledFiles.push_back(file);
        }
    }
    return network;
}

// The connected network settles the whole chain: every network passed on the way to it is kept
// too, not just the last one.
void OsConfiguration::keepCommittedConfiguration()
{
    // The chain's networks in their order, then the one that has connected.
    std::vector<PendingNetwork> kept;
    // Swapped out, so the chain is empty for whatever follows.
    kept.swap(chain);
    kept.push_back(takeSelectedNetwork());
    // Runs only when the list is complete, since keepNetwork looks through all of it before it
    // deletes an SSID. If the first network asked to replace "Corp" and the last one is "Corp"
    // itself, that request is skipped.
    for (const PendingNetwork& network : kept) keepNetwork(network, kept);
}

// Works in a fixed order: the conflicting SSIDs go, the new profile gets its autoconnect, and then
// its older rivals go. Failures on the way are logged and do not stop the rest, because the
// machine is connected by now and a leftover profile is the lesser harm.
void OsConfiguration::keepNetwork(const PendingNetwork& network, const std::vector<PendingNetwork>& kept)
{
    Logger* logger = Logger::getInstance();
    // Null when the runtime holds another kind of object. The conflicting SSIDs are then left in
    // place, while the profile further down is still handled.
    auto* interfaces = dynamic_cast<OsInterfaces*>(mRuntime->getOsInterfacesObject());
    // An SSID is spared when the configuration names it now or when a wireless profile of the list
    // carries it. The interface type is tested because commit fills the ssid field of wired
    // profiles as well, where it says nothing about the connection.
    auto isKept = [&](const SsidData& ssid) {
        if (ssid.equals(configuredSsid())) return true;
        for (const PendingNetwork& other : kept) {
            if (other.profile.interfaceType == INTERFACE_TYPE_WIRELESS && ssid.equals(other.profile.ssid)) return true;
        }
        return false;
    };
    for (SsidData ssid : network.replacedSsids) {
        // A network the run keeps is never one it replaces.
        if (interfaces == nullptr || isKept(ssid)) continue;
        logger->logInfo("Deleting the configuration of the conflicting SSID '" + ssid.getSsidAsString() + "' now.");
        interfaces->deleteStoredConfigurationForSsid(ssid);
    }
    const OwnProfile& profile = network.profile;
    // Tested only after the SSIDs, because a network can name SSIDs to replace without having
    // stored a profile of its own.
    if (profile.uuid.empty()) return;
    logger->logInfo("Keeping the new profile of the network '" + profile.network +
                    "' and removing the earlier ones it replaces.");
    NetworkManagerUtils utils(mRuntime);
    // Stored without autoconnect, so that a run that ends before this point leaves nothing that
    // NetworkManager would try before the user's own profiles.
    if (!utils.setAutoconnect(profile.uuid, true)) {
        logger->logWarning("Unable to let NetworkManager bring the new profile of the network '" + profile.network +
                           "' up by itself!");
    }
    // Told to the same helper object before the deletions below: they go by SSID or by name, and
    // the new profile matches both just as its rivals do.
    utils.keepConnection(profile.uuid);
    // Wireless profiles compete by SSID. Wired ones have none and are matched by name together
    // with the interface name and MAC address noted at the last commit.
    if (profile.interfaceType == INTERFACE_TYPE_WIRELESS) {
        SsidData ssid = profile.ssid;
        if (!utils.deleteAllConfigurationsForSsid(ssid)) {
            logger->logWarning("Unable to delete all of the existing instances of the SSID '" + ssid.getSsidAsString() +
                               "'!  Will attempt to continue anyway!");
        }
    } else if (!utils.deleteAllConfigurationsWithName(profile.network, profile.interfaceName, profile.macAddress)) {
        logger->logWarning("Unable to delete all existing wired networks with the name '" + profile.network +
                           "'!  We may not be able to connect properly!");
    }
}

SsidData OsConfiguration::configuredSsid()
{
    // The profile-settings store may already hold the next network's values: the SSID comes from
    // the configuration, in any hidden state.
    SsidData ssid;
    ssid.setSsid(getSsidFromConfiguration());
    ssid.setIsHidden(SSID_HIDDEN_IGNORE);
    return ssid;
}

// The end of a run that did not connect: the selected network and everything still waiting in the
// chain are dropped.
void OsConfiguration::discardUnconnectedConfiguration()
{
    leaveNetwork(false);
}

// With true the network joins the chain and nothing on the machine changes, because a later
// network may still connect and settle them all. With false the chain is dropped from its oldest
// entry on, followed by this network. Leaving A and B with true and C with false drops A, B and C
// in that order; had C connected, keepCommittedConfiguration would have kept all three.
void OsConfiguration::leaveNetwork(bool chainGoesOn)
{
    PendingNetwork left = takeSelectedNetwork();
    if (chainGoesOn) {
        chain.push_back(std::move(left));
        return;
    }
    std::vector<PendingNetwork> dropped;
    // Taken out of the member first, so that a later call cannot drop the same networks again.
    dropped.swap(chain);
    dropped.push_back(std::move(left));
    for (const PendingNetwork& network : dropped) dropNetwork(network);
}

void OsConfiguration::dropNetwork(const PendingNetwork& network)
{
    if (!network.replacedSsids.empty()) {
        Logger::getInstance()->logDebug("The configurations of the SSIDs the network '" + network.profile.network +
                                        "' would have replaced stay.");
    }
    removeUnconnectedProfile(network.profile, true);
    // Files are looked at apart from the profile, since an enrolment can have written them
    // although no profile was ever stored; the removal above returns at once in that case.
    if (network.enrolledFiles.empty()) return;
    // Its profile, when it named them, has gone first; a profile the machine keeps keeps them.
    NetworkManagerUtils utils(mRuntime);
    utils.deleteFilesNoProfileNames(network.enrolledFiles);
}

// Removes a provisional profile, and with withFiles also the files it names. An empty uuid means
// that nothing was stored, and a profile that has already disappeared is no failure either: both
// end quietly.
void OsConfiguration::removeUnconnectedProfile(const OwnProfile& discarded, bool withFiles)
{
    if (discarded.uuid.empty()) return;
    // Found by its uuid where it is now: NetworkManager renumbers its paths when it restarts.
    NetworkManagerSettingsHelper settings(mRuntime);
    std::string path;
    if (!settings.getConnectionByUuid(discarded.uuid, path) || path.empty()) return;
    Logger::getInstance()->logInfo("Removing the profile of the network '" + discarded.network +
                                   "' that this run stored and that never connected.");
    NetworkManagerUtils utils(mRuntime);
    // Read before the deletion, because the names of the files cannot be had from a profile that
    // is gone.
    std::unique_ptr<NetworkManagerConfiguration> stored(
        withFiles ? utils.getConfigurationByConnectionPath(path, true) : nullptr);
    NetworkManagerSettingsConnectionHelper profile(mRuntime, path);
    // A profile that could not be removed still names its files, so the method returns before
    // touching them.
    if (!profile.deleteConnection()) {
        Logger::getInstance()->logWarning("Unable to remove the profile this run stored at : " + path);
        return;
    }
    // A file another stored profile names stays with it (the deletion checks every profile). The
    // next network's profile is not stored yet when this one makes way for it, yet may name the
    // same files: only the run's end takes them.
    if (stored && !utils.deleteConfigurationRelatedFilesForConnection(stored.get())) {
        Logger::getInstance()->logWarning("Unable to remove the files of the profile this run stored at : " + path);
    }
}

// Decides whether commit updates in place or adds a profile. True needs a profile stored by this
// run for the same network name and interface type that still exists; path is then its present
// path. Moving from one wireless port to another with the same network gives an update. Choosing
// another network removes the old profile here and gives false. Networks already in the chain are
// out of reach, as takeSelectedNetwork has emptied unconnected for them.
bool OsConfiguration::ownProfileCanBeUpdated(std::string& path)
{
    NetworkInterfaceData* selected = mRuntime->getSelectedInterface();
    NetworkItemElement* item = mRuntime->getSelectedNetworkItem();
    if (unconnected.uuid.empty()) return false;
    if (item == nullptr || item->mName != unconnected.network || selected->interfaceType != unconnected.interfaceType) {
        // Another network now: what was stored for the one before never connected. The SSIDs it
        // named as replaced are tagged with it and so never replaced for this one.
        const OwnProfile other = unconnected;
        // The copy above is needed because the removal takes its argument by reference and would
        // otherwise see an emptied record. With the member reset, commit stores a new profile even
        // if the old one could not be removed.
        unconnected = OwnProfile();
        removeUnconnectedProfile(other, false);
        return false;
    }
    NetworkManagerSettingsHelper settings(mRuntime);
    if (settings.getConnectionByUuid(unconnected.uuid, path) && !path.empty()) return true;
    unconnected = OwnProfile();  // removed meanwhile: a new one is stored
    return false;
}

// Gives its warning at most once per object. The flag is set before the check runs, so the first
// call may return 530 and each later one returns 0 even if the condition persists; a caller can
// thus show the warning and simply go on.
int OsConfiguration::checkOsSpecificWorkarounds()
{
    if (workaroundsChecked) return kStatusSuccess;
    workaroundsChecked = true;
    Ubuntu1704MacRandomizationCheck check(mRuntime);
    return check.requiresNetworkManagerChanges() ? kStatusMacRandomizationWarning : kStatusSuccess;
}

// Checks, builds all groups in memory, and only then writes to NetworkManager, so a group that
// cannot be built never leaves a half-made profile behind. The records used later by keepNetwork
// and dropNetwork are filled in only after the write has succeeded.
int OsConfiguration::commit()
{
    Logger* logger = Logger::getInstance();
    NetworkManagerConfiguration configuration(mRuntime);
    NetworkManagerSettingsHelper settings(mRuntime);
    NetworkManagerUtils utils(mRuntime);

    // Any status other than success is passed on unchanged, before the run's earlier profile is
    // looked at.
    const int checked = OsConfigurationBase::commit();
    if (checked != kStatusSuccess) return checked;
    std::string ownPath;
    // Has to be known before the groups are built: an update must carry the uuid of the stored
    // profile, while a new profile needs a fresh one.
    updatingOwnProfile = ownProfileCanBeUpdated(ownPath);
    if (updatingOwnProfile) logger->logDebug("Updating the profile this run stored at : " + ownPath);

    if (mRuntime->getSelectedInterface()->interfaceType == INTERFACE_TYPE_WIRELESS) {
        utils.dumpVisibleSsids();
        if (!createWirelessConfiguration(&configuration)) {
            logger->logError("Unable to create the configuration for the wireless interface!");
            return kErrorCommitFailed;
        }
    } else if (!createWiredConfiguration(&configuration)) {
        logger->logError("Unable to create the configuration for the wired interface!");
        return kErrorCommitFailed;
    }
    // Read by createConnectionConfiguration above; a later build stands on its own.
    const bool update = updatingOwnProfile;
    updatingOwnProfile = false;
    logger->logDebug("Writing configuration : ");
    logger->logDebug(configuration.toString());

    // Owned here until the method returns. Null, when no dictionary could be made, counts as a
    // failure in both branches below.
    std::unique_ptr<Variant> dictionary(configuration.getVariantConfig());
    if (update) {
        NetworkManagerSettingsConnectionHelper own(mRuntime, ownPath);
        if (!dictionary || !own.update(dictionary.get())) {
            logger->logError("Unable to update the connection data in Network Manager!");
            return kErrorCommitFailed;
        }
        finalConfigurationPath = ownPath;
    } else {
        if (!dictionary || !settings.addConnection(dictionary.get(), finalConfigurationPath)) {
            logger->logError("Unable to add the connection data to Network Manager!");
            return kErrorCommitFailed;
        }
        // The path is needed to read the profile back below, so an answer without one counts as a
        // failed commit.
        if (finalConfigurationPath.empty()) {
            logger->logError("No configuration path was returned from addConnection()!");
            return kErrorCommitFailed;
        }
        const NetworkItemElement* item = mRuntime->getSelectedNetworkItem();
        // Filled only for a new profile. An update was allowed just because the uuid exists and
        // the network and interface type match, so these stay as they are.
        unconnected.uuid = configuration.getConnection()->getUuid();
        unconnected.network = item != nullptr ? item->mName : "";
        unconnected.interfaceType = mRuntime->getSelectedInterface()->interfaceType;
        unconnected.ssid = configuredSsid();
    }
    // Kept apart from unconnected, which is emptied as soon as the network is kept, queued or
    // dropped, while getFinalConfigurationPath still has to find the profile after that.
    committedUuid = configuration.getConnection()->getUuid();
    // The port the profile is written for now: Back to another port updates it in place.
    unconnected.interfaceName = mRuntime->getSelectedInterface()->interfaceName;
    unconnected.macAddress = mRuntime->getSelectedInterface()->macAddress;
    // Read back for the log alone: a null result does not turn a successful commit into a failure.
    std::unique_ptr<NetworkManagerConfiguration> stored(
        utils.getConfigurationByConnectionPath(finalConfigurationPath, true));
    if (stored) {
        logger->logDebug("Configuration that was stored : ");
        logger->logDebug(stored->toString());
    }
    return kStatusSuccess;
}

// The stored security type decides which groups are built. Blank or "OPEN" gives neither a
// security nor an 802-1x group, "WPA2_PERSONAL" gives the security group alone, and
// "WPA2_ENTERPRISE" gives both. An unknown type is not treated as open: it goes on to the security
// group and fails there. The first group that fails ends the build.
bool OsConfiguration::createWirelessConfiguration(NetworkManagerConfiguration* configuration)
{
    if (configuration == nullptr) {
        Logger::getInstance()->logError("Invalid configuration object provided to createWirelessConfiguration()!");
        return false;
    }
    if (!createConnectionConfiguration(configuration)) return false;
    ProfileSettings* store = profileSettings.get();
    const std::string securityType = store != nullptr ? store->getSsidSecurityType() : "";
    const SecurityType* type = findSecurityType(securityType);
    // Open and pre-shared-key networks ignore an 802-1x group; it would only store the user's
    // password for nothing.
    if (type != nullptr && type->key == KeyKind::Eap) {
        if (!create8021XConfiguration(configuration)) return false;
    } else if (store != nullptr && store->getPsk() != nullptr) {
        Logger::getInstance()->logDebug("Configuration uses PSK.  Will create a PSK configuration.");
    }
    if (!create80211WirelessConfiguration(configuration)) return false;
    if (!isOpenSecurityType(securityType) && !create80211WirelessSecurityConfiguration(configuration)) return false;
    return createIPv4Configuration(configuration) && createIPv6Configuration(configuration);
}

bool OsConfiguration::createWiredConfiguration(NetworkManagerConfiguration* configuration)
{
    if (configuration == nullptr) {
        Logger::getInstance()->logError(
            "The configuration object provided to use to create the wired configuration was NULL!");
        return false;
    }
    // The operands run from left to right and stop at the first failure. The 802-1x group is not
    // optional here, so a wired profile without a supported EAP method is not built at all.
    return createConnectionConfiguration(configuration) && create8021XConfiguration(configuration) &&
           create8023EthernetConfiguration(configuration) && createIPv4Configuration(configuration) &&
           createIPv6Configuration(configuration);
}

// Names the profile, ties it to the selected interface and gives it its uuid. It comes first in
// both builders and also passes the uuid on to the interfaces object, so the connect step looks
// for the profile of the latest build.
bool OsConfiguration::createConnectionConfiguration(NetworkManagerConfiguration* configuration)
{
    Logger* logger = Logger::getInstance();
    NetworkInterfaceData* selected = mRuntime != nullptr ? mRuntime->getSelectedInterface() : nullptr;
    NetworkItemElement* item = mRuntime != nullptr ? mRuntime->getSelectedNetworkItem() : nullptr;
    if (configuration == nullptr || selected == nullptr || item == nullptr) {
        // NetworkManager refuses a profile without a name, so there is nothing to build.
        logger->logError("Unable to create the connection section!  No network or interface is selected!");
        return false;
    }
    // The later groups follow the same pattern: a group that exists is reused, a missing one is
    // made, and null after both attempts ends the build.
    NetworkManagerConfigurationConnection* connection = configuration->getConnection();
    if (connection == nullptr) connection = configuration->createConnection();
    if (connection == nullptr) return false;

    // Off until the profile has connected and is kept: a run stopped before that (a signal, a
    // crash, a slow NetworkManager at the close) must leave nothing NetworkManager tries before the
    // user's own profiles. The run activates its profile itself.
    connection->setAutoconnect(false);
    NetworkManagerUtils utils(mRuntime);
    // A negative value means that no priority could be worked out. The field then stays unset,
    // which affects only the order in which NetworkManager tries its profiles, so the build goes
    // on.
    const int priority = utils.getHighestNetworkPriorityValue();
    if (priority < 0) {
        logger->logWarning(
            "Unable to get the highest priority value for the new network!  Will attempt to continue anyway!");
    } else {
        connection->setAutoconnectPriority(priority);
    }
    // The id is the plain network name, and keepNetwork later looks for earlier wired profiles
    // under that same name.
    connection->setId(item->mName);
    connection->setInterfaceName(selected->interfaceName);
    // NetworkManager expects the name of the group that holds the link settings here, so the value
    // must fit the wireless or ethernet group that the calling builder adds.
    connection->setType(selected->interfaceType == INTERFACE_TYPE_WIRELESS ? "802-11-wireless" : "802-3-ethernet");
    if (updatingOwnProfile) {
        connection->setUuid(unconnected.uuid);
    } else {
        connection->createNewUuid();
    }
    logger->logDebug("Saving target UUID : " + connection->getUuid());
    // The connect step finds the profile by this uuid.
    auto* interfaces = dynamic_cast<OsInterfaces*>(mRuntime->getOsInterfacesObject());
    if (interfaces != nullptr) interfaces->setTargetUuid(connection->getUuid());
    return true;
}

bool OsConfiguration::create80211WirelessConfiguration(NetworkManagerConfiguration* configuration)
{
    if (configuration == nullptr) {
        Logger::getInstance()->logError("The configuration pointer provided to create the 802-11-wireless section was NULL!");
        return false;
    }
    // Comes from the store, where setting 40012 has put it. NetworkManager does not accept a
    // wireless profile without an SSID, so an empty one ends the build here.
    SsidData ssid = profileSettings ? profileSettings->getSsid() : SsidData();
    if (ssid.isEmpty()) {
        Logger::getInstance()->logError("No SSID was defined for a wireless connection!?");
        return false;
    }
    NetworkManagerConfiguration80211Wireless* wireless = configuration->get80211Wireless();
    if (wireless == nullptr) wireless = configuration->create80211Wireless();
    if (wireless == nullptr) return false;
    wireless->setSsid(ssid);
    return true;
}

// Sets authentication and key management first and then the secret that the type calls for. A
// missing key is only worth a warning, because NetworkManager can ask for it; a WEP key or index
// that does not fit fails the build.
bool OsConfiguration::create80211WirelessSecurityConfiguration(NetworkManagerConfiguration* configuration)
{
    Logger* logger = Logger::getInstance();
    if (configuration == nullptr) {
        logger->logError("Unable to create the 802-11-wireless-security section!  The configuration pointer was NULL!");
        return false;
    }
    NetworkManagerConfiguration80211WirelessSecurity* security = configuration->get80211WirelessSecurity();
    if (security == nullptr) security = configuration->create80211WirelessSecurity();
    if (security == nullptr) return false;
    const std::string securityType = profileSettings ? profileSettings->getSsidSecurityType() : "";
    if (!StringTools::stringIsEmpty(securityType) && !setAuthenticationAndKeyManagement(security)) return false;

    const SecurityType* type = findSecurityType(securityType);
    BlobObject* psk = profileSettings ? profileSettings->getPsk() : nullptr;
    // The secrets of an Eap type are in the 802-1x group, so nothing is left to do here. A null
    // type can only come from a blank one at this point: "OPEN" and unknown names have already
    // failed above.
    if (type == nullptr || type->key == KeyKind::Eap) return true;
    if (psk == nullptr || psk->isEmpty()) {
        logger->logWarning("No network key is stored for the network!  NetworkManager will have to ask for it.");
        return true;
    }
    // The key is masked in the log from the moment it was stored.
    const std::string key = psk->toString();
    if (type->key == KeyKind::Psk) {
        security->setPsk(key);
        security->setPskFlags(0);
        return true;
    }
    // A blank index means slot 0. " 2 " is trimmed to "2" and selects slot 2, while "4" and "12"
    // are invalid and fail the build below. The digit is turned into a number only after its range
    // is known. The store exists here, as the key came from it.
    const std::string indexText = StringTools::stripBeginningEndingSpaces(profileSettings->getKeyIndex());
    const bool indexValid = indexText.empty() || (indexText.size() == 1 && indexText[0] >= '0' && indexText[0] <= '3');
    const unsigned int index = indexText.empty() || !indexValid ? 0 : static_cast<unsigned int>(indexText[0] - '0');
    if (!isWepKey(key) || !indexValid) {
        logger->logError("Unable to use the network key for WEP!  It must be 5 or 13 characters or 10 or 26 "
                         "hexadecimal digits, with a key index of 0 to 3.");
        return false;
    }
    security->setWepKey(index, key);
    security->setWepKeyType(kWepKeyTypeKey);
    // Must name the slot the key was just written to; with the key in slot 2 and a transmit index
    // of 0 there would be no key to send with.
    security->setWepTxKeyIndex(index);
    return true;
}

// Takes both values from one table row, so they cannot contradict each other: "WEP" gives "shared"
// and "none", "wpa_enterprise" gives "open" and "wpa-eap". A blank type succeeds and leaves the
// group untouched, whereas "OPEN" and unknown names fail.
bool OsConfiguration::setAuthenticationAndKeyManagement(NetworkManagerConfiguration80211WirelessSecurity* security)
{
    Logger* logger = Logger::getInstance();
    if (security == nullptr) {
        logger->logError("The pointer provided for setAuthenticationAndKeyManagement() was NULL!");
        return false;
    }
    const std::string stored = profileSettings ? profileSettings->getSsidSecurityType() : "";
    if (StringTools::stringIsEmpty(stored)) {
        logger->logDebug("No authentication method was set.  Assuming we are using an OPEN network.");
        return true;
    }
    if (StringTools::stringToUpper(stored) == "OPEN") {
        logger->logError("Attempted to create an open wireless network with an 802-11-wireless-security section!  "
                         "This isn't allowed!");
        return false;
    }
    const SecurityType* type = findSecurityType(stored);
    if (type == nullptr) {
        logger->logError("Unknown SSID security method of : " + stored);
        return false;
    }
    security->setAuthAlgoritm(type->authAlg);
    security->setKeyManagement(type->keyMgmt);
    return true;
}

// Brings together two sources: the store supplies the method, outer identity, CA path and server
// names, the runtime data the user's credentials and the enrolled files. The outer method decides
// which secret is written. After a failure the group may be partly filled, so the configuration
// must then be thrown away, as commit does.
bool OsConfiguration::create8021XConfiguration(NetworkManagerConfiguration* configuration)
{
    Logger* logger = Logger::getInstance();
    if (configuration == nullptr || mRuntime == nullptr) {
        logger->logError("Unable to create the 802-1x section!  The configuration pointer was NULL!");
        return false;
    }
    if (!profileSettings) {
        // Every profile passes its settings through the store before it is committed.
        logger->logError("Unable to create the 802-1x section!  No profile settings were stored!");
        return false;
    }
    NetworkManagerConfiguration8021X* group = configuration->get8021X();
    if (group == nullptr) group = configuration->create8021X();
    if (group == nullptr) return false;

    const unsigned int method = profileSettings->getOuterEapMethod();
    // An enrolment serves the TLS profiles of its network item alone: a password method of the
    // same item would hand the certificate's identity to the server for nothing.
    const bool tls = method == kEapTls;
    const std::string outerIdentity = profileSettings->getOuterIdentity();
    const std::string certificateIdentity = mRuntime->getUserCertIdentity();
    // A configured outer identity wins over the certificate's identity, which steps in only when
    // the former is blank.
    if (!StringTools::stringIsEmpty(outerIdentity)) {
        group->setAnonymousId(outerIdentity);
    } else if (tls && !StringTools::stringIsEmpty(certificateIdentity)) {
        group->setAnonymousId(certificateIdentity);
    }
    const std::string caPath = profileSettings->getRootCaPath();
    const bool caPinned = !StringTools::stringIsEmpty(caPath);
    if (caPinned) group->setCaPath(caPath);
    if (tls && !StringTools::stringIsEmpty(mRuntime->getUserCertInstallPath())) {
        group->setClientCertPath(mRuntime->getUserCertInstallPath());
    }
    if (tls && !StringTools::stringIsEmpty(mRuntime->getUserPrivateKeyInstallPath())) {
        group->setPrivateKeyPath(mRuntime->getUserPrivateKeyInstallPath());
    }
    // The server names count only when the profile switches this check on; names stored without
    // the switch do not reach NetworkManager.
    if (profileSettings->getEnableConnectToServers()) {
        group->setDomainSuffixMatch(domainSuffixList(profileSettings->getConnectToServers()));
    }

    const std::string username = mRuntime->getUsername();
    const std::string password = mRuntime->getPassword();
    // Shared by PEAP and TTLS. A blank value leaves its field unset instead of writing an empty
    // one. The TLS branch does not call it, so the user's password is not stored in a certificate
    // profile.
    auto setUserCredentials = [&]() {
        if (!StringTools::stringIsEmpty(username)) group->setIdentity(username);
        if (!StringTools::stringIsEmpty(password)) group->setPassword(password);
    };
    std::vector<std::string> eapMethods;
    switch (method) {
    case kEapPeap: {
        eapMethods.push_back("peap");
        // PEAP carries another EAP method inside its tunnel, so the name goes into the phase 2 EAP
        // field. The TTLS names further down go into the field for methods that are not EAP; a
        // name in the wrong field would select another protocol.
        group->setPhase2EapAuthMethod(getPeapPhase2AuthMethodAsString(profileSettings->getPeapInnerMethod()));
        const std::string version = profileSettings->getForcedPeapVersion();
        // Left unset when blank, so that the version is negotiated with the server.
        if (!StringTools::stringIsEmpty(version)) group->setPeapVersion(version);
        setUserCredentials();
        break;
    }
    case kEapTls: {
        eapMethods.push_back("tls");
        // The enrolled key's own password: the user's password is never the key's.
        const std::string keyPassword = mRuntime->getUserPrivateKeyPassword();
        // The enrolled key is stored encrypted, so a profile without its password could not use
        // it. Failing here keeps such a profile from being stored.
        if (StringTools::stringIsEmpty(keyPassword)) {
            logger->logError("No private key password was available when using EAP-TLS!");
            return false;
        }
        group->setPrivateKeyPassword(keyPassword);
        break;
    }
    case kEapTtls:
    case kEapTtlsAlternate:
        eapMethods.push_back("ttls");
        group->setPhase2AuthMethod(getTtlsPhase2AuthMethodAsString(profileSettings->getTtlsInnerMethod()));
        setUserCredentials();
        break;
    case kEapSim:
        logger->logError("EAP method SIM not supported on Linux!");
        return false;
    case kEapAka:
        logger->logError("EAP method AKA not supported on Linux!");
        return false;
    case kEapAkaPrime:
        logger->logError("EAP method AKA PRIME not supported on Liunx!");
        return false;
    default:
        logger->logError("Unknown EAP method found!  (Method = " + std::to_string(method) + ")");
        return false;
    }
    group->setEapMethods(eapMethods);
    // A password method that checks no server would hand the password to any look-alike
    // network: without a pinned CA the server is checked against the system's CA store.
    const bool passwordMethod = !tls;
    // A pinned CA keeps the system's store out, since otherwise any CA known to the system could
    // vouch for the server. A PEAP or TTLS profile without a pinned CA gives true here and also
    // logs the warning below.
    group->setUseSystemCaCerts(!caPinned && passwordMethod);
    if (!caPinned && passwordMethod) {
        logger->logWarning("The configuration names no CA certificate for this network.  The server will be checked "
                           "against the system's CA certificates.");
    }
    return true;
}

bool OsConfiguration::create8023EthernetConfiguration(NetworkManagerConfiguration* configuration)
{
    if (configuration == nullptr) {
        Logger::getInstance()->logError("Unable to create the 802-3-ethernet section!  The configuration pointer was NULL!");
        return false;
    }
    // The presence of the group is enough: nothing is set in it, as the port is already named in
    // the connection group.
    return configuration->get8023Ethernet() != nullptr || configuration->create8023Ethernet() != nullptr;
}

bool OsConfiguration::createIPv4Configuration(NetworkManagerConfiguration* configuration)
{
    if (configuration == nullptr) {
        Logger::getInstance()->logError("The configuration pointer provided to create the ipv4 section was NULL!");
        return false;
    }
    // No address or method is set here, so the group goes out with whatever createIPv4 gives it.
    return configuration->getIPv4() != nullptr || configuration->createIPv4() != nullptr;
}

// Adds nothing to the profile and fails only for a null pointer; IPv6 is thereby left to
// NetworkManager's defaults.
bool OsConfiguration::createIPv6Configuration(NetworkManagerConfiguration* configuration)
{
    if (configuration == nullptr) {
        Logger::getInstance()->logError("The configuration pointer provided to create the ipv6 section was NULL!");
        return false;
    }
    return true;
}

// Only codes 1 and 2 have a PEAP name. Codes 3 to 5 do have a row, but its PEAP column is null, so
// they end in the error and "" just like a code that is not in the table.
std::string OsConfiguration::getPeapPhase2AuthMethodAsString(unsigned int method)
{
    for (const InnerMethodName& row : kInnerMethodNames) {
        if (row.code == method && row.peap != nullptr) return row.peap;
    }
    Logger::getInstance()->logError("Unknown PEAP phase 2 authentication method of : " + std::to_string(method));
    return "";
}

// Reads the other column of the same table: code 2 is "chap" here and "tls" for PEAP. The caller
// must therefore choose between the two methods by the outer EAP method. A code outside 1 to 5 is
// logged and gives "".
std::string OsConfiguration::getTtlsPhase2AuthMethodAsString(unsigned int method)
{
    for (const InnerMethodName& row : kInnerMethodNames) {
        if (row.code == method && row.ttls != nullptr) return row.ttls;
    }
    Logger::getInstance()->logError("Unknown TTLS phase 2 authentication method of : " + std::to_string(method));
    return "";
}

}  // namespace nrv
