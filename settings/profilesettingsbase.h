// The typed, vetted values of the selected network profile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "os/ssiddata.h"

namespace nrv {

class BlobObject;
class RuntimeData;

// Every value arrives as text from the configuration; each setter checks it, stores the typed
// value and logs what it stored or why it refused it, and answers true or false. The platform
// layer fills the values while the profile's settings are checked and reads them back while it
// writes the connection.
//
// The pre-shared key is either a blob this object made (owned) or the session's DPSK (borrowed,
// never freed here). Every key that is stored is registered with the logger's masking.
class ProfileSettingsBase {
public:
    explicit ProfileSettingsBase(RuntimeData* runtimeData);
    virtual ~ProfileSettingsBase();

    ProfileSettingsBase(const ProfileSettingsBase&) = delete;
    ProfileSettingsBase& operator=(const ProfileSettingsBase&) = delete;

    // Back to the values of a new object, in place: a network of a chained configuration must
    // not inherit the key or methods of the one before, and handlers keep a pointer to this store.
    void clear();

    bool setSsid(std::string text);
    bool setSsid(SsidData ssid);
    bool setPsk(std::string text);
    bool setNetworkKey(std::string text);
    bool setIsHiddenNetwork(std::string text);
    bool setKeyIndex(std::string text);
    bool setAuthenticationMethod(std::string text);
    bool setEncryptionMethod(std::string text);
    bool setConnectionMode(std::string text);
    bool setOuterIdentity(std::string use, std::string identity);
    bool setTtlsInnerMethod(std::string text);
    virtual bool setOuterEapMethod(std::string text);
    bool setPeapInnerMethod(std::string text);
    bool addRootCaThumbprint(std::string text);
    bool addIntermediateCaThumbprint(std::string text);

    bool setAuthenticationPeriod(std::string text);
    bool setHeldPeriod(std::string text);
    bool setMaxAuthFailures(std::string text);
    bool setMaxStartRequests(std::string text);
    bool setStartPeriod(std::string text);

    bool setValidateServerCert(std::string text);
    bool setPeapFastReconnect(std::string text);
    bool setPeapTlsValidateServerCert(std::string text);
    bool setPeapNoCryptobindingDisconnect(std::string text);
    bool setWirelessPmkCaching(std::string text);

    bool setConnectToServers(std::string enable, std::string servers);
    bool setTrustedCaList(std::string enable, std::string list);
    bool setWirelessPmkCacheTtl(std::string enable, std::string ttl);
    bool setWirelessPmkCacheSize(std::string enable, std::string size);

    SsidData getSsid();
    BlobObject* getPsk();  // null when no key is held
    std::string getEncryptionMethod();
    std::string getAuthenticationMethod();
    std::string getKeyIndex();
    std::string getConnectionMode();
    bool getValidateServerCert();
    bool getPeapFastReconnect();
    std::uint32_t getOuterEapMethod();
    std::uint32_t getPeapInnerMethod();
    std::uint32_t getTtlsInnerMethod();
    std::string getConnectToServers();
    bool getEnableConnectToServers();
    bool getPeapTlsValidateServerCert();
    std::string getTrustedCaList();
    bool getEnableTrustedCaList();
    bool getPeapNoCryptobindingDisconnect();
    std::int32_t getWirelessPmkCaching();
    std::string getWirelessPmkCacheTtl();
    bool getEnableWirelessPmkCacheTtl();
    std::string getWirelessPmkCacheSize();
    bool getEnableWirelessPmkCacheSize();
    std::string getNetworkKey();
    std::int32_t getAuthenticationPeriod();
    std::int32_t getHeldPeriod();
    std::int32_t getMaxAuthFailures();
    std::int32_t getMaxStartRequests();
    std::int32_t getStartPeriod();
    std::string getOuterIdentity();
    std::vector<std::string> getRootCaThumbprints();
    std::vector<std::string> getIntermediateCaThumbprints();

protected:
    bool validNumericValue(std::string value, std::string description, bool logErrors);
    bool storeAndVetBoolInString(std::string value, bool& out, std::string description, std::string functionName);
    std::string eapStringToNumber(std::string name);

private:
    void dropPsk();
    bool setText(std::string& field, const std::string& text, const char* emptyError);
    bool setNumber(std::int32_t& field, const std::string& text, const char* description);
    bool setFlag(bool& field, const std::string& text, const char* description, const char* label);

    SsidData ssid;
    BlobObject* psk = nullptr;
    bool pskOwned = false;
    std::string encryptionMethod;
    std::string authenticationMethod;
    std::string keyIndex;
    std::string connectionMode;
    bool validateServerCert = false;
    bool peapFastReconnect = true;
    std::uint32_t outerEapMethod = 1;
    std::uint32_t peapInnerMethod = 1;
    std::uint32_t ttlsInnerMethod = 1;
    std::string connectToServers;
    bool peapTlsValidateServerCert = false;
    std::string trustedCaList;
    bool peapNoCryptobindingDisconnect = false;
    std::int32_t wirelessPmkCaching = -1;
    std::string wirelessPmkCacheTtl;
    std::string wirelessPmkCacheSize;
    std::string networkKey;
    std::int32_t authenticationPeriod = -1;
    std::int32_t heldPeriod = -1;
    std::int32_t maxAuthFailures = -1;
    std::int32_t maxStartRequests = -1;
    std::int32_t startPeriod = -1;
    std::string outerIdentity;
    std::vector<std::string> rootCaThumbprints;
    std::vector<std::string> intermediateCaThumbprints;
    RuntimeData* runtimeData;  // not owned
};

}  // namespace nrv
