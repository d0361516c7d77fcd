/*
 * Obtains a signed client certificate from an enrollment server and installs it. fixSetting drives
 * the work: requestCertificate creates a signing request, posts it and checks the reply, then
 * installCertificate stores the result and publishes it in the runtime data. The parsed reply
 * travels between these two steps in the member received, while the private key is taken from the
 * runtime data. Inside the request path 1 means a usable certificate, 0 means no error found so
 * far, and other values are error codes handed on to the caller. A failed request or installation
 * ends in forgetRequest, so that nothing of it is left for the next attempt.
 */
#include "settings/getsignedcertificate.h"

#include <climits>
#include <vector>

#include "config/networkelement.h"
#include "config/settingelement.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/mapvariables.h"
#include "worker/runtimedata.h"
#include "worker/statuseventvalues.h"

namespace nrv {

namespace {

constexpr unsigned int kDefaultKeySize = 2048;
// The URL-encoded form of a line feed, because the signing request is split after it has been
// encoded.
constexpr const char* kLineFeed = "%0A";
constexpr const char* kResponseStart = "<response>";
constexpr const char* kCertificateMarker = "-----BEGIN CERTIFICATE-----";
constexpr const char* kErrorStart = "ERROR";
constexpr int kUserStore = 1;
constexpr int kMachineStore = 2;

Logger* log()
{
    return Logger::getInstance();
}

// An empty text is refused, and so is a sign or a space: "2048" passes, "+2048" and "2048 " don't.
bool onlyDigits(const std::string& text)
{
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return !text.empty();
}

// The first occurrence, in any letter case.
std::string replaceFirst(const std::string& text, const std::string& from, const std::string& to)
{
    return StringTools::replaceInString(text, from, to, false, true);
}

}  // namespace

// A null runtime is tolerated here, with empty application name and version, and is reported by
// the methods that need it.
GetSignedCertificate::GetSignedCertificate(RuntimeData* runtime, SettingElement* setting)
    : SettingHandlerBase(runtime, setting, SETTING_ID_GENERATE_CLIENT_CERTIFICATE),
      httpHandler(runtime != nullptr ? runtime->getAppName() : std::string(),
                  runtime != nullptr ? runtime->getAppVersion() : std::string()),
      certificateHandler(runtime)
{
}

GetSignedCertificate::~GetSignedCertificate() = default;

// Clears the parsed reply together with the key, its password and the OpenSSL form of the key. The
// key belongs to one request, so keeping it after a failure could pair it with a certificate from
// another.
void GetSignedCertificate::forgetRequest()
{
    received = ReceivedCertificate();
    if (mRuntime != nullptr) {
        mRuntime->setUserPrivateKeyPassword(std::string());
        mRuntime->setUserPrivateKey(nullptr);
        mRuntime->setUserOpenSslPrivateKey(nullptr);
    }
}

int GetSignedCertificate::settingNeedsToBeFixed()
{
    if (mRuntime == nullptr) {
        log()->logError("Our runtime data was null in GetSignedCertificate::settingsNeedsToBeFixed()!");
        return SETTING_RESULT_INVALID;
    }
    // The presence of certificate text in the runtime data is the whole test; its dates and its
    // key aren't looked at. installCertificate sets that text, which makes this return OK
    // afterwards.
    if (StringTools::stringIsEmpty(mRuntime->getPemFormattedUserCert())) {
        log()->logDebug("We don't yet have a signed user certificate.  We will need to 'fix' that!");
        return SETTING_RESULT_NEEDS_FIX;
    }
    log()->logInfo("Already have a user certificate.  Won't request a new one.");
    return SETTING_RESULT_OK;
}

int GetSignedCertificate::fixSetting()
{
    if (mRuntime == nullptr) {
        log()->logError("Our runtime data was invalid in GetSignedCertificate::fixSetting()!");
        return SETTING_RESULT_INVALID;
    }
    // Requesting again would replace a certificate that is already in use, so a repeated call
    // counts as fixed and contacts no server.
    if (!StringTools::stringIsEmpty(mRuntime->getPemFormattedUserCert())) {
        log()->logWarning("We already have a user certificate, but somehow we were requested to 'fix' not having "
                          "one!?  Ignoring.");
        return SETTING_RESULT_FIXED;
    }
    // The setting's additional value carries the key size. A null setting passes an empty text
    // here, and requestCertificate then returns ERROR_INVALID_INTERNAL_STATE.
    const int result = requestCertificate(mSetting != nullptr ? mSetting->mAdditionalValue : std::string());
    if (result == 1) {
        if (installCertificate()) {
            return SETTING_RESULT_FIXED;
        }
        // The received certificate is dropped as well, so a retry begins with a new signing
        // request instead of installing this one again.
        forgetRequest();
        return SETTING_ERROR_CERTIFICATE_INSTALL_FAILED;
    }
    forgetRequest();
    // 0 is translated because it is no error code of its own; other codes pass through unchanged
    // and tell the user interface what went wrong.
    return result == 0 ? SETTING_RESULT_NOT_FIXED : result;
}

// Both values are needed: the enrollment ID is also the common name of the certificate, and the
// post data can refer to both. Checking them before the signing request avoids generating a key
// for a request that can't be completed.
bool GetSignedCertificate::haveRequiredTokens()
{
    if (mRuntime == nullptr) {
        log()->logError("No runtime data is available while checking if we have the correct enrollment tokens!");
        return false;
    }
    if (StringTools::stringIsEmpty(mRuntime->getEnrollmentId())) {
        log()->logError("No enrollment GUID is available to use when getting the client certificate!");
        return false;
    }
    if (StringTools::stringIsEmpty(mRuntime->getAuthorizationToken())) {
        log()->logError("No authorization token is available to use when getting the client certificate!");
        return false;
    }
    log()->logDebug("We appear to have the tokens needed to request a user certificate...");
    return true;
}

int GetSignedCertificate::requestCertificate(std::string keySizeText)
{
    if (mRuntime == nullptr || mRuntime->getConfigurationData() == nullptr || mSetting == nullptr) {
        log()->logError("In memory configuration is invalid in GetSignedCertificate::requestCertificate()!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    // Cleared before the first early return that follows, so a failed request can't leave an
    // earlier reply behind.
    received = ReceivedCertificate();
    if (StringTools::stringIsEmpty(mSetting->mUnenforcedValue)) {
        log()->logError("The processed URL needed to request a certificate came back empty!");
        return SETTING_ERROR_GETTING_USER_CERT_GENERAL_FAILURE;
    }
    // The setting holds the address and the form template in one text: "host/enroll?csr=${CSR}"
    // gives "host/enroll" and "csr=${CSR}". Pieces after the second aren't used, so the template
    // itself must not contain a question mark. Without one at all the template is empty, and
    // processPostData ends the request.
    const std::vector<std::string> pieces = StringTools::split(mSetting->mUnenforcedValue, std::string("?"));
    const std::string url = pieces.empty() ? std::string() : pieces[0];
    const std::string postTemplate = pieces.size() > 1 ? pieces[1] : std::string();

    if (!haveRequiredTokens()) {
        return SETTING_ERROR_GETTING_USER_CERT_NO_TOKENS;
    }
    bool machineStore = false;
    // The store is chosen before the key exists because it is passed along with the signing
    // request. A value other than 1 or 2 ends the request rather than falling back to a store.
    switch (StringTools::toInt(mSetting->mRequiredValue)) {
    case kUserStore:
        log()->logDebug("Will request a certificate for the user store..");
        break;
    case kMachineStore:
        log()->logDebug("Will request a certificate for the machine store..");
        machineStore = true;
        break;
    default:
        log()->logError("Unknown certificate store requested in the settings!  (Value requested : " +
                        mSetting->mRequiredValue);
        return SETTING_ERROR_GETTING_USER_CERT_GENERAL_FAILURE;
    }

    log()->logDebug("Will use the enrollment ID for the certificate CN!");
    const std::string commonName = mRuntime->getEnrollmentId();

    unsigned int keySize = kDefaultKeySize;
    if (keySizeText.empty()) {
        // the default, silently
    } else if (onlyDigits(keySizeText)) {
        // A number too large for the type stays too large, for the key generator to refuse.
        const unsigned long value = StringTools::ulongFromString(keySizeText);
        // Where unsigned long has 64 bits, a plain cast would turn 4294969344 into 2048, a size
        // that looks valid. The limit makes it 4294967295 instead.
        keySize = value > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(value);
        log()->logDebug("Will use a key size of " + keySizeText + " bit(s) for our certificate private key.");
    } else {
        // Text that isn't a number doesn't stop the request; it goes on with 2048 bits.
        log()->logError("The key size specified was '" + keySizeText + "'.  Defaulting to " +
                        StringTools::fromInt(static_cast<int>(kDefaultKeySize)) + ".");
    }

    const std::string csr = certificateHandler.getCertificateSigningRequest(commonName, "", machineStore, keySize);
    if (StringTools::stringIsEmpty(csr)) {
        log()->logError("Unable to acquire a certificate signing request!");
        return SETTING_ERROR_GETTING_USER_CERT_GENERAL_FAILURE;
    }
    // The signing request is encoded before it enters the template, since its base64 text may
    // contain "+", "/" and "=", which have a meaning of their own in form data.
    const std::string postData = processPostData(postTemplate, httpHandler.URLencode(csr));
    if (StringTools::stringIsEmpty(postData)) {
        log()->logError("Unable to map the post data variables!");
        return SETTING_ERROR_GETTING_USER_CERT_GENERAL_FAILURE;
    }
    const std::string reply = internalRequestCertificate(url, postData);
    // The reply's text is judged only after the transport and the HTTP status have passed, because
    // an error page isn't a certificate response. From here on the result is 1 or an error code.
    int result = validateResultCodes(reply);
    if (result == 0) {
        result = validateResultString(reply);
    }
    return result;
}

// Turns the template into the form body in two stages: the replacements below fill in the request
// and rename older variables, then MapVariables resolves what they left. An empty result means
// failure, and the caller sends nothing.
std::string GetSignedCertificate::processPostData(std::string postTemplate, std::string encodedCsr)
{
    if (StringTools::stringIsEmpty(postTemplate)) {
        log()->logWarning("Post data was empty in processPostData()!");
        return std::string();
    }
    if (StringTools::stringIsEmpty(encodedCsr)) {
        log()->logError("No CSR data was available while trying to request our signed user certificate!");
        return std::string();
    }
    // One line feed after every line, no empty line.
    std::string csr;
    // "A%0A%0AB" becomes "A%0AB%0A": empty lines go, and the last line gets a line feed even if it
    // had none.
    for (const std::string& line : StringTools::split(encodedCsr, std::string(kLineFeed))) {
        if (!line.empty()) {
            csr += line + kLineFeed;
        }
    }

    struct Step {
        const char* variable;
        std::string value;
        const char* emptied;
    };
    const char* userEmptied = "After replacing the username variable with the enrollment guid variable, our post data "
                              "string was empty in GetSignedCertificate::processPostData()!";
    // The password is a form value like any other: unencoded, an "&", "=" or "+" in it would cut
    // or add form fields.
    const std::string userPassword = mRuntime != nullptr ? mRuntime->getPassword() : std::string();
    // The order matters, as each step replaces one occurrence in the result of the step before.
    // The first ${PASSWORD} becomes the authorization token and only a second one receives the
    // user's password: "a=${PASSWORD}&b=${PASSWORD}" ends as "a=${AUTHORIZATION_TOKEN}&b=" plus
    // the encoded password. Swapping the two steps would exchange the fields. ${USERNAME} and
    // ${USER_NAME} are two spellings of the same thing.
    const Step steps[] = {
        {"${CSR}", csr,
         "After replacing the CSR variable, our post data string was empty in "
         "GetSignedCertificate::processPostData()!"},
        {"${USERNAME}", "${ENROLLMENT_GUID}", userEmptied},
        {"${USER_NAME}", "${ENROLLMENT_GUID}", userEmptied},
        {"${PASSWORD}", "${AUTHORIZATION_TOKEN}",
         "After replacing the password variable with the authorization token variable, our post data string was "
         "empty in GetSignedCertificate::processPostData()!"},
        {"${PASSWORD}", httpHandler.URLencode(userPassword),
         "After replacing the session token variable, our post data string was empty in "
         "GetSignedCertificate::processPostData()!"},
    };
    std::string text = postTemplate;
    for (const Step& step : steps) {
        text = replaceFirst(text, step.variable, step.value);
        if (StringTools::stringIsEmpty(text)) {
            log()->logError(step.emptied);
            return std::string();
        }
    }
    // Runs last because ${ENROLLMENT_GUID} and ${AUTHORIZATION_TOKEN} may have been put in by the
    // steps above.
    MapVariables mapper(mRuntime);
    return mapper.map(text, true);
}

std::string GetSignedCertificate::internalRequestCertificate(std::string url, std::string postData)
{
    NetworkElement* configuration = mRuntime != nullptr ? mRuntime->getConfigurationData() : nullptr;
    // Errors are ignored only when a configuration is present and switches the enforcement off;
    // without a configuration they still count.
    const bool ignoreCertificateErrors = configuration != nullptr && !configuration->mEnforceHttpsScv;
    const std::string userName = mRuntime != nullptr ? mRuntime->getUsername() : std::string();
    const std::string userPassword = mRuntime != nullptr ? mRuntime->getPassword() : std::string();
    // The user name and password go along unencoded as separate arguments, apart from any password
    // placed in the form data.
    return httpHandler.getWebPage(url, postData, userName, userPassword, ignoreCertificateErrors, "");
}

// Reduces the handler's transport errors to the codes the user interface knows. Code 2 is reported
// as a timeout even when the connection was refused, and a code not listed becomes the general
// failure.
int GetSignedCertificate::mapCommonErrors(int commonError)
{
    switch (commonError) {
    case 1:  // host not resolved
    case 2:  // no connection, access denied
        return SETTING_ERROR_GETTING_USER_CERT_SERVER_TIMEOUT;
    case 6:  // TLS connect
    case 8:  // server certificate or pinning
        return SETTING_ERROR_GETTING_USER_CERT_SSL_FAILURE;
    default:
        return SETTING_ERROR_GETTING_USER_CERT_GENERAL_FAILURE;
    }
}

// Reads the outcome of the last transfer from httpHandler, so it must run before the handler is
// used again. The reply serves only for the log message.
int GetSignedCertificate::validateResultCodes(std::string reply)
{
    // Comes before the status, since a transfer that failed may have no meaningful HTTP status.
    const int commonError = httpHandler.getCommonErrorCode();
    if (commonError != 0) {
        return mapCommonErrors(commonError);
    }
    const int status = httpHandler.getResponseCode();
    // Exactly 200 is accepted; another success status such as 204 is treated as an error too.
    if (status == 200) {
        return 0;
    }
    if (StringTools::stringIsEmpty(reply)) {
        log()->logError("The server returned an error code of " + StringTools::fromInt(status) +
                        " and an empty result while requesting the user certificate!");
    } else {
        log()->logError("The server returned an error code of " + StringTools::fromInt(status) +
                        " and an error string of '" + reply + "' while requesting the user certificate!");
    }
    return SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_CODE;
}

// Sorts a reply by its beginning: "<response>" may hold a certificate, "ERROR" carries a message
// from the server, and anything else is bad data. 1 is returned only after the certificate has
// been found, parsed and validated.
int GetSignedCertificate::validateResultString(std::string reply)
{
    if (StringTools::stringIsEmpty(reply)) {
        log()->logError("The server returned a success, but the result data was empty!");
        return SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_DATA;
    }
    log()->logDebug("Got response data from the server!");
    if (StringTools::startsWith(reply, kResponseStart)) {
        // A cheap check ahead of the parsing. It looks at the whole reply, so the marker alone
        // doesn't prove that it stands inside the certificate element.
        if (StringTools::findInsensitiveInString(reply, kCertificateMarker) == std::string::npos) {
            log()->logError("Data returned from the server didn't appear to contain a valid certificate!  Data : \n" +
                            reply);
            return SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_DATA;
        }
        if (!parseServerResponse(reply)) {
            log()->logError("Failed to parse the server response data!");
            return SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_DATA;
        }
        log()->logDebug("Successfully parsed the server response data.");
        // The member received is already filled at this point. If the certificate is refused,
        // fixSetting clears it and the key through forgetRequest.
        if (!certificateHandler.validateUserCertificate(received.certificate)) {
            log()->logError("Failed to validate the user certificate that was obtained!");
            return SETTING_ERROR_CERT_PUB_PRIV_MISMATCH;
        }
        return 1;
    }
    if (StringTools::startsWith(reply, kErrorStart)) {
        // The server's own text reaches the user through the status update, as the integer result
        // can't carry it. The code returned differs from the one sent, so the caller can tell that
        // a message has already gone out.
        sendErrorSignal(SETTING_ERROR_GETTING_USER_CERT_ES_ERROR, reply);
        return SETTING_ERROR_IN_STATUS_UPDATE;
    }
    log()->logDebug("Bad server response : " + reply);
    log()->logError("Data returned from the server didn't start with <response>!");
    return SETTING_ERROR_GETTING_USER_CERT_BAD_RESULT_DATA;
}

// Certificate, identity and thumbprint are required, in that order, and the first one missing ends
// the parsing. The chain is optional. After a false return the member may be partly filled, so its
// content counts only after true.
bool GetSignedCertificate::parseServerResponse(std::string& reply)
{
    received = ReceivedCertificate();
    if (StringTools::stringIsEmpty(reply)) {
        log()->logError("No server response data was provided in parseServerResponse()!");
        return false;
    }
    received.certificate = dataBetweenTags("certificate", reply);
    if (StringTools::stringIsEmpty(received.certificate)) {
        log()->logError("Server result didn't contain the user certificate!");
        return false;
    }
    log()->logDebug(" * Server response data contained a certificate portion.");
    received.identity = dataBetweenTags("identity", reply);
    if (StringTools::stringIsEmpty(received.identity)) {
        log()->logError("Server result didn't contain the user identity!");
        return false;
    }
    // Masked before anything else could log it.
    log()->banishName(received.identity, "[UserCertIdentity]");
    log()->logDebug(" * Server response data contained an identity.");
    received.thumbprint = dataBetweenTags("thumbprint", reply);
    if (StringTools::stringIsEmpty(received.thumbprint)) {
        log()->logError("Server result didn't contain the certificate thumbprint!");
        return false;
    }
    log()->logDebug(" * Server response data contained thumbprint : " + received.thumbprint);
    received.chain = dataBetweenTags("chain", reply);
    if (StringTools::stringIsEmpty(received.chain)) {
        log()->logDebug(" ! Server result didn't contain the certificate chain!");
    } else {
        // Certificate bodies stay out of the log; their size is enough for a diagnosis.
        log()->logDebug(" * Server response data containined a chain.");
        log()->logDebug("    Chain : ");
        log()->logDebug("<" + StringTools::fromSizet(received.chain.size()) + " byte(s)>");
    }
    return true;
}

// Finds plain tags by exact text: letter case matters and attributes aren't understood. A missing
// tag and an empty element both give an empty string; only the log tells them apart. The content
// is returned untrimmed.
std::string GetSignedCertificate::dataBetweenTags(std::string tag, std::string text)
{
    const std::string opening = "<" + tag + ">";
    const std::size_t start = text.find(opening);
    if (start == std::string::npos) {
        log()->logDebug("Unable to locate the tag '" + tag + "' in the server response text!");
        return std::string();
    }
    // Searching from the opening tag ignores a closing tag that stands before it.
    const std::size_t end = text.find("</" + tag + ">", start);
    if (end == std::string::npos) {
        log()->logDebug("Unable to locate the closing tag for tag '" + tag + "' in the server response text!");
        return std::string();
    }
    // For "<chain>AB</chain>" start is 0, the content begins at 7 and the closing tag at 9, so two
    // characters are returned.
    const std::size_t from = start + opening.size();
    return text.substr(from, end - from);
}

void GetSignedCertificate::sendErrorSignal(int code, std::string text)
{
    // Without callbacks the message is dropped, and the caller's return code is the only sign of
    // the error.
    if (mRuntime != nullptr && mRuntime->getCallbacks() != nullptr) {
        mRuntime->getCallbacks()->statusUpdate(code, text);
    }
}

bool GetSignedCertificate::installCertificate()
{
    if (mRuntime == nullptr || mSetting == nullptr) {
        log()->logError("Unable to install the user certificate and/or the private key!");
        return false;
    }
    // Compared as text, unlike the store choice of the request: "02" asks for the machine store
    // there and installs into the user store here.
    const bool machineStore = mSetting->mRequiredValue == "2";
    std::string certificatePath;
    std::string keyPath;
    // Needs the private key that belongs to the certificate still in the runtime data, so
    // forgetRequest must not run between the request and this call. The two paths are filled in by
    // the call and stored below.
    if (!certificateHandler.installUserCert(received.certificate, mRuntime->getUserPrivateKey(), machineStore, "",
                                            certificatePath, keyPath)) {
        log()->logError("Unable to install the user certificate and/or the private key!");
        return false;
    }
    // The runtime data is updated only after the installation succeeded. Setting the certificate
    // text earlier would make settingNeedsToBeFixed report a certificate that was never installed,
    // and no new one would be requested.
    mRuntime->installToMachineStore = machineStore;
    mRuntime->setPemFormattedUserCert(received.certificate);
    mRuntime->setUserCertIdentity(received.identity);
    mRuntime->setUserCertThumbprint(received.thumbprint);
    mRuntime->setUserCertChain(received.chain);
    mRuntime->setUserCertInstallPath(certificatePath);
    mRuntime->setUserPrivateKeyInstallPath(keyPath);
    return true;
}

}  // namespace nrv
