#pragma once

#include <string>

namespace nrv {

class RuntimeData;

// What the certificate enrolment and the CA-certificate installation need from the platform's
// certificate store. The platform implements the four operations.
class OsCertificateHandlerBase {
public:
    explicit OsCertificateHandlerBase(RuntimeData* runtime) : mRuntime(runtime) {}
    virtual ~OsCertificateHandlerBase() = default;

    virtual bool installUserCert(std::string userCert, void* privateKey, bool machineStore, std::string name,
                                 std::string& certPath, std::string& keyPath) = 0;
    virtual bool installCaCertificate(std::string caCert, bool flag, bool userStore, std::string name,
                                      std::string& certPath) = 0;
    // The request as PEM text, "" on failure.
    virtual std::string getCertificateSigningRequest(std::string commonName, std::string text, bool flag,
                                                     unsigned int keySizeBits) = 0;
    virtual bool deleteCertificate(bool flag, std::string text, std::string thumbprint) = 0;

    std::string stripAllCrLf(std::string text);
    // On success *der is a new buffer (release with free()) of *derLength bytes.
    bool convertPemCertificateToDer(const std::string& pem, char** der, unsigned int* derLength);

protected:
    RuntimeData* mRuntime;
};

}  // namespace nrv
