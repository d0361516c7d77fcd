// The "802-11-wireless-security" setting group.
#pragma once

#include <string>
#include <vector>

#include "nmconfig/networkmanagerconfigurationsettingsbase.h"

namespace nrv {

// How a Wi-Fi profile authenticates. The program writes key management, the authentication
// algorithm and the PSK; reading records every key the group may hold. Secrets (PSK, LEAP and WEP
// keys) are masked in the log from the moment they are set or read.
class NetworkManagerConfiguration80211WirelessSecurity : public NetworkManagerConfigurationSettingsBase {
public:
    static constexpr const char* kGroup = "802-11-wireless-security";
    struct Keys {
        static constexpr const char* kAuthAlg = "auth-alg";
        static constexpr const char* kGroupCiphers = "group";
        static constexpr const char* kKeyMgmt = "key-mgmt";
        static constexpr const char* kLeapPassword = "leap-password";
        static constexpr const char* kLeapPasswordFlags = "leap-password-flags";
        static constexpr const char* kLeapUsername = "leap-username";
        static constexpr const char* kName = "name";
        static constexpr const char* kPairwise = "pairwise";
        static constexpr const char* kProto = "proto";
        static constexpr const char* kPsk = "psk";
        static constexpr const char* kPskFlags = "psk-flags";
        static constexpr const char* kWepKeyFlags = "wep-key-flags";
        static constexpr const char* kWepKeyType = "wep-key-type";
        static constexpr const char* kWepKeys[4] = {"wep-key0", "wep-key1", "wep-key2", "wep-key3"};
        static constexpr const char* kWepTxKeyIdx = "wep-tx-keyidx";
    };
    static constexpr const char* kPskMarker = "[NetworkPSK]";

    explicit NetworkManagerConfiguration80211WirelessSecurity(RuntimeData* runtimeData);

    bool parseData(Variant* content);
    Variant* getVariantConfig();
    std::string toString();

    std::string getKeyManagement() const { return keyManagement; }
    void setKeyManagement(std::string value) { keyManagement = std::move(value); }
    std::string getAuthAlgoritm() const { return authAlgorithm; }
    void setAuthAlgoritm(std::string value) { authAlgorithm = std::move(value); }
    std::string getPsk() const { return psk; }
    void setPsk(std::string value);
    unsigned int getPskFlags() const { return pskFlags; }
    void setPskFlags(unsigned int value) { pskFlags = value; }
    std::vector<std::string> getGroupCiphers() const { return groupCiphers; }
    void setGroupCiphers(std::vector<std::string> value) { groupCiphers = std::move(value); }
    std::vector<std::string> getPairwiseCiphers() const { return pairwiseCiphers; }
    void setPairwiseCiphers(std::vector<std::string> value) { pairwiseCiphers = std::move(value); }
    std::vector<std::string> getAuthenticationProtocols() const { return authenticationProtocols; }
    void setAuthenticationProtocols(std::vector<std::string> value) { authenticationProtocols = std::move(value); }
    std::string getWepKey(unsigned int index) const { return index < 4 ? wepKeys[index] : std::string(); }
    // A static WEP key in slot index (0 to 3), masked in the log from here on; false for another slot.
    bool setWepKey(unsigned int index, std::string value);
    unsigned int getWepKeyType() const { return wepKeyType; }
    // 1: the key as hex digits or ASCII; 2: a passphrase that NetworkManager hashes.
    void setWepKeyType(unsigned int value) { wepKeyType = value; }
    unsigned int getWepTxKeyIndex() const { return wepTxKeyIndex; }
    void setWepTxKeyIndex(unsigned int value) { wepTxKeyIndex = value; }

private:
    std::string keyManagement;
    std::string authAlgorithm;
    std::vector<std::string> groupCiphers;
    std::string leapPassword;
    unsigned int leapPasswordFlags = 0;
    std::string leapUsername;
    std::vector<std::string> pairwiseCiphers;
    std::vector<std::string> authenticationProtocols;
    std::string psk;
    unsigned int pskFlags = 0;
    unsigned int wepKeyFlags = 0;
    unsigned int wepKeyType = 0;
    std::string wepKeys[4];
    unsigned int wepTxKeyIndex = 0;
};

}  // namespace nrv
