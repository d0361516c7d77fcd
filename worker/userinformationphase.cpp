/*
 * Walks through up to three steps and returns a status to show, the number of the next phase or an
 * error. The first two steps set state to their successor before they can return, and call that
 * successor directly when they have nothing to show, so a single call can run through to the
 * choice of phase.
 */
#include "worker/userinformationphase.h"

#include "config/networkitemelement.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/flowchecks.h"
#include "worker/runtimedata.h"
#include "worker/statuseventvalues.h"

namespace nrv {

UserInformationPhase::UserInformationPhase(RuntimeData* runtimeData)
    : PhaseBase(runtimeData, "User Information", PHASE_USER_INFORMATION)
{
}

UserInformationPhase::~UserInformationPhase() = default;

int UserInformationPhase::handleState0()
{
    Logger* log = Logger::getInstance();
    log->logDebug("--> Entered state 0 of UserInformationPhase.");
    state = 1;
    NetworkItemElement* item = runtimeData != nullptr ? runtimeData->getSelectedNetworkItem() : nullptr;
    if (item == nullptr) {
        log->logError("Our runtime data is invalid in the user information phase!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    if (!StringTools::stringIsEmpty(item->mMessage)) {
        return STATUS_USERINFORMATION_MESSAGE_AVAILABLE;
    }
    // Without a message there is nothing to wait for: on a chained network this same call goes on
    // through state 2 and returns a phase number, otherwise it returns 202.
    return handleState1();
}

int UserInformationPhase::handleState1()
{
    Logger* log = Logger::getInstance();
    log->logDebug("--> Entered state 1 of UserInformationPhase.");
    state = 2;
    if (runtimeData == nullptr) {
        log->logError("Runtime data is invalid in UserInformationPhase::handleState1()!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    if (!runtimeData->getOnChainedNetwork()) {
        return STATUS_USERINFORMATION_CHANGES_AVAILABLE;
    }
    return handleState2();
}

int UserInformationPhase::handleState2()
{
    Logger::getInstance()->logDebug("--> Entered state 2 of UserInformationPhase.");
    FlowChecks checks(runtimeData);
    // Asked first, so a network that needs a prompt and also has a pre-config URL goes to the
    // credential phase.
    if (checks.promptForCredentials()) {
        return PHASE_CREDENTIAL;
    }
    if (!checks.havePreConfigUrl()) {
        return PHASE_CONFIGURATION;
    }
    Logger::getInstance()->logDebug("Going to the pre-config URL phase because we appear to have a pre-config URL, "
                                    "and are *NOT* set to go to the credentials phase!");
    return PHASE_PRECONFIG_URL;
}

// An empty result can mean no item or an item without a message; only the first is logged.
std::string UserInformationPhase::getUserMessage()
{
    NetworkItemElement* item = runtimeData != nullptr ? runtimeData->getSelectedNetworkItem() : nullptr;
    if (item == nullptr) {
        Logger::getInstance()->logError("Invalid state while attempting to get the user message!");
        return "";
    }
    return item->mMessage;
}

}  // namespace nrv
