/*
 * Compares the machine's clock with a time fetched over HTTP. settingNeedsToBeFixed first settles
 * the timestamp URL, then getDateFromUrl downloads the document and parses it into serverTime, and
 * systemClockNeedsToBeFixed compares that member with the current time, so the download has to
 * come before the comparison. A pass is remembered in the runtime's clockCheckDone, the flag the
 * base class's date check also uses, so a pass by one spares the other its comparison.
 */
#include "settings/checksystemclockbyurlsetting.h"

#include <memory>

#include "config/networkelement.h"
#include "config/resourceparser.h"
#include "config/settingelement.h"
#include "linux/oshttphandler.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

constexpr unsigned long kCheckSystemClockByUrl = 80024;
// Applied to the UTC and then the local reading. With the server at 12:00, UTC at 20:00 and local
// time at 15:00, UTC is 8 hours off and fails, local is 3 hours off and passes, so the clock is
// accepted.
constexpr unsigned int kAllowedHours = 7;
const char* const kUploadEndpoint = "pipe/postData.php";

Logger* log()
{
    return Logger::getInstance();
}

}  // namespace

CheckSystemClockByUrlSetting::CheckSystemClockByUrlSetting(RuntimeData* runtime, SettingElement* setting)
    : CheckSystemClockSetting(runtime, setting, kCheckSystemClockByUrl), serverTime(runtime)
{
}

// Without a configuration the answer is false; only a configuration with mEnforceHttpsScv off
// makes it true. Both downloads, system_config.xml and the timestamp document, use it.
bool CheckSystemClockByUrlSetting::ignoreCertificateErrors()
{
    NetworkElement* configuration = mRuntime != nullptr ? mRuntime->getConfigurationData() : nullptr;
    return configuration != nullptr && !configuration->mEnforceHttpsScv;
}

int CheckSystemClockByUrlSetting::settingNeedsToBeFixed()
{
    if (mRuntime == nullptr) {
        log()->logError("Our runtime data is invalid while checking if the clock setting is valid!");
        return SETTING_RESULT_INVALID;
    }
    // The base class asks for the additional value at this point; here that value may be empty,
    // because getTimestampUrl has other sources.
    if (!validateSetting(VALIDATE_REQUIRED_VALUE)) {
        return SETTING_RESULT_INVALID;
    }
    if (mRuntime->clockCheckDone) {
        log()->logDebug("Clock check was already completed once, skipping it.");
        return SETTING_RESULT_OK;
    }
    std::string url = getTimestampUrl();
    if (StringTools::stringIsEmpty(url)) {
        log()->logError("There was no URL specified to check the device's clock against!");
        return SETTING_RESULT_INVALID;
    }
    log()->logDebug("Getting the correct time from : " + url);
    // A failed download counts as a clock to fix, not as a configuration error, and leaves
    // clockCheckDone unset, so the next check tries again.
    if (!getDateFromUrl(url)) {
        log()->logDebug("Failed to get the current date/time from the available URL.  Returning that the clock needs "
                        "to be fixed.");
        return SETTING_RESULT_NEEDS_FIX;
    }
    // Either reading is enough to pass, whereas the date check of the base class needs both.
    if (systemClockNeedsToBeFixed(true)) {
        log()->logDebug("Clock didn't match on UTC time.  Trying local time...");
        if (systemClockNeedsToBeFixed(false)) {
            log()->logInfo("The clock on this machine didn't fall within the allowable variance of the clock on the "
                           "server.  The user will need to fix it.");
            return SETTING_RESULT_NEEDS_FIX;
        }
    }
    log()->logDebug("The local clock appears to be correct.  It doesn't need to be fixed.");
    mRuntime->clockCheckDone = true;
    return SETTING_RESULT_OK;
}

std::string CheckSystemClockByUrlSetting::getTimestampUrl()
{
    if (!StringTools::stringIsEmpty(mSetting->mAdditionalValue)) {
        return mSetting->mAdditionalValue;
    }
    if (!StringTools::stringIsEmpty(mSetting->mUnenforcedValue)) {
        return mSetting->mUnenforcedValue;
    }
    NetworkElement* configuration = mRuntime->getConfigurationData();
    if (configuration == nullptr) {
        return mSetting->mUnenforcedValue;
    }
    if (!StringTools::stringIsEmpty(configuration->mRefreshUrl)) {
        return getTimestampUrlFromSystemConfig(stripRefreshUrl(configuration->mRefreshUrl));
    }
    if (StringTools::stringIsEmpty(configuration->mServerAddress)) {
        return "";
    }
    return getTimestampUrlFromSystemConfig(chopServerAddressUrl(configuration->mServerAddress));
}

// Keeps the text up to and including the last slash: in 'a/b/c.xml' that is index 3, so the first
// 4 characters, 'a/b/', remain. Without a slash, or with its only one in front, the text comes
// back unchanged.
std::string CheckSystemClockByUrlSetting::stripRefreshUrl(std::string url)
{
    if (StringTools::stringIsEmpty(url)) {
        log()->logError("The URL provided to stripRefreshUrl was empty!");
        return "";
    }
    std::size_t slash = url.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        log()->logWarning("The refresh URL didn't appear to be a valid URL!  Value : " + url);
        return url;
    }
    return url.substr(0, slash + 1);
}

// Cuts out the upload endpoint, matched without regard to case: 'a/pipe/postData.php' has it at
// index 2, so 17 characters go and 'a/' stays. An address without it is returned whole.
std::string CheckSystemClockByUrlSetting::chopServerAddressUrl(std::string address)
{
    std::size_t at = StringTools::findInsensitiveInString(address, kUploadEndpoint);
    if (at == std::string::npos) {
        return address;
    }
    return address.erase(at, std::string(kUploadEndpoint).size());
}

std::string CheckSystemClockByUrlSetting::getTimestampUrlFromSystemConfig(std::string base)
{
    if (mRuntime == nullptr || mRuntime->getConfigurationData() == nullptr) {
        log()->logError("The runtime data isn't properly configured for calling getTimestampUrlFromSystemConfig()!");
        return "";
    }
    if (StringTools::stringIsEmpty(base)) {
        log()->logError("The URL provided to get the system_config.xml file was empty!");
        return "";
    }
    if (!StringTools::endsWith(base, "/")) {
        base += "/";
    }
    OsHttpHandler http(mRuntime->getAppName(), mRuntime->getAppVersion());
    std::string body = http.getWebPage(base + "system_config.xml", "", "", "", ignoreCertificateErrors(), "");
    if (http.getResponseCode() != 200) {
        log()->logError("Error while getting the timestamp URL.  HTTP response code : " +
                        std::to_string(http.getResponseCode()));
        log()->logDebug("Web page result data : " + body);
        return "";
    }
    return base + getTimestampFileFromSystemConfig(body);
}

// Gives only the value of timestamp_file; the caller puts base in front, so 'a/' and 't.txt'
// become 'a/t.txt'.
std::string CheckSystemClockByUrlSetting::getTimestampFileFromSystemConfig(std::string text)
{
    ResourceParser parser("", false, "=");
    parser.parseString(text);
    std::string value = parser.getByName("timestamp_file");
    log()->logDebug("System Config provided timestamp file : " + value);
    return value;
}

bool CheckSystemClockByUrlSetting::getDateFromUrl(std::string url)
{
    if (mRuntime == nullptr || mRuntime->getConfigurationData() == nullptr) {
        log()->logError("Our runtime data is in an invalid state in getDateFromUrl()!");
        return false;
    }
    OsHttpHandler http(mRuntime->getAppName(), mRuntime->getAppVersion());
    std::string body = http.getWebPage(url, ignoreCertificateErrors());
    int status = http.getResponseCode();
    if (StringTools::stringIsEmpty(body) || status != 200) {
        log()->logError("The call to '" + url + "' did not result in any data coming back!  Error code (if any) : " +
                        std::to_string(status > 0 ? status : -1));
        return false;
    }
    // The result lands in serverTime for the comparison; line breaks are removed first so that the
    // parser gets the date text without them.
    return serverTime.fromDateString(StringTools::stripCrLf(body));
}

bool CheckSystemClockByUrlSetting::systemClockNeedsToBeFixed(bool utc)
{
    std::unique_ptr<DateTimeHelper> now(DateTimeHelper::now(mRuntime, utc));
    // No current time counts as a clock to fix.
    if (!now) {
        log()->logError("Unable to get the current date/time as an object!");
        return true;
    }
    log()->logDebug(utc ? "Checking time based on the UTC value..." : "Checking time based on the local clock value...");
    log()->logDebug(now->toString());
    log()->logDebug("Now (server) : " + serverTime.toString());
    if (serverTime.withinHourRange(now.get(), kAllowedHours)) {
        log()->logDebug("The current date/time is the same as or later than the one from the server.  We are good.");
        return false;
    }
    log()->logDebug("The current date/time is older than the one from the server.  We need to fix the clock.");
    return true;
}

}  // namespace nrv
