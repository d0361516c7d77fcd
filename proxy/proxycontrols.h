// One view of the HTTP proxy over every store the desktop keeps it in.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "proxy/proxysettingsbase.h"

namespace nrv {

class RuntimeData;

// Owns one dconf, one GConf and one Firefox store, in that order, and applies every read and
// change to those present on the machine. A change fails when a present store refused it; a get
// answers one entry per present store, in store order, and stops at the first store that fails.
class ProxyControls {
public:
    // One step of a change: what it does to a store, and the text its refusal is logged with
    // (the store's name and "'." follow).
    struct Step {
        const char* failedText;
        std::function<bool(ProxySettingsBase&)> apply;
    };
    static Step typeStep(int type);
    static Step serverAddressStep(std::string address);
    static Step portStep(int port);
    static Step automaticUrlStep(std::string url);

    explicit ProxyControls(RuntimeData* runtimeData);
    // For tests and callers that bring their own stores.
    ProxyControls(RuntimeData* runtimeData, std::vector<std::unique_ptr<ProxySettingsBase>> stores);
    ~ProxyControls();

    ProxyControls(const ProxyControls&) = delete;
    ProxyControls& operator=(const ProxyControls&) = delete;

    // Gives every present store the whole change, its steps in the order given. A store that
    // refuses a step gets none of the later ones and its refusal is logged; every other store
    // still gets every step. False when a store refused.
    bool changeEachStore(const std::vector<Step>& steps);

    bool setProxyType(int type);
    bool setProxyPort(int port);
    bool resetProxyPort();
    bool setProxyServerAddress(std::string address);
    bool resetProxyServerAddress();
    bool setAutomaticProxyUrl(std::string url);
    bool resetAutomaticProxyUrl();
    bool setProxyUsername(std::string name);
    bool resetProxyUsername();
    bool setProxyPassword(std::string password);
    bool resetProxyPassword();
    bool setProxyIgnoredHosts(std::vector<std::string> hosts);
    bool resetProxyIgnoredHosts();

    // A store that cannot read its type adds -1; never fails.
    bool getProxyType(std::vector<int>& types);
    bool getProxyPort(std::vector<int>& ports);
    bool getProxyServerAddress(std::vector<std::string>& addresses);
    bool getAutomaticProxyUrl(std::vector<std::string>& urls);
    bool getProxyUsername(std::vector<std::string>& names);
    bool getProxyPassword(std::vector<std::string>& passwords);
    bool getProxyIgnoredHosts(std::vector<std::vector<std::string>>& lists);

    static std::string proxyTypeToString(int type);

    const std::vector<std::unique_ptr<ProxySettingsBase>>& stores() const { return mStores; }

private:
    bool changeAll(const char* failedText, const std::function<bool(ProxySettingsBase&)>& change);
    template <typename T>
    bool getAll(const char* failedText, std::vector<T>& out,
                const std::function<bool(ProxySettingsBase&, T&)>& get);

    std::vector<std::unique_ptr<ProxySettingsBase>> mStores;
    [[maybe_unused]] RuntimeData* mRuntimeData;  // not owned
};

}  // namespace nrv
