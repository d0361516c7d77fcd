#pragma once

#include <vector>

#include "settings/settinghandlerbase.h"
#include "settings/settingresults.h"

namespace nrv {

class RuntimeData;
class SettingElement;
class UserInterventionActivity;
class UserInterventionData;

// Maps a setting to the handler for its id and forwards the questions to it. A handler serves one
// setting element of the profile (a profile may hold two settings of one id, such as two programs
// that must not run): it is made on the first question for that element and stays cached (owned
// here) until its check answers anything but NEEDS_FIX, SKIP or INVALID, until its fix answers
// FIXED, or until the dispatcher goes away, so that the user's answer, the next check and the next
// fix reach the same object.
class HandleSettingsBase {
public:
    explicit HandleSettingsBase(RuntimeData* runtime);
    virtual ~HandleSettingsBase();

    HandleSettingsBase(const HandleSettingsBase&) = delete;
    HandleSettingsBase& operator=(const HandleSettingsBase&) = delete;

    virtual int settingNeedsToBeFixed(SettingElement* setting, bool complain);
    virtual int commit();
    // A new handler for the setting's id, or null when this dispatcher has none.
    virtual SettingHandlerBase* getNewSettingHandler(SettingElement* setting) = 0;

    SettingHandlerBase* findSettingHandlerInCache(SettingElement* setting);
    SettingHandlerBase* getSettingHandler(SettingElement* setting, bool complain);
    void clearSettingHandler(SettingElement* setting);
    int settingCanBeAutoFixed(SettingElement* setting, bool complain);
    int fixSetting(SettingElement* setting, bool complain);
    // A new record owned by the caller; only a cached handler is asked.
    UserInterventionData* getUserInterventionData(SettingElement* setting);
    int handleUserInterventionActivity(SettingElement* setting, UserInterventionActivity* activity);

    // Number of cached handlers (for diagnostics).
    std::size_t cachedHandlerCount() const { return mHandlers.size(); }

protected:
    std::vector<SettingHandlerBase*> mHandlers;
    RuntimeData* mRuntime;
};

}  // namespace nrv
