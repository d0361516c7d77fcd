#include "worker/userinformationphase.h"

#include "util/logger.h"
#include "worker/statuseventvalues.h"

namespace nrv {

UserInformationPhase::UserInformationPhase(RuntimeData* runtimeData) : PhaseBase(runtimeData, "User Information", 200) {}

UserInformationPhase::~UserInformationPhase() = default;

int UserInformationPhase::handleState0()
{
    Logger::getInstance()->logError("Unable to run the User Information phase: it is not available in this build of the worker library.");
    return ERROR_INVALID_INTERNAL_STATE;
}

}  // namespace nrv
