#include "worker/alreadyconfiguredphase.h"

#include "util/logger.h"
#include "worker/statuseventvalues.h"

namespace nrv {

AlreadyConfiguredPhase::AlreadyConfiguredPhase(RuntimeData* runtimeData) : PhaseBase(runtimeData, "Already Configured", 800) {}

AlreadyConfiguredPhase::~AlreadyConfiguredPhase() = default;

int AlreadyConfiguredPhase::handleState0()
{
    Logger::getInstance()->logError("Unable to run the Already Configured phase: it is not available in this build of the worker library.");
    return ERROR_INVALID_INTERNAL_STATE;
}

}  // namespace nrv
