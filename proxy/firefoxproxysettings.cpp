/*
 * Applies proxy settings to every Firefox profile of the user and reads them back as one common
 * value. A set call goes through changeEverywhere, which stops Firefox and then lets
 * setAllProfilePreferences select, edit and write each profile in turn. A get call goes through
 * getAllProfilePreferences and firstProfileValue, which accept a value only if all profiles agree
 * on it; the proxy type has its own loop and reports disagreement as a type of its own. All of
 * them share one helper that holds a single profile's preferences at a time, so even a read
 * changes which profile is selected.
 */
#include "proxy/firefoxproxysettings.h"

#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

namespace pref {
constexpr const char* kType = "network.proxy.type";
constexpr const char* kHttp = "network.proxy.http";
constexpr const char* kSsl = "network.proxy.ssl";
constexpr const char* kHttpPort = "network.proxy.http_port";
constexpr const char* kSslPort = "network.proxy.ssl_port";
constexpr const char* kAutoconfigUrl = "network.proxy.autoconfig_url";
constexpr const char* kNoProxiesOn = "network.proxy.no_proxies_on";
}  // namespace pref

// Firefox numbers network.proxy.type its own way.
struct TypeMapping {
    int proxyType;
    int firefoxValue;
};
// Used in both directions: getProxyType looks up the Firefox value and setProxyType the proxy
// type. A type without an entry here cannot be set.
constexpr TypeMapping kTypeMappings[] = {
    {PROXY_TYPE_NONE, 0},
    {PROXY_TYPE_AUTODETECT, 4},
    {PROXY_TYPE_MANUAL, 1},
    {PROXY_TYPE_AUTOMATIC_URL, 2},
};

bool isDigitsOnly(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

FirefoxProxySettings::FirefoxProxySettings(RuntimeData* runtimeData)
    : ProxySettingsBase(runtimeData), mProfiles(runtimeData) {
    // The profile list is loaded once, at construction. Profiles that Firefox adds later are not
    // seen by this object.
    if (!mProfiles.haveFirefox()) return;
    log()->logDebug("We appear to have Firefox installed...  Attempting to load the configuration information..");
    if (mProfiles.loadConfiguration()) {
        log()->logDebug("The Firefox configuration has been loaded...");
        mConfigurationLoaded = true;
    } else {
        log()->logError("Unable to load the Firefox configuration!");
    }
}

FirefoxProxySettings::~FirefoxProxySettings() = default;

std::string FirefoxProxySettings::name() { return "Firefox"; }

bool FirefoxProxySettings::isAvailable() {
    if (!mProfiles.haveFirefox()) return false;
    // A profiles.ini that exists but could not be loaded still counts as available, so later calls
    // report the failure instead of Firefox being passed over silently. Once loaded, at least one
    // real profile is required.
    return !mConfigurationLoaded || !mProfiles.getProfiles().empty();
}

// Gives a position for log lines only. It counts all sections, so with General, Profile0 and
// Profile1 in that order Profile1 has index 2, not its place among the profiles. An unknown name
// gives -1.
int FirefoxProxySettings::sectionIndex(const std::string& profile) {
    const std::vector<std::string> sections = mProfiles.getProfileNames();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i] == profile) return static_cast<int>(i);
    }
    return -1;
}

// Reads the type of each profile and folds the results into one. A profile that cannot be
// selected, or that holds a value outside the table, makes the whole answer PROXY_TYPE_UNKNOWN,
// since the remaining profiles alone would give a misleading one.
int FirefoxProxySettings::getProxyType() {
    if (!mConfigurationLoaded) {
        log()->logError("No Firefox configuration was loaded while trying to determine the proxy type it is configured "
                        "for!");
        return PROXY_TYPE_UNKNOWN;
    }
    const std::vector<std::string> profiles = mProfiles.getProfiles();
    if (profiles.empty()) {
        log()->logError("There are no profiles defined for the Firefox installation!?");
        return PROXY_TYPE_UNKNOWN;
    }
    int combined = PROXY_TYPE_UNKNOWN;
    bool first = true;
    for (const std::string& profile : profiles) {
        if (!mProfiles.selectProfileByName(profile)) {
            log()->logError("Unable to select the Firefox profile at index " + StringTools::fromInt(sectionIndex(profile)) +
                            "while trying to determine the HTTP proxy types in use!!");
            return PROXY_TYPE_UNKNOWN;
        }
        const std::string value = mProfiles.getPrefsSettingValue(pref::kType, false);
        // Stands when the preference is absent or empty, so a profile that says nothing about the
        // type is reported as PROXY_TYPE_SYSTEM and still takes part in the comparison.
        int type = PROXY_TYPE_SYSTEM;
        if (!StringTools::stringIsEmpty(value)) {
            if (!isDigitsOnly(value)) {
                log()->logError("The proxy type value returned from Firefox wasn't a number!?");
                return PROXY_TYPE_UNKNOWN;
            }
            type = PROXY_TYPE_UNKNOWN;
            for (const TypeMapping& mapping : kTypeMappings) {
                // The comparison is between texts, so a very long run of digits cannot overflow;
                // it simply finds no match.
                if (value == StringTools::fromInt(mapping.firefoxValue)) type = mapping.proxyType;
            }
            if (type == PROXY_TYPE_UNKNOWN) {
                log()->logError("Unknown Firefox proxy type : " + value);
                return PROXY_TYPE_UNKNOWN;
            }
        }
        // The flag is needed because PROXY_TYPE_UNKNOWN, the starting value, would otherwise
        // differ from the first profile's type and give PROXY_TYPE_MULTIPLE at once.
        if (first) {
            combined = type;
            first = false;
        } else if (type != combined) {
            // Once reached, this result stays, because no single profile yields
            // PROXY_TYPE_MULTIPLE. Profiles set to manual, none and manual give MANUAL, then
            // MULTIPLE, then MULTIPLE.
            combined = PROXY_TYPE_MULTIPLE;
        }
    }
    return combined;
}

bool FirefoxProxySettings::setAllProfilePreferences(std::string description, std::string preference,
                                                    std::string value) {
    if (!mConfigurationLoaded) {
        log()->logError("No Firefox configuration was loaded while trying to set the " + description +
                        " it is configured for!");
        return false;
    }
    const std::vector<std::string> profiles = mProfiles.getProfiles();
    if (profiles.empty()) {
        log()->logError("There are no profiles defined for the Firefox installation!?");
        return false;
    }
    for (const std::string& profile : profiles) {
        // Selecting reads the profile's file afresh, so the edit below starts from what is on disk
        // now. This is why Firefox must have ended before this method is called.
        if (!mProfiles.selectProfileByName(profile)) {
            log()->logError("Unable to select the Firefox profile at index " + StringTools::fromInt(sectionIndex(profile)) +
                            ", while trying to set the proxy type to use!");
            return false;
        }
        // Each profile is written before the next one is selected, because selecting replaces the
        // cached lines. If a later profile fails, the earlier ones keep the new value.
        if (!mProfiles.setPrefsSettingValue(preference, value) || !mProfiles.writeActivePrefsSettings()) {
            log()->logError("Failed to set the Firefox profile '" + profile + "' for the " + description + " setting!");
            return false;
        }
    }
    return true;
}

bool FirefoxProxySettings::getAllProfilePreferences(std::string description, std::string preference,
                                                    std::vector<std::string>& values) {
    values.clear();
    if (!mConfigurationLoaded) {
        log()->logError("No Firefox configuration was loaded while trying to get the " + description + "!");
        // True with an empty list means that there was nothing to read. firstProfileValue turns
        // this into a failure for its callers.
        return true;
    }
    for (const std::string& profile : mProfiles.getProfiles()) {
        if (!mProfiles.selectProfileByName(profile)) {
            log()->logError("Unable to select the Firefox profile at index " + StringTools::fromInt(sectionIndex(profile)) +
                            ", while trying to get the " + description + "!");
            return false;
        }
        // A profile without the preference adds an empty string instead of being left out, so it
        // counts as different from a profile that has a value.
        values.push_back(mProfiles.getPrefsSettingValue(preference, false));
    }
    return true;
}

bool FirefoxProxySettings::changeEverywhere(const std::string& description, const std::string& preference,
                                            const std::string& value, const char* failedLine) {
    // This has to come first: a running Firefox would write its own preferences over the change
    // when it exits.
    if (!mProfiles.killRunningInstances()) {
        log()->logError("Unable to kill running Firefox instances when updating settings!");
        return false;
    }
    if (!setAllProfilePreferences(description, preference, value)) {
        log()->logError(failedLine);
        return false;
    }
    return true;
}

bool FirefoxProxySettings::setProxyType(int type) {
    for (const TypeMapping& mapping : kTypeMappings) {
        if (mapping.proxyType == type) {
            // For PROXY_TYPE_MANUAL the text passed on is "1", which the helper writes as a number
            // without quotes.
            return changeEverywhere("proxy type", pref::kType, StringTools::fromInt(mapping.firefoxValue),
                                    "Unable to set the Firefox proxy type to use!");
        }
    }
    log()->logError("Unknown proxy type of '" + StringTools::fromInt(type) + "'!");
    return false;
}

bool FirefoxProxySettings::setProxyPort(int port) {
    const std::string text = StringTools::fromInt(port);
    // Each call stops Firefox and goes through all profiles again, so a browser started between
    // the two is caught as well. If the first call fails, the SSL port is not touched.
    return changeEverywhere("proxy port", pref::kHttpPort, text, "Failed to set the HTTP proxy port!") &&
           changeEverywhere("SSL proxy port", pref::kSslPort, text, "Failed to set the HTTPS proxy port!");
}

bool FirefoxProxySettings::setProxyServerAddress(std::string address) {
    return changeEverywhere("proxy server address", pref::kHttp, address, "Failed to set the HTTP proxy server!") &&
           changeEverywhere("SSL proxy server address", pref::kSsl, address, "Failed to set the HTTPS proxy server!");
}

bool FirefoxProxySettings::setAutomaticProxyUrl(std::string url) {
    return changeEverywhere("automatic proxy URL", pref::kAutoconfigUrl, url,
                            "Unable to set the automatic proxy URL for Firefox!");
}

// Each pair holds a preference name and the line to log if it cannot be removed. The removals
// happen in memory and are followed by a single write, so when one of them fails the file on disk
// stays as it was.
bool FirefoxProxySettings::removeFromSelected(const std::vector<std::pair<const char*, const char*>>& preferences) {
    if (!mProfiles.killRunningInstances()) {
        log()->logError("Unable to kill running Firefox instances when updating settings!");
        return false;
    }
    for (const auto& preference : preferences) {
        // A preference that is not among the cached lines counts as a failure, not as one that is
        // already reset.
        if (!mProfiles.removePrefsSetting(preference.first)) {
            log()->logError(preference.second);
            return false;
        }
    }
    return mProfiles.writeActivePrefsSettings();
}

bool FirefoxProxySettings::resetProxyPort() {
    // Both ports go in one list, so they disappear from the file in the same write.
    return removeFromSelected({{pref::kHttpPort, "Unable to reset the HTTP proxy port value!"},
                               {pref::kSslPort, "Unable to reset the HTTPS proxy port value!"}});
}

bool FirefoxProxySettings::resetProxyServerAddress() {
    return removeFromSelected({{pref::kHttp, "Unable to reset the HTTP proxy server address!"},
                               {pref::kSsl, "Unable to reset the HTTPS proxy server address!"}});
}

bool FirefoxProxySettings::resetAutomaticProxyUrl() {
    return removeFromSelected({{pref::kAutoconfigUrl, "Unable to reset the automatic proxy URL for Firefox!"}});
}

bool FirefoxProxySettings::resetProxyIgnoredHosts() {
    return removeFromSelected({{pref::kNoProxiesOn, "Unable to reset the ignored hosts list for the Firefox proxy!"}});
}

bool FirefoxProxySettings::firstProfileValue(const char* description, const char* preference, std::string& value,
                                             const char* noValue) {
    std::vector<std::string> values;
    // Here false means that a profile could not be selected; that case has already been logged.
    if (!getAllProfilePreferences(description, preference, values)) return false;
    if (values.empty()) {
        // Nothing to hand back: the caller would otherwise compare a made-up value.
        log()->logDebug(noValue);
        return false;
    }
    // Every profile is compared with what the setting wants through this one value: profiles
    // that disagree must not pass as the first one's value.
    for (const std::string& other : values) {
        // For the ports "8080", "8080" and "" the third differs and the call fails, and value
        // keeps what the caller had in it.
        if (other != values.front()) {
            log()->logDebug(std::string("The Firefox profiles hold different values for the ") + description + ".");
            return false;
        }
    }
    // If no profile has the preference, all entries are empty strings and agree, so the caller
    // gets "" together with true.
    value = values.front();
    return true;
}

bool FirefoxProxySettings::getProxyPort(int& port) {
    std::string value;
    // Only the HTTP port is read back, although setProxyPort writes the SSL port too.
    if (!firstProfileValue("proxy port", pref::kHttpPort, value, "No proxy ports were returned!")) {
        log()->logError("Unable to get the current proxy port(s) in use.");
        return false;
    }
    port = StringTools::toInt(value);
    return true;
}

bool FirefoxProxySettings::getProxyServerAddress(std::string& address) {
    if (!firstProfileValue("proxy server address", pref::kHttp, address, "No proxy server addresses were returned!")) {
        log()->logError("Unable to get the current proxy address in use.");
        return false;
    }
    return true;
}

bool FirefoxProxySettings::getAutomaticProxyUrl(std::string& url) {
    if (!firstProfileValue("automatic proxy server URL", pref::kAutoconfigUrl, url,
                           "No proxy server URLs were returned!")) {
        log()->logError("Unable to get the current proxy address in use.");
        return false;
    }
    return true;
}

// The credential calls and the two ignored-hosts calls below return false without touching their
// arguments or stopping Firefox.
bool FirefoxProxySettings::getProxyUsername(std::string&) { return false; }
bool FirefoxProxySettings::setProxyUsername(std::string) { return false; }
bool FirefoxProxySettings::resetProxyUsername() { return false; }
bool FirefoxProxySettings::getProxyPassword(std::string&) { return false; }
bool FirefoxProxySettings::setProxyPassword(std::string) { return false; }
bool FirefoxProxySettings::resetProxyPassword() { return false; }
bool FirefoxProxySettings::getProxyIgnoredHosts(std::vector<std::string>&) { return false; }
bool FirefoxProxySettings::setProxyIgnoredHosts(std::vector<std::string>) { return false; }

}  // namespace nrv
