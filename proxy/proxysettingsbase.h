// The interface every desktop proxy store implements.
#pragma once

#include <string>
#include <vector>

namespace nrv {

class RuntimeData;

// Proxy type numbers shared by the stores, the fan-out and the HTTP proxy setting. Only 0 to 3
// are ever written.
constexpr int PROXY_TYPE_UNKNOWN = -1;  // the store cannot read its type
constexpr int PROXY_TYPE_NONE = 0;
constexpr int PROXY_TYPE_AUTODETECT = 1;
constexpr int PROXY_TYPE_MANUAL = 2;
constexpr int PROXY_TYPE_AUTOMATIC_URL = 3;
constexpr int PROXY_TYPE_SYSTEM = 100;              // the store follows the system settings
constexpr int PROXY_TYPE_MULTIPLE = 101;            // the store's profiles disagree
constexpr int PROXY_TYPE_NOT_INSTALLED = 102;       // has a text; no store reports it

// One place the machine keeps its HTTP proxy in (dconf, GConf, Firefox profiles). A getter that
// answers true has assigned its output completely (a list is replaced, not appended to); a reset
// removes the stored value so that the store's default applies; an operation the store does not
// offer answers false at once and logs nothing.
class ProxySettingsBase {
public:
    explicit ProxySettingsBase(RuntimeData* runtimeData);
    virtual ~ProxySettingsBase();

    ProxySettingsBase(const ProxySettingsBase&) = delete;
    ProxySettingsBase& operator=(const ProxySettingsBase&) = delete;

    virtual std::string name() = 0;
    // A store that is present and refuses a change fails the whole change: the user would
    // otherwise be told the proxy was set while one of the places still holds the old value.
    virtual bool isCritical();
    // The store exists on this machine. An absent store takes no part in checks or fixes.
    virtual bool isAvailable();

    virtual int getProxyType() = 0;
    virtual bool setProxyType(int type) = 0;
    virtual bool getProxyPort(int& port) = 0;
    virtual bool setProxyPort(int port) = 0;
    virtual bool resetProxyPort() = 0;
    virtual bool getProxyServerAddress(std::string& address) = 0;
    virtual bool setProxyServerAddress(std::string address) = 0;
    virtual bool resetProxyServerAddress() = 0;
    virtual bool getAutomaticProxyUrl(std::string& url) = 0;
    virtual bool setAutomaticProxyUrl(std::string url) = 0;
    virtual bool resetAutomaticProxyUrl() = 0;
    virtual bool getProxyUsername(std::string& name) = 0;
    virtual bool setProxyUsername(std::string name) = 0;
    virtual bool resetProxyUsername() = 0;
    virtual bool getProxyPassword(std::string& password) = 0;
    virtual bool setProxyPassword(std::string password) = 0;
    virtual bool resetProxyPassword() = 0;
    virtual bool getProxyIgnoredHosts(std::vector<std::string>& hosts) = 0;
    virtual bool setProxyIgnoredHosts(std::vector<std::string> hosts) = 0;
    virtual bool resetProxyIgnoredHosts() = 0;

protected:
    RuntimeData* mRuntimeData;  // not owned
};

}  // namespace nrv
