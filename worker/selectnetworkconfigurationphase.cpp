/*
 * Picks the network item to set up and stores it in the runtime data, where the next phase looks
 * for it. The first step gathers the items that fit this system, then tries a pre-set name, then
 * takes a sole item, and otherwise asks the user. selectNetwork searches that same gathered list,
 * so the first step must run before it; the second step only checks that a selection is there.
 */
#include "worker/selectnetworkconfigurationphase.h"

#include "config/networkitemelement.h"
#include "os/osversiondata.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/configurationhelpers.h"
#include "worker/runtimedata.h"
#include "worker/statuseventvalues.h"

namespace nrv {

SelectNetworkConfigurationPhase::SelectNetworkConfigurationPhase(RuntimeData* runtimeData)
    : PhaseBase(runtimeData, "Select Network", PHASE_SELECT_NETWORK)
{
}

SelectNetworkConfigurationPhase::~SelectNetworkConfigurationPhase() = default;

int SelectNetworkConfigurationPhase::handleState0()
{
    Logger* log = Logger::getInstance();
    state = 0;
    log->logDebug("--> Entered state 0 of SelectNetworkConfigurationPhase.");

    networkItems = ConfigurationHelpers::getNetworkItemsForThisOs(runtimeData, false, true);
    if (networkItems.empty()) {
        return nothingOffered();
    }

    // A name that matches nothing is not an error: the run continues as if none had been given.
    const std::string preSet = runtimeData->preSetNetworkName;
    if (!StringTools::stringIsEmpty(preSet)) {
        log->logDebug("Attempting to select the pre-set network named '" + preSet + "'...");
        if (selectNetwork(preSet)) {
            log->logDebug("The pre-set network name was valid, and will be used...");
            return PHASE_SELECT_INTERFACE;
        }
        log->logDebug("The pre-set network name appears to be invalid.  Will attempt to auto-select, or ask the "
                      "user...");
    }

    if (networkItems.size() > 1) {
        state = 1;
        return STATUS_SELECTNETWORK_NEED_NETWORK;
    }
    // Exactly one item is left here: an empty list returned earlier and two or more ask the user,
    // so front() is valid.
    sendNotification(STATUS_SELECTNETWORK_AUTO_SELECTED_NETWORK);
    log->logDebug("Auto-selected network because it was the only one found.");
    runtimeData->setSelectedNetworkItem(networkItems.front());
    return PHASE_SELECT_INTERFACE;
}

// A configuration that fits no system at all is the administrator's to mend; only one that could
// fit another system is this system's "not supported".
int SelectNetworkConfigurationPhase::nothingOffered()
{
    Logger* log = Logger::getInstance();
    const std::vector<std::string> faults = ConfigurationHelpers::configurationFaults(runtimeData);
    // Each fault gets a log line of its own, and a single fault is enough to choose this result.
    if (!faults.empty()) {
        for (const std::string& fault : faults) {
            log->logError("Unable to offer a network: " + fault);
        }
        return ERROR_NO_INTERFACES_IN_CONFIGURATION;
    }
    OsVersionData* running = runtimeData->getOsVersionData();
    const std::string system = running != nullptr ? running->osName + " " + running->osVersion : "unknown";
    log->logError("No network item of the configuration has a profile whose conditions fit this system (" + system +
                  ").  The configuration's message for unsupported systems is shown; to offer a network here, add a "
                  "profile whose conditions this system meets.");
    return ERROR_OS_NOT_SUPPORTED_BY_CONFIG;
}

int SelectNetworkConfigurationPhase::handleState1()
{
    Logger* log = Logger::getInstance();
    log->logDebug("--> Entered state 1 of SelectNetworkConfigurationPhase.");
    // The interface object is checked here already because the next phase needs it to find
    // interfaces and bring one up.
    if (runtimeData == nullptr || runtimeData->getOsInterfacesObject() == nullptr) {
        log->logError("Run time data was invalid in SelectNetworkConfigurationPhase::handleState1()!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    if (runtimeData->getSelectedNetworkItem() != nullptr) {
        return PHASE_SELECT_INTERFACE;
    }
    // The status asks again instead of ending in an error, so a turn without a selection can be
    // repeated.
    log->logError("Attempted to continue the configturation without properly selecting a network configuration!");
    return STATUS_SELECTNETWORK_NEED_NETWORK;
}

// A name that is not found leaves an earlier selection in place. Before the first step has run the
// list is empty and no name is found.
bool SelectNetworkConfigurationPhase::selectNetwork(std::string name)
{
    for (NetworkItemElement* item : networkItems) {
        if (item != nullptr && item->mName == name) {
            Logger::getInstance()->logInfo("Configuration was found for selected network '" + name + "'.");
            runtimeData->setSelectedNetworkItem(item);
            return true;
        }
    }
    Logger::getInstance()->logWarning("Selected network '" + name + "' was not found!");
    return false;
}

std::unique_ptr<NetworkConfigurationsData> SelectNetworkConfigurationPhase::getAvailableNetworkConfigurations(
    bool includeHidden)
{
    // Ask only after the first step has gathered the items: the list built here is kept, so one
    // built from no items would stay empty. Each call returns a fresh copy, which the caller may
    // change without affecting it.
    if (!configurations) {
        configurations = std::make_unique<NetworkConfigurationsData>();
        for (NetworkItemElement* item : networkItems) {
            if (item == nullptr || (item->mIsHidden && !includeHidden)) {
                continue;
            }
            configurations->addNetworkConfiguration(item->mName, item->mDescription, item->mIsDefault,
                                                    item->mIsHidden);
        }
    }
    return std::make_unique<NetworkConfigurationsData>(*configurations);
}

}  // namespace nrv
