// The HTTP proxy kept in the desktop's dconf database.
#pragma once

#include <string>
#include <vector>

#include "proxy/dconfhelper.h"
#include "proxy/proxysettingsbase.h"

namespace nrv {

// The proxy keys below /system/proxy/, read and written afresh on every call (nothing is
// cached). The type lives in the mode: "none", "manual", or "auto", which is autodetect while
// the automatic configuration URL is blank and configuration by URL otherwise. Server and port
// are written to the http and https keys alike, http first; only the http keys are read.
class DConfProxySettings : public ProxySettingsBase {
public:
    explicit DConfProxySettings(RuntimeData* runtimeData);
    ~DConfProxySettings() override;

    std::string name() override;
    // The dconf tool is installed.
    bool isAvailable() override;

    int getProxyType() override;
    bool setProxyType(int type) override;
    bool getProxyPort(int& port) override;
    bool setProxyPort(int port) override;
    bool resetProxyPort() override;
    bool getProxyServerAddress(std::string& address) override;
    bool setProxyServerAddress(std::string address) override;
    bool resetProxyServerAddress() override;
    bool getAutomaticProxyUrl(std::string& url) override;
    bool setAutomaticProxyUrl(std::string url) override;
    bool resetAutomaticProxyUrl() override;
    // dconf holds no proxy credentials.
    bool getProxyUsername(std::string& name) override;
    bool setProxyUsername(std::string name) override;
    bool resetProxyUsername() override;
    bool getProxyPassword(std::string& password) override;
    bool setProxyPassword(std::string password) override;
    bool resetProxyPassword() override;
    bool getProxyIgnoredHosts(std::vector<std::string>& hosts) override;
    bool setProxyIgnoredHosts(std::vector<std::string> hosts) override;
    bool resetProxyIgnoredHosts() override;

private:
    DConfHelper mDConf;
};

}  // namespace nrv
