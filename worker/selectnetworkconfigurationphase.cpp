#include "worker/selectnetworkconfigurationphase.h"

#include "util/logger.h"
#include "worker/statuseventvalues.h"

namespace nrv {

SelectNetworkConfigurationPhase::SelectNetworkConfigurationPhase(RuntimeData* runtimeData) : PhaseBase(runtimeData, "Select Network", 900) {}

SelectNetworkConfigurationPhase::~SelectNetworkConfigurationPhase() = default;

int SelectNetworkConfigurationPhase::handleState0()
{
    Logger::getInstance()->logError("Unable to run the Select Network phase: it is not available in this build of the worker library.");
    return ERROR_INVALID_INTERNAL_STATE;
}

}  // namespace nrv
