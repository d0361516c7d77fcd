/*
 * Compares the proxy held by the present stores with the one the profile asks for, and rewrites
 * the stores when they differ. The check looks at the types first and at the server or URL only
 * once all types match. The fix picks a method by the wanted type and hands ProxyControls an
 * ordered list of steps for each store. Both sides cut the server value with splitServer, so they
 * agree on host and default port.
 */
#include "proxy/httpproxysetting.h"

#include "config/settingelement.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

constexpr int kDefaultPort = 80;

// The server value cut at ":": host alone, or host and port text; anything else is invalid.
bool splitServer(const std::string& server, std::string& host, int& port) {
    const std::vector<std::string> pieces = StringTools::split(server, std::string(":"));
    if (pieces.empty() || pieces.size() > 2) return false;
    host = pieces[0];
    port = pieces.size() == 1 ? kDefaultPort : StringTools::toInt(pieces[1]);
    return true;
}

}  // namespace

HttpProxySetting::HttpProxySetting(RuntimeData* runtimeData, SettingElement* setting)
    : SettingHandlerBase(runtimeData, setting, SETTING_ID), mControls(runtimeData) {}

HttpProxySetting::HttpProxySetting(RuntimeData* runtimeData, SettingElement* setting,
                                   std::vector<std::unique_ptr<ProxySettingsBase>> stores)
    : SettingHandlerBase(runtimeData, setting, SETTING_ID), mControls(runtimeData, std::move(stores)) {}

HttpProxySetting::~HttpProxySetting() = default;

int HttpProxySetting::wantedType() const {
    return mSetting != nullptr ? StringTools::toInt(mSetting->mRequiredValue) : PROXY_TYPE_UNKNOWN;
}

std::string HttpProxySetting::additionalValue() const {
    return mSetting != nullptr ? mSetting->mAdditionalValue : "";
}

// Returns invalid only when the setting itself fails validation; values that cannot be read lead
// to a fix instead. With no store present the lists are empty, no comparison can fail and the
// result is OK, unless a manual server value cannot be split.
int HttpProxySetting::settingNeedsToBeFixed() {
    if (!validateSetting(VALIDATE_REQUIRED_VALUE)) {
        log()->logError("The setting data provided is invalid for configuring the HTTP proxy on this device!");
        return SETTING_RESULT_INVALID;
    }
    const int wanted = wantedType();
    std::vector<int> types;
    if (!mControls.getProxyType(types)) {
        log()->logError("Unable to get the list of proxy types configured by the various proxy setting handlers!  "
                        "Assuming we need to fix...");
        return SETTING_RESULT_NEEDS_FIX;
    }
    // One differing store is enough. A store that could not determine its type reports
    // PROXY_TYPE_UNKNOWN, which differs from the four types that fixSetting can apply and so also
    // asks for a fix.
    for (int type : types) {
        if (type != wanted) return SETTING_RESULT_NEEDS_FIX;
    }
    if (wanted == PROXY_TYPE_MANUAL) return validateAddressAndPort() ? SETTING_RESULT_OK : SETTING_RESULT_NEEDS_FIX;
    if (wanted == PROXY_TYPE_AUTOMATIC_URL) return validateProxyUrl() ? SETTING_RESULT_OK : SETTING_RESULT_NEEDS_FIX;
    return SETTING_RESULT_OK;
}

// False means "needs a fix" to settingNeedsToBeFixed, whether a value differs, a store cannot be
// read or the profile's server value is malformed. In the last case fixManualProxyConfigured
// refuses the same value, so the fix ends as not fixed.
bool HttpProxySetting::validateAddressAndPort() {
    std::string host;
    int wantedPort = 0;
    if (!splitServer(additionalValue(), host, wantedPort)) {
        log()->logError("The proxy server settings in the configuration file were invalid while verifying the proxy "
                        "server address and port!");
        return false;
    }
    std::vector<std::string> addresses;
    if (!mControls.getProxyServerAddress(addresses)) {
        log()->logError("Unable to get the list of proxy server addresses from our setting handlers!  Will fix..");
        return false;
    }
    for (const std::string& address : addresses) {
        if (address != host) return false;
    }
    std::vector<int> ports;
    if (!mControls.getProxyPort(ports)) {
        log()->logError("Unable to get the list of proxy server ports from our setting handlers!  Will attempt to "
                        "fix..");
        return false;
    }
    for (int port : ports) {
        if (port != wantedPort) return false;
    }
    return true;
}

bool HttpProxySetting::validateProxyUrl() {
    std::vector<std::string> urls;
    if (!mControls.getAutomaticProxyUrl(urls)) {
        log()->logError("Unable to get the list of automatic proxy URLs!");
        return false;
    }
    // The comparison is exact text, so a difference in case or a trailing slash counts as a
    // mismatch.
    for (const std::string& url : urls) {
        if (url != additionalValue()) return false;
    }
    return true;
}

int HttpProxySetting::fixSetting() {
    bool fixed = false;
    switch (wantedType()) {
    case PROXY_TYPE_NONE: fixed = fixNoProxyConfigured(); break;
    case PROXY_TYPE_AUTODETECT: fixed = fixAutodetectProxyConfigured(); break;
    case PROXY_TYPE_MANUAL: fixed = fixManualProxyConfigured(); break;
    case PROXY_TYPE_AUTOMATIC_URL: fixed = fixAutomaticProxyWithUrlConfigured(); break;
    // Types that stores may report but a profile cannot request, such as PROXY_TYPE_SYSTEM, end
    // here and no store is touched.
    default:
        log()->logError("Unknown proxy setting of '" + (mSetting != nullptr ? mSetting->mRequiredValue : "") + "'!");
        return SETTING_RESULT_INVALID;
    }
    return fixed ? SETTING_RESULT_FIXED : SETTING_RESULT_NOT_FIXED;
}

bool HttpProxySetting::fixNoProxyConfigured() { return mControls.setProxyType(PROXY_TYPE_NONE); }

bool HttpProxySetting::fixAutodetectProxyConfigured() { return mControls.setProxyType(PROXY_TYPE_AUTODETECT); }

bool HttpProxySetting::fixManualProxyConfigured() {
    // A value that cannot be applied changes nothing: a manual type without its server would cut
    // the desktop off.
    std::string host;
    int port = 0;
    if (!splitServer(additionalValue(), host, port)) {
        log()->logError("The 'additional value' for the HTTP proxy setting was invalid!");
        return false;
    }
    // The type goes first and a store stops at its first failed step, so no server or port is
    // written to a store that refused the type.
    return mControls.changeEachStore({ProxyControls::typeStep(PROXY_TYPE_MANUAL),
                                      ProxyControls::serverAddressStep(host), ProxyControls::portStep(port)});
}

// The URL is passed on as it stands, without the form check that the manual server value gets.
bool HttpProxySetting::fixAutomaticProxyWithUrlConfigured() {
    return mControls.changeEachStore(
        {ProxyControls::typeStep(PROXY_TYPE_AUTOMATIC_URL), ProxyControls::automaticUrlStep(additionalValue())});
}

}  // namespace nrv
