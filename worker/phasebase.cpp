/*
 * Runs a phase as a small state machine and passes its events to the registered callbacks. run()
 * picks the handler by the state number and hands back its result unchanged; it does not advance
 * the number itself, so a handler that leaves it alone is entered again on the next run(). Both
 * forms of sendNotification() end in notify(), which drops a status it cannot deliver instead of
 * failing the phase.
 */
#include "worker/phasebase.h"

#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/runtimedata.h"
#include "worker/statuseventvalues.h"

namespace nrv {

PhaseBase::PhaseBase(RuntimeData* runtimeData, std::string name, unsigned long phaseId)
    : phaseId(phaseId), phaseName(std::move(name)), runtimeData(runtimeData), state(0)
{
    // The parameter name has been moved from by now, so the text must come from the member
    // phaseName.
    Logger::getInstance()->logDebug(">>>> " + phaseName + " Phase entered!");
    sendNotification(static_cast<int>(phaseId));
}

PhaseBase::~PhaseBase()
{
    Logger::getInstance()->logDebug("<<<< " + phaseName + " Phase exited!");
}

int PhaseBase::run()
{
    switch (state) {
    case 0: return handleState0();
    case 1: return handleState1();
    case 2: return handleState2();
    case 3: return handleState3();
    case 4: return handleState4();
    case 5: return handleState5();
    case 6: return handleState6();
    default:
        // Reached for a state of 7 or more; the number is kept, so the error repeats until
        // resetPhase() or a handler's owner sets it anew.
        Logger::getInstance()->logError("Unknown state value of " + StringTools::stringFromUlong(state) +
                                        "!  Please report this error!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
}

void PhaseBase::resetPhase()
{
    // Only the number goes back; whatever a derived phase stores besides it is kept.
    state = 0;
}

// A phase overrides only the states it has; reaching any other is a fault of
// the phase's own state handling.
int PhaseBase::handleState1() { return ERROR_INVALID_INTERNAL_STATE; }
int PhaseBase::handleState2() { return ERROR_INVALID_INTERNAL_STATE; }
int PhaseBase::handleState3() { return ERROR_INVALID_INTERNAL_STATE; }
int PhaseBase::handleState4() { return ERROR_INVALID_INTERNAL_STATE; }
int PhaseBase::handleState5() { return ERROR_INVALID_INTERNAL_STATE; }
int PhaseBase::handleState6() { return ERROR_INVALID_INTERNAL_STATE; }

unsigned long PhaseBase::getPhaseId()
{
    return phaseId;
}

void PhaseBase::sendNotification(int id)
{
    // Null means a status without text, which is delivered; an empty text is not the same thing
    // and is discarded.
    notify(id, nullptr);
}

void PhaseBase::sendNotification(int id, std::string text)
{
    notify(id, &text);
}

void PhaseBase::notify(int id, const std::string* text)
{
    if (runtimeData == nullptr) {
        Logger::getInstance()->logError("No valid runtime data in memory!?  Cannot send notifications!");
        return;
    }
    // An empty text drops the whole status, not just its text: sendNotification(5, "") reports
    // nothing, while sendNotification(5) reports 5.
    if (text != nullptr && StringTools::stringIsEmpty(*text)) {
        Logger::getInstance()->logDebug("Status message and event were discarded for event ID : " +
                                        StringTools::fromInt(id));
        return;
    }
    LibNrvWorkerCallbacks* callbacks = runtimeData->getCallbacks();
    if (callbacks == nullptr) {
        Logger::getInstance()->logInfo("No callbacks were defined!?  Can't send notification " +
                                       StringTools::fromInt(id) + "!");
        return;
    }
    if (text != nullptr) {
        callbacks->statusUpdate(id, *text);
    } else {
        callbacks->statusUpdate(id);
    }
}

}  // namespace nrv
