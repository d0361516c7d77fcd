/*
 * Brings the settings of the selected profile into order, removes stored SSIDs that conflict with
 * the new network and commits the outcome, as a chain of numbered states that call one another
 * directly. State 1 walks the settings, states 2 and 3 take up the work after the user has stepped
 * in, state 4 clears conflicts, and state 6 commits and picks what follows. The walk lives in
 * reviewList, position, activeSetting and walkFailures, which survive a return to the caller, so a
 * later state can go on where the walk stopped. Each setting is offered to commonSettings first
 * and to osConfiguration second.
 */
#include "worker/configurationphase.h"

#include <algorithm>

#include "config/networkitemelement.h"
#include "config/profileelement.h"
#include "config/sectionelement.h"
#include "config/sectionselement.h"
#include "config/settingelement.h"
#include "os/networkinterfacedata.h"
#include "os/osconfigurationbase.h"
#include "os/osinterfacesbase.h"
#include "settings/configurationdonechecks.h"
#include "settings/settingresults.h"
#include "util/logger.h"
#include "util/stoprequest.h"
#include "util/stringtools.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/runtimedata.h"
#include "worker/statuseventvalues.h"

namespace nrv {

namespace {

// Results of checkAndFixSingleSetting and of the walk.
constexpr int kWalkAllFixed = 0;
constexpr int kWalkManualFixesNeeded = 1;
// Values 2 to 4 describe one setting, while 0 and 1 describe a finished walk and come from
// finishWalk; the walk treats 0 or 1 from a single setting as an invalid state. All of them travel
// in the same int as handler results and ERROR_STOPPED, so a new value must differ from every code
// that handleState1 switches on.
constexpr int kSingleFixFailed = 2;
constexpr int kSingleRightOrFixed = 3;
constexpr int kSingleCannotAutoFix = 4;
constexpr int kEnumerationFailed = -1;
constexpr int kInvalidState = -2;
// Lives only between checkAndFixSingleSetting and the walk, which turns it into
// SETTING_RESULT_INVALID; handleState1 then answers ERROR_INVALID_CONFIGURATION.
constexpr int kInvalidOption = -3;

// A setting error of a handler ends the step and reaches the user interface as it is.
constexpr int kFirstSettingError = 0x1040;

// The sections a profile's settings are walked in, in this order.
const unsigned long kWalkedSections[] = {0, 1, 2};

// network_item conflict: what to do with stored profiles of conflicting SSIDs.
constexpr int kConflictDisableDeprecated = 0;
constexpr int kConflictDelete = 1;
constexpr int kConflictIgnore = 2;

std::string idText(unsigned long id)
{
    return StringTools::stringFromUlong(id);
}

// A null record counts as not wireless, so the caller needs no test of its own.
bool isWireless(NetworkInterfaceData* record)
{
    return record != nullptr && record->interfaceType == INTERFACE_TYPE_WIRELESS;
}

}  // namespace

// The OS configuration object is fetched once, here, and may be null. The methods that use it test
// it first and answer with an error, a false or a null of their own.
ConfigurationPhase::ConfigurationPhase(RuntimeData* runtimeData)
    : PhaseBase(runtimeData, "Configuration", PHASE_CONFIGURATION), commonSettings(runtimeData),
      osConfiguration(runtimeData != nullptr ? runtimeData->getOsConfigurationObject() : nullptr)
{
}

ConfigurationPhase::~ConfigurationPhase() = default;

// Progress only: without runtime data or callbacks the report is dropped, and no decision in this
// class depends on whether it was delivered.
void ConfigurationPhase::reportSetting(unsigned long settingId, int status)
{
    LibNrvWorkerCallbacks* callbacks = runtimeData != nullptr ? runtimeData->getCallbacks() : nullptr;
    if (callbacks != nullptr) {
        callbacks->settingUpdate(settingId, status);
    }
}

// ---- Asking the two dispatchers -------------------------------------------------------------

int ConfigurationPhase::settingNeedsToBeFixed(SettingElement* setting)
{
    if (setting == nullptr || osConfiguration == nullptr) {
        Logger::getInstance()->logError("Invalid internal state in ConfigurationPhase::settingNeedsToBeFixed()!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    // SETTING_RESULT_NOT_SUPPORTED is how the common handler passes a setting on. Any other answer
    // is final, errors included, and the OS handler is then not asked. The second argument is
    // false for the first handler asked and true for the last one.
    const int result = commonSettings.settingNeedsToBeFixed(setting, false);
    if (result != SETTING_RESULT_NOT_SUPPORTED) {
        return result;
    }
    return osConfiguration->settingNeedsToBeFixed(setting, true);
}

// Asks the handlers in the same order as settingNeedsToBeFixed; keep the two orders alike, or a
// setting that both handlers support could be checked by one and fixed by the other.
int ConfigurationPhase::fixSetting(SettingElement* setting)
{
    if (setting == nullptr || osConfiguration == nullptr) {
        Logger::getInstance()->logError("Either the setting, or OS config pointer is NULL!  Cannot fix a setting!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    const int result = commonSettings.fixSetting(setting, false);
    if (result != SETTING_RESULT_NOT_SUPPORTED) {
        return result;
    }
    return osConfiguration->fixSetting(setting, true);
}

// Reduces the handlers' answers to yes or no. An unsupported setting or an unknown answer becomes
// a logged no, which makes checkAndFixSingleSetting leave the setting for a manual fix instead of
// ending the walk.
bool ConfigurationPhase::settingCanBeAutoFixed(SettingElement* setting)
{
    Logger* log = Logger::getInstance();
    if (setting == nullptr || osConfiguration == nullptr) {
        log->logError("Unable to determine if a setting can be fixed in ConfigurationPhase!  The internal state is "
                      "invalid!");
        return false;
    }
    int result = commonSettings.settingCanBeAutoFixed(setting, false);
    if (result == SETTING_RESULT_NOT_SUPPORTED) {
        result = osConfiguration->settingCanBeAutoFixed(setting, true);
    }
    switch (result) {
    case SETTING_RESULT_CAN_AUTO_FIX: return true;
    case SETTING_RESULT_CANNOT_AUTO_FIX: return false;
    case SETTING_RESULT_NOT_SUPPORTED:
        log->logError("Setting with ID of " + idText(setting->mId) + " is not supported for auto fixing!!");
        return false;
    default:
        log->logError("Unknown result from OS driver for settingCanBeAutoFixed for setting ID " + idText(setting->mId) +
                      "!");
        return false;
    }
}

UserInterventionData* ConfigurationPhase::getUserInterventionData()
{
    Logger* log = Logger::getInstance();
    if (osConfiguration == nullptr) {
        log->logError("The internal OS configuation state is invalid!");
        return nullptr;
    }
    // activeSetting is the setting the walk stopped at. finishWalk clears it, so intervention data
    // can be had only while a walk is under way or interrupted.
    if (activeSetting == nullptr) {
        log->logError("Interface attempted to request user intervention data when we don't appear to have any "
                      "pending!");
        return nullptr;
    }
    // Here a null pointer, not SETTING_RESULT_NOT_SUPPORTED, is the sign that the common handler
    // has nothing for this setting and the OS handler is to be asked.
    UserInterventionData* data = commonSettings.getUserInterventionData(activeSetting);
    return data != nullptr ? data : osConfiguration->getUserInterventionData(activeSetting);
}

bool ConfigurationPhase::executeUserInterventionActivity(UserInterventionActivity* activity)
{
    Logger* log = Logger::getInstance();
    if (osConfiguration == nullptr) {
        log->logError("Invalid internal state while trying to execute a user intervention activity!");
        return false;
    }
    if (activity == nullptr) {
        log->logError("NULL activity data passed in to executeUserInterventionActivity()!");
        return false;
    }
    if (activeSetting == nullptr) {
        log->logError("Our active setting value is NULL.  Cannot execute a user intervention activity.");
        return false;
    }
    // The activity goes to the setting the walk stopped at. Handling it neither moves position nor
    // marks the setting as fixed; handleState2 checks the setting again for that.
    int result = commonSettings.handleUserInterventionActivity(activeSetting, activity);
    if (result == SETTING_RESULT_NOT_SUPPORTED) {
        result = osConfiguration->handleUserInterventionActivity(activeSetting, activity);
        if (result == SETTING_RESULT_NOT_SUPPORTED) {
            log->logError("Setting with ID of " + idText(activeSetting->mId) +
                          " is not supported for handling user intervention activity!!");
            return false;
        }
    }
    switch (result) {
    case SETTING_RESULT_ACTIVITY_HANDLED: return true;
    case SETTING_RESULT_ACTIVITY_NOT_HANDLED: return false;
    default:
        log->logError("Unexpected result " + StringTools::fromInt(result) +
                      " while handling a user intervention activity for setting ID " + idText(activeSetting->mId) +
                      "!");
        return false;
    }
}

InterfacesData* ConfigurationPhase::getAvailableInterfaces(bool all)
{
    // The helper is created at the first request and kept for later ones, so both kinds of list
    // come from the same object.
    if (!interfacesHelper) {
        interfacesHelper = std::make_unique<InterfacesDataHelper>(runtimeData);
    }
    return interfacesHelper->getAvailableInterfaces(all ? InterfacesDataHelper::LIST_ALL_INTERFACES
                                                        : InterfacesDataHelper::LIST_CONFIG_RELATED);
}

// ---- The walk ---------------------------------------------------------------------------------

bool ConfigurationPhase::enumerateSettingsToFix()
{
    Logger* log = Logger::getInstance();
    ProfileElement* profile = runtimeData != nullptr ? runtimeData->getSelectedProfile() : nullptr;
    if (profile == nullptr || profile->mSections == nullptr) {
        log->logError("The run time data is invalid in enumerateSettingsToFix()!");
        return false;
    }
    // Starts from an empty list, so a repeated enumeration does not add the same settings twice.
    reviewList.clear();
    for (unsigned long sectionId : kWalkedSections) {
        log->logInfo("Enumerating settings for section " + idText(sectionId) + "...");
        SectionElement* section = profile->mSections->getSectionById(sectionId);
        // A missing section is normal and only logged. A profile with none of the walked sections
        // gives an empty list and still answers true, and the walk then ends at once as all fixed.
        if (section == nullptr) {
            log->logInfo("Section " + idText(sectionId) + " doesn't exist in this profile.  Skipping it.");
            continue;
        }
        // Null entries are dropped here because the later loops read the members of each entry
        // without testing it.
        for (SettingElement* setting : section->mSettingElements) {
            if (setting == nullptr) {
                continue;
            }
            log->logInfo("\tSetting " + idText(setting->mId) + " will be reviewed.");
            reviewList.push_back(setting);
        }
    }
    // This copy is taken before handleSettingDependancies receives reviewList, and it is not
    // changed when settings are fixed or skipped. It therefore gives each setting a lasting index,
    // which getSettingsToBeFixed hands out and skipOptionalSetting takes back.
    profileSettings = reviewList;
    log->logInfo("Done enumerating settings that need to be reviewed.");
    return true;
}

// An empty reviewList means that no walk is under way, so the settings are enumerated and the walk
// begins at position 0. A list with entries means an interrupted walk, which goes on at the
// current position with the failures gathered so far. Resetting position or walkFailures outside
// the empty case would repeat settings or lose failures.
int ConfigurationPhase::fixAllSettings()
{
    if (reviewList.empty()) {
        if (!enumerateSettingsToFix()) {
            return kEnumerationFailed;
        }
        if (osConfiguration == nullptr || !osConfiguration->handleSettingDependancies(reviewList)) {
            return kEnumerationFailed;
        }
        // A fresh walk stores the values of this network item from scratch: nothing kept for an
        // item walked before (the first network of a chain) may reach this item's connection.
        osConfiguration->startNewNetworkConfiguration();
        position = 0;
        walkFailures.clear();
    }
    Logger::getInstance()->logInfo(StringTools::fromInt(static_cast<int>(reviewList.size())) +
                                   " setting element(s) need to be looked at...");
    return checkAndFixAllIncorrectSettings();
}

// Ends a walk by making its failures the new reviewList. If two of five settings failed, those two
// remain for the manual fix, position is 0 and the answer is kWalkManualFixesNeeded. If none
// failed, the list is empty, which also lets the next fixAllSettings call begin a fresh walk.
int ConfigurationPhase::finishWalk()
{
    activeSetting = nullptr;
    position = 0;
    reviewList.swap(walkFailures);
    walkFailures.clear();
    return reviewList.empty() ? kWalkAllFixed : kWalkManualFixesNeeded;
}

// Take settings A, B and C, where A cannot be fixed and B needs the user. A goes to walkFailures,
// and the walk returns with position 1 at B. Once handleState2 has fixed B it sets position to 2,
// the walk handles C, and finishWalk leaves A alone in reviewList for the manual fix.
int ConfigurationPhase::checkAndFixAllIncorrectSettings()
{
    Logger* log = Logger::getInstance();
    while (position < reviewList.size()) {
        // A stopping program checks, fixes, deletes and commits nothing more: the walk stops
        // where it stands (resumed, it would start at this setting) and the step ends.
        if (StopRequest::refuses("the next setting's check")) {
            return ERROR_STOPPED;
        }
        activeSetting = reviewList[position];
        const std::string label = "'" + activeSetting->mIncorrectText + "', setting ID " + idText(activeSetting->mId);
        log->logInfo("\t+++  Checking/Fixing " + label + ".  " +
                     (activeSetting->mIsRequired ? "(Required)" : "(Optional)"));
        const int result = checkAndFixSingleSetting(activeSetting);
        switch (result) {
        case kSingleFixFailed:
        case kSingleCannotAutoFix:
            // A failure does not end the walk, whether the setting is required or optional. The
            // remaining settings are still tried, so the user gets all manual fixes in one list.
            walkFailures.push_back(activeSetting);
            log->logInfo("\t---  Done checking/fixing " + label + ".   [FAILED]");
            break;
        case kSingleRightOrFixed:
            log->logInfo("\t---  Done checking/fixing " + label + ".   [Success]");
            break;
        case kWalkAllFixed:
            log->logError("Got an 'all fixed' indication from checkAndFixSingleSetting()!  This isn't allowed!!");
            return kInvalidState;
        case kWalkManualFixesNeeded:
            log->logError(
                "Got a 'manual fixes required' indication from checkAndFixSingleSetting()!  This isn't allowed!!");
            return kInvalidState;
        case kInvalidOption:
            return SETTING_RESULT_INVALID;
        // Reached by ERROR_STOPPED, kInvalidState and the handler results that
        // checkAndFixSingleSetting passes on. One of these is
        // SETTING_RESULT_NEEDS_USER_INTERVENTION, which handleState1 turns into state 2.
        default:
            // The walk stops here and resumes at this setting.
            return result;
        }
        // Reached only after a success or a recorded failure. The returns above skip it, which is
        // what keeps position on the setting that interrupted the walk.
        ++position;
    }
    return finishWalk();
}

// Checks one setting and fixes it if the handlers allow that. The answer is one of the kSingle
// values, kInvalidOption, kInvalidState, ERROR_STOPPED, ERROR_INVALID_INTERNAL_STATE or an
// unchanged handler result; the caller must be ready for all of these.
int ConfigurationPhase::checkAndFixSingleSetting(SettingElement* setting)
{
    Logger* log = Logger::getInstance();
    if (setting == nullptr) {
        log->logError("Unable to check and fix a NULL setting!");
        return kInvalidState;
    }
    if (runtimeData == nullptr || runtimeData->getSelectedNetworkItem() == nullptr) {
        log->logError("Unable to check and fix setting " + idText(setting->mId) +
                      ", because no network item is selected!");
        return kInvalidState;
    }
    reportSetting(setting->mId, STATUS_CONFIGURATION_CHECKING_AND_ATTEMPTING_FIX);
    int result = kInvalidState;
    switch (settingNeedsToBeFixed(setting)) {
    case SETTING_RESULT_NEEDS_FIX:
        // The check may have been the wait that the stop ended.
        if (StopRequest::refuses("the setting's fix")) {
            return ERROR_STOPPED;
        }
        // Stands unless the setting can be fixed automatically, so a setting that needs a fix but
        // has no automatic one ends up in walkFailures.
        result = kSingleCannotAutoFix;
        if (settingCanBeAutoFixed(setting)) {
            const int fixResult = fixSetting(setting);
            if (fixResult == SETTING_RESULT_FIXED) {
                result = kSingleRightOrFixed;
            } else if (fixResult == SETTING_RESULT_NOT_FIXED) {
                result = kSingleFixFailed;
            } else if (fixResult == ERROR_INVALID_INTERNAL_STATE) {
                return ERROR_INVALID_INTERNAL_STATE;
            } else {
                // Any other outcome is passed on unchanged, so a request for user intervention or
                // a setting error from kFirstSettingError upwards gets through to handleState1.
                result = fixResult;
            }
        }
        break;
    case SETTING_RESULT_OK: result = kSingleRightOrFixed; break;
    case SETTING_RESULT_INVALID: result = kInvalidOption; break;
    // Error codes are passed on only from the fix. An unexpected answer from the check,
    // ERROR_INVALID_INTERNAL_STATE among them, becomes kInvalidState.
    default: result = kInvalidState; break;
    }
    reportSetting(setting->mId, result == kSingleRightOrFixed ? STATUS_CONFIGURATION_CHECK_OR_FIX_SUCCESS
                                                              : STATUS_CONFIGURATION_CHECK_OR_FIX_FAILED);
    return result;
}

// Lists what is still in reviewList, which after a finished walk means the settings waiting for a
// manual fix.
std::vector<ToFixData> ConfigurationPhase::getSettingsToBeFixed()
{
    std::vector<ToFixData> rows;
    for (SettingElement* setting : reviewList) {
        // The index counts in profileSettings, not in reviewList. If only the settings at 1 and 4
        // of the profile are left, the rows carry 1 and 4, and they keep these numbers when one of
        // the two is fixed or skipped.
        const auto index = std::find(profileSettings.begin(), profileSettings.end(), setting) - profileSettings.begin();
        rows.emplace_back(setting->mId, setting->mIncorrectText, setting->mWhenRepairedText, setting->mHelpLink,
                          setting->mIsRequired, setting->mCanAutoFix, static_cast<unsigned>(index));
    }
    return rows;
}

// Checks the waiting settings again without fixing any, and shortens reviewList to those still
// wrong. It answers true once nothing is left, which is at once if the list was already empty.
bool ConfigurationPhase::haveSettingsBeenManuallyFixed()
{
    Logger* log = Logger::getInstance();
    std::vector<SettingElement*> kept;
    for (std::size_t i = 0; i < reviewList.size(); ++i) {
        SettingElement* setting = reviewList[i];
        if (StopRequest::refuses("the next setting's check")) {
            // Not checked again: still waiting for its fix.
            kept.insert(kept.end(), reviewList.begin() + static_cast<std::ptrdiff_t>(i), reviewList.end());
            break;
        }
        reportSetting(setting->mId, STATUS_CONFIGURATION_CHECKING_AND_ATTEMPTING_FIX);
        const int result = settingNeedsToBeFixed(setting);
        if (result == SETTING_RESULT_OK) {
            log->logInfo("   Setting " + idText(setting->mId) + " has been fixed.");
            reportSetting(setting->mId, STATUS_CONFIGURATION_CHECK_OR_FIX_SUCCESS);
            continue;
        }
        if (result == ERROR_INVALID_INTERNAL_STATE) {
            log->logError("Invalid internal state while checking if a setting needs to be fixed.  Will mark it as "
                          "stil needing to be fixed!");
        } else {
            log->logInfo("   Setting " + idText(setting->mId) + " still needs to be fixed.");
        }
        // Everything but SETTING_RESULT_OK keeps the setting in the list, a failed check included,
        // so an error cannot pass for a completed fix.
        kept.push_back(setting);
        reportSetting(setting->mId, STATUS_CONFIGURATION_CHECK_OR_FIX_FAILED);
    }
    // The list is replaced only after the loop, because the loop reads it by index and copies its
    // tail when a stop is raised.
    reviewList.swap(kept);
    return reviewList.empty();
}

bool ConfigurationPhase::skipOptionalSetting(unsigned settingIndex)
{
    // Valid indexes are those from getSettingsToBeFixed: for a profile with five settings 0 to 4
    // are accepted and 5 is refused.
    if (settingIndex >= profileSettings.size()) {
        Logger::getInstance()->logError("Setting index " + StringTools::stringFromUlong(settingIndex) +
                                        " names no setting of the profile!  Cannot skip it.");
        return false;
    }
    return skipSetting(profileSettings[settingIndex]);
}

// Takes an optional setting out of reviewList. The setting must not be null. One that is no longer
// in the list, or that is required, is refused and the list stays as it was.
bool ConfigurationPhase::skipSetting(SettingElement* setting)
{
    Logger* log = Logger::getInstance();
    const std::string id = idText(setting->mId);
    log->logDebug("Request to skip setting ID " + id + ".  There are " +
                  StringTools::fromInt(static_cast<int>(reviewList.size())) + " setting(s) in the list to fix.");
    auto found = std::find(reviewList.begin(), reviewList.end(), setting);
    if (found == reviewList.end()) {
        log->logError("Setting ID " + id + " was *NOT* found in the list of settings to fix!");
        return false;
    }
    if (setting->mIsRequired) {
        log->logError("Cannot skip setting ID " + id + "!  It is a REQUIRED setting!");
        return false;
    }
    reviewList.erase(found);
    log->logInfo("Setting ID " + id + " was skipped.");
    return true;
}

// ---- Conflicting SSIDs and the commit -----------------------------------------------------------

bool ConfigurationPhase::handleConflictingSsids()
{
    Logger* log = Logger::getInstance();
    if (osConfiguration == nullptr || runtimeData == nullptr || runtimeData->getSelectedNetworkItem() == nullptr) {
        log->logError("Unable to handle conflicting SSIDs, because the runtime data is invalid!");
        return false;
    }
    // When the OS configuration wants no such processing, this counts as success and the
    // configured conflict mode is not even looked at.
    if (!osConfiguration->shouldProcessConflictingSsids()) {
        return true;
    }
    const int conflict = runtimeData->getSelectedNetworkItem()->mConflict;
    switch (conflict) {
    case kConflictDisableDeprecated:
        log->logWarning("Setting SSIDs to Manual/Disabled is deprecated!  Deleting instead!");
        log->logInfo("Configured to delete conflicting SSIDs.");
        return processConflictingSsids();
    case kConflictDelete:
        log->logInfo("Configured to delete conflicting SSIDs.");
        return processConflictingSsids();
    case kConflictIgnore:
        log->logInfo("Configured to do nothing with conflicting SSIDs.");
        return true;
    default:
        log->logError("Unknown SSID conflict remediation type!  Type was : " + StringTools::fromInt(conflict));
        return false;
    }
}

// Turns the item's conflict text into candidates. True with an empty list means there is nothing
// to remove; false is kept for a missing network item.
bool ConfigurationPhase::getParsedConflictingSsids(std::vector<SsidData>& list)
{
    Logger* log = Logger::getInstance();
    list.clear();
    NetworkItemElement* item = runtimeData != nullptr ? runtimeData->getSelectedNetworkItem() : nullptr;
    if (item == nullptr) {
        log->logError("Unable to read the conflicting SSIDs, because no network item is selected!");
        return false;
    }
    const std::string& text = item->mSsidConflict;
    if (StringTools::stringIsEmpty(text) || text == "*") {
        // The network the machine is on now is the one the new network replaces.
        OsInterfacesBase* interfaces = runtimeData->getOsInterfacesObject();
        SsidData current;
        // If the current SSID cannot be read or is empty, there is no candidate, and this does not
        // count as a failure.
        if (interfaces == nullptr || !interfaces->getCurrentSsid(current, true) || current.isEmpty()) {
            return true;
        }
        // Without this comparison, a machine already on the network being configured would have
        // that network's stored profile put up for deletion.
        SsidData target;
        target.setSsid(osConfiguration != nullptr ? osConfiguration->getSsidFromConfiguration() : "");
        target.setIsHidden(SSID_HIDDEN_IGNORE);
        if (target.equals(current)) {
            log->logDebug("Skipped conflicting SSID '" + current.getSsidAsString() + "' because it is our target SSID.");
            return true;
        }
        list.push_back(current);
        return true;
    }
    // Empty pieces are skipped, so "Lab;;Guest" gives the two candidates Lab and Guest.
    for (const std::string& piece : StringTools::split(text, ";")) {
        if (StringTools::stringIsEmpty(piece)) {
            continue;
        }
        SsidData ssid;
        ssid.setSsid(piece);
        ssid.setIsHidden(SSID_HIDDEN_IGNORE);
        list.push_back(ssid);
    }
    return true;
}

// Narrows the candidates to those that are also stored on the machine, so processConflictingSsids
// does not try to delete what is not there. If the stored list cannot be read, the result is empty
// and true, and nothing is deleted.
bool ConfigurationPhase::getConflictingSsids(std::vector<SsidData>& list)
{
    list.clear();
    std::vector<SsidData> parsed;
    if (!getParsedConflictingSsids(parsed)) {
        return false;
    }
    if (parsed.empty()) {
        return true;
    }
    // No test of runtimeData is needed: getParsedConflictingSsids answers false when it is null.
    OsInterfacesBase* interfaces = runtimeData->getOsInterfacesObject();
    std::vector<SsidData> configured;
    if (interfaces == nullptr || !interfaces->getConfiguredSsids(configured)) {
        Logger::getInstance()->logWarning(
            "There was an error getting the list of configured SSIDs.  Will attempt to continue anyway!");
        return true;
    }
    for (const SsidData& candidate : parsed) {
        for (const SsidData& stored : configured) {
            if (candidate.equals(stored)) {
                list.push_back(candidate);
            }
        }
    }
    return true;
}

bool ConfigurationPhase::processConflictingSsids()
{
    Logger* log = Logger::getInstance();
    std::vector<SsidData> conflicting;
    if (!getConflictingSsids(conflicting)) {
        return false;
    }
    if (conflicting.empty()) {
        log->logInfo("There were no conflicting SSIDs found.");
        return true;
    }
    OsInterfacesBase* interfaces = runtimeData->getOsInterfacesObject();
    if (interfaces == nullptr) {
        log->logError("Unable to delete conflicting SSIDs, because there is no interface object!");
        return false;
    }
    bool allDeleted = true;
    for (SsidData& ssid : conflicting) {
        log->logInfo("Attempting to delete conflicting SSID '" + ssid.getSsidAsString() + "'.");
        // A failed deletion is remembered but does not end the loop, so the other conflicting
        // SSIDs are still removed.
        if (!interfaces->deleteConfigurationForSsid(ssid)) {
            allDeleted = false;
        }
    }
    return allDeleted;
}

int ConfigurationPhase::commitSettings()
{
    Logger* log = Logger::getInstance();
    if (osConfiguration == nullptr) {
        log->logError("Unable to commit setting changes!  Our internal state is invalid!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    // The common handler commits first, and its failure keeps the OS commit from running. Failures
    // are negative codes and 1 to 99: a 5 is returned as 5, a -3 as ERROR_COMMIT_FAILED. On 0, or
    // 100 and above, the OS commit follows and its result replaces this one.
    int result = commonSettings.commit();
    if ((result >= 1 && result <= 99) || result < 0) {
        log->logError("Failed to commit batch settings in our 'common' handler!!  (Error code : " +
                      StringTools::fromInt(result) + ")");
        // A negative code would read as a status to the user interface: it is a failed commit.
        return result < 0 ? ERROR_COMMIT_FAILED : result;
    }
    result = osConfiguration->commit();
    // Codes from 100 upwards are returned without a failure message, but they are not 0, so
    // handleState6 still ends the step with them.
    if (result == 0 || result >= 100) {
        return result;
    }
    log->logError("Failed to commit batch settings in our 'OS specific' handler!!  (Error code : " +
                  StringTools::fromInt(result) + ")");
    return result < 0 ? ERROR_COMMIT_FAILED : result;
}

// ---- The steps ----------------------------------------------------------------------------------

int ConfigurationPhase::handleState0()
{
    Logger* log = Logger::getInstance();
    state = 0;
    log->logDebug("--> Entered state 0 of ConfigurationPhase.");
    if (runtimeData == nullptr || runtimeData->getSelectedProfile() == nullptr ||
        runtimeData->getSelectedInterface() == nullptr) {
        log->logError("Either the runtime data, selected interface, or the selected profile item were NULL!  Cannot "
                      "continue!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    if (osConfiguration == nullptr) {
        log->logError("There is no OS configuration object available in the Configuration phase!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    // Runs before any setting is checked. A result other than 0 ends the step with that code, and
    // state remains 0.
    const int result = osConfiguration->executeOsSpecificPreConfigurationSteps();
    if (result != 0) {
        log->logDebug("Returning a code from the OS specific pre configuration steps!");
        return result;
    }
    return handleState1();
}

int ConfigurationPhase::handleState1()
{
    Logger* log = Logger::getInstance();
    state = 1;
    log->logDebug("--> Entered state 1 of ConfigurationPhase.");
    const int result = fixAllSettings();
    // Tested before the switch because setting errors are an open range rather than single values,
    // and the default branch would replace them with ERROR_INVALID_INTERNAL_STATE.
    if (result >= kFirstSettingError) {
        log->logDebug("A setting handler returned an error code.  Returning it.");
        return result;
    }
    switch (result) {
    case ERROR_STOPPED: return ERROR_STOPPED;
    case kWalkAllFixed: return handleState4();
    case kWalkManualFixesNeeded:
        // reviewList now holds only the failures that finishWalk left there, and these are what
        // handleState3 checks.
        state = 3;
        return STATUS_CONFIGURATION_NEED_MANUAL_FIX;
    case SETTING_RESULT_INVALID: return ERROR_INVALID_CONFIGURATION;
    case SETTING_RESULT_NEEDS_USER_INTERVENTION:
        log->logInfo("+++ A setting requires user intervention.");
        state = 2;
        return STATUS_CONFIGURATION_REQUIRES_USER_INTERVENTION;
    case kInvalidState:
        log->logError("fixAllSettings() returned an error indicating we had an invalid state.");
        return ERROR_INVALID_INTERNAL_STATE;
    case kEnumerationFailed:
        log->logError("fixAllSettings() returned an error indicating that we failed to enumerate the settings that "
                      "needed to be fixed.");
        return ERROR_INVALID_INTERNAL_STATE;
    default:
        log->logError("Unknown fixing state returned from fixAllSettings() in the Configuration Phase!!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
}

int ConfigurationPhase::handleState2()
{
    Logger* log = Logger::getInstance();
    state = 2;
    log->logDebug("--> Entered state 2 of ConfigurationPhase.");
    if (activeSetting == nullptr) {
        log->logError("There was no cached active setting when returning from a user intervention event!?");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    // The setting is checked again first, because the user's action may already have put it right.
    // If so, the default branch returns to the walk with position unchanged, and the walk itself
    // confirms the setting, reports it and moves on.
    switch (settingNeedsToBeFixed(activeSetting)) {
    case SETTING_RESULT_NEEDS_FIX: {
        if (StopRequest::refuses("the setting's fix")) {
            return ERROR_STOPPED;
        }
        const int result = fixSetting(activeSetting);
        if (result == ERROR_INVALID_INTERNAL_STATE) {
            return ERROR_INVALID_INTERNAL_STATE;
        }
        // Anything short of a fix goes back to the user with activeSetting and position unchanged,
        // so state 2 can be repeated for the same setting.
        if (result != SETTING_RESULT_FIXED) {
            log->logInfo("Setting " + idText(activeSetting->mId) +
                         " doesn't appear to have been fixed.  Will return to the UI.");
            return STATUS_CONFIGURATION_REQUIRES_USER_INTERVENTION;
        }
        log->logDebug("Setting appears to have been fixed.  Moving to the next state.");
        // The walk reported this setting as failed when it stopped for the user.
        reportSetting(activeSetting->mId, STATUS_CONFIGURATION_CHECK_OR_FIX_SUCCESS);
        // The setting is done, so the walk must resume behind it. If it was the last one, position
        // equals the size of the list and the resumed walk goes straight to finishWalk.
        ++position;
        activeSetting = position < reviewList.size() ? reviewList[position] : nullptr;
        return handleState1();
    }
    case SETTING_RESULT_SKIP: {
        // Erasing the entry moves the following one into its place, so position must not be
        // increased here. With A, B and C and position 1, removing B puts C at 1. If the setting
        // cannot be skipped, the walk checks it again.
        if (!skipSetting(activeSetting)) {
            log->logError("Unable to skip the setting with ID : " + idText(activeSetting->mId));
        }
        return handleState1();
    }
    case SETTING_RESULT_INVALID: return ERROR_INVALID_CONFIGURATION;
    default: return handleState1();
    }
}

int ConfigurationPhase::handleState3()
{
    state = 3;
    Logger::getInstance()->logDebug("--> Entered state 3 of ConfigurationPhase.");
    // A setting skipped in the meantime has left reviewList, so skipping the last one waiting
    // completes this state just as fixing it would.
    if (!haveSettingsBeenManuallyFixed()) {
        return StopRequest::raised() ? ERROR_STOPPED : STATUS_CONFIGURATION_NEED_MANUAL_FIX;
    }
    sendNotification(STATUS_CONFIGURATION_MANUAL_FIXING_DONE);
    return handleState4();
}

int ConfigurationPhase::handleState4()
{
    Logger* log = Logger::getInstance();
    state = 4;
    log->logDebug("--> Entered state 4 of ConfigurationPhase.");
    if (StopRequest::refuses("removing the conflicting SSIDs")) {
        return ERROR_STOPPED;
    }
    if (runtimeData == nullptr || runtimeData->getSelectedProfile() == nullptr ||
        runtimeData->getSelectedInterface() == nullptr) {
        log->logError("Either the runtime data, selected interface, or the selected profile item were NULL in state 4 "
                      "of the Configuration phase!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    // Only a wireless interface has SSIDs to clear. A failure here is a warning and not an end,
    // since the new settings can still be committed with an old profile left in place.
    if (isWireless(runtimeData->getSelectedInterface()) && !handleConflictingSsids()) {
        log->logWarning("Unable to remove all conflicting SSIDs!  Will attempt to continue anyway!");
    }
    return handleState6();
}

int ConfigurationPhase::handleState5()
{
    state = 5;
    Logger::getInstance()->logDebug("--> Entered state 5 of ConfigurationPhase.");
    return ERROR_INVALID_INTERNAL_STATE;
}

int ConfigurationPhase::handleState6()
{
    state = 6;
    Logger::getInstance()->logDebug("--> Entered state 6 of ConfigurationPhase.");
    // The last point at which a stop keeps the collected changes from being committed.
    if (StopRequest::refuses("the commit")) {
        return ERROR_STOPPED;
    }
    const int result = commitSettings();
    if (result != 0) {
        return result;
    }
    ConfigurationDoneChecks doneChecks(runtimeData);
    // A next network in the chain leads to the pre-connect phase even if the configuration asks
    // for configuring only. Without a next network, that phase follows only if connecting is
    // wanted and migrateIfPossible agrees.
    if (doneChecks.haveNextNetwork() || (!doneChecks.configureOnly() && doneChecks.migrateIfPossible())) {
        return static_cast<int>(PHASE_PRE_CONNECT);
    }
    // Configured without connecting, as the configuration asks: the new profile is the result.
    osConfiguration->keepCommittedConfiguration();
    return STATUS_SUCCESS_WITHOUT_MIGRATE;
}

}  // namespace nrv
