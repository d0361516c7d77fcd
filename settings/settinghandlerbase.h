#pragma once

#include <string>

#include "settings/settingresults.h"

namespace nrv {

class RuntimeData;
class SettingElement;
class UserInterventionActivity;
class UserInterventionData;

// Serves one setting of a profile: does the machine need a fix, may the program fix it by itself,
// fix it, and what to show the user when only the user can act. Handlers are made and owned by a
// dispatcher (nrv::HandleSettingsBase), which keeps a handler between questions, so a handler may
// keep state from one call to the next.
class SettingHandlerBase {
public:
    // Bits of validateSetting.
    static constexpr unsigned long VALIDATE_REQUIRED_VALUE = 1;
    static constexpr unsigned long VALIDATE_ADDITIONAL_VALUE = 2;
    static constexpr unsigned long VALIDATE_UNENFORCED_VALUE = 4;

    SettingHandlerBase(RuntimeData* runtime, SettingElement* setting, unsigned long settingId);
    virtual ~SettingHandlerBase() = default;

    SettingHandlerBase(const SettingHandlerBase&) = delete;
    SettingHandlerBase& operator=(const SettingHandlerBase&) = delete;

    // SETTING_RESULT_INVALID, _NEEDS_FIX, _OK or _SKIP.
    virtual int settingNeedsToBeFixed() = 0;
    virtual int fixSetting();
    virtual int settingCanBeAutoFixed();
    // A new record owned by the caller.
    virtual UserInterventionData* getUserInterventionData();
    virtual bool handleUserInterventionActivity(UserInterventionActivity* activity);

    unsigned long getSettingId() const;
    // The element of the profile this handler serves; a profile may hold several of one id.
    const SettingElement* getSetting() const { return mSetting; }
    void overrideSettingId(unsigned long id);

    // True when every value field selected by the VALIDATE_* bits is present (not blank).
    bool validateSetting(unsigned long flags);
    bool checkStringSetting(unsigned long flags, unsigned long flag, std::string value, std::string valueName);
    std::string validationFailureString(std::string valueName);
    bool canInstallSoftware();

protected:
    RuntimeData* mRuntime;
    SettingElement* mSetting;
    unsigned long mSettingId;
};

}  // namespace nrv
