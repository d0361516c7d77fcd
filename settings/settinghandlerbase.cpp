/*
 * Supplies the default answers that a concrete setting handler inherits, and the checks it can run
 * on its setting data. By default a setting counts as automatically fixable while the fix itself
 * reports invalid, so a handler has to override fixSetting to do real work. The record for the
 * user is put together from the texts of the setting element. A null element is tolerated here: it
 * gives a bare record, a failed validation or a setting that can't be installed.
 */
#include "settings/settinghandlerbase.h"

#include "config/settingelement.h"
#include "settings/userinterventiondatafactory.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

SettingHandlerBase::SettingHandlerBase(RuntimeData* runtime, SettingElement* setting, unsigned long settingId)
    : mRuntime(runtime), mSetting(setting), mSettingId(settingId) {}

int SettingHandlerBase::fixSetting() { return SETTING_RESULT_INVALID; }

int SettingHandlerBase::settingCanBeAutoFixed() { return SETTING_RESULT_CAN_AUTO_FIX; }

UserInterventionData* SettingHandlerBase::getUserInterventionData() {
    // Built as the factory type because only that has the setters; the caller receives it as the
    // read-only base.
    UserInterventionDataFactory* data = new UserInterventionDataFactory();
    data->setSettingId(mSettingId);
    if (mSetting != nullptr) {
        // The install text wins, and the incorrect text stands in when there is none. The text for
        // afterwards falls back in the same way.
        data->setActivityRequiredDisplayText(StringTools::stringIsEmpty(mSetting->mInstallText)
                                                 ? mSetting->mIncorrectText
                                                 : mSetting->mInstallText);
        data->setPostActivityDisplayText(StringTools::stringIsEmpty(mSetting->mUninstallText)
                                             ? mSetting->mWhenRepairedText
                                             : mSetting->mUninstallText);
        data->setHelpLink(mSetting->mHelpLink);
    }
    data->setCanBeInstalled(canInstallSoftware());
    data->setIsRequired(mSetting != nullptr && mSetting->mIsRequired);
    return data;
}

bool SettingHandlerBase::handleUserInterventionActivity(UserInterventionActivity*) { return false; }

unsigned long SettingHandlerBase::getSettingId() const { return mSettingId; }

// Changes the id used in messages and in the user's record; the element's own mId stays as it was.
void SettingHandlerBase::overrideSettingId(unsigned long id) { mSettingId = id; }

// With flags 3 and both fields blank, only the additional value is logged, because the chain stops
// at the first failure.
bool SettingHandlerBase::validateSetting(unsigned long flags) {
    // Comes before the null test, so a handler without an element passes when nothing is asked
    // for.
    if (flags == 0) {
        return true;
    }
    if (mSetting == nullptr) {
        Logger::getInstance()->logError("Unable to validate setting " + StringTools::stringFromUlong(mSettingId) +
                                        ", because it has no setting data!");
        return false;
    }
    // Additional value first: the order decides which message a setting missing both gets.
    return checkStringSetting(flags, VALIDATE_ADDITIONAL_VALUE, mSetting->mAdditionalValue, "additional value") &&
           checkStringSetting(flags, VALIDATE_REQUIRED_VALUE, mSetting->mRequiredValue, "required value") &&
           checkStringSetting(flags, VALIDATE_UNENFORCED_VALUE, mSetting->mUnenforcedValue, "unenforced value");
}

bool SettingHandlerBase::checkStringSetting(unsigned long flags, unsigned long flag, std::string value,
                                            std::string valueName) {
    // A field whose bit isn't selected passes whatever it holds: flags 1 against flag 2 gives 0.
    if ((flags & flag) == 0 || !StringTools::stringIsEmpty(value)) {
        return true;
    }
    Logger::getInstance()->logError(validationFailureString(valueName));
    return false;
}

std::string SettingHandlerBase::validationFailureString(std::string valueName) {
    return "Setting " + StringTools::stringFromUlong(mSettingId) + " doesn't have a " + valueName +
           ", but one is required!";
}

bool SettingHandlerBase::canInstallSoftware() {
    if (mSetting == nullptr || StringTools::stringIsEmpty(mSetting->mInstallCabName)) {
        Logger::getInstance()->logDebug(
            "Not enough information to know how to install an application!  (If the setting doesn't install "
            "anything, then ignore this message!)");
        return false;
    }
    Logger::getInstance()->logDebug("We believe that we can install this application.");
    return true;
}

}  // namespace nrv
