/*
 * Decides which profiles and network items of the loaded configuration fit a system and an
 * interface type. Single conditions are tested by key, a profile fits when its whole conditions
 * block holds, and an item fits when at least one of its profiles does. Selecting a profile and
 * listing the items both rest on that same chain, with the running version, the selected item and
 * the selected interface taken from the runtime data. A separate check looks for faults in the
 * configuration itself, without asking what system is running.
 */
#include "worker/configurationhelpers.h"

#include <tuple>

#include "config/conditionelement.h"
#include "config/conditionselement.h"
#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/profileelement.h"
#include "config/profileselement.h"
#include "os/networkinterfacedata.h"
#include "os/osversiondata.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

// Condition keys and operators, lower-cased: the file may spell them in any letter case.
constexpr const char* kKeyOs = "os";
constexpr const char* kKeyVersion = "version";
constexpr const char* kKeyType = "type";
constexpr const char* kOperatorEq = "eq";
constexpr const char* kOperatorGe = "ge";

bool operatorIs(const std::string& conditionOperator, const char* lowerCased)
{
    // Only the configured operator is lower-cased here, so the second argument must already be in
    // lower case or nothing will ever equal it.
    return StringTools::stringToLower(conditionOperator) == lowerCased;
}

// (major, minor, third number), compared in that order: the first difference decides.
std::tuple<int, int, int> versionNumbers(const OsVersionData& version)
{
    // Tuple comparison gives the order: (10, 0, 0) is above (6, 3, 9) because 10 against 6 settles
    // it, and the later numbers are never looked at.
    return std::make_tuple(version.majorVersion, version.minorVersion, version.servicePackNumber);
}

// Drops the third number: major "." minor ".0", parsed again.
void truncateToMajorMinor(OsVersionData& version)
{
    // For example 6.1.3 becomes "6.1.0". Going through setOsVersion() replaces the object's
    // content, so the third number is gone for whoever holds the object afterwards.
    version.setOsVersion(StringTools::fromInt(version.majorVersion) + "." +
                         StringTools::fromInt(version.minorVersion) + ".0");
}

// The operators and values the matching below can ever accept: a condition outside them holds on
// no system, whatever system asks.
bool conditionCanHold(const ConditionElement& condition)
{
    // Keep these rules in step with conditionMatches() and the functions it calls: a key or
    // operator accepted there but not here would be reported as a fault although it works. The
    // values of OS and VERSION are not judged, since whether they fit depends on the running
    // system.
    const std::string key = StringTools::stringToLower(condition.mKey);
    if (key == kKeyOs) {
        return operatorIs(condition.mOperator, kOperatorEq);
    }
    if (key == kKeyVersion) {
        return operatorIs(condition.mOperator, kOperatorEq) || operatorIs(condition.mOperator, kOperatorGe);
    }
    if (key == kKeyType) {
        // The operator is left out on purpose of the check for this key, because
        // conditionInterfaceTypeMatches() never reads it; only the value decides.
        const int wanted = StringTools::toInt(condition.mValue);
        return wanted == INTERFACE_TYPE_WIRED || wanted == INTERFACE_TYPE_WIRELESS;
    }
    return false;
}

// The faults of one offered network item's profiles.
void addItemFaults(const NetworkItemElement& item, std::vector<std::string>& faults)
{
    const std::string itemName = "the network item '" + item.mName + "'";
    const unsigned int count = item.mProfiles != nullptr ? item.mProfiles->getNumProfileElements() : 0;
    // A missing profiles block and an empty one count alike, and there is nothing further to
    // examine in either case.
    if (count == 0) {
        faults.push_back(itemName + " has no profiles.  Add a <profile> inside its <profiles>.");
        return;
    }
    for (unsigned int index = 0; index < count; ++index) {
        const ProfileElement* profile = item.mProfiles->getProfileElementAt(index);
        if (profile == nullptr) {
            continue;
        }
        const std::string profileName = "the profile '" + profile->mName + "' of " + itemName;
        // A missing block and an empty one are opposites: getProfilesForThisOs() skips a profile
        // without a block, while an empty block holds everywhere because conditionsMatch() finds
        // no condition that fails.
        if (profile->mConditions == nullptr) {
            faults.push_back(profileName + " has no <conditions> block, so it applies to no system.  Add one; an "
                                           "empty <conditions/> applies to every system.");
            continue;
        }
        for (const ConditionElement* condition : profile->mConditions->mConditionElements) {
            // One entry is added per impossible condition, so a profile with two of them is listed
            // twice and both can be corrected in one go.
            if (condition != nullptr && !conditionCanHold(*condition)) {
                faults.push_back(profileName + " has a condition that holds on no system (key '" + condition->mKey +
                                 "', operator '" + condition->mOperator + "', value '" + condition->mValue +
                                 "').  Use EQ for OS, EQ or GE for VERSION, and 1 (wired) or 2 (wireless) for TYPE.");
            }
        }
    }
}

}  // namespace

// Compares the system names as whole texts without regard to letter case. Only EQ is accepted, as
// names have no order; another operator makes the condition fail whatever the names are.
bool ConfigurationHelpers::conditionOsMatches(ConditionElement* condition, OsVersionData* running)
{
    Logger* log = Logger::getInstance();
    if (condition == nullptr) {
        log->logError("Condition was NULL in ConfigurationHelpers::conditionOsMatches()!");
        return false;
    }
    if (running == nullptr) {
        log->logError("OsVersionData was NULL in ConfigurationHelpers::conditionOsMatches()!");
        return false;
    }
    if (!operatorIs(condition->mOperator, kOperatorEq)) {
        log->logWarning("Condition element for OS name contained an operator other than EQ!  Returning false!");
        return false;
    }
    return StringTools::stringToLower(running->osName) == StringTools::stringToLower(condition->mValue);
}

// Compares after setting the third number of both versions to 0, so running 6.1.3 satisfies GE
// 6.1.5, which a full comparison would refuse. Both objects are rewritten in the process and stay
// that way, so pass copies, as conditionVersionMatches() does.
bool ConfigurationHelpers::versionMajorMinorOnlyMatch(std::string conditionOperator, OsVersionData* condition,
                                                      OsVersionData* running)
{
    Logger* log = Logger::getInstance();
    if (condition == nullptr) {
        log->logError("OS Condition data passed in was NULL in ConfigurationHelpers::versionMajorMinorOnlyMatch()!");
        return false;
    }
    if (running == nullptr) {
        log->logError(
            "Live OS Condition data passed in was NULL in ConfigurationHelpers::versionMajorMinorOnlyMatch()!");
        return false;
    }
    truncateToMajorMinor(*condition);
    truncateToMajorMinor(*running);

    if (operatorIs(conditionOperator, kOperatorEq)) {
        // Without this test, two versions whose numbers both stayed at -1 would compare as equal.
        if (!running->dataValuesAreReadyToCompare()) {
            return false;
        }
        return versionNumbers(*running) == versionNumbers(*condition);
    }
    if (operatorIs(conditionOperator, kOperatorGe)) {
        // A condition version that cannot be read keeps its numbers at -1 and so lies below every
        // running version that can: configurations rely on GE matching those machines.
        if (!running->dataValuesAreReadyToCompare()) {
            return false;
        }
        return versionNumbers(*running) >= versionNumbers(*condition);
    }
    log->logWarning("Unexpected operator '" + conditionOperator + "' in OS major/minor only match.  Returning false.");
    return false;
}

bool ConfigurationHelpers::conditionVersionMatches(ConditionElement* condition, OsVersionData* running,
                                                   bool majorMinorOnly)
{
    Logger* log = Logger::getInstance();
    if (condition == nullptr) {
        log->logError("Condition is NULL in ConfigurationHelpers::conditionVersionMatches()!");
        return false;
    }
    if (running == nullptr) {
        log->logError("OsVersionData is NULL in ConfigurationHelpers::conditionVersionMatches()!");
        return false;
    }
    // Both sides are rewritten while they are compared; the session's record must stay as it is.
    OsVersionData wanted(condition->mValue);
    OsVersionData live(running);
    if (majorMinorOnly) {
        return versionMajorMinorOnlyMatch(condition->mOperator, &wanted, &live);
    }
    if (operatorIs(condition->mOperator, kOperatorEq)) {
        // EQ needs a readable version in the condition; GE below makes its demand on the running
        // version instead, so the two tests are not interchangeable.
        if (!wanted.dataValuesAreReadyToCompare()) {
            return false;
        }
        return versionNumbers(live) == versionNumbers(wanted);
    }
    if (operatorIs(condition->mOperator, kOperatorGe)) {
        // As above: an unreadable condition version matches every machine whose version parses.
        if (!live.dataValuesAreReadyToCompare()) {
            return false;
        }
        return versionNumbers(live) >= versionNumbers(wanted);
    }
    log->logWarning("Unexpected operator '" + condition->mOperator + "' in OS version match.  Returning false.");
    return false;
}

// Compares the number in the condition with the requested type; 0 requests either kind. A
// condition with the value 2 holds for requests 2 and 0 and fails for request 1. The condition's
// operator plays no part.
bool ConfigurationHelpers::conditionInterfaceTypeMatches(ConditionElement* condition, int interfaceType)
{
    if (condition == nullptr) {
        Logger::getInstance()->logError("Condition was NULL in ConfigurationHelpers::conditionInterfaceTypeMatches()!");
        return false;
    }
    const int wanted = StringTools::toInt(condition->mValue);
    if (interfaceType != 0) {
        return interfaceType == wanted;
    }
    // A request for either kind: the condition must name one of the two.
    if (wanted == INTERFACE_TYPE_WIRED || wanted == INTERFACE_TYPE_WIRELESS) {
        return true;
    }
    Logger::getInstance()->logError("The interface type in the condition element was '" + StringTools::fromInt(wanted) +
                                    "', which was unexpected.  Returning false.");
    return false;
}

// Hands the condition to the test for its key. The running version is required whatever the key,
// so even a TYPE condition fails without it. An unknown key also fails, which means a misspelt key
// makes its profile fit nowhere instead of everywhere.
bool ConfigurationHelpers::conditionMatches(ConditionElement* condition, OsVersionData* running, int interfaceType,
                                            bool majorMinorOnly)
{
    Logger* log = Logger::getInstance();
    if (condition == nullptr) {
        log->logError("Condition was NULL in ConfigurationHelpers::conditionMatches()!");
        return false;
    }
    if (running == nullptr) {
        log->logError("OsVersionData was NULL in ConfigurationHelpers::conditionMatches()!");
        return false;
    }
    const std::string key = StringTools::stringToLower(condition->mKey);
    if (key == kKeyOs) {
        return conditionOsMatches(condition, running);
    }
    if (key == kKeyVersion) {
        return conditionVersionMatches(condition, running, majorMinorOnly);
    }
    if (key == kKeyType) {
        return conditionInterfaceTypeMatches(condition, interfaceType);
    }
    log->logWarning("Unknown condition type '" + condition->mKey + "'!  Returning false!");
    return false;
}

// Joins the conditions with a logical AND. A block with no conditions gives true, which is how a
// profile is made to fit every system. A NULL entry in the list fails the whole block, because
// conditionMatches() refuses it.
bool ConfigurationHelpers::conditionsMatch(ConditionsElement* conditions, OsVersionData* running, int interfaceType,
                                           bool majorMinorOnly)
{
    Logger* log = Logger::getInstance();
    if (conditions == nullptr) {
        log->logError("Conditions was NULL in ConfigurationHelpers::conditionsMatch()!");
        return false;
    }
    if (running == nullptr) {
        log->logError("OsVersionData was NULL in ConfigurationHelpers::conditionsMatch()!");
        return false;
    }
    // No early exit: every condition that fails says why in the log.
    bool allMatch = true;
    for (ConditionElement* condition : conditions->mConditionElements) {
        if (!conditionMatches(condition, running, interfaceType, majorMinorOnly)) {
            allMatch = false;
        }
    }
    return allMatch;
}

// Collects the fitting profiles in the order of the configuration; the other two overloads end up
// here. The result holds pointers into the configuration tree, not copies, so they are good only
// as long as that tree is. An empty result can mean either that nothing fits or that an argument
// was NULL.
std::vector<ProfileElement*> ConfigurationHelpers::getProfilesForThisOs(RuntimeData* runtime, NetworkItemElement* item,
                                                                        OsVersionData* running, int interfaceType,
                                                                        bool majorMinorOnly)
{
    std::vector<ProfileElement*> result;
    if (runtime == nullptr) {
        return result;
    }
    Logger* log = Logger::getInstance();
    if (running == nullptr) {
        log->logError("There was no OsVersionData available in ConfigurationHelpers::getProfilesForThisOs()!");
        return result;
    }
    if (item == nullptr) {
        log->logError("Invalid data provided to ConfigurationHelpers::getProfilesForThisOs()!");
        return result;
    }
    ProfilesElement* profiles = item->mProfiles;
    if (profiles == nullptr) {
        return result;
    }
    const unsigned int count = profiles->getNumProfileElements();
    log->logDebug("There are " + StringTools::stringFromUlong(count) + " profiles under this network item.");
    for (unsigned int index = 0; index < count; ++index) {
        ProfileElement* profile = profiles->getProfileElementAt(index);
        if (profile == nullptr) {
            log->logError("Unexpected NULL profile in ConfigurationHelpers::getProfilesForThisOs() at index " +
                          StringTools::stringFromUlong(index) + ".  Will only return what we have so far!");
            // A NULL entry ends the search, so fitting profiles behind it are not returned. A
            // profile that merely lacks its conditions block is passed over and the search goes
            // on.
            return result;
        }
        if (profile->mConditions == nullptr) {
            log->logWarning("Profile at index " + StringTools::stringFromUlong(index) +
                            " contained a NULL conditions block!");
            continue;
        }
        if (conditionsMatch(profile->mConditions, running, interfaceType, majorMinorOnly)) {
            result.push_back(profile);
        }
    }
    return result;
}

// Uses the system version recorded in the runtime data; call the overload above directly to ask
// about some other version.
std::vector<ProfileElement*> ConfigurationHelpers::getProfilesForThisOs(RuntimeData* runtime, NetworkItemElement* item,
                                                                        int interfaceType, bool majorMinorOnly)
{
    Logger* log = Logger::getInstance();
    if (runtime == nullptr || item == nullptr) {
        log->logError("Invalid data provided to ConfigurationHelpers::getProfilesForThisOs()!");
        return {};
    }
    OsVersionData* running = runtime->getOsVersionData();
    if (running == nullptr) {
        log->logError("No OsVersionData object is available in ConfigurationHelpers::getProfilesForThisOs()!");
        return {};
    }
    return getProfilesForThisOs(runtime, item, running, interfaceType, majorMinorOnly);
}

std::vector<ProfileElement*> ConfigurationHelpers::getProfilesForThisOs(RuntimeData* runtime, int interfaceType,
                                                                        bool majorMinorOnly)
{
    if (runtime == nullptr) {
        return {};
    }
    // The selected item may still be NULL here: the overload this calls checks for it, logs the
    // error and returns an empty list.
    return getProfilesForThisOs(runtime, runtime->getSelectedNetworkItem(), interfaceType, majorMinorOnly);
}

// Chooses the profile for the selected network item and the selected interface, so both must be
// set in the runtime data beforehand. The selected profile is written only when exactly one fits;
// on every failure the earlier selection stays in place, so callers must go by the return value.
bool ConfigurationHelpers::selectProfileFromInterfaceType(RuntimeData* runtime, bool reportAsError)
{
    Logger* log = Logger::getInstance();
    if (runtime == nullptr || runtime->getSelectedNetworkItem() == nullptr) {
        log->logError("There was no NetworkItem selected in findProfileFromInterfaceType()!");
        return false;
    }
    NetworkInterfaceData* selectedInterface = runtime->getSelectedInterface();
    if (selectedInterface == nullptr) {
        log->logError("There was no interface selected in findProfileFromInterfaceType()!");
        return false;
    }
    const int interfaceType = selectedInterface->interfaceType;
    const std::string typeText = StringTools::fromInt(interfaceType);
    // Zero passes this check and then stands for either kind of interface. An item with one wired
    // and one wireless profile for this system would then give two matches and end in the error
    // for more than one profile.
    if (interfaceType < 0 || interfaceType > INTERFACE_TYPE_WIRELESS) {
        log->logError("The interface type defined isn't within the valid range!  (Interface type : " + typeText + ")");
        return false;
    }
    // The version is compared by major and minor number only, the same way
    // interfaceTypeUsedByNetwork() does it, so a type reported there as unused cannot yield a
    // profile here.
    const std::vector<ProfileElement*> profiles = getProfilesForThisOs(runtime, interfaceType, true);
    if (profiles.size() == 1) {
        runtime->setSelectedProfile(profiles.front());
        return true;
    }
    if (profiles.empty()) {
        const std::string text = "There were no profiles found that matched this combination of interface type (" +
                                 typeText + ") and OS version!";
        // The flag changes only the log level, for callers that expect to find nothing; the return
        // value is false either way. Several matches are logged as an error regardless of it.
        if (reportAsError) {
            log->logError(text);
        } else {
            log->logDebug("(Error)  " + text);
        }
        return false;
    }
    // No tie-break: the configuration must make exactly one profile fit each interface type.
    log->logError("There was more than one profile returned that appeared to match our available interface type (" +
                  typeText + ") and OS version!");
    return false;
}

// Answers whether at least one profile of the item fits. True is therefore no promise that
// selectProfileFromInterfaceType() will succeed, since that needs exactly one.
bool ConfigurationHelpers::interfaceTypeUsedByNetwork(RuntimeData* runtime, NetworkItemElement* item,
                                                      int interfaceType)
{
    if (runtime == nullptr) {
        return false;
    }
    Logger* log = Logger::getInstance();
    if (item == nullptr) {
        log->logError("NetworkItemElement was NULL in ConfigurationHelpers::interfaceTypeUsedByNetwork()!");
        return false;
    }
    const std::vector<ProfileElement*> profiles = getProfilesForThisOs(runtime, item, interfaceType, true);
    log->logDebug("Found " + StringTools::fromSizet(profiles.size()) + " profiles for this OS.");
    return !profiles.empty();
}

bool ConfigurationHelpers::interfaceTypeUsedBySelectedNetwork(RuntimeData* runtime, int interfaceType)
{
    if (runtime == nullptr) {
        return false;
    }
    // With no item selected, the call below logs the NULL and answers false.
    return interfaceTypeUsedByNetwork(runtime, runtime->getSelectedNetworkItem(), interfaceType);
}

// Lists the items that have a fitting profile, in configuration order and as pointers into the
// configuration tree. Broken input and a configuration that simply offers nothing for this system
// both give an empty list; the log tells them apart.
std::vector<NetworkItemElement*> ConfigurationHelpers::getNetworkItemsForThisOs(RuntimeData* runtime,
                                                                                bool includeHidden,
                                                                                bool majorMinorOnly)
{
    std::vector<NetworkItemElement*> result;
    Logger* log = Logger::getInstance();
    if (runtime == nullptr) {
        log->logError("No runtime data object was passed to getNetworkItemsForThisOsAndInterface()!");
        return result;
    }
    NetworkElement* root = runtime->getConfigurationData();
    if (root == nullptr) {
        log->logError("The configuration data was invalid in ConfigurationHelpers::getNetworkItemsForThisOs()!");
        return result;
    }
    // Only the first network items block is read, here and in configurationFaults(); items in a
    // further block would not be seen.
    NetworkItemsElement* items = root->getNumNetworkItemsElements() > 0 ? root->getNetworkItemsElementAt(0) : nullptr;
    if (items == nullptr) {
        log->logError("No network items elements were found in the configuration file!");
        return result;
    }
    const unsigned int count = items->getNumNetworkItemElements();
    log->logDebug("There are " + StringTools::stringFromUlong(count) + " network items in the configuration file.");
    // The count is tested first, so entry 0 is asked for only when there is one. A NULL first
    // entry is treated like an empty list, whatever follows it.
    if (count == 0 || items->getNetworkItemElementAt(0) == nullptr) {
        log->logError("The configuration file doesn't appear to have any network items in it!  Cannot continue!");
        return result;
    }
    // This test does not look at includeHidden: a single hidden item gives an empty result even
    // when hidden items were requested.
    if (count == 1 && items->getNetworkItemElementAt(0)->mIsHidden) {
        log->logError("The configuration file only has a single network configuration, but that network "
                      "configuration is flagged as hidden!");
        return result;
    }
    for (unsigned int index = 0; index < count; ++index) {
        NetworkItemElement* item = items->getNetworkItemElementAt(index);
        // A NULL item gets past this test, but getProfilesForThisOs() logs it and returns no
        // profiles, so it never reaches the result.
        if (item != nullptr && item->mIsHidden && !includeHidden) {
            continue;
        }
        // Type 0: an item counts when some profile fits this system on either kind of interface.
        if (!getProfilesForThisOs(runtime, item, 0, majorMinorOnly).empty()) {
            result.push_back(item);
        }
    }
    log->logDebug("There are " + StringTools::fromSizet(result.size()) +
                  " network items that have a valid profile for this OS.");
    return result;
}

// Describes what is wrong with the configuration on any system, as texts meant for whoever writes
// it. No running version or interface is consulted, so a profile made for another system is not a
// fault. Only items that are not hidden are examined. An empty list can also mean that there was
// no configuration to examine.
std::vector<std::string> ConfigurationHelpers::configurationFaults(RuntimeData* runtime)
{
    std::vector<std::string> faults;
    NetworkElement* root = runtime != nullptr ? runtime->getConfigurationData() : nullptr;
    if (root == nullptr) {
        return faults;
    }
    NetworkItemsElement* items = root->getNumNetworkItemsElements() > 0 ? root->getNetworkItemsElementAt(0) : nullptr;
    const unsigned int count = items != nullptr ? items->getNumNetworkItemElements() : 0;
    bool offered = false;
    for (unsigned int index = 0; index < count; ++index) {
        NetworkItemElement* item = items->getNetworkItemElementAt(index);
        if (item != nullptr && !item->mIsHidden) {
            offered = true;
            addItemFaults(*item, faults);
        }
    }
    // The two messages exclude each other: with no items at all, offered is false as well, so the
    // count has to be tested first to name the real cause.
    if (count == 0) {
        faults.push_back("the configuration has no network items.  Add a <network_item> with its profiles inside "
                         "<network_items>.");
    } else if (!offered) {
        faults.push_back("every network item is flagged is_hidden, and a hidden item is only reached as the next "
                         "network of another.  Offer at least one item without is_hidden.");
    }
    return faults;
}

}  // namespace nrv
