/*
 * Runs the selected profile's script through the inherited executeScript and returns the number of
 * the next phase, or an error code that ends the step. A profile without a script goes straight on
 * to connecting.
 */
#include "worker/preconnectphase.h"

#include "config/profileelement.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"
#include "worker/statuseventvalues.h"

namespace nrv {

PreConnectPhase::PreConnectPhase(RuntimeData* runtimeData)
    : ScriptExecutionPhaseIntermediate(runtimeData, "Pre-connect", PHASE_PRE_CONNECT, true)
{
}

PreConnectPhase::~PreConnectPhase() = default;

int PreConnectPhase::handleState0()
{
    Logger* log = Logger::getInstance();
    log->logDebug("--> Entered state 0 of PreConnectPhase.");
    state = 0;
    // The session pointer has to be tested first, since the other two tests call through it. The
    // profile is dereferenced right below.
    if (runtimeData == nullptr || runtimeData->getSelectedNetworkItem() == nullptr ||
        runtimeData->getSelectedProfile() == nullptr) {
        log->logError("Invalid runtime data in memory in state 0 of the Pre-connect phase.");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    ProfileElement* profile = runtimeData->getSelectedProfile();
    if (StringTools::stringIsEmpty(profile->mPreTransitionScript)) {
        return static_cast<int>(PHASE_CONNECT);
    }
    if (!executeScript(profile->mPreTransitionScript, profile->mPreRunAs)) {
        return ERROR_PRE_CONNECT_SCRIPT_FAILED;
    }
    // Sent only after a script succeeded; the path without a script has already returned.
    sendNotification(STATUS_PRE_CONNECTION_DONE_EXECUTING_SCRIPT);
    return static_cast<int>(PHASE_CONNECT);
}

}  // namespace nrv
