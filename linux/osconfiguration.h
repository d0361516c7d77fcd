// The Linux platform configuration object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dbus/dbuseventlistener.h"
#include "linux/profilesettings.h"
#include "os/osconfigurationbase.h"
#include "os/ssiddata.h"

namespace nrv {

class NetworkManagerConfiguration;
class NetworkManagerConfiguration80211WirelessSecurity;
class ProfileElement;
class RuntimeData;
class SettingElement;
class SettingHandlerBase;

// The worker's entry into everything Linux-specific about a run: which
// distributions are supported, where session.properties lives, the configured
// SSID and EAP method of the selected profile, and the NetworkManager
// connection profile built from the profile's values. Made by the session
// state on first use and owned by it; may also be made on the stack for one
// question, so construction opens no connection.
class OsConfiguration : public OsConfigurationBase {
public:
    explicit OsConfiguration(RuntimeData* runtimeData);
    ~OsConfiguration() override;

    SettingHandlerBase* getNewSettingHandler(SettingElement* setting) override;
    // Stores the value-only settings of the profile into the profile-settings store and checks
    // every other setting through its handler.
    int settingNeedsToBeFixed(SettingElement* setting, bool complain) override;
    // A new network of a chained configuration starts from an empty store and no CA file, so
    // nothing of the network before is written into its connection.
    void startNewNetworkConfiguration() override;

    // 1 supported (Ubuntu 12 or later, Fedora 18 or later), 0 not supported,
    // 2 when there is no OS data to decide on.
    int currentOsIsSupported() override;
    std::string getEapMethodFromConfiguration() override;
    std::string getSsidFromConfiguration() override;
    // The absolute form of "./session.properties" (the file in the working
    // directory), or that relative path when no absolute one can be formed.
    std::string getOsSpecificSessionPropertiesPath() override;
    void populateValueOnlySettingIds() override;
    void populateDeprecatedSettingIds() override;

    // Asks once per run whether the MAC-randomisation warning is due: 0 go on, 530 warn, 2
    // without a selected interface or network. The stored profiles the new one competes with
    // (same SSID on a wireless interface, same name on a wired one) stay until it has connected.
    int executeOsSpecificPreConfigurationSteps() override;
    // 530 the first time NetworkManager needs the MAC-randomisation change, else 0.
    int checkOsSpecificWorkarounds();
    // Builds the connection profile of the selected network and interface and stores it in
    // NetworkManager above every other, without autoconnect: 0, 2 without a selected interface,
    // 18 when it cannot be built or stored. A profile this run stored for the same network and
    // that has not connected yet (found by its uuid) is updated in place (a retry, new
    // credentials, another port), never stored twice.
    int commit() override;
    // The run's profile stays, now with autoconnect, and the earlier profiles of its network go
    // (with their files, but never one the run's profile names); so do those of the chain's
    // networks that led to it.
    void keepCommittedConfiguration() override;
    // Deletes the run's profiles that never connected, the chain's among them, with the files
    // only they name.
    void discardUnconnectedConfiguration() override;
    // Drops what the selected network put off until its connect: its unconnected profile and
    // the files of its enrolment are removed, the SSIDs it named as replaced stay. When a chain
    // goes on, all of it waits instead with the chain's networks.
    void leaveNetwork(bool chainGoesOn) override;
    // An SSID the selected network's configuration names as replaced by it: its profile is deleted
    // by keepCommittedConfiguration, and stays when that network is left or the run ends without
    // a connection.
    void replaceSsidOnceConnected(const SsidData& ssid);

    // Fill a container for the kind of profile; false (logged) when a group cannot be built.
    bool createWirelessConfiguration(NetworkManagerConfiguration* configuration);
    bool createWiredConfiguration(NetworkManagerConfiguration* configuration);
    // Each gets its group of the container, making it when missing, and sets the profile's values.
    bool createConnectionConfiguration(NetworkManagerConfiguration* configuration);
    bool create80211WirelessConfiguration(NetworkManagerConfiguration* configuration);
    bool create80211WirelessSecurityConfiguration(NetworkManagerConfiguration* configuration);
    bool create8021XConfiguration(NetworkManagerConfiguration* configuration);
    bool create8023EthernetConfiguration(NetworkManagerConfiguration* configuration);
    bool createIPv4Configuration(NetworkManagerConfiguration* configuration);
    // Profiles carry no ipv6 group; only checks the container.
    bool createIPv6Configuration(NetworkManagerConfiguration* configuration);
    // auth-alg and key-mgmt for the stored security type.
    bool setAuthenticationAndKeyManagement(NetworkManagerConfiguration80211WirelessSecurity* security);
    // NetworkManager's names of the inner methods; "" (logged) for a code without one.
    std::string getPeapPhase2AuthMethodAsString(unsigned int method);
    std::string getTtlsPhase2AuthMethodAsString(unsigned int method);

    // The one signal listener of the run; it lives as long as this object.
    DBusEventListener* getDBusEventListener() override;
    // The session's interface layer: NetworkManager's view of the machine's interfaces.
    OsInterfacesBase* createOsInterfacesObject() override;
    // Where the profile of this run's last commit is stored now, looked up by its uuid; "" when
    // NetworkManager no longer has it.
    std::string getFinalConfigurationPath();
    void setCurrentCaCertificatePath(std::string path);
    std::string getCurrentCaCertificatePath();
    // The profile-settings store; null until the first setting was checked.
    ProfileSettings* getProfileSettings();

private:
    // True, with its path now, when this commit updates the run's unconnected profile of the same
    // network (found by its uuid); drops (and
    // deletes) an unconnected profile of another network.
    bool ownProfileCanBeUpdated(std::string& path);
    // The selected profile's SSID as the configuration names it, matching any hidden state.
    SsidData configuredSsid();
    // The network item (by name) and profile selected now: what is put off now belongs to them.
    struct Selection {
        std::string network;
        const ProfileElement* profile = nullptr;
        bool operator==(const Selection& other) const { return network == other.network && profile == other.profile; }
        bool operator!=(const Selection& other) const { return !(*this == other); }
    };
    Selection selection();

    DBusEventListener eventListener;
    std::string finalConfigurationPath;
    std::string committedUuid;
    // The profile this run stored and has not kept yet: its uuid (its path is looked up at every
    // use), and the network and interface type it was made for. Empty when there is none.
    struct OwnProfile {
        std::string uuid;
        std::string network;
        int interfaceType = 0;
        // The port of its last commit: only wired profiles that could come up there make way.
        std::string interfaceName;
        std::string macAddress;
        // The SSID it connects to: only the profiles of that SSID make way for a wireless one.
        SsidData ssid;
    };
    // Everything one network put off until its profile has connected.
    struct PendingNetwork {
        OwnProfile profile;
        std::vector<SsidData> replacedSsids;
        // The certificate and key its enrolment installed.
        std::vector<std::string> enrolledFiles;
    };
    // Takes what the selected network put off, leaving nothing pending for it.
    PendingNetwork takeSelectedNetwork();
    // The network's profile stays and what it replaces goes; never a profile of kept.
    void keepNetwork(const PendingNetwork& network, const std::vector<PendingNetwork>& kept);
    // The network's profile goes with its files and the files of its enrolment that no stored
    // profile names; what it replaces stays.
    void dropNetwork(const PendingNetwork& network);
    // Deletes the profile this run stored when it is still the one it stored; withFiles, also the
    // certificate files that no other stored profile names.
    void removeUnconnectedProfile(const OwnProfile& profile, bool withFiles);

    OwnProfile unconnected;
    // The SSIDs that the network and profile replacedSsidsOf name as replaced by them.
    std::vector<SsidData> replacedSsids;
    Selection replacedSsidsOf;
    // The earlier networks of a chain, in their order: pending until the chain's last network
    // has connected.
    std::vector<PendingNetwork> chain;
    // Set for one commit that updates the unconnected profile in place.
    bool updatingOwnProfile = false;
    std::string currentCaCertificatePath;
    bool workaroundsChecked = false;
    std::unique_ptr<ProfileSettings> profileSettings;
};

}  // namespace nrv
