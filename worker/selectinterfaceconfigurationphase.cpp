/*
 * Settles the interface and the profile for the chosen network item, then gets the interface
 * ready. The first step tries a pre-set name, then automatic choices, and otherwise asks the user;
 * the second step continues once a choice has been made from outside. Both routes store the choice
 * through setSelectedInterface, which changes the shared runtime data only after its checks, and
 * both finish in bringInterfaceUp. Those checks use the two allowed flags, so a list must be
 * requested before a wired or wireless interface can be selected.
 */
#include "worker/selectinterfaceconfigurationphase.h"

#include <vector>

#include "config/networkitemelement.h"
#include "config/profileelement.h"
#include "os/interfacesdatahelper.h"
#include "os/networkinterfacedata.h"
#include "os/osinterfacesbase.h"
#include "settings/sendconfigurationprogress.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/configurationhelpers.h"
#include "worker/mapvariables.h"
#include "worker/runtimedata.h"
#include "worker/statuseventvalues.h"

namespace nrv {

namespace {

constexpr int kUploadInitialDataBit = 2;

}  // namespace

SelectInterfaceConfigurationPhase::SelectInterfaceConfigurationPhase(RuntimeData* runtimeData)
    : PhaseBase(runtimeData, "Select Interface", PHASE_SELECT_INTERFACE)
{
}

SelectInterfaceConfigurationPhase::~SelectInterfaceConfigurationPhase() = default;

// A refused pre-set name costs only a log line, since the automatic rules still get their turn.
// When neither works, or the item forces a manual choice, the step ends by asking for an
// interface, and handleState1 takes over after the selection.
int SelectInterfaceConfigurationPhase::handleState0()
{
    Logger* log = Logger::getInstance();
    // Set first, so that selections made inside this step are accepted.
    state = 1;
    log->logDebug("--> Entered state 0 of SelectInterfaceConfigurationPhase.");
    NetworkItemElement* item = runtimeData != nullptr ? runtimeData->getSelectedNetworkItem() : nullptr;
    if (item == nullptr) {
        log->logError("Our runtime data is in an invalid state in the SelectInterfaceConfigurationPhase!");
        return ERROR_INVALID_INTERNAL_STATE;
    }

    // A forced choice skips the pre-set name as well as the automatic rules, so the user is asked
    // even when just one interface fits.
    if (!item->mForceNicSelection) {
        bool selected = false;
        const std::string preSet = runtimeData->preSetInterfaceName;
        if (!StringTools::stringIsEmpty(preSet)) {
            if (usePreSetInterface()) {
                log->logDebug("The interface '" + preSet + "' was selected based on a pre-set value.");
                selected = true;
            } else {
                log->logDebug("Unable to select the pre-set interface named '" + preSet +
                              "'.  Will try other methods of selection.");
            }
        }
        if (!selected) {
            selected = autoSelectedInterface();
        }
        if (selected) {
            return bringInterfaceUp(true);
        }
        log->logDebug("Unable to auto-select an interface.  Will prompt the user.");
    }

    // This call does more than fetch the list: it also works out which kinds of interface are
    // allowed. With a forced choice it may be the first to do so, and without it
    // setSelectedInterface would find both flags false and refuse the user's wired or wireless
    // interface.
    InterfacesData* list = listInterfaces(false);
    if (list == nullptr || list->getInterfaceCount() == 0) {
        // An inventory the system's network service could not give says nothing about the device.
        OsInterfacesBase* interfaces = runtimeData->getOsInterfacesObject();
        if (interfaces != nullptr && !interfaces->networkServiceReachable()) {
            log->logError("Unable to list the interfaces of this device: the network service of the system cannot "
                          "be reached.");
            return ERROR_NETWORK_SERVICE_UNREACHABLE;
        }
    }
    if (list == nullptr) {
        log->logError("There was an error getting the interfaces on this device that are compatible with the network "
                      "configuration!");
        return ERROR_NO_USABLE_INTERFACES_ON_DEVICE;
    }
    if (list->getInterfaceCount() == 0) {
        log->logError("This device doesn't appear to have any interfaces that can be used to connect to the network!");
        return ERROR_NO_USABLE_INTERFACES_ON_DEVICE;
    }
    return STATUS_SELECTINTERFACE_NEED_INTERFACE;
}

// Selects nothing itself: a successful setSelectedInterface must have come before, otherwise the
// user is asked again.
int SelectInterfaceConfigurationPhase::handleState1()
{
    Logger* log = Logger::getInstance();
    log->logDebug("--> Entered state 1 of SelectInterfaceConfigurationPhase.");
    if (runtimeData == nullptr) {
        log->logError("Internal state is invalid.  Either a network, interface, or profile has not been selected "
                      "properly!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    // Both are checked, because the runtime data could hold an interface from elsewhere, while the
    // name is set only by a successful selection in this object.
    if (StringTools::stringIsEmpty(selectedInterfaceName) || runtimeData->getSelectedInterface() == nullptr) {
        log->logWarning("Attempted to continue the configuration while no interface was selected!");
        return STATUS_SELECTINTERFACE_NEED_INTERFACE;
    }
    if (runtimeData->getSelectedNetworkItem() != nullptr && runtimeData->getSelectedProfile() != nullptr) {
        return bringInterfaceUp(false);
    }
    log->logError(
        "Internal state is invalid.  Either a network, interface, or profile has not been selected properly!");
    return ERROR_INVALID_INTERNAL_STATE;
}

// After a selection: the initial session data (when the item asks for it), then the interface
// must be up. Only a selection made without the user is announced with 1002.
int SelectInterfaceConfigurationPhase::bringInterfaceUp(bool announce)
{
    // The upload comes first and its failure is only logged; a failure to bring the interface up
    // ends the step with an error and no announcement.
    uploadOsSessionData();
    OsInterfacesBase* interfaces = runtimeData->getOsInterfacesObject();
    if (interfaces == nullptr || !interfaces->ensureInterfaceIsUp()) {
        Logger::getInstance()->logWarning("Unable to ensure that the target interface is administratively UP.");
        return ERROR_TARGET_INTERFACE_NOT_UP;
    }
    if (announce) {
        sendNotification(STATUS_SELECTINTERFACE_AUTO_SELECTED_INTERFACE);
    }
    return PHASE_ALREADY_CONFIGURED;
}

// Asking for all interfaces has a side effect: listInterfaces then sets both allowed flags, so a
// later selection of either kind passes the kind check and is decided by the profile count.
std::unique_ptr<InterfacesData> SelectInterfaceConfigurationPhase::getAvailableInterfaces(bool all)
{
    InterfacesData* list = listInterfaces(all);
    return list != nullptr ? std::make_unique<InterfacesData>(*list) : nullptr;
}

InterfacesData* SelectInterfaceConfigurationPhase::listInterfaces(bool all)
{
    Logger* log = Logger::getInstance();
    if (runtimeData == nullptr) {
        log->logError("Runtime data is NULL!");
        return nullptr;
    }
    if (!interfacesHelper) {
        log->logDebug("Creating an instance of the interfaces helper object...");
        interfacesHelper = std::make_unique<InterfacesDataHelper>(runtimeData);
    }
    if (all) {
        wiredAllowed = true;
        wirelessAllowed = true;
        return interfacesHelper->getAvailableInterfaces(InterfacesDataHelper::LIST_ALL_INTERFACES);
    }
    // The flags are worked out again at each request and describe the latest one: for a network
    // with wired profiles only, wiredAllowed becomes true and wirelessAllowed false.
    wiredAllowed = ConfigurationHelpers::interfaceTypeUsedBySelectedNetwork(runtimeData, INTERFACE_TYPE_WIRED);
    if (wiredAllowed) {
        log->logInfo("We have wired configuration options for this OS.  Will include wired interfaces in the list.");
    }
    wirelessAllowed = ConfigurationHelpers::interfaceTypeUsedBySelectedNetwork(runtimeData, INTERFACE_TYPE_WIRELESS);
    if (wirelessAllowed) {
        log->logInfo(
            "We have wireless configuration options for this OS.  Will include wireless interfaces in the list.");
    }
    return interfacesHelper->getAvailableInterfaces(InterfacesDataHelper::LIST_CONFIG_RELATED);
}

// Checks everything before changing anything: a refusal returns false with the earlier interface,
// profile and name untouched. The pre-set name, the automatic rules and the user's choice all pass
// through here, so the same checks apply to each route.
bool SelectInterfaceConfigurationPhase::setSelectedInterface(std::string name)
{
    Logger* log = Logger::getInstance();
    if (state != 1) {
        log->logWarning("Attempted to set the selected interface while we weren't in state 1 of the SelectInterface "
                        "phase!?");
        return false;
    }
    if (StringTools::stringIsEmpty(name)) {
        log->logWarning("An empty interface name was provided as the selected interface.  This is invalid!");
        return false;
    }
    // The name is looked up among the platform's records, not in the list shown to the user, which
    // is why the kind has to be checked below.
    NetworkInterfaceData* record = findInterfaceByOsName(name);
    if (record == nullptr) {
        log->logWarning("The interface provided as the selected interface could not be found on this device!");
        return false;
    }
    switch (record->interfaceType) {
    case INTERFACE_TYPE_WIRED:
        if (!wiredAllowed) {
            log->logWarning("Selected a wired interface when the configuration doesn't support wired interfaces!");
            return false;
        }
        break;
    case INTERFACE_TYPE_WIRELESS:
        if (!wirelessAllowed) {
            log->logWarning(
                "Selected a wireless interface when the configuration doesn't support wireless interfaces!");
            return false;
        }
        break;
    case 0:
        log->logError("Selected a device type that claims to be BOTH wired and wireless!?  This is invalid.");
        return false;
    default:
        break;
    }

    std::vector<ProfileElement*> profiles = ConfigurationHelpers::getProfilesForThisOs(
        runtimeData, runtimeData->getSelectedNetworkItem(), record->interfaceType, true);
    // Exactly one profile leaves no doubt about which settings to use. With 0 there is nothing to
    // configure, and with 2 the choice would be open, so both are refused.
    if (profiles.size() != 1) {
        log->logError("Found " + StringTools::fromSizet(profiles.size()) +
                      " profile(s) for this network.  The only valid number is 1!");
        return false;
    }
    // Profile and interface are stored before the variables are mapped:
    // mapConfigurationDataIfNeeded returns early without a profile, and the mapping works from the
    // runtime data that these calls fill.
    runtimeData->setSelectedProfile(profiles.front());
    selectedInterfaceName = name;
    log->logInfo("Selected interface (OS name) : " + name);
    // The session keeps a copy of its own and leaves the earlier copy to the one replacing it.
    NetworkInterfaceData* earlier = runtimeData->getSelectedInterface();
    runtimeData->setSelectedInterface(record);
    delete earlier;
    mapConfigurationDataIfNeeded();
    return true;
}

// Compares exactly, including case, and returns the first match. Null entries in the platform's
// list are skipped.
NetworkInterfaceData* SelectInterfaceConfigurationPhase::findInterfaceByOsName(std::string name)
{
    OsInterfacesBase* interfaces = runtimeData != nullptr ? runtimeData->getOsInterfacesObject() : nullptr;
    if (interfaces == nullptr) {
        Logger::getInstance()->logError("Runtime data is NULL!");
        return nullptr;
    }
    for (NetworkInterfaceData* record : interfaces->getInterfaceData()) {
        if (record != nullptr && record->interfaceName == name) {
            return record;
        }
    }
    return nullptr;
}

// A list is requested only when there is no helper yet, and for its side effects: it creates the
// helper and sets the allowed flags that setSelectedInterface needs.
bool SelectInterfaceConfigurationPhase::usePreSetInterface()
{
    if (!interfacesHelper && listInterfaces(false) == nullptr) {
        Logger::getInstance()->logError("No interfaces are available while trying to select the pre-set interface!!");
        return false;
    }
    return setSelectedInterface(runtimeData->preSetInterfaceName);
}

// Takes the sole fitting interface, or else tries link and then enabled state. If two interfaces
// both have link but one is enabled, the link rule counts 2 and gives up, and the enabled rule
// counts 1 and selects it.
bool SelectInterfaceConfigurationPhase::autoSelectedInterface()
{
    if (!interfacesHelper && listInterfaces(false) == nullptr) {
        Logger::getInstance()->logError("No interfaces are available while trying to auto select an interface!!");
        return false;
    }
    InterfacesData* list = interfacesHelper->getAvailableInterfaces(InterfacesDataHelper::LIST_CONFIG_RELATED);
    const unsigned int count = list != nullptr ? list->getInterfaceCount() : 0;
    if (count == 1) {
        Logger::getInstance()->logDebug("Auto-selected interface because it was the only one found.");
        return setSelectedInterface(list->getInterfaceAt(0).osName());
    }
    if (count == 0) {
        return false;
    }
    // The second rule also runs when the first found its one interface but setSelectedInterface
    // refused it, since both cases return false.
    return onlyOneInterfaceHasLink() || onlyOneInterfaceIsEnabled();
}

bool SelectInterfaceConfigurationPhase::onlyOneInterfaceHasLink()
{
    return onlyOneInterfaceWith(&NetworkInterfaceData::hasLink,
                                "No interfaces were avilable while trying to select the only one with link!",
                                "The only interface with link.");
}

bool SelectInterfaceConfigurationPhase::onlyOneInterfaceIsEnabled()
{
    return onlyOneInterfaceWith(&NetworkInterfaceData::isEnabled,
                                "No interfaces were avilable while trying to select the only one that is enabled!",
                                "The only interface that is enabled.");
}

// The field to test is passed as a member pointer, so that link and enabled state share one loop.
// Only the value 1 counts: states 0, 1, 0 give a count of 1 and select the second interface, while
// 1, 1, 0 give 2 and select none.
bool SelectInterfaceConfigurationPhase::onlyOneInterfaceWith(int NetworkInterfaceData::*field,
                                                             const std::string& unavailableLine,
                                                             const std::string& reason)
{
    InterfacesData* list = interfacesHelper
                               ? interfacesHelper->getAvailableInterfaces(InterfacesDataHelper::LIST_CONFIG_RELATED)
                               : nullptr;
    if (list == nullptr) {
        Logger::getInstance()->logError(unavailableLine);
        return false;
    }
    std::string only;
    unsigned int found = 0;
    // The list supplies the names and the platform's records supply the state, matched by name. An
    // interface without a record is not counted.
    for (unsigned int i = 0; i < list->getInterfaceCount(); ++i) {
        const std::string name = list->getInterfaceAt(i).osName();
        NetworkInterfaceData* record = findInterfaceByOsName(name);
        if (record != nullptr && record->*field == 1) {
            ++found;
            only = name;
        }
    }
    if (found != 1) {
        return false;
    }
    Logger::getInstance()->logInfo("Auto selected " + only + ". (" + reason + ")");
    return setSelectedInterface(only);
}

// Fills the variables in the default user name and password. The configured texts are stored at
// the first call for an item, before its fields are overwritten, and later calls map these again,
// so changing to a second interface leaves nothing over from the first.
void SelectInterfaceConfigurationPhase::mapConfigurationDataIfNeeded()
{
    NetworkItemElement* item = runtimeData != nullptr ? runtimeData->getSelectedNetworkItem() : nullptr;
    if (item == nullptr || runtimeData->getSelectedProfile() == nullptr) {
        Logger::getInstance()->logError("The in-memory runtime data is invalid in mapProfileDataIfNeeded()!");
        return;
    }
    // The texts are mapped from the configuration's own, never from the values an earlier
    // selection wrote back, which no longer hold the variables.
    auto unmapped = runtimeData->unmappedDefaultCredentials.find(item);
    if (unmapped == runtimeData->unmappedDefaultCredentials.end()) {
        unmapped = runtimeData->unmappedDefaultCredentials
                       .emplace(item, std::make_pair(item->mDefaultUsername, item->mDefaultPassword))
                       .first;
    }
    MapVariables variables(runtimeData);
    item->mDefaultPassword = variables.map(unmapped->second.second, false);
    item->mDefaultUsername = variables.map(unmapped->second.first, false);
}

// Does nothing unless the item's bit is set: with mEnableRemoteUpload at 3, 3 & 2 is 2 and the
// data is sent; at 1, 1 & 2 is 0 and the method returns. The result is not passed to the caller,
// so a failed upload cannot stop the phase.
void SelectInterfaceConfigurationPhase::uploadOsSessionData()
{
    NetworkItemElement* item = runtimeData != nullptr ? runtimeData->getSelectedNetworkItem() : nullptr;
    if (item == nullptr || (item->mEnableRemoteUpload & kUploadInitialDataBit) == 0) {
        return;
    }
    if (SendConfigurationProgress(runtimeData).uploadInitialData()) {
        Logger::getInstance()->logInfo("Initial session data was sent to the remote server.");
    } else {
        Logger::getInstance()->logWarning(
            "*** Failed to upload initial session data from Select Network Configuration Phase.  (Ignoring)");
    }
}

}  // namespace nrv
