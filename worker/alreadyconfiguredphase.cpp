/*
 * Runs the platform's own steps for the already configured case through the configuration object
 * held by the runtime data, and turns their result into the number of the next phase or an error
 * code.
 */
#include "worker/alreadyconfiguredphase.h"

#include "os/osconfigurationbase.h"
#include "util/logger.h"
#include "worker/runtimedata.h"
#include "worker/statuseventvalues.h"

namespace nrv {

AlreadyConfiguredPhase::AlreadyConfiguredPhase(RuntimeData* runtimeData)
    : PhaseBase(runtimeData, "Already Configured", PHASE_ALREADY_CONFIGURED)
{
}

AlreadyConfiguredPhase::~AlreadyConfiguredPhase() = default;

int AlreadyConfiguredPhase::handleState0()
{
    Logger::getInstance()->logDebug("--> Entered state 0 of AlreadyConfiguredPhase.");
    OsConfigurationBase* configuration = runtimeData != nullptr ? runtimeData->getOsConfigurationObject() : nullptr;
    if (configuration == nullptr) {
        Logger::getInstance()->logError("Unable to run the already configured steps without the platform's "
                                        "configuration object!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    int result = configuration->executeOsSpecificAlreadyConfiguredSteps();
    // Zero means the platform has nothing to add, so user information comes next; a non-zero
    // result replaces that choice.
    return result == 0 ? static_cast<int>(PHASE_USER_INFORMATION) : result;
}

}  // namespace nrv
