// The Linux interface layer: the selected interface as NetworkManager sees it.
#pragma once

#include <string>
#include <vector>

#include "os/osinterfacesbase.h"

namespace nrv {

class RuntimeData;

// Works on the session's selected interface: its osSpecificName is the NetworkManager device
// object path, its interfaceName the kernel name. Every NetworkManager proxy is a local object
// of one operation. Only deleteStoredConfigurationForSsid (one stored profile and its files),
// enableWireless (the wireless switch) and the activations of the connect operations change
// NetworkManager's state.
class OsInterfaces : public OsInterfacesBase {
public:
    explicit OsInterfaces(RuntimeData* runtime);
    ~OsInterfaces() override;

    // The SSID of the profile behind the device's active connection; true with an empty SSID
    // when the device has no active connection.
    bool getCurrentSsid(SsidData& ssid, bool logAsError) override;
    // Dotted quad, also written into the selected record; "" on failure.
    std::string getIpAddress() override;
    bool getAvailableSsids(std::vector<SsidData>& list) override;
    bool getConfiguredSsids(std::vector<SsidData>& list) override;
    // A profile the new network replaces: false when none is stored for the SSID on the interface;
    // else the first one is deleted, with its files, once the new profile has connected (the
    // configuration object's keepCommittedConfiguration), and never when it does not.
    bool deleteConfigurationForSsid(SsidData& ssid) override;
    // Deletes the first stored profile for the SSID usable on the interface, with its files, now.
    bool deleteStoredConfigurationForSsid(SsidData& ssid);
    // Networking on, wireless on (switched on when needed) and the device managed and usable.
    bool ensureInterfaceIsUp() override;
    bool connectToNetwork(SsidData& target, unsigned char attempt, unsigned int timeoutSeconds) override;
    bool lastConnectFailureIsFinal() override;
    bool connectionIsStillCurrent() override;
    bool requestIpAddress() override;
    bool connectToOpenSsid(SsidData& ssid) override;
    void updateSignalStrength(NetworkInterfaceData* record) override;
    bool bounceInterface(NetworkInterfaceData* record) override;
    std::vector<NetworkInterfaceData*> findInterfaces() override;
    bool networkServiceReachable() override;

    bool wirelessIsEnabled();
    bool enableWireless();
    bool nmIsManagingSelectedInterface(bool logAsError);
    // The kernel's address of the selected interface; "0.0.0.0" when it has none, "" on failure.
    std::string altGetIpAddressForSelectedInterface();

    // The profile the commit of this run wrote, for the connect step.
    void setTargetUuid(std::string uuid);
    std::string getTargetUuid();
    // Activates the target profile on the selected device and waits for it to be stable; false
    // when it cannot be found or activated, or does not get there within the seconds.
    bool connectToWired(int attempt, int timeoutSeconds);
    bool connectToWireless(SsidData& target, int attempt, int timeoutSeconds);
    // The stored profile to activate: the one with the target uuid, looked up at every attempt.
    bool getTargetConfigurationPath(std::string& path);
    // After an attempt that NetworkManager's going away ended: waits up to the seconds, one a
    // tick and ended by a stop request, until it is back with the selected interface's device
    // (whose object path it takes over); false when it is not.
    bool waitForNetworkManager(unsigned int seconds);

    // The kernel's IPv4 address of a named interface (SIOCGIFADDR); "0.0.0.0" when it has none,
    // "" when no socket can be had.
    static std::string kernelIpv4Address(const std::string& interfaceName);

private:
    // The first stored profile for the SSID usable on the selected interface; false after its line.
    bool storedConfigurationForSsid(SsidData& ssid, std::string& path);
    // The bounce of a third attempt, the target profile and the device; false after its line.
    bool prepareActivation(int attempt, std::string& connectionPath, std::string& devicePath);
    // Activates the profile on the device and follows that activation until it is stable or
    // over; the failure line is logged when NetworkManager refuses to activate.
    bool activateAndWait(const std::string& connectionPath, const std::string& devicePath, SsidData& target,
                         int timeoutSeconds, const std::string& refusedLine);
    // The selected record, or null after the given error line (logged at error or debug level).
    NetworkInterfaceData* selectedInterface(const char* missingLine, bool logAsError = true);

    std::string targetUuid;
    // The uuid the profile found by getTargetConfigurationPath must carry: the target uuid when it
    // was found by it, else empty.
    std::string foundUuid;
    bool lastFailureFinal = false;
    // How NetworkManager ended the last attempt when it wanted other secrets; "" otherwise.
    std::string previousRefusal;
    bool deviceListRead = true;
    // The last activation a connect operation followed: its active connection and profile.
    std::string lastActivePath;
    std::string lastProfilePath;
};

}  // namespace nrv
