/*
 * Answers questions about a setting by finding or making its handler, forwarding the call and
 * turning the answer into a SETTING_RESULT code. Checks, fixes and the auto-fix question go
 * through getSettingHandler, which looks in the cache first and asks the derived class's
 * getNewSettingHandler on a miss. The user intervention calls look only in the cache, so they need
 * an earlier call that made the handler and left it there. An OK check or a successful fix deletes
 * the handler, and with it whatever state it had gathered.
 */
#include "settings/handlesettingsbase.h"

#include <string>

#include "config/settingelement.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

// Reads the element without a null test, so callers must have ruled out null first.
std::string settingLabel(const SettingElement* setting) {
    return "Setting " + StringTools::stringFromUlong(setting->mId) + " (" + setting->mIncorrectText + ")";
}

}  // namespace

HandleSettingsBase::HandleSettingsBase(RuntimeData* runtime) : mRuntime(runtime) {}

// The cache holds raw owning pointers. The class cannot be copied, so no second dispatcher can
// delete the same handlers.
HandleSettingsBase::~HandleSettingsBase() {
    for (SettingHandlerBase* handler : mHandlers) {
        delete handler;
    }
    mHandlers.clear();
}

int HandleSettingsBase::commit() { return 0; }

SettingHandlerBase* HandleSettingsBase::findSettingHandlerInCache(SettingElement* setting) {
    if (setting == nullptr) {
        Logger::getInstance()->logError("The setting to find in the cache was NULL!");
        return nullptr;
    }
    for (SettingHandlerBase* handler : mHandlers) {
        // The element's address is the key, not its id: a copy of an element counts as another
        // setting, and an element has to stay at its address while its handler is cached.
        if (handler->getSetting() == setting) {
            return handler;
        }
    }
    return nullptr;
}

SettingHandlerBase* HandleSettingsBase::getSettingHandler(SettingElement* setting, bool complain) {
    if (setting == nullptr) {
        Logger::getInstance()->logError("A NULL setting value was provided to getSettingHandler()!");
        return nullptr;
    }
    if (SettingHandlerBase* cached = findSettingHandlerInCache(setting)) {
        return cached;
    }
    // A null answer is not cached, so an unsupported setting is tried again on every question, and
    // logged again each time when complain is set.
    SettingHandlerBase* handler = getNewSettingHandler(setting);
    if (handler != nullptr) {
        mHandlers.push_back(handler);
        return handler;
    }
    if (complain) {
        Logger::getInstance()->logError("Unable to create a new setting handler for setting ID '" +
                                        StringTools::fromInt(static_cast<int>(setting->mId)) + "'!");
    }
    return nullptr;
}

void HandleSettingsBase::clearSettingHandler(SettingElement* setting) {
    if (setting == nullptr) {
        Logger::getInstance()->logError("Unable to clear the setting handler for a NULL setting!");
        return;
    }
    // The survivors are gathered in a second vector because erasing inside the loop would
    // invalidate its iterators. Their order is kept. Any pointer to the element's handler that a
    // caller still holds is dangling afterwards.
    std::vector<SettingHandlerBase*> kept;
    for (SettingHandlerBase* handler : mHandlers) {
        if (handler->getSetting() == setting) {
            delete handler;
        } else {
            kept.push_back(handler);
        }
    }
    mHandlers.swap(kept);
}

int HandleSettingsBase::settingNeedsToBeFixed(SettingElement* setting, bool complain) {
    if (setting == nullptr) {
        Logger::getInstance()->logError("Unable to fix a NULL setting in HandleSettingsBase!");
        return SETTING_RESULT_NOT_SUPPORTED;
    }
    SettingHandlerBase* handler = getSettingHandler(setting, complain);
    if (handler == nullptr) {
        return SETTING_RESULT_NOT_SUPPORTED;
    }
    Logger* log = Logger::getInstance();
    switch (handler->settingNeedsToBeFixed()) {
        case SETTING_RESULT_NEEDS_FIX:
            log->logInfo(settingLabel(setting) + " needs to be fixed.");
            return SETTING_RESULT_NEEDS_FIX;
        case SETTING_RESULT_SKIP:
            log->logError(settingLabel(setting) + " should be skipped.");
            return SETTING_RESULT_SKIP;
        case SETTING_RESULT_INVALID:
            log->logError(settingLabel(setting) + " IS INVALID!");
            return SETTING_RESULT_INVALID;
        // Takes every code other than the three above and reports it as OK, so a new result code
        // that must reach the caller needs its own case.
        default:
            // The next question for this setting starts over with a fresh handler.
            clearSettingHandler(setting);
            // The handler was deleted by the call above; the label is built from the setting,
            // which still exists.
            log->logInfo(settingLabel(setting) + " does *NOT* need to be fixed.");
            return SETTING_RESULT_OK;
    }
}

int HandleSettingsBase::settingCanBeAutoFixed(SettingElement* setting, bool complain) {
    if (setting == nullptr) {
        Logger::getInstance()->logError("A NULL setting was provided to settingCanBeAutoFixed()!");
        return SETTING_RESULT_NOT_SUPPORTED;
    }
    SettingHandlerBase* handler = getSettingHandler(setting, complain);
    if (handler == nullptr) {
        return SETTING_RESULT_NOT_SUPPORTED;
    }
    // Only the exact CAN_AUTO_FIX code counts as yes; any other answer from the handler becomes
    // CANNOT_AUTO_FIX.
    return handler->settingCanBeAutoFixed() == SETTING_RESULT_CAN_AUTO_FIX ? SETTING_RESULT_CAN_AUTO_FIX
                                                                            : SETTING_RESULT_CANNOT_AUTO_FIX;
}

int HandleSettingsBase::fixSetting(SettingElement* setting, bool complain) {
    if (setting == nullptr) {
        Logger::getInstance()->logError("Unable to fix a NULL setting in HandleSettingsBase!");
        return SETTING_RESULT_NOT_SUPPORTED;
    }
    SettingHandlerBase* handler = getSettingHandler(setting, complain);
    if (handler == nullptr) {
        // With complain set, this line follows the error that getSettingHandler has already
        // logged.
        if (complain) {
            Logger::getInstance()->logInfo(settingLabel(setting) + " is not supported.");
        }
        return SETTING_RESULT_NOT_SUPPORTED;
    }
    // The code is kept in a local because a successful fix deletes the handler before returning.
    // Any other result goes to the caller unchanged and leaves the handler cached, so
    // getUserInterventionData can still reach it.
    const int result = handler->fixSetting();
    if (result == SETTING_RESULT_FIXED) {
        clearSettingHandler(setting);
        Logger::getInstance()->logInfo(settingLabel(setting) + " was fixed.");
        return result;
    }
    Logger::getInstance()->logInfo(settingLabel(setting) + " was *NOT* fixed.  (Result = " +
                                   StringTools::fromInt(result) + ")");
    return result;
}

UserInterventionData* HandleSettingsBase::getUserInterventionData(SettingElement* setting) {
    if (setting == nullptr) {
        Logger::getInstance()->logError(
            "Unable to get user intervention data from a NULL setting in HandleSettingsBase!");
        return nullptr;
    }
    SettingHandlerBase* handler = findSettingHandlerInCache(setting);
    // Null is also the answer once a check came out OK or a fix succeeded, since the handler has
    // left the cache by then.
    return handler != nullptr ? handler->getUserInterventionData() : nullptr;
}

int HandleSettingsBase::handleUserInterventionActivity(SettingElement* setting, UserInterventionActivity* activity) {
    if (setting == nullptr) {
        Logger::getInstance()->logError(
            "Unable to handle user intervention activity data for a NULL setting in HandleSettingsBase!");
        return SETTING_RESULT_NOT_SUPPORTED;
    }
    SettingHandlerBase* handler = findSettingHandlerInCache(setting);
    if (handler == nullptr) {
        return SETTING_RESULT_NOT_SUPPORTED;
    }
    return handler->handleUserInterventionActivity(activity) ? SETTING_RESULT_ACTIVITY_HANDLED
                                                             : SETTING_RESULT_ACTIVITY_NOT_HANDLED;
}

}  // namespace nrv
