/*
 * Reads and writes the desktop's HTTP proxy in GConf, one key per value, through a database helper
 * whose path is looked up in the constructor. When that lookup finds no path, key operations stop
 * before their database call. The getters, setters and resets hand a lambda to keyOperation, which
 * adds the shared path check, logging and sync. The proxy type is worked out from the use flag and
 * the host key, and setProxyType changes those same keys. The manual host and the automatic URL
 * share one key, so writing either replaces the other.
 */
#include "proxy/gconfproxysettings.h"

#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

namespace key {
// The use flag and the host together carry the proxy type. The authentication flag stands apart
// from the user and password keys, so storing credentials here does not switch authentication on.
constexpr const char* kUseHttpProxy = "/system/http_proxy/use_http_proxy";
constexpr const char* kHost = "/system/http_proxy/host";
constexpr const char* kPort = "/system/http_proxy/port";
constexpr const char* kIgnoreHosts = "/system/http_proxy/ignore_hosts";
constexpr const char* kUseAuthentication = "/system/http_proxy/use_authentication";
constexpr const char* kAuthenticationUser = "/system/http_proxy/authentication_user";
constexpr const char* kAuthenticationPassword = "/system/http_proxy/authentication_password";
}  // namespace key

const char* boolText(bool value) { return value ? "true" : "false"; }

// The host key holds an automatic configuration URL or a manual proxy host. A host name may
// itself begin with "http" ("httpproxy.example.org"); only a URL carries "://".
bool holdsUrl(const std::string& host) {
    return StringTools::startsWith(host, "http") && host.find("://") != std::string::npos;
}

}  // namespace

// The lookup is a blocking D-Bus call made during construction, so creating this object can take
// as long as the GConf server needs to answer or to time out. Failure is only logged at debug
// level and leaves mDatabasePath empty, which the other methods read as "no GConf here".
GConfProxySettings::GConfProxySettings(RuntimeData* runtimeData)
    : ProxySettingsBase(runtimeData), mServer(runtimeData), mDatabase(runtimeData) {
    std::string path;
    // A call that succeeds with an empty path is treated like a failed one, because an empty
    // mDatabasePath is the mark of an absent database.
    if (mServer.getDefaultDatabase(path) && !StringTools::stringIsEmpty(path)) {
        mDatabasePath = path;
        mDatabase.setDatabasePath(path);
        log()->logDebug("Using GConf database path : " + path);
    } else {
        log()->logDebug("Unable to get the default database path!  Is GConf with the D-Bus extension running?  Or is "
                        "it no supported on this platform?  Ignoring...");
    }
}

GConfProxySettings::~GConfProxySettings() = default;

std::string GConfProxySettings::name() { return "GConf"; }

// mDatabasePath is assigned only in the constructor, so the answer stays the same for the object's
// whole life. A GConf service that appears later is noticed only by a new object.
bool GConfProxySettings::isAvailable() { return !StringTools::stringIsEmpty(mDatabasePath); }

// The lambda runs before this method returns, which is why callers may capture their parameters by
// reference. failedLine is built by the caller before anything is sent, so its text exists even
// when the call succeeds and must not hold a value that has to stay out of the logs.
bool GConfProxySettings::keyOperation(const char* noDatabaseLine, const std::string& failedLine, bool changes,
                                      const std::function<bool()>& call) {
    // On this path call is not run, so a getter's output parameter keeps whatever the caller had
    // put in it.
    if (StringTools::stringIsEmpty(mDatabasePath)) {
        log()->logError(noDatabaseLine);
        return false;
    }
    if (!call()) {
        log()->logError(failedLine);
        return false;
    }
    // For a change, the result is that of the sync request. If the sync is refused, false is
    // returned without failedLine being logged, although the write itself had already succeeded.
    // Reads pass changes as false and skip the sync.
    return changes ? mDatabase.suggestSync() : true;
}

int GConfProxySettings::getProxyType() {
    bool inUse = false;
    if (!getProxyUseState(inUse)) {
        log()->logDebug("Unable to determine the enable/disable proxy server state though GConf.   GConf may not be "
                        "supported on this Linux variant.");
        return PROXY_TYPE_UNKNOWN;
    }
    // The host key is not looked at when the flag is off, so a host left behind by an earlier
    // setting does not matter.
    if (!inUse) return PROXY_TYPE_NONE;
    std::string host;
    if (!getAutomaticProxyUrl(host)) {
        log()->logError("Unable to determine if an automatic proxy URL is in use!");
        return PROXY_TYPE_UNKNOWN;
    }
    if (StringTools::stringIsEmpty(host)) return PROXY_TYPE_AUTODETECT;
    return holdsUrl(host) ? PROXY_TYPE_AUTOMATIC_URL : PROXY_TYPE_MANUAL;
}

// Writes the use flag first, and leaves the host key untouched if that fails. Every type other
// than none turns the flag on.
bool GConfProxySettings::setProxyType(int type) {
    if (!setProxyUseState(type != PROXY_TYPE_NONE)) return false;
    // Autodetect is read back from an empty host key; a host left from an earlier setting would
    // make it read as manual or by URL for ever.
    if (type == PROXY_TYPE_AUTODETECT) return resetProxyServerAddress();
    // For the manual and URL types only the flag has been set at this point. With an empty host
    // key the store would still read back as autodetect until setProxyServerAddress or
    // setAutomaticProxyUrl fills it, so those calls have to follow.
    return true;
}

bool GConfProxySettings::getProxyPort(int& port) {
    return keyOperation("No GConf database path was defined while trying to get the proxy port!",
                        "Unable to get the current proxy port in use!", false,
                        [&] { return mDatabase.getInteger(key::kPort, port); });
}

// The port has a key of its own and plays no part in getProxyType, so changing or resetting it
// cannot alter the derived type.
bool GConfProxySettings::setProxyPort(int port) {
    return keyOperation("No GConf database path was defined while trying to set the proxy port!",
                        "Unable to set the HTTP proxy port to : " + StringTools::fromInt(port), true,
                        [&] { return mDatabase.setInteger(key::kPort, port); });
}

// Unsetting removes the stored value instead of writing a number such as 0 or 80; the other reset
// methods work the same way on their keys.
bool GConfProxySettings::resetProxyPort() {
    return keyOperation("No GConf database path was defined while trying to reset the proxy port to defaults!",
                        "Unable to reset the proxy port that is in use!", true,
                        [&] { return mDatabase.unset(key::kPort); });
}

bool GConfProxySettings::getProxyServerAddress(std::string& address) {
    return keyOperation("No GConf database path was defined while trying to get the proxy server address!",
                        "Unable to get the current host address for the HTTP proxy server!", false,
                        [&] { return mDatabase.getString(key::kHost, address); });
}

// Writing the host can change the derived type as well: with the use flag on, a plain name makes
// it manual and a value that holdsUrl accepts makes it automatic.
bool GConfProxySettings::setProxyServerAddress(std::string address) {
    return keyOperation("No GConf database path was defined while trying to set the proxy address!",
                        "Unable to set the current proxy host to : " + address, true,
                        [&] { return mDatabase.setString(key::kHost, address); });
}

// setProxyType relies on this to reach autodetect, so it has to clear the host key and not merely
// write a default host into it.
bool GConfProxySettings::resetProxyServerAddress() {
    return keyOperation("No GConf database path was defined while trying to reset the proxy server address!",
                        "Unable to reset the current host address for the HTTP proxy server!", true,
                        [&] { return mDatabase.unset(key::kHost); });
}

// The URL getter returns the raw host key, so with a manual proxy it yields the host name. Call
// getProxyType first to know which of the two was read.
bool GConfProxySettings::getAutomaticProxyUrl(std::string& url) { return getProxyServerAddress(url); }

bool GConfProxySettings::setAutomaticProxyUrl(std::string url) { return setProxyServerAddress(url); }

// Clears the manual host too, since the key is shared. With the use flag still on, the store then
// reads as autodetect.
bool GConfProxySettings::resetAutomaticProxyUrl() { return resetProxyServerAddress(); }

bool GConfProxySettings::getProxyUsername(std::string& name) {
    return keyOperation("No GConf database path was defined while trying to get the proxy username!",
                        "Unable to get the proxy username!", false,
                        [&] { return mDatabase.getString(key::kAuthenticationUser, name); });
}

// The failure text leaves out the value, unlike those for the host and the port, which append it.
bool GConfProxySettings::setProxyUsername(std::string name) {
    return keyOperation("No GConf database path was defined while trying to set the proxy username!",
                        "Unable to set the proxy username.", true,
                        [&] { return mDatabase.setString(key::kAuthenticationUser, name); });
}

bool GConfProxySettings::resetProxyUsername() {
    return keyOperation("No GConf database path was defined while trying to reset the proxy username!",
                        "Unable to reset the proxy username to defaults!", true,
                        [&] { return mDatabase.unset(key::kAuthenticationUser); });
}

bool GConfProxySettings::getProxyPassword(std::string& password) {
    return keyOperation("No GConf database path was defined while trying to get the proxy password!",
                        "Unable to get the proxy password!", false,
                        [&] { return mDatabase.getString(key::kAuthenticationPassword, password); });
}

bool GConfProxySettings::setProxyPassword(std::string password) {
    return keyOperation("No GConf database path was defined while trying to set the proxy password!",
                        "Unable to set the proxy password!", true,
                        [&] { return mDatabase.setString(key::kAuthenticationPassword, password); });
}

bool GConfProxySettings::resetProxyPassword() {
    return keyOperation("No GConf database path was defined while trying to reset the proxy password!",
                        "Unable to reset the proxy password to defaults!", true,
                        [&] { return mDatabase.unset(key::kAuthenticationPassword); });
}

bool GConfProxySettings::getProxyIgnoredHosts(std::vector<std::string>& hosts) {
    return keyOperation("No GConf database path was defined while trying to get the ignored hosts list!",
                        "Unable to get the list of ignored hosts for the HTTP proxy!", false,
                        [&] { return mDatabase.getStringArray(key::kIgnoreHosts, hosts); });
}

bool GConfProxySettings::setProxyIgnoredHosts(std::vector<std::string> hosts) {
    return keyOperation("No GConf database path was defined while trying to set the ignored hosts list!",
                        "Unable to set the list of ignored hosts for the HTTP proxy!", true, [&] {
                            // With an empty list this ends in the same unset call as
                            // resetProxyIgnoredHosts, and a failure is still logged as a failed
                            // set.
                            return hosts.empty() ? mDatabase.unset(key::kIgnoreHosts)
                                                 : mDatabase.setStringArray(key::kIgnoreHosts, hosts);
                        });
}

bool GConfProxySettings::resetProxyIgnoredHosts() {
    return keyOperation("No GConf database path was defined while trying to reset the ignored hosts list!",
                        "Unable to reset the list of ignored hosts for the HTTP proxy!", true,
                        [&] { return mDatabase.unset(key::kIgnoreHosts); });
}

// Together with getProxyUseState this is the half of the type that setProxyType and getProxyType
// keep outside the host key. Turning the flag off keeps host and port stored, so turning it on
// again brings the earlier proxy back.
bool GConfProxySettings::setProxyUseState(bool inUse) {
    return keyOperation("No GConf database path was defined while trying to set the proxy state!",
                        std::string("Failed to set the enable/disable proxy setting to : ") + boolText(inUse), true,
                        [&] { return mDatabase.setBoolean(key::kUseHttpProxy, inUse); });
}

bool GConfProxySettings::getProxyUseState(bool& inUse) {
    return keyOperation("No GConf database path was defined while trying to get the proxy state!",
                        "Failed to get the enable/disable proxy setting value!", false,
                        [&] { return mDatabase.getBoolean(key::kUseHttpProxy, inUse); });
}

// Changes only the flag; user and password stay in their own keys and have to be written
// separately.
bool GConfProxySettings::setAuthenticationUseState(bool inUse) {
    return keyOperation(
        "No GConf database path was defined while trying to set the proxy authentication use state!",
        std::string("Failed to set the use authentication state to : ") + boolText(inUse), true,
        [&] { return mDatabase.setBoolean(key::kUseAuthentication, inUse); });
}

bool GConfProxySettings::getAuthenticationUseState(bool& inUse) {
    return keyOperation(
        "No GConf database path was defined while trying to get the proxy authentication use state!",
        "Failed to get the current enable/disable state of using authentication with an HTTP proxy!", false,
        [&] { return mDatabase.getBoolean(key::kUseAuthentication, inUse); });
}

}  // namespace nrv
