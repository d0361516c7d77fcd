// Setting 80025: a piece of software must be installed.
#pragma once

#include <string>

#include "linux/applicationinstallationhelper.h"
#include "settings/settinghandlerbase.h"

namespace nrv {

// Asks the platform's installation helper whether the software is there and, when it is not,
// lets the user choose through an intervention: install it, open the help link, check again or
// skip. The answer is recorded here and acted on by the next fix; the dispatcher keeps this
// handler between the questions, so the check, the answer and the fix reach the same object.
class ApplicationInstalledSetting : public SettingHandlerBase {
public:
    static constexpr unsigned long kSettingId = 80025;

    ApplicationInstalledSetting(RuntimeData* runtime, SettingElement* setting, unsigned int settingId = kSettingId);
    ~ApplicationInstalledSetting() override;

    int settingNeedsToBeFixed() override;
    int fixSetting() override;
    UserInterventionData* getUserInterventionData() override;
    bool handleUserInterventionActivity(UserInterventionActivity* activity) override;

    // 0 when nothing more is needed, else the result to return.
    int installApplication();
    int configureReboot();
    int removeRebootConfiguration();

protected:
    // The answers of the user: no decision yet, check again, install.
    static constexpr int kNoDecision = -1;
    static constexpr int kCheckAgain = 0;
    static constexpr int kInstall = 1;

    ApplicationInstallationHelper mInstallationHelper;
    std::string mRestartCommandLine;
    std::string mShortAppName;
    int mInstallResponse = kNoDecision;
    bool mSkipRequested = false;
};

}  // namespace nrv
