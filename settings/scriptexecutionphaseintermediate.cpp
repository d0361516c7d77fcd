/*
 * Runs one script for a phase before or after the connection, reporting the start to the user
 * interface and the results to the log. A single command runner does the whole job in a fixed
 * order: create the file, run it, read what it left behind, delete it.
 */
#include "settings/scriptexecutionphaseintermediate.h"

#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"
#include "worker/statuseventvalues.h"

namespace nrv {

// preConnect is fixed for the life of the phase and only selects which pair of status codes is
// sent; the script is run the same way in both cases.
ScriptExecutionPhaseIntermediate::ScriptExecutionPhaseIntermediate(RuntimeData* runtimeData, std::string name,
                                                                   unsigned long phaseId, bool preConnect)
    : PhaseBase(runtimeData, std::move(name), phaseId), commandRunner(runtimeData), preConnect(preConnect)
{
}

ScriptExecutionPhaseIntermediate::~ScriptExecutionPhaseIntermediate() = default;

bool ScriptExecutionPhaseIntermediate::executeScript(std::string scriptText, bool asAdmin)
{
    Logger* log = Logger::getInstance();
    // A selected profile is required even though the script text comes in as an argument, so
    // nothing runs before a profile has been chosen.
    if (runtimeData == nullptr || runtimeData->getSelectedProfile() == nullptr) {
        log->logError("Runtime data in memory is invalid in executePostConnectScript!");
        return false;
    }
    if (preConnect) {
        sendNotification(asAdmin ? STATUS_PRE_CONNECTION_EXECUTING_SCRIPT_AS_ADMIN
                                 : STATUS_PRE_CONNECTION_EXECUTING_SCRIPT_AS_USER);
    } else {
        sendNotification(asAdmin ? STATUS_POST_CONNECTION_EXECUTING_SCRIPT_AS_ADMIN
                                 : STATUS_POST_CONNECTION_EXECUTING_SCRIPT_AS_USER);
    }
    // An empty path is the sign that no file could be written. Returning here keeps the runner
    // from being started without a script.
    const std::string path = commandRunner.createExecutableScript(scriptText);
    if (StringTools::stringIsEmpty(path)) {
        log->logError("Unable to create the post-connection script for execution!");
        return false;
    }
    // Only standard output is returned. Error output and exit code stay in the runner and describe
    // its latest run, so another script must not be run on it before they are logged.
    const std::string output = commandRunner.executeScript(path, asAdmin);
    log->logInfo("Script output (STDOUT) : \n" + output);
    log->logInfo("Script output (STDERR) : \n" + commandRunner.getStdErrOutput());
    // A leftover file is merely logged, because the script has already run and its outcome no
    // longer depends on the file.
    if (!commandRunner.deleteExecutableScript(path)) {
        log->logInfo("Unable to delete our temporary script!  Will continue anyway.");
    }
    log->logInfo("Script returned a result code of " + StringTools::fromInt(commandRunner.getLastReturnCode()) + ".");
    return true;
}

}  // namespace nrv
