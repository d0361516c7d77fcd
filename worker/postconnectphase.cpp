#include "worker/postconnectphase.h"

#include "util/logger.h"
#include "worker/statuseventvalues.h"

namespace nrv {

PostConnectPhase::PostConnectPhase(RuntimeData* runtimeData) : PhaseBase(runtimeData, "Post-connect", 700) {}

PostConnectPhase::~PostConnectPhase() = default;

int PostConnectPhase::handleState0()
{
    Logger::getInstance()->logError("Unable to run the Post-connect phase: it is not available in this build of the worker library.");
    return ERROR_INVALID_INTERNAL_STATE;
}

}  // namespace nrv
