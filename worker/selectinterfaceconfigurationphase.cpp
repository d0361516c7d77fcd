#include "worker/selectinterfaceconfigurationphase.h"

#include "util/logger.h"
#include "worker/statuseventvalues.h"

namespace nrv {

SelectInterfaceConfigurationPhase::SelectInterfaceConfigurationPhase(RuntimeData* runtimeData) : PhaseBase(runtimeData, "Select Interface", 1000) {}

SelectInterfaceConfigurationPhase::~SelectInterfaceConfigurationPhase() = default;

int SelectInterfaceConfigurationPhase::handleState0()
{
    Logger::getInstance()->logError("Unable to run the Select Interface phase: it is not available in this build of the worker library.");
    return ERROR_INVALID_INTERNAL_STATE;
}

}  // namespace nrv
