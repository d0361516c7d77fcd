#include "worker/connectphase.h"

#include "util/logger.h"
#include "worker/statuseventvalues.h"

namespace nrv {

ConnectPhase::ConnectPhase(RuntimeData* runtimeData) : PhaseBase(runtimeData, "Connect", 600) {}

ConnectPhase::~ConnectPhase() = default;

int ConnectPhase::handleState0()
{
    Logger::getInstance()->logError("Unable to run the Connect phase: it is not available in this build of the worker library.");
    return ERROR_INVALID_INTERNAL_STATE;
}

}  // namespace nrv
