// The "802-1x" setting group.
#pragma once

#include <string>
#include <vector>

#include "nmconfig/networkmanagerconfigurationsettingsbase.h"

namespace nrv {

// EAP methods, identities, password, certificate and key references, the PEAP version and the
// phase-2 methods. Passwords are masked in the log from the moment they are set or read; the
// identities read from a stored profile are masked too.
class NetworkManagerConfiguration8021X : public NetworkManagerConfigurationSettingsBase {
public:
    // Names the group both when it is written and when it is parsed, so the two directions cannot
    // drift apart.
    static constexpr const char* kGroup = "802-1x";
    // Setting names exactly as they appear in the stored profile. They are matched and written as
    // text, so changing a character breaks the exchange with NetworkManager. The set is wider than
    // what getVariantConfig writes: several keys exist only so that parseData recognises them.
    struct Keys {
        static constexpr const char* kAltSubjectMatches = "altsubject-matches";
        static constexpr const char* kAnonymousIdentity = "anonymous-identity";
        static constexpr const char* kCaCert = "ca-cert";
        static constexpr const char* kCaPath = "ca-path";
        static constexpr const char* kClientCert = "client-cert";
        static constexpr const char* kDomainSuffixMatch = "domain-suffix-match";
        static constexpr const char* kEap = "eap";
        static constexpr const char* kIdentity = "identity";
        static constexpr const char* kName = "name";
        static constexpr const char* kPacFile = "pac-file";
        static constexpr const char* kPassword = "password";
        static constexpr const char* kPasswordFlags = "password-flags";
        static constexpr const char* kPasswordRaw = "password-raw";
        static constexpr const char* kPasswordRawFlags = "password-raw-flags";
        static constexpr const char* kPhase1FastProvisioning = "phase1-fast-provisioning";
        static constexpr const char* kPhase1PeapLabel = "phase1-peaplabel";
        static constexpr const char* kPhase1PeapVer = "phase1-peapver";
        static constexpr const char* kPhase2AltSubjectMatches = "phase2-altsubject-matches";
        // NetworkManager keeps the inner method under two keys. getVariantConfig decides between
        // this one and the next from the outer EAP methods.
        static constexpr const char* kPhase2Auth = "phase2-auth";
        static constexpr const char* kPhase2AuthEap = "phase2-autheap";
        static constexpr const char* kPhase2CaCert = "phase2-ca-cert";
        static constexpr const char* kPhase2CaPath = "phase2-ca-path";
        static constexpr const char* kPhase2ClientCert = "phase2-client-cert";
        static constexpr const char* kPhase2DomainSuffixMatch = "phase2-domain-suffix-match";
        static constexpr const char* kPhase2PrivateKey = "phase2-private-key";
        static constexpr const char* kPhase2PrivateKeyPassword = "phase2-private-key-password";
        static constexpr const char* kPhase2PrivateKeyPasswordFlags = "phase2-private-key-password-flags";
        static constexpr const char* kPhase2SubjectMatch = "phase2-subject-match";
        static constexpr const char* kPin = "pin";
        static constexpr const char* kPinFlags = "pin-flags";
        static constexpr const char* kPrivateKey = "private-key";
        static constexpr const char* kPrivateKeyPassword = "private-key-password";
        static constexpr const char* kPrivateKeyPasswordFlags = "private-key-password-flags";
        static constexpr const char* kSubjectMatch = "subject-match";
        static constexpr const char* kSystemCaCerts = "system-ca-certs";
    };

    // The runtime data pointer is passed straight on to the base class.
    explicit NetworkManagerConfiguration8021X(RuntimeData* runtimeData);
    ~NetworkManagerConfiguration8021X();
    // Copying is forbidden because the destructor frees the phase-2 buffers: two objects sharing
    // one pointer would free it twice. The declared destructor and deleted copies also mean there
    // is no implicit move.
    NetworkManagerConfiguration8021X(const NetworkManagerConfiguration8021X&) = delete;
    NetworkManagerConfiguration8021X& operator=(const NetworkManagerConfiguration8021X&) = delete;

    // Returns null when an entry cannot be built or stored, so the caller has to test the result
    // before adding it to a connection.
    Variant* getVariantConfig();
    // Returns the base class's verdict on the group. After false, some members may already hold
    // new values.
    bool parseData(Variant* content);
    // Meant for display: secrets, the identity and the phase-2 blobs appear as "<Present>", while
    // paths and the anonymous identity appear as stored.
    std::string toString();

    std::string getAnonymousId() const { return anonymousIdentity; }
    void setAnonymousId(std::string value) { anonymousIdentity = std::move(value); }
    std::string getCaPath() const { return caPath; }
    void setCaPath(std::string value) { caPath = std::move(value); }
    std::string getClientCertPath() const { return clientCertPath; }
    void setClientCertPath(std::string value) { clientCertPath = std::move(value); }
    std::string getDomainSuffixMatch() const { return domainSuffixMatch; }
    void setDomainSuffixMatch(std::string value) { domainSuffixMatch = std::move(value); }
    std::vector<std::string> getEapMethods() const { return eapMethods; }
    // The order is kept on writing. PEAP is recognised by the exact lower-case text "peap", so
    // "PEAP" would not trigger the phase-2 handling.
    void setEapMethods(std::vector<std::string> value) { eapMethods = std::move(value); }
    std::string getIdentity() const { return identity; }
    // Stores the value and nothing more; registering a login with the log filter happens in
    // parseData. Left empty, the anonymous identity is written in its place.
    void setIdentity(std::string value) { identity = std::move(value); }
    std::string getPassword() const { return password; }
    // Also registers the value with the log filter, so it should be called before the password can
    // reach any log line.
    void setPassword(std::string value);
    unsigned int getPasswordFlags() const { return passwordFlags; }
    // Changes what the getter returns but not what is written, since getVariantConfig emits a
    // constant 0 beside the password.
    void setPasswordFlags(unsigned int value) { passwordFlags = value; }
    std::string getPeapVersion() const { return peapVersion; }
    void setPeapVersion(std::string value) { peapVersion = std::move(value); }
    std::string getPhase2AuthMethod() const { return phase2AuthMethod; }
    void setPhase2AuthMethod(std::string value) { phase2AuthMethod = std::move(value); }
    std::string getPhase2EapAuthMethod() const { return phase2EapAuthMethod; }
    // With PEAP and no phase-2 auth method set, this value is written as "phase2-auth" instead of
    // "phase2-autheap".
    void setPhase2EapAuthMethod(std::string value) { phase2EapAuthMethod = std::move(value); }
    std::string getPrivateKeyPath() const { return privateKeyPath; }
    void setPrivateKeyPath(std::string value) { privateKeyPath = std::move(value); }
    std::string getPrivateKeyPassword() const { return privateKeyPassword; }
    // Masks the value as setPassword does, under its own marker.
    void setPrivateKeyPassword(std::string value);
    unsigned int getPrivateKeyPasswordFlags() const { return privateKeyPasswordFlags; }
    void setPrivateKeyPasswordFlags(unsigned int value) { privateKeyPasswordFlags = value; }
    std::string getSubjectMatch() const { return subjectMatch; }
    // This value is read, shown and returned, but getVariantConfig does not write it; the server
    // name to match goes out through the domain suffix.
    void setSubjectMatch(std::string value) { subjectMatch = std::move(value); }
    bool getUseSystemCaCerts() const { return useSystemCaCerts; }
    void setUseSystemCaCerts(bool value) { useSystemCaCerts = value; }
    // Gives a reference into this object, which keeps ownership: the caller must not free the
    // data, nor use it once the object is gone.
    const _binaryBlob& getPhase2CaCert() const { return phase2CaCert; }
    // The phase-2 certificate and key references as text: the stored bytes up to the first NUL.
    std::string getPhase2CaCertPath() const { return blobText(phase2CaCert); }
    std::string getPhase2ClientCertPath() const { return blobText(phase2ClientCert); }
    std::string getPhase2PrivateKeyPath() const { return blobText(phase2PrivateKey); }

private:
    // Static because it needs only the blob, and private so that callers go through the three path
    // getters.
    static std::string blobText(const _binaryBlob& blob);
    // A certificate or key reference: a string, or bytes up to the first NUL.
    KeyReader certificateReference(const char* key, std::string& field, const char* unknownType);
    // Reader for a value kept as raw bytes; field must be a member of this object, since the
    // destructor is what frees it.
    KeyReader blobKey(const char* key, _binaryBlob& field);

    std::vector<std::string> altSubjectMatches;
    std::string anonymousIdentity;
    // Filled by the readers of both "ca-cert" and "ca-path", and written back under "ca-cert".
    std::string caPath;
    std::string clientCertPath;
    std::string domainSuffixMatch;
    std::vector<std::string> eapMethods;
    std::string identity;
    std::string password;
    // Zero until a stored profile or the setter changes it.
    unsigned int passwordFlags = 0;
    std::string peapLabel;
    std::string peapVersion;
    std::vector<std::string> phase2AltSubjectMatches;
    std::string phase2AuthMethod;
    std::string phase2EapAuthMethod;
    // The three phase-2 blobs are filled by parseData alone and own their buffers. They are shown
    // by toString and readable as paths, but are not among the entries getVariantConfig writes.
    _binaryBlob phase2CaCert;
    std::string phase2CaPath;
    _binaryBlob phase2ClientCert;
    std::string phase2DomainSuffixMatch;
    _binaryBlob phase2PrivateKey;
    std::string phase2PrivateKeyPassword;
    unsigned int phase2PrivateKeyPasswordFlags = 0;
    std::string phase2SubjectMatch;
    std::string pin;
    unsigned int pinFlags = 0;
    std::string privateKeyPath;
    std::string privateKeyPassword;
    unsigned int privateKeyPasswordFlags = 0;
    std::string subjectMatch;
    // Off unless set or read, and written to the profile even when off.
    bool useSystemCaCerts = false;
};

}  // namespace nrv
