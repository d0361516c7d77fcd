/*
 * Answers what follows a finished configuration from two numbers on the selected network item, the
 * migration and the completion behavior, and carries out the move to the following item. The
 * behavior is read afresh for each question that depends on it, so an answer follows the item
 * selected at that moment. The chain runs from haveNextNetwork() through setNextNetwork() to
 * getNextNetworkStartPhase(), in that order: haveNextNetwork() resets the stored start phase, so
 * asking it after a move loses the phase. The item, profile and interface that a move changes live
 * in the shared RuntimeData.
 */
#include "settings/configurationdonechecks.h"

#include <memory>
#include <vector>

#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "os/networkinterfacedata.h"
#include "os/osconfigurationbase.h"
#include "os/osinterfacesbase.h"
#include "os/ssiddata.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/configurationhelpers.h"
#include "worker/phasebase.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

// migration_behavior
constexpr int kConfigureOnly = 0;
constexpr int kMigrate = 1;
// Leaves the decision to canMigrate(), which looks for the configured SSID; kMigrate says yes
// without looking.
constexpr int kMigrateWhenVisible = 2;

// completion_behavior
constexpr int kCompletionStayOpen = 0;
constexpr int kCompletionRevert = 1;
constexpr int kCompletionTerminate = 2;
constexpr int kCompletionRevertOther = 3;
constexpr int kCompletionNextSameInterface = 4;
constexpr int kCompletionNextNewInterface = 5;

}  // namespace

ConfigurationDoneChecks::ConfigurationDoneChecks(RuntimeData* runtime) : runtimeData(runtime) {}

bool ConfigurationDoneChecks::verifyInMemoryConfiguration()
{
    if (runtimeData != nullptr && runtimeData->getSelectedNetworkItem() != nullptr) {
        return true;
    }
    Logger::getInstance()->logError("ERROR : In memory configuration isn't properly set up.");
    return false;
}

// On failure migrationType keeps what an earlier call left in it, so the member may be used only
// after a true answer.
bool ConfigurationDoneChecks::getMigrationType()
{
    if (!verifyInMemoryConfiguration()) {
        return false;
    }
    migrationType = runtimeData->getSelectedNetworkItem()->mMigrationBehavior;
    return true;
}

bool ConfigurationDoneChecks::configureOnly()
{
    if (!getMigrationType()) {
        return true;
    }
    return migrationType == kConfigureOnly;
}

bool ConfigurationDoneChecks::migrateIfPossible()
{
    if (!getMigrationType()) {
        return false;
    }
    switch (migrationType) {
    case kMigrate: return true;
    case kMigrateWhenVisible: return canMigrate();
    case kConfigureOnly: return false;
    default:
        Logger::getInstance()->logError("An unknown value of " + StringTools::fromInt(migrationType) +
                                        " was provided to migrateIfPossible()!");
        return false;
    }
}

// Says yes only when the configured SSID is found, first in the scan list and then, where the OS
// can, with an active probe. State that it needs and can't get, or a wired interface, gives false,
// so doubt leads to no migration.
bool ConfigurationDoneChecks::canMigrate()
{
    Logger* log = Logger::getInstance();
    if (!verifyInMemoryConfiguration()) {
        return false;
    }
    OsConfigurationBase* configuration = runtimeData->getOsConfigurationObject();
    if (configuration == nullptr) {
        log->logError("No configuration object is availabile while attempting to determine if we can migrate!");
        return false;
    }
    NetworkInterfaceData* selected = runtimeData->getSelectedInterface();
    if (selected == nullptr) {
        log->logError("No interface selected while attempting to determine if we can migrate!");
        return false;
    }
    if (selected->interfaceType != INTERFACE_TYPE_WIRELESS) {
        log->logWarning("Using a wired interface.  Can't determine if we should migrate, so returning false.");
        return false;
    }
    if (runtimeData->getSelectedProfile() == nullptr) {
        log->logError("There was no profile selected while trying to determine if we can migrate.  Returning false.");
        return false;
    }
    OsInterfacesBase* interfaces = runtimeData->getOsInterfacesObject();
    std::vector<SsidData> visible;
    if (interfaces == nullptr || !interfaces->getAvailableSsids(visible)) {
        log->logError("Unable to acquire the list of SSIDs that are 'visible' to this device!");
        return false;
    }
    if (visible.empty()) {
        log->logWarning("No SSIDs appear to be in the scan list for the wireless interface.  Returning that we can't "
                        "migrate.");
        return false;
    }
    SsidData target;
    target.setSsid(configuration->getSsidFromConfiguration());
    // Only the SSID is taken from the configuration, so the target carries the ignore value
    // instead of claiming that the network is hidden or visible.
    target.setIsHidden(SSID_HIDDEN_IGNORE);
    log->logInfo("Looking to see if '" + target.getSsidAsString() + "' is in our list of available SSIDs.");
    for (const SsidData& ssid : visible) {
        log->logDebug("Checking if '" + ssid.getSsidAsString() + "' == '" + target.getSsidAsString() + "'");
        if (target.equals(ssid)) {
            log->logInfo("Desired SSID was found!");
            return true;
        }
    }
    // Reached when no scan entry matched. A network that hides its name can be missing from a scan
    // by name and still answer when asked for directly.
    if (interfaces->canActiveProbeSsid()) {
        log->logDebug("This OS supports active probes to find the SSID.  Will attempt to find it that way.");
        if (interfaces->findSsidWithActiveProbe(target)) {
            log->logInfo("Desired SSID was found with an active probe!");
            return true;
        }
        log->logDebug("Desired SSID was *NOT* found via active probe!");
    }
    log->logInfo("Desired SSID was *NOT* found.");
    return false;
}

bool ConfigurationDoneChecks::shouldTerminate()
{
    if (!getCompletionType()) {
        return true;
    }
    return completionType == kCompletionTerminate;
}

bool ConfigurationDoneChecks::getCompletionType()
{
    if (!verifyInMemoryConfiguration()) {
        return false;
    }
    completionType = runtimeData->getSelectedNetworkItem()->mCompletionBehavior;
    return true;
}

bool ConfigurationDoneChecks::haveNextNetwork()
{
    if (!getCompletionType()) {
        return false;
    }
    // Drops the phase of an earlier move; only a new successful move sets it again.
    nextNetworkStartPhase = -1;
    switch (completionType) {
    case kCompletionStayOpen:
    case kCompletionRevert:
    case kCompletionTerminate:
    case kCompletionRevertOther: return false;
    case kCompletionNextSameInterface:
    case kCompletionNextNewInterface:
        if (getNextNetwork() != nullptr) {
            return true;
        }
        Logger::getInstance()->logInfo(
            "**** We were configured to move to the 'next network', but there aren't any networks after this one!");
        return false;
    default:
        Logger::getInstance()->logError("Unknown value for completion behavior : " + StringTools::fromInt(completionType));
        return false;
    }
}

// Finds the selected item by pointer, not by content, so two items with equal settings stay
// distinct. With items A, B, C and B selected, index 1 matches and C is returned; with C selected
// the loop stops after index 1 and the answer is null.
NetworkItemElement* ConfigurationDoneChecks::getNextNetwork()
{
    if (!verifyInMemoryConfiguration()) {
        Logger::getInstance()->logError("Memory is in an invalid state in ConfigurationDoneChecks::getNextNetwork()!");
        return nullptr;
    }
    NetworkElement* root = runtimeData->getConfigurationData();
    if (root == nullptr || root->mNetworkItems.empty() || root->mNetworkItems.front() == nullptr) {
        return nullptr;
    }
    const std::vector<NetworkItemElement*>& items = root->mNetworkItems.front()->mNetworkItemElements;
    NetworkItemElement* selected = runtimeData->getSelectedNetworkItem();
    // Written as index + 1 < size() because size() - 1 would wrap to a huge number for an empty
    // list.
    for (std::size_t index = 0; index + 1 < items.size(); ++index) {
        if (items[index] == selected) {
            return items[index + 1];
        }
    }
    return nullptr;
}

bool ConfigurationDoneChecks::setNextNetwork()
{
    nextNetworkStartPhase = -1;
    if (!verifyInMemoryConfiguration()) {
        return false;
    }
    if (getNextNetwork() == nullptr) {
        Logger::getInstance()->logError("There was no 'next network' to go to.  Returning false in setNextNetwork()!");
        return false;
    }
    runtimeData->setOnChainedNetwork(true);
    // Read before the move, since the move replaces the selected item and the next one has a
    // completion behavior of its own.
    const int behavior = runtimeData->getSelectedNetworkItem()->mCompletionBehavior;
    switch (behavior) {
    case kCompletionNextSameInterface: return setNextNetworkWithSameInterface();
    case kCompletionNextNewInterface: return setNextNetworkWithNewInterface();
    default:
        Logger::getInstance()->logError(
            "Invalid completion behavior while attempting to set the next network.  Behavior was : " +
            StringTools::fromInt(behavior));
        return false;
    }
}

// Selects the following item but keeps the interface, so a profile that fits the interface type
// must be found. If none is found the answer is false and the start phase reset by
// setNextNetwork() stays -1, yet the new item is already selected by then.
bool ConfigurationDoneChecks::setNextNetworkWithSameInterface()
{
    Logger* log = Logger::getInstance();
    log->logDebug("++++ Moving to the next network with the same interface!");
    // Fetched before the selection changes: afterwards getNextNetwork() would answer the item
    // after this one.
    NetworkItemElement* next = getNextNetwork();
    if (next == nullptr) {
        log->logError("Invalid next network set in setNextNetworkWithNewInterface()!");
        return false;
    }
    runtimeData->setSelectedNetworkItem(next, true);
    // The profile of the item before must not stay selected for the new one.
    runtimeData->setSelectedProfile(nullptr);
    if (!ConfigurationHelpers::selectProfileFromInterfaceType(runtimeData, true)) {
        log->logError("Failed to locate the next profile to go to!   Perhaps the next profile uses a different "
                      "interface type?");
        return false;
    }
    nextNetworkStartPhase = static_cast<int>(PHASE_USER_INFORMATION);
    return true;
}

bool ConfigurationDoneChecks::setNextNetworkWithNewInterface()
{
    Logger* log = Logger::getInstance();
    log->logDebug("++++ Moving to the next network with a *DIFFERENT* interface!");
    NetworkItemElement* next = getNextNetwork();
    // Takes over the old interface object, which is deleted when this method returns, on the
    // failure path too. The pointer in the runtime data is cleared first so that nothing reads a
    // deleted object through it; pointers to it kept elsewhere are no longer valid afterwards.
    std::unique_ptr<NetworkInterfaceData> dropped(runtimeData->getSelectedInterface());
    runtimeData->setSelectedInterface(nullptr);
    if (next == nullptr) {
        log->logError("Invalid next network set in setNextNetworkWithNewInterface()!");
        return false;
    }
    runtimeData->setSelectedNetworkItem(next, true);
    runtimeData->setSelectedProfile(nullptr);
    nextNetworkStartPhase = static_cast<int>(PHASE_SELECT_INTERFACE);
    return true;
}

int ConfigurationDoneChecks::getNextNetworkStartPhase()
{
    if (!verifyInMemoryConfiguration()) {
        return 0;
    }
    return nextNetworkStartPhase;
}

// Turns the completion behavior into the number handed to the caller: 1 for staying open and for
// both reverts, 3 for terminate, -1 when a next network is to follow, 0 for missing state or an
// unknown value. The -1 is given without checking that a next item exists; haveNextNetwork() does
// that.
int ConfigurationDoneChecks::getCompletionValue()
{
    if (!getCompletionType()) {
        return 0;
    }
    switch (completionType) {
    case kCompletionStayOpen: return 1;
    case kCompletionRevert:
    case kCompletionRevertOther:
        Logger::getInstance()->logWarning(
            "We were instructed to show the revert setting, but it isn't currently supported.  Showing without "
            "revert.");
        return 1;
    case kCompletionTerminate: return 3;
    case kCompletionNextSameInterface:
    case kCompletionNextNewInterface: return -1;
    default:
        Logger::getInstance()->logError("Unknown value for completion behavior : " + StringTools::fromInt(completionType));
        return 0;
    }
}

}  // namespace nrv
