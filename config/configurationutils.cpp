/*
 * Looks up settings in the currently selected profile and returns their additional or required
 * value as a string. The value getters share one look-up that gives null when the runtime data,
 * the profile or the setting is missing, and they turn that null into an empty string. A caller
 * therefore cannot tell a missing setting from one whose value is empty.
 */
#include "config/configurationutils.h"

#include "config/profileelement.h"
#include "config/settingelement.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

// A look-up without a section tries these, in order.
constexpr int kDefaultSections[] = {0, 1, 2};

}  // namespace

// The pointer is kept but never deleted here, so the runtime data must outlive this object. Null
// is accepted: look-ups then log an error and find nothing.
ConfigurationUtils::ConfigurationUtils(RuntimeData* runtime) : mRuntimeData(runtime) {}

ConfigurationUtils::~ConfigurationUtils() = default;

SettingElement* ConfigurationUtils::getSettingElementFromProfileById(int sectionId, int settingId)
{
    if (!mRuntimeData) {
        Logger::getInstance()->logError("There was no runtime data object provided to the ConfigurationUtils class!");
        return nullptr;
    }
    // The profile is fetched anew on each call, so a later change of selection takes effect
    // without rebuilding this object.
    ProfileElement* profile = mRuntimeData->getSelectedProfile();
    if (!profile) {
        Logger::getInstance()->logError("There was no profile selected when trying to get the value for setting ID " +
                                        StringTools::fromInt(settingId) + " in section " +
                                        StringTools::fromInt(sectionId) + ".  Returning empty string.");
        return nullptr;
    }
    return profile->getSetting(static_cast<unsigned long>(sectionId), static_cast<unsigned long>(settingId));
}

std::string ConfigurationUtils::getAdditionalValueFromProfileById(int sectionId, int settingId, bool warn)
{
    SettingElement* setting = getSettingElementFromProfileById(sectionId, settingId);
    if (setting)
        return setting->mAdditionalValue;
    // The flag silences only this warning; a missing runtime object or profile is still logged as
    // an error by the look-up.
    if (warn)
        Logger::getInstance()->logWarning("Unable to locate setting ID " + StringTools::fromInt(settingId) +
                                          " in section " + StringTools::fromInt(sectionId) +
                                          ".  Returning an empty string.");
    return "";
}

std::string ConfigurationUtils::getAdditionalValueFromProfileById(int sectionId, int settingId)
{
    return getAdditionalValueFromProfileById(sectionId, settingId, true);
}

std::string ConfigurationUtils::getAdditionalValueFromProfileWithoutSection(int settingId)
{
    // The first non-empty value wins: if the setting is empty in section 0 and "x" in section 1,
    // the result is "x" and section 2 is not consulted. Warnings are off because a miss in one
    // section is normal here; a single warning follows when all three give nothing, which includes
    // settings that exist but are empty.
    for (int sectionId : kDefaultSections) {
        std::string value = getAdditionalValueFromProfileById(sectionId, settingId, false);
        if (!StringTools::stringIsEmpty(value))
            return value;
    }
    Logger::getInstance()->logWarning("Unable to locate setting id " + StringTools::fromInt(settingId) + ".");
    return "";
}

// Works like the additional-value getter with the same null handling, but reads mRequiredValue,
// and the caller has to choose whether a miss is logged.
std::string ConfigurationUtils::getRequiredValueFromProfileById(int sectionId, int settingId, bool warn)
{
    SettingElement* setting = getSettingElementFromProfileById(sectionId, settingId);
    if (setting)
        return setting->mRequiredValue;
    if (warn)
        Logger::getInstance()->logWarning("Unable to locate setting ID " + StringTools::fromInt(settingId) +
                                          " in section " + StringTools::fromInt(sectionId) +
                                          ".  Returning an empty string.");
    return "";
}

}  // namespace nrv
