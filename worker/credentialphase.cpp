#include "worker/credentialphase.h"

#include "util/logger.h"
#include "worker/statuseventvalues.h"

namespace nrv {

CredentialPhase::CredentialPhase(RuntimeData* runtimeData) : PhaseBase(runtimeData, "Credential", 300) {}

CredentialPhase::~CredentialPhase() = default;

int CredentialPhase::handleState0()
{
    Logger::getInstance()->logError("Unable to run the Credential phase: it is not available in this build of the worker library.");
    return ERROR_INVALID_INTERNAL_STATE;
}

}  // namespace nrv
