#include "worker/preconnectphase.h"

#include "util/logger.h"
#include "worker/statuseventvalues.h"

namespace nrv {

PreConnectPhase::PreConnectPhase(RuntimeData* runtimeData) : PhaseBase(runtimeData, "Pre-connect", 1400) {}

PreConnectPhase::~PreConnectPhase() = default;

int PreConnectPhase::handleState0()
{
    Logger::getInstance()->logError("Unable to run the Pre-connect phase: it is not available in this build of the worker library.");
    return ERROR_INVALID_INTERNAL_STATE;
}

}  // namespace nrv
