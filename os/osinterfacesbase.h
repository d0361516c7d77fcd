#pragma once

#include <string>
#include <vector>

#include "os/networkinterfacedata.h"
#include "os/ssiddata.h"

namespace nrv {

class RuntimeData;

// The network-interface and SSID layer the worker programs against. The base keeps the
// inventory: it asks the platform once for the interface records, owns them and hands out the
// list; the platform implements the rest.
class OsInterfacesBase {
public:
    explicit OsInterfacesBase(RuntimeData* runtime);
    virtual ~OsInterfacesBase();

    OsInterfacesBase(const OsInterfacesBase&) = delete;
    OsInterfacesBase& operator=(const OsInterfacesBase&) = delete;

    virtual bool getCurrentSsid(SsidData& ssid, bool logErrors) = 0;
    virtual std::string getIpAddress() = 0;
    virtual bool getAvailableSsids(std::vector<SsidData>& list) = 0;
    virtual bool getConfiguredSsids(std::vector<SsidData>& list) = 0;
    virtual bool deleteConfigurationForSsid(SsidData& ssid) = 0;
    virtual bool ensureInterfaceIsUp() = 0;
    virtual bool connectToNetwork(SsidData& target, unsigned char attempt, unsigned int timeoutSeconds) = 0;
    // After a failed connectToNetwork: the network refused what this run gave it (the secrets, the
    // security settings), so another attempt with the same profile cannot succeed; known from the
    // peer's own word, never guessed from a time-out. False in the base.
    virtual bool lastConnectFailureIsFinal();
    // After a successful connectToNetwork: the connection it made is still the one the interface
    // runs (the network may have fallen back on another one meanwhile). True in the base.
    virtual bool connectionIsStillCurrent();
    virtual bool requestIpAddress() = 0;
    virtual bool connectToOpenSsid(SsidData& ssid) = 0;
    virtual void updateSignalStrength(NetworkInterfaceData* record) = 0;
    virtual bool bounceInterface(NetworkInterfaceData* record) = 0;
    virtual bool canActiveProbeSsid();
    virtual bool findSsidWithActiveProbe(SsidData& ssid);
    virtual bool shouldReportMacAddress();
    // After an empty inventory: false when the platform's network service could not be asked for
    // the devices at all, so the emptiness says nothing about the machine. True in the base.
    virtual bool networkServiceReachable();
    // Newly allocated records of every usable interface; ownership passes to the caller.
    virtual std::vector<NetworkInterfaceData*> findInterfaces() = 0;

    // The cached records, gathered on the first call; they stay owned by this object.
    std::vector<NetworkInterfaceData*> getInterfaceData();
    int getNumberOfInterfaces();
    void freeInterfaceData();
    int dumpKnownInterfacesToLog();
    void dumpSingleInterfaceToLog(NetworkInterfaceData* record);
    bool ssidIsConfigured(SsidData ssid, bool& configured);
    void sendNotification(int status);

protected:
    RuntimeData* mRuntime;

private:
    std::vector<NetworkInterfaceData*> mInterfaces;
};

}  // namespace nrv
