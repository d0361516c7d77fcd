// The common ground of the phases that run the profile's scripts around the connection.
#pragma once

#include <string>

#include "linux/osexecutecommand.h"
#include "worker/phasebase.h"

namespace nrv {

// Writes a script text to a private temporary file, runs it as the logged-in user, logs its
// output and exit code and removes the file. The exit code is only logged: administrators' scripts
// decide nothing about the run, only a script that cannot be run at all is a failure.
class ScriptExecutionPhaseIntermediate : public PhaseBase {
public:
    ScriptExecutionPhaseIntermediate(RuntimeData* runtimeData, std::string name, unsigned long phaseId,
                                     bool preConnect);
    ~ScriptExecutionPhaseIntermediate() override;

    // True when the script was written and run, whatever its exit status.
    bool executeScript(std::string scriptText, bool asAdmin);

protected:
    OsExecuteCommand commandRunner;
    bool preConnect;
};

}  // namespace nrv
