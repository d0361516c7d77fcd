// The HTTP proxy of every Firefox profile of the logged-in user.
#pragma once

#include <string>
#include <vector>

#include "proxy/firefoxconfigurationhelper.h"
#include "proxy/proxysettingsbase.h"

namespace nrv {

// The network.proxy preferences in the prefs.js of each profile named in profiles.ini. The
// type is read from every profile and combined (101 when they disagree, 100 when none sets
// it); port, server and URL are answered only when every profile holds the same. Every change is written to every
// profile, after the user's running Firefox has been stopped. User name, password and ignored
// hosts are not kept here.
class FirefoxProxySettings : public ProxySettingsBase {
public:
    explicit FirefoxProxySettings(RuntimeData* runtimeData);
    ~FirefoxProxySettings() override;

    std::string name() override;
    // profiles.ini exists and names at least one profile (or could not be read, so that the
    // failure shows).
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
    bool getProxyPassword(std::string& password) override;
    bool setProxyPassword(std::string password) override;
    bool resetProxyPassword() override;
    bool getProxyIgnoredHosts(std::vector<std::string>& hosts) override;
    bool setProxyIgnoredHosts(std::vector<std::string> hosts) override;
    bool resetProxyIgnoredHosts() override;

    bool setAllProfilePreferences(std::string description, std::string preference, std::string value);
    bool getAllProfilePreferences(std::string description, std::string preference, std::vector<std::string>& values);

    FirefoxConfigurationHelper& profiles() { return mProfiles; }

private:
    // Stops Firefox, then writes value into preference of every profile; failedLine is logged
    // when a profile could not be changed.
    bool changeEverywhere(const std::string& description, const std::string& preference, const std::string& value,
                          const char* failedLine);
    // Stops Firefox, removes the preferences from the profile selected last and writes it.
    bool removeFromSelected(const std::vector<std::pair<const char*, const char*>>& preferences);
    // The value of preference that every profile holds; false when nothing could be read or the
    // profiles disagree.
    bool firstProfileValue(const char* description, const char* preference, std::string& value, const char* noValue);
    // Position of the profile's section among all sections of profiles.ini.
    int sectionIndex(const std::string& profile);

    FirefoxConfigurationHelper mProfiles;
    bool mConfigurationLoaded = false;
};

}  // namespace nrv
