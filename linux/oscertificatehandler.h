// The Linux certificate handler: client keys and signing requests through OpenSSL, and the PEM
// files of the user's certificate directory that NetworkManager profiles name by path.
#pragma once

#include <string>

#include "os/oscertificatehandlerbase.h"

struct X509_req_st;
struct evp_pkey_st;

namespace nrv {

class RuntimeData;

// Made as a member of the setting handlers that use it; worker thread only. Every failure is
// logged and answered with false or "". No key, key password or certificate body reaches the log.
class OsCertificateHandler : public OsCertificateHandlerBase {
public:
    explicit OsCertificateHandler(RuntimeData* runtime);
    ~OsCertificateHandler() override;

    // Writes the certificate and the (encrypted) key text to two new files of the certificate
    // directory, named for the machine or the user store. On failure nothing is left behind and
    // both paths are "".
    bool installUserCert(std::string userCert, void* privateKey, bool machineStore, std::string name,
                         std::string& certPath, std::string& keyPath) override;
    // Appends the certificate to this run's CA file (made on the first call of the run).
    bool installCaCertificate(std::string caCert, bool flag, bool userStore, std::string name,
                              std::string& certPath) override;
    // A new RSA key (exponent 65537) and its PKCS#10 request signed with SHA-256, subject CN =
    // commonName (empty subject for a blank name). On success the session holds the key as
    // encrypted PKCS#8 PEM, the key object and the key's 32-character password.
    std::string getCertificateSigningRequest(std::string commonName, std::string text, bool flag,
                                             unsigned int keySizeBits) override;
    // Removes the certificate file whose first certificate has this thumbprint; true when none has.
    bool deleteCertificate(bool flag, std::string text, std::string thumbprint) override;

    // On success the caller owns *request and *key.
    bool mkreq(X509_req_st** request, evp_pkey_st** key, int bits, std::string commonName);
    bool convertCsrToPem(X509_req_st* request, std::string& pem);
    // Encrypts the key with a fresh password (AES-128-CBC, PKCS#8), which it stores in the session.
    bool convertPkeyToPem(evp_pkey_st* key, std::string& pem);
    // Characters drawn evenly from 0-9, A-Z, a-z by the library's secure generator; "" on failure.
    std::string generateRandomPassword(unsigned int length);
    // Logs the oldest OpenSSL error of this thread at debug level.
    void log_ossl_error();

    // True when the certificate's public key is that of the key kept in the session.
    bool validateUserCertificate(std::string pem);
    // SHA-1 of the first certificate's DER form as 20 upper-case hex pairs joined by blanks.
    std::string getCertificateThumbprint(std::string pem);
    // Home + ".certificates/", made (mode 0700) when missing; "" when it cannot be had.
    std::string createCertificateDirectory();
    // A free, writable name for a file of the given kind in the directory; "" when none.
    std::string getCertificatePath(std::string baseDirectory, bool userCert, bool privateKey, bool flag,
                                   bool userStore);
    std::string findInstalledCertificateByThumbprint(std::string thumbprint);
    std::string getPathToInstalledCertificate(std::string pem);
    bool certificateIsInstalled(std::string pem);

    // The network name as one piece of a file name: every byte outside [A-Za-z0-9._-] becomes
    // "_"; "" for "." and "..", which are refused.
    static std::string fileNamePieceFromNetworkName(std::string name);
};

}  // namespace nrv
