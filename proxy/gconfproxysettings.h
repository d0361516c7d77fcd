// The HTTP proxy kept in the GConf database.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "proxy/gconfdatabasehelper.h"
#include "proxy/gconfserverhelper.h"
#include "proxy/proxysettingsbase.h"

namespace nrv {

// The keys below /system/http_proxy/. GConf has no proxy type of its own: it is derived from the
// use flag and the host key, which holds either the manual proxy host or the automatic
// configuration URL. The default database is looked up once, at construction; without it (GConf
// not installed) the store is absent and sends nothing. GConf is asked to sync after every
// successful write or reset.
class GConfProxySettings : public ProxySettingsBase {
public:
    explicit GConfProxySettings(RuntimeData* runtimeData);
    ~GConfProxySettings() override;

    std::string name() override;
    // A GConf database was found.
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
    bool getProxyUsername(std::string& name) override;
    bool setProxyUsername(std::string name) override;
    bool resetProxyUsername() override;
    // The password reaches no log line, neither stored nor read.
    bool getProxyPassword(std::string& password) override;
    bool setProxyPassword(std::string password) override;
    bool resetProxyPassword() override;
    bool getProxyIgnoredHosts(std::vector<std::string>& hosts) override;
    // An empty list unsets the key (GConf cannot be sent a list without a type of its items).
    bool setProxyIgnoredHosts(std::vector<std::string> hosts) override;
    bool resetProxyIgnoredHosts() override;

    bool setProxyUseState(bool inUse);
    bool getProxyUseState(bool& inUse);
    bool setAuthenticationUseState(bool inUse);
    bool getAuthenticationUseState(bool& inUse);

private:
    // The shared frame of every key operation: refuses without a database, runs call, asks GConf
    // to sync after a successful change, and logs failedLine when the call failed.
    bool keyOperation(const char* noDatabaseLine, const std::string& failedLine, bool changes,
                      const std::function<bool()>& call);

    GConfServerHelper mServer;
    GConfDatabaseHelper mDatabase;
    std::string mDatabasePath;
};

}  // namespace nrv
