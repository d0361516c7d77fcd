/*
 * Finishes a connection in three handlers that call one another directly, so a single pass can go
 * from the script through the URL check to the final outcome. Each handler stores its own number
 * in state before it works, which makes a failed step the point of resumption. The result is an
 * error, a success status or the id of the phase in which the next network starts. Uploads to the
 * server are side steps: their failure is logged and does not change the result.
 */
#include "worker/postconnectphase.h"

#include <vector>

#include "config/networkitemelement.h"
#include "config/profileelement.h"
#include "settings/configurationdonechecks.h"
#include "settings/sendconfigurationprogress.h"
#include "settings/urlvalidationhelper.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/mapvariables.h"
#include "worker/runtimedata.h"
#include "worker/statuseventvalues.h"

namespace nrv {

namespace {

// enable_remote_upload: the bit that sends session states to the configuration server.
constexpr int kUploadSessionStates = 4;

// Session states the server is told about.
constexpr int kSessionStateValidationFailed = 99100;
constexpr int kSessionStateConnected = 20000;

}  // namespace

PostConnectPhase::PostConnectPhase(RuntimeData* runtimeData)
    : ScriptExecutionPhaseIntermediate(runtimeData, "Post-connect", PHASE_POST_CONNECT, false)
{
}

PostConnectPhase::~PostConnectPhase() = default;

bool PostConnectPhase::memoryIsValid()
{
    return runtimeData != nullptr && runtimeData->getSelectedInterface() != nullptr &&
           runtimeData->getSelectedNetworkItem() != nullptr && runtimeData->getSelectedProfile() != nullptr;
}

// Tests one bit, so other bits may be set as well: 6 (4 + 2) enables the upload, 3 (2 + 1) does
// not. The pointers are used unchecked, so memoryIsValid() must have returned true before.
bool PostConnectPhase::remoteUploadEnabled()
{
    return (runtimeData->getSelectedNetworkItem()->mEnableRemoteUpload & kUploadSessionStates) != 0;
}

int PostConnectPhase::handleState0()
{
    Logger* log = Logger::getInstance();
    log->logDebug("--> Entered state 0 of PostConnectPhase.");
    state = 0;
    if (!memoryIsValid()) {
        log->logError("The configuration structures in memory are invalid in Post-connect phase, state 0!  Returning "
                      "an error.");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    ProfileElement* profile = runtimeData->getSelectedProfile();
    // An empty script counts as success and sends no status; the "done" status is sent only after
    // a script that ran successfully.
    if (!StringTools::stringIsEmpty(profile->mPostTransitionScript)) {
        log->logDebug("We have a script to execute..  Will execute it.");
        if (!executeScript(profile->mPostTransitionScript, profile->mPostRunAs)) {
            return ERROR_POST_CONNECT_SCRIPT_FAILED;
        }
        sendNotification(STATUS_POST_CONNECTION_DONE_EXECUTING_SCRIPT);
    }
    // The next handler is called at once rather than on a later run, and its result becomes the
    // result of this one.
    return handleState1();
}

int PostConnectPhase::handleState1()
{
    Logger* log = Logger::getInstance();
    log->logDebug("--> Entered state 1 of PostConnectPhase.");
    state = 1;
    // Checked again in each state because a repeated run can enter here without passing through
    // state 0.
    if (!memoryIsValid()) {
        log->logError("The configuration structures in memory are invalid in post-connect phase state 1!  Returning "
                      "an error.");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    if (haveValidationUrl()) {
        sendNotification(STATUS_POST_CONNECTION_VALIDATING_URL);
        if (!checkValidationUrl()) {
            // The upload only informs the server. Whether it succeeds or not, the validation error
            // is returned, and state stays 1, so a retry tests the URL again without running the
            // script a second time.
            if (remoteUploadEnabled()) {
                SendConfigurationProgress progress(runtimeData);
                if (progress.uploadSessionState(kSessionStateValidationFailed)) {
                    log->logInfo("Updated our remote server on our web site validation error.");
                } else {
                    log->logWarning("*** Failed to update our remote server on our web site validation error. "
                                    "(Ignoring)");
                }
            }
            return ERROR_URL_VALIDATION_FAILED;
        }
        sendNotification(STATUS_POST_CONNECTION_VALIDATED_URL);
    }
    return handleState2();
}

int PostConnectPhase::handleState2()
{
    Logger* log = Logger::getInstance();
    log->logDebug("--> Entered state 2 of PostConnectPhase.");
    state = 2;
    if (!memoryIsValid()) {
        log->logError("The configuration structures in memory are invalid in post-connect phase state 2!  Returning "
                      "an error.");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    // This comes before the browser launch, so the server hears of the connection even if the
    // launch fails. A retry of state 2 starts here and uploads the state again.
    if (remoteUploadEnabled()) {
        SendConfigurationProgress progress(runtimeData);
        if (progress.uploadSessionState(kSessionStateConnected)) {
            log->logInfo("Sent successful connection status update to remote server.");
        } else {
            log->logWarning("*** Failed to send successful connection status update to remote server. (Ignoring)");
        }
    }
    // An item without a final URL skips the browser and both of its status reports.
    const std::string endpoint = runtimeData->getSelectedNetworkItem()->mEndpointUrl;
    if (!StringTools::stringIsEmpty(endpoint)) {
        sendNotification(STATUS_POST_CONNECTION_LAUNCHING_BROWSER);
        if (!commandRunner.openBrowserForUrl(endpoint)) {
            log->logError("Unable to launch the web browser for the final URL '" + endpoint + "'!");
            return ERROR_FAILED_TO_LAUNCH_WEB_BROWSER;
        }
        sendNotification(STATUS_POST_CONNECTION_LAUNCHED_BROWSER);
    }
    ConfigurationDoneChecks doneChecks(runtimeData);
    // With no further network the chain ends here, and the success text, if there is one, is
    // reported before the final status is returned. Otherwise the text is not shown, since more
    // networks follow.
    if (!doneChecks.haveNextNetwork()) {
        const std::string successText = runtimeData->getSelectedProfile()->mSuccessText;
        if (!StringTools::stringIsEmpty(successText)) {
            sendNotification(STATUS_SUCCESS_DISPLAY_MESSAGE, successText);
        }
        return doneChecks.shouldTerminate() ? STATUS_SUCCESS_WITH_MIGRATE_TERMINATE : STATUS_SUCCESS_WITH_MIGRATE;
    }
    // The next network must be set before its start phase is asked for below.
    if (!doneChecks.setNextNetwork()) {
        log->logError("Unable to set the next network in the chain!");
        return ERROR_NEXT_NETWORK_TRANSITION_FAILED;
    }
    sendNotification(STATUS_STARTING_NEXT_NETWORK);
    const int nextPhase = doneChecks.getNextNetworkStartPhase();
    // Phase ids are positive, the lowest in phasebase.h being 100, so a value below 1 cannot name
    // a phase and must not be returned as one.
    if (nextPhase < 1) {
        log->logError("Invalid internal state!  The next phase to go to wasn't defined properly!!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    return nextPhase;
}

bool PostConnectPhase::haveValidationUrl()
{
    if (!memoryIsValid()) {
        Logger::getInstance()->logError("The configuration structures in memory are invalid while looking for a "
                                        "validation URL!");
        return false;
    }
    const std::string url = runtimeData->getSelectedNetworkItem()->mValidationUrl;
    return !StringTools::stringIsEmpty(url) && url != "http://";
}

// Uses the selected item unchecked; handleState1() calls it only after memoryIsValid() and
// haveValidationUrl() have both returned true.
bool PostConnectPhase::checkValidationUrl()
{
    NetworkItemElement* item = runtimeData->getSelectedNetworkItem();
    std::string url = item->mValidationUrl;
    // Variables are replaced only when the split gives exactly two pieces: "page?u=${USERNAME}"
    // has its query mapped, while "page" alone is tested as configured. The part before the
    // question mark is never mapped.
    const std::vector<std::string> pieces = StringTools::split(url, "?");
    if (pieces.size() == 2) {
        // Only the query carries session values, each one encoded for a URL.
        MapVariables variables(runtimeData);
        url = pieces[0] + "?" + variables.map(pieces[1], true);
    }
    UrlValidationHelper validation(runtimeData);
    return validation.urlIsValid(url, item->mValidationGrep);
}

}  // namespace nrv
