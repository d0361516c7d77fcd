/*
 * Gives the worker default answers that a platform can override, and screens settings before the
 * inherited dispatcher sees them. The three setting methods reject a null setting, look for its id
 * among the registered special ids, and only then pass it to HandleSettingsBase. Until init() has
 * run the platform's populate slots, the ids they register are treated like ordinary ones. The
 * upload methods nest their XML: the session document holds the OS fragment and the whole hardware
 * document.
 */
#include "os/osconfigurationbase.h"

#include <algorithm>

#include "config/settingelement.h"
#include "linux/ossystemhardware.h"
#include "os/networkinterfacedata.h"
#include "os/osinterfacesbase.h"
#include "settings/settingdependancyfixerbase.h"
#include "settings/settingresults.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {
constexpr int kStatusSuccess = 0;
constexpr int kErrorInvalidInternalState = 2;

std::string deprecatedLine(unsigned long id) {
    return "Setting ID " + StringTools::stringFromUlong(id) + " is deprecated, and will be ignored.";
}
}  // namespace

OsConfigurationBase::OsConfigurationBase(RuntimeData* runtime)
    : HandleSettingsBase(runtime), mConfigurationUtils(runtime), mCommonCode(runtime) {}

OsConfigurationBase::~OsConfigurationBase() = default;

// Not called from this class's constructor, because virtual calls made there would reach the empty
// populate methods of the base and not the platform's.
void OsConfigurationBase::init() {
    populateValueOnlySettingIds();
    populateDeprecatedSettingIds();
}

// Duplicates are not filtered out; they do no harm, as the lists are only searched for the
// presence of an id.
void OsConfigurationBase::addValueOnlySettingId(unsigned long id) { mValueOnlySettingIds.push_back(id); }

void OsConfigurationBase::addDeprecatedSettingId(unsigned long id) { mDeprecatedSettingIds.push_back(id); }

bool OsConfigurationBase::isValueOnlySettingId(unsigned long id) {
    return std::find(mValueOnlySettingIds.begin(), mValueOnlySettingIds.end(), id) != mValueOnlySettingIds.end();
}

bool OsConfigurationBase::isDeprecatedSettingId(unsigned long id) {
    if (std::find(mDeprecatedSettingIds.begin(), mDeprecatedSettingIds.end(), id) == mDeprecatedSettingIds.end()) {
        return false;
    }
    // A match is logged by the query itself, so the callers below leave two debug lines for one
    // deprecated setting.
    Logger::getInstance()->logDebug("***  The setting ID " + StringTools::stringFromUlong(id) +
                                    " is marked deprecated..");
    return true;
}

int OsConfigurationBase::settingNeedsToBeFixed(SettingElement* setting, bool) {
    if (setting == nullptr) {
        Logger::getInstance()->logError(
            "The setting object provided was NULL while attempting to check if a setting needed to be fixed!");
        return kErrorInvalidInternalState;
    }
    // A deprecated id is answered with OK, so that an ignored setting does not show up as
    // something to fix.
    if (isDeprecatedSettingId(setting->mId)) {
        Logger::getInstance()->logDebug(deprecatedLine(setting->mId));
        return SETTING_RESULT_OK;
    }
    // Missing handlers are always reported here: this is the last dispatcher asked.
    return HandleSettingsBase::settingNeedsToBeFixed(setting, true);
}

int OsConfigurationBase::settingCanBeAutoFixed(SettingElement* setting, bool) {
    if (setting == nullptr) {
        Logger::getInstance()->logError(
            "The setting object provided was NULL while attempting to check if a setting could be auto fixed!");
        return kErrorInvalidInternalState;
    }
    // Value-only ids are answered before the base class is asked, since such a setting has no
    // repair to offer.
    if (isValueOnlySettingId(setting->mId)) {
        return SETTING_RESULT_INVALID;
    }
    if (isDeprecatedSettingId(setting->mId)) {
        Logger::getInstance()->logDebug(deprecatedLine(setting->mId));
        return SETTING_RESULT_INVALID;
    }
    return HandleSettingsBase::settingCanBeAutoFixed(setting, true);
}

int OsConfigurationBase::fixSetting(SettingElement* setting, bool) {
    if (setting == nullptr) {
        Logger::getInstance()->logError("The setting object provided for fixing was NULL!");
        return kErrorInvalidInternalState;
    }
    // Repeats the list checks of settingCanBeAutoFixed(), so a caller that goes straight to the
    // fix gets the same refusal.
    if (isValueOnlySettingId(setting->mId)) {
        return SETTING_RESULT_INVALID;
    }
    if (isDeprecatedSettingId(setting->mId)) {
        Logger::getInstance()->logDebug(deprecatedLine(setting->mId));
        return SETTING_RESULT_INVALID;
    }
    return HandleSettingsBase::fixSetting(setting, true);
}

// This hook and the next three are empty rather than pure, so a platform that keeps no profiles
// between steps need not override them.
void OsConfigurationBase::startNewNetworkConfiguration() {}

void OsConfigurationBase::keepCommittedConfiguration() {}

void OsConfigurationBase::discardUnconnectedConfiguration() {}

void OsConfigurationBase::leaveNetwork(bool) {}

// Only checks that an interface is selected and writes nothing. A platform with something to
// commit has to do so in its override.
int OsConfigurationBase::commit() {
    Logger::getInstance()->logDebug("Starting the 'commit' process...");
    if (mRuntime != nullptr && mRuntime->getSelectedInterface() != nullptr) {
        return kStatusSuccess;
    }
    Logger::getInstance()->logError(
        "The runtime data, or selected interface was invalid in OsConfiguration::commit()!!");
    return kErrorInvalidInternalState;
}

int OsConfigurationBase::currentOsIsSupported() { return 1; }

std::string OsConfigurationBase::searchForNetworkConfigXmlPath() { return ""; }

std::string OsConfigurationBase::getConfigurationUrl() { return ""; }

std::string OsConfigurationBase::getConfigurationFileName() { return "network_config.xml"; }

int OsConfigurationBase::executeOsSpecificPreConfigurationSteps() { return 0; }

bool OsConfigurationBase::executeOsSpecificStartupSteps() { return true; }

int OsConfigurationBase::executeOsSpecificAlreadyConfiguredSteps() { return 0; }

bool OsConfigurationBase::handleSettingDependancies(std::vector<SettingElement*>& settings) {
    // A new fixer is built for each call, so no state in the object carries over from one list of
    // settings to the next.
    SettingDependancyFixerBase fixer;
    return fixer.fixDependancies(settings);
}

bool OsConfigurationBase::shouldProcessConflictingSsids() { return true; }

// Belongs with getOsSpecificSessionId(): a platform that answers true here must override that one
// too, because the base returns an empty id.
bool OsConfigurationBase::useOsSpecificSessionId() { return false; }

std::string OsConfigurationBase::getOsSpecificSessionId() { return ""; }

// The comparison is exact and case-sensitive, so the platform's getEapMethodFromConfiguration()
// has to return "TLS" in capitals.
bool OsConfigurationBase::isUsingTls() { return getEapMethodFromConfiguration() == "TLS"; }

std::string OsConfigurationBase::getOsSpecificSessionPropertiesPath() { return ""; }

void OsConfigurationBase::populateValueOnlySettingIds() {}

void OsConfigurationBase::populateDeprecatedSettingIds() {}

std::string OsConfigurationBase::getClientId() { return mCommonCode.getClientId(); }

std::string OsConfigurationBase::getHardwareDataForUpload() {
    OsSystemHardware hardware(mRuntime);
    std::string xml = "<DeviceHardware>";
    // This fragment has no enclosing element, so Manufacturer and Model become direct children of
    // DeviceHardware. It is empty if the version object is absent, and the document is still
    // completed.
    xml += mCommonCode.getCommonXmlForHardware();
    xml += "<CPU>DummyCPU</CPU>";
    // Escaped by hand because the element helpers are local to the file of OsCommonCode.
    xml += "<TotalRamInMegs>" + OsCommonCode::escapeXmlValue(hardware.getTotalMemoryInMegabytes()) +
           "</TotalRamInMegs>";
    xml += mCommonCode.getCommonXmlForInterfaces();
    // The type is sent as a decimal number, not as the names from getStringFromDeviceType(), so it
    // needs no escaping.
    const std::string type = StringTools::fromInt(hardware.getHardwareType());
    if (!type.empty()) {
        xml += "<Type>" + type + "</Type>";
    }
    xml += "</DeviceHardware>";
    return xml;
}

std::string OsConfigurationBase::getOsSessionDataForUpload() {
    NetworkInterfaceData* selected = mRuntime != nullptr ? mRuntime->getSelectedInterface() : nullptr;
    // The null checks are chained: a missing runtime or selected interface also leaves interfaces
    // null, so the single test below covers all three.
    OsInterfacesBase* interfaces = selected != nullptr ? mRuntime->getOsInterfacesObject() : nullptr;
    if (interfaces == nullptr) {
        Logger::getInstance()->logError("Unable to generate OS session data for upload!  Runtime data is invalid!");
        return "";
    }
    std::string xml = "<Session>";
    if (interfaces->shouldReportMacAddress()) {
        xml += "<NetworkInterfaceInUse>" + OsCommonCode::escapeXmlValue(selected->macAddress) +
               "</NetworkInterfaceInUse>";
    } else {
        Logger::getInstance()->logDebug(
            "The MAC address of the selected interface is not reported to the configuration server on this OS.");
        // The element is written in both branches, so the session has the same structure whether
        // or not the platform reports the address.
        xml += "<NetworkInterfaceInUse></NetworkInterfaceInUse>";
    }
    // An empty OS fragment does not stop the session: the error is already logged and the
    // remaining parts still go out.
    xml += mCommonCode.getCommonXmlForOs();
    xml += getHardwareDataForUpload();
    xml += "</Session>";
    return xml;
}

DBusEventListener* OsConfigurationBase::getDBusEventListener()
{
    return nullptr;
}

OsInterfacesBase* OsConfigurationBase::createOsInterfacesObject()
{
    return nullptr;
}

}  // namespace nrv
