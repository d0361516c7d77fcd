// Setting 80004: a named process must be running, or must not be.
#pragma once

#include <chrono>

#include "linux/osexecutecommand.h"
#include "settings/applicationinstalledsetting.h"

namespace nrv {

// required_value "0" means the process named by additional_value must not run: the fix asks every
// copy of the user's own to stop and waits up to ten seconds for them to be gone; check and fix
// look at the user's own processes alone, since those are all the fix may stop. Any other value
// means it must run: the fix starts the program (installing it first through the inherited flow
// when the setting is an installation) and waits up to ten seconds for its process to show. The
// process is looked for, and stopped, by the program's file name, so a program given by its path
// is found once it runs. Either wait ends as not fixed when the program is asked to stop.
class ProcessStateSetting : public ApplicationInstalledSetting {
public:
    static constexpr unsigned long kSettingId = 80004;
    static constexpr int kStartWaitSeconds = 10;
    static constexpr int kStopWaitSeconds = 10;

    ProcessStateSetting(RuntimeData* runtime, SettingElement* setting);
    ~ProcessStateSetting() override;

    int settingNeedsToBeFixed() override;
    int fixSetting() override;

    // The name the process table knows the program by: additional_value may be the program's
    // path (it is what the fix starts), while the kernel keeps only the file name, cut to 15 bytes.
    std::string processName() const;

private:
    bool mustNotRun() const;
    // Runs the check after each pause until it answers OK (true); false when the pauses run out or
    // a stop is requested.
    bool waitForCheckToPass(std::chrono::milliseconds pause, int pauses);

    OsExecuteCommand mCommand;
};

}  // namespace nrv
