#pragma once

namespace nrv {

class RuntimeData;
class SettingElement;
class UserInterventionActivity;
class UserInterventionData;

// The platform seam behind the installed-application setting: is the software there, install it,
// and optional hooks for platform-specific user interaction and rebooting into the program. Held
// by value by the setting handler and never deleted through a base pointer, hence no virtual
// destructor; the destructor is protected so that nobody can.
class ApplicationInstallationHelperBase {
public:
    ApplicationInstallationHelperBase(RuntimeData* runtime, SettingElement* setting)
        : mRuntime(runtime), mSetting(setting) {}

    virtual bool softwareInstalled() = 0;
    // SETTING_RESULT_FIXED or SETTING_RESULT_NOT_FIXED.
    virtual int installApplication() = 0;
    // A new record owned by the caller, or null to let the handler build its own.
    virtual UserInterventionData* getOsSpecificUserInterventionData(unsigned long settingId);
    // True when the activity was handled here; `answer` then holds the handler's answer.
    virtual bool handleOsSpecificUserInterventionActivity(UserInterventionActivity* activity, bool& answer);
    virtual bool supportsRebooting();
    virtual bool setupReboot();
    virtual bool removeReboot();
    virtual bool rebootSystem();

protected:
    ~ApplicationInstallationHelperBase() = default;

    RuntimeData* mRuntime;
    SettingElement* mSetting;
};

}  // namespace nrv
