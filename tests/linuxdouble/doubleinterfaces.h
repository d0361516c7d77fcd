#pragma once

#include <string>
#include <vector>

#include "os/osinterfacesbase.h"

namespace nrv {
namespace linuxdouble {

// The interface layer of the doubled machine: answers from nrv::linuxdouble::machine().
// When the Linux layer gains its nrv::OsInterfaces, this is where its double goes.
class DoubleInterfaces : public OsInterfacesBase {
public:
    explicit DoubleInterfaces(RuntimeData* runtime);
    ~DoubleInterfaces() override;

    bool getCurrentSsid(SsidData& ssid, bool logErrors) override;
    std::string getIpAddress() override;
    bool getAvailableSsids(std::vector<SsidData>& list) override;
    bool getConfiguredSsids(std::vector<SsidData>& list) override;
    bool deleteConfigurationForSsid(SsidData& ssid) override;
    bool ensureInterfaceIsUp() override;
    bool connectToNetwork(SsidData& target, unsigned char attempt, unsigned int timeoutSeconds) override;
    bool lastConnectFailureIsFinal() override;
    bool connectionIsStillCurrent() override;
    bool requestIpAddress() override;
    bool connectToOpenSsid(SsidData& ssid) override;
    void updateSignalStrength(NetworkInterfaceData* record) override;
    bool bounceInterface(NetworkInterfaceData* record) override;
    bool shouldReportMacAddress() override;
    std::vector<NetworkInterfaceData*> findInterfaces() override;
};

}  // namespace linuxdouble
}  // namespace nrv
