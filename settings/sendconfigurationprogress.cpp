/*
 * Sends session status, system data and logs as XML to the server named in the loaded
 * configuration. Each public upload builds a fragment and passes it to uploadData(), which wraps
 * it in a ClientApi element, encodes it as a form field and treats only status 200 as success. The
 * configuration must therefore be loaded first. Since the XML is joined from strings, attribute
 * values, the comment and the log text are escaped before they are inserted.
 */
#include "settings/sendconfigurationprogress.h"

#include <vector>

#include "config/networkelement.h"
#include "linux/oshttphandler.h"
#include "os/oscommoncode.h"
#include "os/osconfigurationbase.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/enrollmentprefixes.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/runtimedata.h"
#include "worker/statuseventvalues.h"

namespace nrv {

namespace {

const char* const kEndTag = "</ClientApi>";

// The trailing space lets calls be chained without a separator. The value is escaped here, so
// callers pass it raw; escaping it beforehand would do so twice.
std::string attribute(const std::string& name, const std::string& value)
{
    return name + "=\"" + OsCommonCode::escapeXmlAttributeValue(value) + "\" ";
}

}  // namespace

SendConfigurationProgress::SendConfigurationProgress(RuntimeData* runtimeData) : runtimeData(runtimeData) {}

bool SendConfigurationProgress::uploadSessionState(int state)
{
    return uploadData("<SessionUpdate status=\"" + StringTools::fromInt(state) + "\"/>");
}

// The fragment comes from the platform's configuration object as finished XML and is not escaped
// again here.
bool SendConfigurationProgress::uploadInitialData()
{
    Logger* log = Logger::getInstance();
    if (runtimeData == nullptr) {
        log->logError("No runtime data object in memory in SendConfigurationProgress::uploadInitialData()!");
        return false;
    }
    OsConfigurationBase* configuration = runtimeData->getOsConfigurationObject();
    if (configuration == nullptr) {
        log->logError("Unable to get an OS Configuration object!  Won't upload initial session data!");
        return false;
    }
    log->logDebug("Getting our OS session data.");
    std::string fragment = configuration->getOsSessionDataForUpload();
    log->logDebug("... Done getting OS session data.");
    log->logDebug("XML to send to remote server :\n" + fragment);
    return uploadData(fragment);
}

// The log is copied before the upload starts, so lines written during this upload are not part of
// it.
bool SendConfigurationProgress::uploadLogData(std::string comment)
{
    std::string payload = "<Log>";
    if (!StringTools::stringIsEmpty(comment)) {
        payload += "<Comment>" + OsCommonCode::escapeXmlValue(comment) + "</Comment>";
    }
    payload += "<RawData>" + getLogDataAsAString() + "</RawData></Log>";
    // The result is kept so that the closing notification can follow the upload. That notification
    // is sent after a failure as well; only the return value tells the two apart.
    bool uploaded = uploadData(payload);
    sendNotification(STATUS_OTHER_DONE_UPLOADING_LOGS);
    return uploaded;
}

bool SendConfigurationProgress::uploadData(std::string payload)
{
    Logger* log = Logger::getInstance();
    // A null runtimeData also yields a null root, so this one check covers every later use of
    // both.
    NetworkElement* root = runtimeData != nullptr ? runtimeData->getConfigurationData() : nullptr;
    if (root == nullptr) {
        log->logError("Invaid in-memory runtime data state in SendConfigurationProgress::uploadData()!");
        return false;
    }
    OsHttpHandler http(runtimeData->getAppName(), runtimeData->getAppVersion());
    const std::string server = root->mServerAddress;
    if (StringTools::stringIsEmpty(server)) {
        log->logError("No server address is available in SendConfigurationProgress::uploadData()!");
        return false;
    }
    // Only the XML is encoded, not the field name, so that an ampersand or equals sign within it
    // does not break up the form data.
    const std::string body = "xmlData=" + http.URLencode(clientApiStartTag() + payload + kEndTag);
    // Built a second time with placeholders in the start tag, which keeps the enrollment id, token
    // and user name of that tag out of the log. A new identifying attribute needs a placeholder in
    // startTag() too.
    log->logDebug("XML data = xmlData=" + http.URLencode(startTag(true) + payload + kEndTag));

    // The page text is ignored; the outcome is read from the response code afterwards. Note that
    // the setting is passed inverted.
    http.getWebPage(server, body, !root->mEnforceHttpsScv);
    const int status = http.getResponseCode();
    if (status != 200) {
        log->logWarning("Client data upload failed.  Status code : " + StringTools::fromInt(status));
        return false;
    }
    return true;
}

std::string SendConfigurationProgress::clientApiStartTag()
{
    return startTag(false);
}

// Builds the opening tag for sending or, with forLog, for the log. Both forms carry the same
// attributes, so the log shows which ones were sent without their values.
std::string SendConfigurationProgress::startTag(bool forLog)
{
    if (runtimeData == nullptr) {
        return "<ClientApi version=\"2\" clientId=\"\"  sessionId=\"\">";
    }
    std::string tag = "<ClientApi version=\"2\" " + attribute("clientId", runtimeData->getClientId());
    const std::string guid = runtimeData->getEnrollmentId();
    // The id goes out only if it starts with the expected prefix, and the token is tested
    // separately below. The tag can hold both, one or neither.
    if (StringTools::startsWith(guid, kEnrollmentGuidPrefix)) {
        tag += attribute("enrollmentId", forLog ? "[EnrollmentGuid]" : guid);
    }
    const std::string token = runtimeData->getAuthorizationToken();
    if (StringTools::startsWith(token, kAuthorizationTokenPrefix)) {
        tag += attribute("token", forLog ? "[AuthorizationToken]" : token);
    }
    const std::string user = runtimeData->getUsername();
    if (!StringTools::stringIsEmpty(user)) {
        tag += attribute("username", forLog ? "[Removed]" : user);
    }
    tag += " sessionId=\"" + OsCommonCode::escapeXmlAttributeValue(runtimeData->getSessionId()) + "\">";
    return tag;
}

// Joins the lines with a newline after each and escapes the whole text once, so the caller can put
// it straight into an element.
std::string SendConfigurationProgress::getLogDataAsAString()
{
    sendNotification(STATUS_OTHER_GATHERING_LOG_DATA_FOR_REMOTE_UPLOAD);
    std::string text;
    for (const std::string& line : Logger::getInstance()->getLogLines()) {
        text += line + "\n";
    }
    text = OsCommonCode::escapeXmlValue(text);
    sendNotification(STATUS_OTHER_DONE_GATHERING_LOGS_STARTING_UPLOAD);
    return text;
}

// Without runtime data or callbacks the notification is dropped silently, so uploads also work
// when nobody listens.
void SendConfigurationProgress::sendNotification(int code)
{
    if (runtimeData != nullptr && runtimeData->getCallbacks() != nullptr) {
        runtimeData->getCallbacks()->statusUpdate(code);
    }
}

}  // namespace nrv
