#include "worker/preconfigurlphase.h"

#include "util/logger.h"
#include "worker/statuseventvalues.h"

namespace nrv {

PreConfigUrlPhase::PreConfigUrlPhase(RuntimeData* runtimeData) : PhaseBase(runtimeData, "PreConfigUrl", 400) {}

PreConfigUrlPhase::~PreConfigUrlPhase() = default;

int PreConfigUrlPhase::handleState0()
{
    Logger::getInstance()->logError("Unable to run the PreConfigUrl phase: it is not available in this build of the worker library.");
    return ERROR_INVALID_INTERNAL_STATE;
}

}  // namespace nrv
