// Setting 80004: a named process must be running, or must not be.
#pragma once

#include "linux/osexecutecommand.h"
#include "settings/applicationinstalledsetting.h"

namespace nrv {

// required_value "0" means the process named by additional_value must not run: the fix stops
// every copy of it. Any other value means it must run: the fix starts the program (installing it
// first through the inherited flow when the setting is an installation) and waits up to ten
// seconds for its process to show. The process is looked for, and stopped, by the program's file
// name, so a program given by its path is found once it runs.
class ProcessStateSetting : public ApplicationInstalledSetting {
public:
    static constexpr unsigned long kSettingId = 80004;
    static constexpr int kStartWaitSeconds = 10;

    ProcessStateSetting(RuntimeData* runtime, SettingElement* setting);
    ~ProcessStateSetting() override;

    int settingNeedsToBeFixed() override;
    int fixSetting() override;

    // The name the process table knows the program by: additional_value may be the program's
    // path (it is what the fix starts), while the kernel keeps only the file name, cut to 15 bytes.
    std::string processName() const;

private:
    bool mustNotRun() const;

    OsExecuteCommand mCommand;
};

}  // namespace nrv
