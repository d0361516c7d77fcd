/*
 * Fetches a page, then judges it by status, content and expected text, stopping at the first check
 * that settles the answer. Each way to fail logs its own error, so the log tells a bad status from
 * a blank page or a missing text.
 */
#include "settings/urlvalidationhelper.h"

#include "config/networkelement.h"
#include "linux/oshttphandler.h"
#include "util/logger.h"
#include "util/regextools.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

UrlValidationHelper::UrlValidationHelper(RuntimeData* runtimeData) : runtimeData(runtimeData) {}

bool UrlValidationHelper::urlIsValid(std::string url, std::string expected)
{
    Logger* log = Logger::getInstance();
    NetworkElement* root = runtimeData != nullptr ? runtimeData->getConfigurationData() : nullptr;
    // Covers both a null runtime and a runtime without a configuration; the fetch below reads from
    // both.
    if (root == nullptr) {
        log->logError("Our runtime data is in an invalid state in urlIsValid()!");
        return false;
    }
    OsHttpHandler http(runtimeData->getAppName(), runtimeData->getAppVersion());
    RegexTools regex;

    // The configuration's flag is handed over inverted. The status is read after the fetch because
    // it belongs to that request.
    const std::string page = http.getWebPage(url, !root->mEnforceHttpsScv);
    const int status = http.getResponseCode();
    // Only exactly 200 passes, so a final 204 or 302 fails too.
    if (status != 200) {
        log->logError("The web page at '" + url +
                      "' could not be validated because it didn't return a 200 result code!  The result code "
                      "returned was " + StringTools::fromInt(status) + ".");
        return false;
    }
    if (StringTools::stringIsEmpty(page)) {
        log->logError("The web server returned a 200 result code, but the resulting page appears to be blank!");
        return false;
    }
    // The literal match comes first, so an expected text holding pattern characters (a dot, a
    // question mark) still validates a page that contains it as written.
    if (page.find(expected) != std::string::npos) {
        return true;
    }
    log->logInfo("Failed to find a 'straight' match for : " + expected);
    if (regex.regexMatch(page, expected)) {
        return true;
    }
    log->logError("Failed to find a 'regex' match for : " + expected);
    return false;
}

}  // namespace nrv
