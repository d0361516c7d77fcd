#include "worker/configurationphase.h"

#include "util/logger.h"
#include "worker/statuseventvalues.h"

namespace nrv {

ConfigurationPhase::ConfigurationPhase(RuntimeData* runtimeData) : PhaseBase(runtimeData, "Configuration", 500) {}

ConfigurationPhase::~ConfigurationPhase() = default;

int ConfigurationPhase::handleState0()
{
    Logger::getInstance()->logError("Unable to run the Configuration phase: it is not available in this build of the worker library.");
    return ERROR_INVALID_INTERNAL_STATE;
}

}  // namespace nrv
