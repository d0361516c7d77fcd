/*
 * Applies one proxy change to a list of stores and collects their current values. Changes are
 * expressed as steps, each a failure text and a function, and run through changeEachStore;
 * single-value setters and resets are lists of one step. Reads go through getAll, or through
 * getProxyType for the type. Stores that are not available are skipped in both directions. Changes
 * carry on with the next store after a refusal, whereas reads give up at the first failure.
 */
#include "proxy/proxycontrols.h"

#include <utility>

#include "proxy/dconfproxysettings.h"
#include "proxy/firefoxproxysettings.h"
#include "proxy/gconfproxysettings.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

struct TypeText {
    int type;
    const char* text;
};
// Searched by type value, so the order of the entries does not matter. PROXY_TYPE_UNKNOWN has no
// entry and gets the fallback text of proxyTypeToString.
constexpr TypeText kTypeTexts[] = {
    {PROXY_TYPE_NONE, "No proxy"},
    {PROXY_TYPE_AUTODETECT, "Autodetect proxy"},
    {PROXY_TYPE_MANUAL, "Manual proxy"},
    {PROXY_TYPE_AUTOMATIC_URL, "Autoconfigured proxy by URL"},
    {PROXY_TYPE_SYSTEM, "Proxy set by system settings"},
    {PROXY_TYPE_MULTIPLE, "Multiple different proxy types"},
    {PROXY_TYPE_NOT_INSTALLED, "Application not installed (won't determine proxy type)"},
};

std::string nullStoreLine(std::size_t index) {
    return "The proxy setting handler at index " + StringTools::fromSizet(index) + " was NULL!?";
}

}  // namespace

// The order here is the order in which stores are changed and in which their values appear in the
// lists that the getters fill. Creating the GConf store already queries the session bus, so this
// constructor can block.
ProxyControls::ProxyControls(RuntimeData* runtimeData) : mRuntimeData(runtimeData) {
    mStores.emplace_back(new DConfProxySettings(runtimeData));
    mStores.emplace_back(new GConfProxySettings(runtimeData));
    mStores.emplace_back(new FirefoxProxySettings(runtimeData));
}

// Takes ownership of the given stores and keeps their order; none of the standard three is added.
ProxyControls::ProxyControls(RuntimeData* runtimeData, std::vector<std::unique_ptr<ProxySettingsBase>> stores)
    : mStores(std::move(stores)), mRuntimeData(runtimeData) {}

ProxyControls::~ProxyControls() = default;

// The failure text ends with an open quote because changeEachStore appends the store's name and
// the closing "'.". The step factories capture their argument by value, since a step outlives the
// call that made it.
ProxyControls::Step ProxyControls::typeStep(int type) {
    return {"Failed to set the HTTP proxy type with the handler for '",
            [type](ProxySettingsBase& s) { return s.setProxyType(type); }};
}

ProxyControls::Step ProxyControls::serverAddressStep(std::string address) {
    return {"Failed to set the HTTP proxy server address with the handler for '",
            [address](ProxySettingsBase& s) { return s.setProxyServerAddress(address); }};
}

ProxyControls::Step ProxyControls::portStep(int port) {
    return {"Failed to set the HTTP proxy port with the handler for '",
            [port](ProxySettingsBase& s) { return s.setProxyPort(port); }};
}

ProxyControls::Step ProxyControls::automaticUrlStep(std::string url) {
    return {"Failed to set the HTTP proxy URL with the handler for '",
            [url](ProxySettingsBase& s) { return s.setAutomaticProxyUrl(url); }};
}

// Runs the whole list of steps on one store before moving to the next. With the steps type,
// address and port, a store that refuses the address keeps its new type and is not sent the port,
// while the following stores still get all three. The result is false if a critical store refused
// a step.
bool ProxyControls::changeEachStore(const std::vector<Step>& steps) {
    bool result = true;
    for (std::size_t i = 0; i < mStores.size(); ++i) {
        ProxySettingsBase* store = mStores[i].get();
        if (store == nullptr) {
            log()->logError(nullStoreLine(i));
            return true;
        }
        // An absent store counts as neither success nor failure, so with no store available the
        // result is true.
        if (!store->isAvailable()) continue;
        // Store by store: one store's refusal must not leave the others half-changed (a manual
        // type without its server).
        for (const Step& step : steps) {
            if (step.apply(*store)) continue;
            const std::string line = step.failedText + store->name() + "'.";
            // Only a critical store's refusal turns the result false. For the others it is logged
            // as a warning, and the caller is not told.
            if (store->isCritical()) {
                log()->logError(line);
                result = false;
            } else {
                log()->logWarning(line);
            }
            // Leaves the step loop only: later steps build on the failed one, but the next store
            // is still tried.
            break;
        }
    }
    return result;
}

// Wraps a single change as a one-step list, so resets, credentials and ignored hosts follow the
// same rules on absent and critical stores.
bool ProxyControls::changeAll(const char* failedText, const std::function<bool(ProxySettingsBase&)>& change) {
    return changeEachStore({{failedText, change}});
}

// Gathers one value from each available store, in store order. Positions in out do not match store
// indexes when a store is skipped: if only the first and third are available, the third store's
// value is at index 1. On failure out may already hold values from earlier stores, so use it only
// after a true result.
template <typename T>
bool ProxyControls::getAll(const char* failedText, std::vector<T>& out,
                           const std::function<bool(ProxySettingsBase&, T&)>& get) {
    out.clear();
    for (std::size_t i = 0; i < mStores.size(); ++i) {
        ProxySettingsBase* store = mStores[i].get();
        if (store == nullptr) {
            log()->logError(nullStoreLine(i));
            return false;
        }
        if (!store->isAvailable()) continue;
        // A fresh, value-initialised variable for each store: a number starts at 0 and a string
        // empty, and nothing carries over from the store before.
        T value{};
        // Unlike in changeEachStore, isCritical is not asked here: any available store that cannot
        // be read fails the whole call.
        if (!get(*store, value)) {
            log()->logError(failedText + store->name() + "'!");
            return false;
        }
        out.push_back(value);
    }
    return true;
}

bool ProxyControls::setProxyType(int type) { return changeEachStore({typeStep(type)}); }

bool ProxyControls::setProxyPort(int port) { return changeEachStore({portStep(port)}); }

bool ProxyControls::resetProxyPort() {
    return changeAll("Failed to reset the HTTP proxy port with the handler for '",
                     [](ProxySettingsBase& s) { return s.resetProxyPort(); });
}

bool ProxyControls::setProxyServerAddress(std::string address) {
    return changeEachStore({serverAddressStep(std::move(address))});
}

bool ProxyControls::resetProxyServerAddress() {
    return changeAll("Failed to reset the HTTP proxy server address with the handler for '",
                     [](ProxySettingsBase& s) { return s.resetProxyServerAddress(); });
}

bool ProxyControls::setAutomaticProxyUrl(std::string url) {
    return changeEachStore({automaticUrlStep(std::move(url))});
}

bool ProxyControls::resetAutomaticProxyUrl() {
    return changeAll("Failed to reset the HTTP proxy URL with the handler for '",
                     [](ProxySettingsBase& s) { return s.resetAutomaticProxyUrl(); });
}

// Capturing by reference is enough here, because changeAll runs the change before this method
// returns and name lives until then.
bool ProxyControls::setProxyUsername(std::string name) {
    return changeAll("Failed to set the HTTP proxy username with the handler for '",
                     [&](ProxySettingsBase& s) { return s.setProxyUsername(name); });
}

bool ProxyControls::resetProxyUsername() {
    return changeAll("Failed to reset the HTTP proxy username with the handler for '",
                     [](ProxySettingsBase& s) { return s.resetProxyUsername(); });
}

// The failure text names the store only; the password goes to the stores and not into the log line
// built here.
bool ProxyControls::setProxyPassword(std::string password) {
    return changeAll("Failed to set the HTTP proxy password with the handler for '",
                     [&](ProxySettingsBase& s) { return s.setProxyPassword(password); });
}

bool ProxyControls::resetProxyPassword() {
    return changeAll("Failed to reset the HTTP proxy password with the handler for '",
                     [](ProxySettingsBase& s) { return s.resetProxyPassword(); });
}

bool ProxyControls::setProxyIgnoredHosts(std::vector<std::string> hosts) {
    return changeAll("Failed to set the HTTP proxy ignored hosts list with the handler for '",
                     [&](ProxySettingsBase& s) { return s.setProxyIgnoredHosts(hosts); });
}

bool ProxyControls::resetProxyIgnoredHosts() {
    return changeAll("Failed to reset the HTTP proxy ignored hosts list with the handler for '",
                     [](ProxySettingsBase& s) { return s.resetProxyIgnoredHosts(); });
}

// Does not use getAll because a store returns its type directly, without a success flag. A store
// that cannot tell adds PROXY_TYPE_UNKNOWN to the list and the call still succeeds, so callers
// have to look at the values themselves.
bool ProxyControls::getProxyType(std::vector<int>& types) {
    types.clear();
    for (std::size_t i = 0; i < mStores.size(); ++i) {
        ProxySettingsBase* store = mStores[i].get();
        if (store == nullptr) {
            log()->logError(nullStoreLine(i));
            return false;
        }
        if (store->isAvailable()) types.push_back(store->getProxyType());
    }
    return true;
}

bool ProxyControls::getProxyPort(std::vector<int>& ports) {
    return getAll<int>("Unable to get the HTTP proxy port value from the setting handler '", ports,
                       [](ProxySettingsBase& s, int& v) { return s.getProxyPort(v); });
}

bool ProxyControls::getProxyServerAddress(std::vector<std::string>& addresses) {
    return getAll<std::string>("Unable to get the HTTP proxy server address from the setting handler '", addresses,
                               [](ProxySettingsBase& s, std::string& v) { return s.getProxyServerAddress(v); });
}

bool ProxyControls::getAutomaticProxyUrl(std::vector<std::string>& urls) {
    return getAll<std::string>("Unable to get the HTTP proxy URL from the setting handler '", urls,
                               [](ProxySettingsBase& s, std::string& v) { return s.getAutomaticProxyUrl(v); });
}

bool ProxyControls::getProxyUsername(std::vector<std::string>& names) {
    return getAll<std::string>("Unable to get the HTTP proxy username value from the setting handler '", names,
                               [](ProxySettingsBase& s, std::string& v) { return s.getProxyUsername(v); });
}

bool ProxyControls::getProxyPassword(std::vector<std::string>& passwords) {
    return getAll<std::string>("Unable to get the HTTP proxy password value from the setting handler '", passwords,
                               [](ProxySettingsBase& s, std::string& v) { return s.getProxyPassword(v); });
}

// Each store contributes one whole list, so the result is a list of lists and the hosts of
// different stores are not merged.
bool ProxyControls::getProxyIgnoredHosts(std::vector<std::vector<std::string>>& lists) {
    return getAll<std::vector<std::string>>(
        "Unable to get the HTTP proxy ignored hosts list from the setting handler '", lists,
        [](ProxySettingsBase& s, std::vector<std::string>& v) { return s.getProxyIgnoredHosts(v); });
}

// Gives a readable text for any number: a type without an entry, say 42, yields "UNKNOWN PROXY
// TYPE : 42" instead of an empty string.
std::string ProxyControls::proxyTypeToString(int type) {
    for (const TypeText& entry : kTypeTexts) {
        if (entry.type == type) return entry.text;
    }
    return "UNKNOWN PROXY TYPE : " + StringTools::fromInt(type);
}

}  // namespace nrv
