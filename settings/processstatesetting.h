// Setting 80004: a named process must be running, or must not be.
#pragma once

#include "linux/osexecutecommand.h"
#include "settings/applicationinstalledsetting.h"

namespace nrv {

// required_value "0" means the process named by additional_value must not run: the fix stops
// every copy of it. Any other value means it must run: the fix starts the program (installing it
// first through the inherited flow when the setting is an installation) and waits up to ten
// seconds for its process to show.
class ProcessStateSetting : public ApplicationInstalledSetting {
public:
    static constexpr unsigned long kSettingId = 80004;
    static constexpr int kStartWaitSeconds = 10;

    ProcessStateSetting(RuntimeData* runtime, SettingElement* setting);
    ~ProcessStateSetting() override;

    int settingNeedsToBeFixed() override;
    int fixSetting() override;

private:
    bool mustNotRun() const;

    OsExecuteCommand mCommand;
};

}  // namespace nrv
