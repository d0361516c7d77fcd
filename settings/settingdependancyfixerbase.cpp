/*
 * Reorders a profile's list of setting pointers in place so that one chosen setting comes after
 * another. A first pass finds the positions of both; a second builds a new list, which is swapped
 * in only when the setting to move stands before the one to follow. The elements themselves are
 * neither copied nor deleted, only their pointers change place. Every path returns true, so the
 * result doesn't tell whether anything moved.
 */
#include "settings/settingdependancyfixerbase.h"

#include "config/settingelement.h"
#include "settings/settingresults.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {
constexpr unsigned int kNotFound = static_cast<unsigned int>(-1);
}

bool SettingDependancyFixerBase::fixDependancies(std::vector<SettingElement*>& settings) {
    return fixSpecifiedDependancies(settings, SETTING_ID_GENERATE_CLIENT_CERTIFICATE, END_OF_LIST_ID);
}

SettingDependancyFixerBase::SettingLocations SettingDependancyFixerBase::locateSettings(
    const std::vector<SettingElement*>& settings, unsigned long moveId, unsigned long anchorId) {
    SettingLocations found;
    for (std::size_t index = 0; index < settings.size(); ++index) {
        const SettingElement* setting = settings[index];
        if (setting == nullptr) {
            continue;
        }
        if (setting->mId == moveId || setting->mId == anchorId) {
            Logger::getInstance()->logDebug("Found setting ID '" + StringTools::stringFromUlong(setting->mId) +
                                            "' at index " + StringTools::fromSizet(index) + ".");
        }
        if (setting->mId == moveId) {
            found.settingToMove = static_cast<unsigned int>(index);
        }
        if (setting->mId == anchorId) {
            found.settingToFollow = static_cast<unsigned int>(index);
        }
    }
    // The end marker replaces whatever the loop found with the last index, even if that entry is
    // null. An empty list leaves it at not found.
    if (anchorId == END_OF_LIST_ID && !settings.empty()) {
        found.settingToFollow = static_cast<unsigned int>(settings.size() - 1);
    }
    return found;
}

bool SettingDependancyFixerBase::fixSpecifiedDependancies(std::vector<SettingElement*>& settings,
                                                          unsigned long moveId, unsigned long anchorId) {
    if (settings.empty()) {
        return true;
    }
    const SettingLocations found = locateSettings(settings, moveId, anchorId);
    // A setting to move that is already last under the end marker gives equal indices, so it stays
    // where it is.
    if (found.settingToMove == kNotFound || found.settingToFollow == kNotFound ||
        found.settingToMove >= found.settingToFollow) {
        return true;
    }
    std::vector<SettingElement*> reordered;
    reordered.reserve(settings.size());
    // For A, M, B, C with move index 1 and follow index 3, M is passed over at 1 and appended
    // after C, giving A, B, C, M.
    for (std::size_t index = 0; index < settings.size(); ++index) {
        if (index != found.settingToMove) {
            reordered.push_back(settings[index]);
        }
        if (index == found.settingToFollow) {
            reordered.push_back(settings[found.settingToMove]);
        }
    }
    settings.swap(reordered);
    return true;
}

}  // namespace nrv
