/*
 * Translates the proxy settings into reads, writes and resets of single dconf keys through
 * DConfHelper, and passes a failed step on to the caller. The proxy type is spread over two keys:
 * the mode, and the automatic configuration URL that tells the two automatic types apart, so a
 * change to either key can change the type that is read back. Operations that cover both the http
 * and the https key stop at the first failure and do not put back a key they have already changed.
 */
#include "proxy/dconfproxysettings.h"

#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

namespace key {
constexpr const char* kMode = "/system/proxy/mode";
constexpr const char* kAutoconfigUrl = "/system/proxy/autoconfig-url";
constexpr const char* kHttpHost = "/system/proxy/http/host";
constexpr const char* kHttpsHost = "/system/proxy/https/host";
constexpr const char* kHttpPort = "/system/proxy/http/port";
constexpr const char* kHttpsPort = "/system/proxy/https/port";
constexpr const char* kIgnoreHosts = "/system/proxy/ignore-hosts";
}  // namespace key

// These words are both written to the mode key and compared with what is read from it, so their
// spelling is part of the stored format.
constexpr const char* kModeNone = "none";
constexpr const char* kModeAuto = "auto";
constexpr const char* kModeManual = "manual";

}  // namespace

DConfProxySettings::DConfProxySettings(RuntimeData* runtimeData)
    : ProxySettingsBase(runtimeData), mDConf(runtimeData) {}

DConfProxySettings::~DConfProxySettings() = default;

std::string DConfProxySettings::name() { return "DConf"; }

bool DConfProxySettings::isAvailable() { return mDConf.findDConfExe(false); }

// The mode alone settles "none" and "manual"; "auto" needs a second read. For example, mode "auto"
// with an empty URL gives PROXY_TYPE_AUTODETECT, and the same mode with a URL stored gives
// PROXY_TYPE_AUTOMATIC_URL. A key that cannot be read gives PROXY_TYPE_UNKNOWN, which keeps a
// failed read apart from a proxy that is switched off.
int DConfProxySettings::getProxyType() {
    std::string mode;
    if (!mDConf.readStringKey(key::kMode, mode)) {
        log()->logError("Unable to determine the current proxy type setting for DConf!");
        return PROXY_TYPE_UNKNOWN;
    }
    if (mode == kModeNone) return PROXY_TYPE_NONE;
    if (mode == kModeManual) return PROXY_TYPE_MANUAL;
    if (mode == kModeAuto) {
        std::string url;
        // A failed read must not be treated as an empty URL, because that would report autodetect
        // for a desktop that may be configured by URL.
        if (!mDConf.readStringKey(key::kAutoconfigUrl, url)) {
            log()->logError("Unable to determine if this proxy is automatic, or automatic by URL!");
            return PROXY_TYPE_UNKNOWN;
        }
        return StringTools::stringIsEmpty(url) ? PROXY_TYPE_AUTODETECT : PROXY_TYPE_AUTOMATIC_URL;
    }
    // Reached when the mode was read but is none of the three known words.
    log()->logError("Unable to determine the current proxy type for DConf!");
    return PROXY_TYPE_UNKNOWN;
}

bool DConfProxySettings::setProxyType(int type) {
    switch (type) {
    case PROXY_TYPE_NONE: return mDConf.writeStringKey(key::kMode, kModeNone);
    case PROXY_TYPE_AUTODETECT:
        // "auto" with a URL left over from an earlier setting reads back as configuration by
        // URL; without the reset the check would never find autodetect again.
        return mDConf.writeStringKey(key::kMode, kModeAuto) && mDConf.resetKey(key::kAutoconfigUrl);
    case PROXY_TYPE_MANUAL: return mDConf.writeStringKey(key::kMode, kModeManual);
    // This writes the same mode as autodetect. The type reads back as configuration by URL only
    // while the URL key is not blank, so setAutomaticProxyUrl has to supply the URL.
    case PROXY_TYPE_AUTOMATIC_URL: return mDConf.writeStringKey(key::kMode, kModeAuto);
    default:
        log()->logError("Unknown proxy type of '" + StringTools::fromInt(type) + "'!");
        return false;
    }
}

bool DConfProxySettings::getProxyPort(int& port) {
    std::string text;
    if (!mDConf.readIntKeyAsString(key::kHttpPort, text)) {
        log()->logError("Unable to get the port for the HTTP proxy!");
        return false;
    }
    // The caller's port is assigned only after a successful read, so it keeps its old value when
    // false is returned.
    port = StringTools::toInt(text);
    return true;
}

bool DConfProxySettings::setProxyPort(int port) {
    // The check comes before either write, so a negative port changes nothing. Zero passes.
    if (port < 0) {
        log()->logError("The proxy port cannot be set less than 0!");
        return false;
    }
    const std::string text = StringTools::fromInt(port);
    if (!mDConf.writeIntKeyAsString(key::kHttpPort, text)) {
        log()->logError("Unable to set the port for the HTTP proxy!");
        return false;
    }
    // The http key already holds the new port here, so a failure leaves the two keys different
    // until a later call succeeds.
    if (!mDConf.writeIntKeyAsString(key::kHttpsPort, text)) {
        log()->logError("Unable to set the port for the HTTPS proxy!");
        return false;
    }
    return true;
}

bool DConfProxySettings::resetProxyPort() {
    // The https key is reset only if the http reset succeeded.
    return mDConf.resetKey(key::kHttpPort) && mDConf.resetKey(key::kHttpsPort);
}

bool DConfProxySettings::getProxyServerAddress(std::string& address) {
    return mDConf.readStringKey(key::kHttpHost, address);
}

bool DConfProxySettings::setProxyServerAddress(std::string address) {
    if (!mDConf.writeStringKey(key::kHttpHost, address)) {
        log()->logError("Unable to set the HTTP proxy host!");
        return false;
    }
    if (!mDConf.writeStringKey(key::kHttpsHost, address)) {
        log()->logError("Unable to set the HTTPS proxy host!");
        return false;
    }
    return true;
}

bool DConfProxySettings::resetProxyServerAddress() {
    if (!mDConf.resetKey(key::kHttpHost)) {
        log()->logError("Failed to reset the HTTP proxy server address to its default!");
        return false;
    }
    if (!mDConf.resetKey(key::kHttpsHost)) {
        log()->logError("Failed to reset the HTTPSproxy server address to its default!");
        return false;
    }
    return true;
}

bool DConfProxySettings::getAutomaticProxyUrl(std::string& url) { return mDConf.readStringKey(key::kAutoconfigUrl, url); }

bool DConfProxySettings::setAutomaticProxyUrl(std::string url) { return mDConf.writeStringKey(key::kAutoconfigUrl, url); }

bool DConfProxySettings::resetAutomaticProxyUrl() { return mDConf.resetKey(key::kAutoconfigUrl); }

// The credential calls leave their arguments untouched and return false, so a caller cannot take
// an unchanged string for a stored value.
bool DConfProxySettings::getProxyUsername(std::string&) { return false; }
bool DConfProxySettings::setProxyUsername(std::string) { return false; }
bool DConfProxySettings::resetProxyUsername() { return false; }
bool DConfProxySettings::getProxyPassword(std::string&) { return false; }
bool DConfProxySettings::setProxyPassword(std::string) { return false; }
bool DConfProxySettings::resetProxyPassword() { return false; }

bool DConfProxySettings::getProxyIgnoredHosts(std::vector<std::string>& hosts) {
    return mDConf.readStringArray(key::kIgnoreHosts, hosts);
}

bool DConfProxySettings::setProxyIgnoredHosts(std::vector<std::string> hosts) {
    return mDConf.writeStringArray(key::kIgnoreHosts, hosts);
}

bool DConfProxySettings::resetProxyIgnoredHosts() { return mDConf.resetKey(key::kIgnoreHosts); }

}  // namespace nrv
