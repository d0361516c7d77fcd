/*
 * Decides whether credentials are needed, turns a typed login into the one that is stored, and
 * picks the next phase. State 0 either skips ahead for a chained network, tries pre-set
 * credentials, or asks for input. Input arrives through setCredentials(), which rewrites and
 * checks the name and stores it in the runtime data, where state 1 reads it back. State 1 must
 * therefore run after a successful setCredentials(); otherwise it asks for credentials again. The
 * rewriting rules and the pattern come from the selected network item.
 */
#include "worker/credentialphase.h"

#include <vector>

#include "config/networkitemelement.h"
#include "config/profileelement.h"
#include "settings/sendconfigurationprogress.h"
#include "util/logger.h"
#include "util/regextools.h"
#include "util/stringtools.h"
#include "worker/flowchecks.h"
#include "worker/runtimedata.h"
#include "worker/statuseventvalues.h"

namespace nrv {

namespace {

// Values of the item's mPreCredentialCase; with any other number the name keeps its case.
constexpr int kCaseUpper = 1;
constexpr int kCaseLower = 2;
// A mask, not a count: an mEnableRemoteUpload of 5 (binary 101) has this bit set, while 3 (binary
// 011) does not.
constexpr int kUploadSessionStateBit = 4;
// The server's session-state number for accepted credentials.
constexpr int kSessionStateCredentialsAccepted = 1000;

const char* const kMaskMarker = "[Removed]";

}  // namespace

CredentialPhase::CredentialPhase(RuntimeData* runtimeData) : PhaseBase(runtimeData, "Credential", PHASE_CREDENTIAL) {}

CredentialPhase::~CredentialPhase() = default;

int CredentialPhase::handleState0()
{
    Logger* log = Logger::getInstance();
    // Set before any return, so that even the request for credentials leaves the phase ready to go
    // on with state 1.
    state = 1;
    log->logDebug("--> Entered state 0 of CredentialPhase.");
    ProfileElement* profile = runtimeData != nullptr ? runtimeData->getSelectedProfile() : nullptr;
    // Only a profile that plainly asks for no credentials is an error; a missing profile passes
    // this test.
    if (profile != nullptr && !profile->mShowPreCreds) {
        log->logError("Ended up in the Credential phase when 'show pre creds' was set false!?  Developer error!");
        return ERROR_INVALID_PHASE_CHANGE;
    }
    if (runtimeData != nullptr && runtimeData->getOnChainedNetwork()) {
        return getPhaseToGoTo();
    }
    // Credentials given before this phase are offered once; refused ones leave the form to the user.
    if (runtimeData != nullptr && !StringTools::stringIsEmpty(runtimeData->getPreSetUsername())) {
        // Both values are copied first because the next step clears them. Clearing before the
        // attempt is what keeps a refused pair from being offered again when this state is
        // re-entered.
        const std::string name = runtimeData->getPreSetUsername();
        const std::string password = runtimeData->getPreSetPassword();
        runtimeData->clearPreSetCredentials();
        if (setCredentials(name, password, true)) {
            log->logDebug("The pre-set credentials were accepted, and will be used...");
            return handleState1();
        }
        log->logDebug("The pre-set credentials were not accepted.  Will ask the user for credentials.");
    }
    return STATUS_CREDENTIAL_NEED_CREDENTIAL_DATA;
}

// Goes on only with a stored, non-blank name that matches the item's pattern; a failure of either
// test asks for credentials again instead of ending in an error.
int CredentialPhase::handleState1()
{
    Logger* log = Logger::getInstance();
    SendConfigurationProgress progress(runtimeData);
    log->logDebug("--> Entered state 1 of CredentialPhase.");
    NetworkItemElement* item = runtimeData != nullptr ? runtimeData->getSelectedNetworkItem() : nullptr;
    if (item == nullptr) {
        log->logError("Invalid runtime data object at CredentialPhase::handleState1()!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    // Only accepted credentials get here through the user interface; a blank name means none were
    // given, whatever the item's rules say, and going on would configure a network without them.
    const std::string name = runtimeData->getUsername();
    if (StringTools::stringIsEmpty(name)) {
        log->logWarning("App attempted to move on with the configuration while the user name wasn't valid.  "
                        "Requesting a valid user name and password.");
        return STATUS_CREDENTIAL_NEED_CREDENTIAL_DATA;
    }
    // A name stored by setCredentials() has already been through the rewriting rules, so only the
    // pattern is checked again.
    if (!verifyUsernameRegex(name)) {
        return STATUS_CREDENTIAL_NEED_CREDENTIAL_DATA;
    }
    if ((item->mEnableRemoteUpload & kUploadSessionStateBit) != 0) {
        // Reporting is optional: a failed upload is logged and the phase continues.
        if (progress.uploadSessionState(kSessionStateCredentialsAccepted)) {
            log->logInfo("Uploaded post-credential state to the remote server.");
        } else {
            log->logWarning("*** Unable to upload state to the remote server.  (Ignoring)");
        }
    }
    return getPhaseToGoTo();
}

// Shared by state 1 and the chained-network shortcut, so both honour a pre-configuration URL.
int CredentialPhase::getPhaseToGoTo()
{
    return FlowChecks(runtimeData).havePreConfigUrl() ? PHASE_PRECONFIG_URL : PHASE_CONFIGURATION;
}

CredentialFormData CredentialPhase::getCredentialFormData()
{
    NetworkItemElement* item = runtimeData != nullptr ? runtimeData->getSelectedNetworkItem() : nullptr;
    if (item == nullptr) {
        Logger::getInstance()->logError(
            "No runtime or selected network item available!?  Won't build the credential form object!");
        return CredentialFormData(false);
    }
    CredentialFormData form(true);
    form.setInstructions(item->mPreCredentialText);
    form.setUsernameLabel(item->mUsernameDescription);
    form.setPasswordLabel(item->mPasswordDescription);
    form.setDefaultUsername(item->mDefaultUsername);
    form.setDefaultPassword(item->mDefaultPassword);
    form.setHelpLinkText(item->mPreCredentialLinkName);
    form.setHelpLinkUrl(item->mPreCredentialLinkUrl);
    form.setLoginDirections(item->mAuthenticationAssistance);
    // The item says whether the domain is disabled and the form whether it is used, hence the
    // negation.
    form.setUsesNtDomain(!item->mDisableDomain);
    form.setDefaultNtDomain(item->mDefaultDomain);
    form.setWindowsCredentialSubmission(item->mSubmitBehavior);
    return form;
}

// The steps feed each other, so their order matters: the suffix goes on last, which keeps the case
// change and the expression from altering it. If a step yields an empty name, the later ones pass
// the emptiness on, and setCredentials() refuses it.
std::string CredentialPhase::getRuleModifiedUsername(std::string name)
{
    if (StringTools::stringIsEmpty(name)) {
        return name;
    }
    NetworkItemElement* item = runtimeData != nullptr ? runtimeData->getSelectedNetworkItem() : nullptr;
    name = getUsernameAfterCaseChange(name);
    name = getUsernameAfterReplacementRegex(name);
    return getUsernameAfterNameSuffix(name, item != nullptr ? item->mPreCredentialSuffix : std::string());
}

std::string CredentialPhase::getUsernameAfterCaseChange(std::string name)
{
    if (StringTools::stringIsEmpty(name)) {
        return name;
    }
    NetworkItemElement* item = runtimeData != nullptr ? runtimeData->getSelectedNetworkItem() : nullptr;
    if (item == nullptr) {
        Logger::getInstance()->logError("Either the runtime data was null, or a network was not selected while "
                                        "attempting to change the case of the username.");
        // Empty rather than the unchanged name, so that a login whose rules could not be read is
        // refused instead of stored.
        return "";
    }
    switch (item->mPreCredentialCase) {
    case kCaseUpper: return StringTools::stringToUpper(name);
    case kCaseLower: return StringTools::stringToLower(name);
    default: return name;
    }
}

std::string CredentialPhase::getUsernameAfterReplacementRegex(std::string name)
{
    if (StringTools::stringIsEmpty(name)) {
        return name;
    }
    NetworkItemElement* item = runtimeData != nullptr ? runtimeData->getSelectedNetworkItem() : nullptr;
    if (item == nullptr) {
        Logger::getInstance()->logError(
            "Either the runtime data, or the selected network item are NULL in getUsernameAfterReplacementRegex()!");
        return "";
    }
    RegexTools regex;
    // An empty result counts as a refusal in setCredentials(), which makes the expression a check
    // as well as a rewrite.
    return regex.parsedReplacementRegex(name, item->mPreCredentialReplacementRegex);
}

// With suffixes "@a;@b", "user@b" already has a listed ending and stays as it is, while "user"
// becomes "user@a". A name with a different domain has that portion stripped before "@a" is added,
// so it does not end up with two.
std::string CredentialPhase::getUsernameAfterNameSuffix(std::string name, std::string suffixes)
{
    if (StringTools::stringIsEmpty(name)) {
        Logger::getInstance()->logWarning("Username was empty while trying to append the suffix.  Returning an empty "
                                          "string.");
        return name;
    }
    if (StringTools::stringIsEmpty(suffixes)) {
        return name;
    }
    const std::vector<std::string> pieces = StringTools::split(suffixes, std::string(";"));
    if (pieces.empty()) {
        return name;
    }
    // All endings are tried before anything is changed, since a match on a later one must also
    // keep the name intact.
    for (const std::string& piece : pieces) {
        if (StringTools::endsWith(name, piece)) {
            return name;
        }
    }
    return StringTools::stripDomainPortion(name) + pieces.front();
}

bool CredentialPhase::verifyUsernameRegex(std::string name)
{
    NetworkItemElement* item = runtimeData != nullptr ? runtimeData->getSelectedNetworkItem() : nullptr;
    if (item == nullptr) {
        Logger::getInstance()->logError(
            "Either the runtime data or the selected network item were NULL in verifyUsernameRegex()!");
        return false;
    }
    // An item without a pattern puts no limit on the name.
    if (StringTools::stringIsEmpty(item->mPreCredentialRegex)) {
        return true;
    }
    RegexTools regex;
    return regex.regexMatch(name, item->mPreCredentialRegex);
}

// Works in a fixed order: refuse blanks, rewrite the name, check the result, and only then store.
// All three stored values are written after the last check, so a refusal cannot leave a new name
// beside an old password.
bool CredentialPhase::setCredentials(std::string name, std::string password, bool submitOnWindows)
{
    Logger* log = Logger::getInstance();
    if (runtimeData == nullptr || runtimeData->getSelectedNetworkItem() == nullptr) {
        log->logError("Attempted to set a username and password while the runtime data or selected network item were "
                      "NULL!");
        return false;
    }
    if (StringTools::stringIsEmpty(name)) {
        log->logWarning("User attempted to use a blank username.  This is *NOT* allowed!");
        return false;
    }
    if (StringTools::stringIsEmpty(password)) {
        log->logWarning("User attempted to use a blank password.  This is *NOT* allowed!");
        return false;
    }
    // The login as typed and as the rules make it are identities: masked as whole names from
    // here on, so that a short login leaves the words holding its letters readable.
    log->banishLogin(name);
    const std::string modified = getRuleModifiedUsername(name);
    if (StringTools::stringIsEmpty(modified)) {
        log->logInfo("The user name didn't match the required data in the regex replacement.  Rejecting it.");
        return false;
    }
    // The pattern applies to the rewritten name, not the typed one, so it may demand a suffix that
    // the user never entered.
    if (!verifyUsernameRegex(modified)) {
        log->logWarning("Attempt to set username failed because it didn't pass the validation check!");
        return false;
    }
    // The rewritten name and the password are registered for masking before they are stored, so
    // that nothing logged from then on can show them in full.
    log->banishLogin(modified);
    log->banish(password, kMaskMarker);
    runtimeData->setUsername(modified);
    runtimeData->setPassword(password);
    runtimeData->setSubmitOnWindows(submitOnWindows);
    return true;
}

}  // namespace nrv
