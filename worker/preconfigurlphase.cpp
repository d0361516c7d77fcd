/*
 * Calls the network item's registration URL once per session and lets the configuration phase
 * follow when the answer is acceptable. The URL is split into address and query, session values
 * are put into the query, and the request is then judged by the item's registration behavior. All
 * of it happens in state 0, so after a failure the next run repeats the whole request.
 */
#include "worker/preconfigurlphase.h"

#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "linux/oshttphandler.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/mapvariables.h"
#include "worker/runtimedata.h"
#include "worker/statuseventvalues.h"

namespace nrv {

namespace {

// Only code 200 passes.
constexpr int kPassOn200Only = 0;
// Each code but 401 passes, so even a 404 or 500 is accepted once the request itself has
// succeeded.
constexpr int kPassUnless401 = 1;

}  // namespace

PreConfigUrlPhase::PreConfigUrlPhase(RuntimeData* runtimeData)
    : PhaseBase(runtimeData, "PreConfigUrl", PHASE_PRECONFIG_URL)
{
}

PreConfigUrlPhase::~PreConfigUrlPhase() = default;

int PreConfigUrlPhase::handleState0()
{
    Logger* log = Logger::getInstance();
    log->logDebug("--> Entered state 0 of PreConfigUrlPhase.");
    NetworkItemElement* item = runtimeData != nullptr ? runtimeData->getSelectedNetworkItem() : nullptr;
    if (item == nullptr) {
        log->logError("Either the runtime data, or the selected network item were NULL!  Cannot continue!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    // The flag lives in the runtime data, not in the phase, so a newly made phase object on the
    // same data skips the request too.
    if (runtimeData->preConfigUrlValidated) {
        log->logDebug("Pre-config URL already validated once..  Skipping this time..");
        return PHASE_CONFIGURATION;
    }
    if (item->mRegistrationUrl.empty()) {
        log->logInfo("There was not registration/pre-credential URL available from the configuration!?  Just moving "
                     "on to the configuration.");
        return PHASE_CONFIGURATION;
    }
    if (!runPreConfigUrl(item->mRegistrationUrl)) {
        return ERROR_PRE_CONFIG_URL_FAILED;
    }
    // Set only after a success; a failed request leaves it false and is tried again on the next
    // entry.
    runtimeData->preConfigUrlValidated = true;
    return PHASE_CONFIGURATION;
}

// Gives an empty list for an empty URL and two pieces for a URL with or without a query;
// runPreConfigUrl() refuses any other count.
std::vector<std::string> PreConfigUrlPhase::processUrl(std::string url)
{
    if (url.empty()) {
        Logger::getInstance()->logError("No URL was provided to processUrl()!");
        return {};
    }
    std::vector<std::string> pieces = StringTools::split(url, '?');
    // An empty query is added so that callers find two pieces: "page" becomes "page" and "".
    if (pieces.size() == 1) {
        pieces.push_back("");
        return pieces;
    }
    if (pieces.size() >= 2 && runtimeData != nullptr) {
        OsHttpHandler http(runtimeData->getAppName(), runtimeData->getAppVersion());
        // The password goes in first and encoded, so no text of it is ever taken for a variable.
        pieces[1] = StringTools::replaceInString(pieces[1], "${PASSWORD}", http.URLencode(runtimeData->getPassword()),
                                                 true, false);
        pieces[1] = MapVariables(runtimeData).map(pieces[1], true);
    }
    return pieces;
}

bool PreConfigUrlPhase::runPreConfigUrl(std::string url)
{
    std::vector<std::string> pieces = processUrl(url);
    // Refuses a URL that split into more than two pieces, after the error for an empty one was
    // already logged in processUrl().
    if (pieces.size() != 2) {
        Logger::getInstance()->logError("Parsing the URL did not result in 2 components!  Returning a failure.");
        return false;
    }
    return executeAndValidateUrl(pieces);
}

bool PreConfigUrlPhase::executeAndValidateUrl(std::vector<std::string> pieces)
{
    Logger* log = Logger::getInstance();
    if (pieces.size() != 2) {
        log->logError("The URL split was not made up of 2 entries!  Returning a failure!");
        return false;
    }
    NetworkItemElement* item = runtimeData != nullptr ? runtimeData->getSelectedNetworkItem() : nullptr;
    NetworkElement* root = runtimeData != nullptr ? runtimeData->getConfigurationData() : nullptr;
    // The root element is needed as well, because it holds the certificate setting used for the
    // request.
    if (item == nullptr || root == nullptr) {
        log->logError("Either the runtime data, or the selected network item were NULL!  Cannot continue!");
        return false;
    }
    OsHttpHandler http(runtimeData->getAppName(), runtimeData->getAppVersion());
    // The setting is negated on its way in: when mEnforceHttpsScv is set, the fifth argument is
    // false.
    http.getWebPage(pieces[0], pieces[1], runtimeData->getUsername(), runtimeData->getPassword(),
                    !root->mEnforceHttpsScv, item->mRegistrationCookie);
    serverResultCode = http.getResponseCode();
    log->logInfo("URL result code : " + StringTools::fromInt(serverResultCode));
    // Must come before the switch: under kPassUnless401 a request that failed with any code other
    // than 401 would otherwise pass.
    if (!http.requestSucceeded()) {
        return false;
    }
    switch (item->mRegistrationBehavior) {
    case kPassOn200Only:
        if (serverResultCode != 200) {
            log->logWarning("URL result was not 200.  Failing.");
            return false;
        }
        return true;
    case kPassUnless401:
        if (serverResultCode == 401) {
            log->logWarning("URL result was 401.  Failing.");
            return false;
        }
        return true;
    // An unknown behavior fails the phase whatever the server answered, so a new value needs its
    // own case here.
    default:
        log->logError("An unknown value was provided for the registration behavior!  Value was '" +
                      StringTools::fromInt(item->mRegistrationBehavior) + "'.  Returning a failure!");
        return false;
    }
}

}  // namespace nrv
