#include "os/oscertificatehandlerbase.h"

#include "os/applicationinstallationhelperbase.h"
#include "settings/settingresults.h"
#include "tests/util/capturedlog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace nrv {
namespace {

class BareStore : public OsCertificateHandlerBase {
public:
    BareStore() : OsCertificateHandlerBase(nullptr) {}
    bool installUserCert(std::string, void*, bool, std::string, std::string&, std::string&) override { return false; }
    bool installCaCertificate(std::string, bool, bool, std::string, std::string&) override { return false; }
    std::string getCertificateSigningRequest(std::string, std::string, bool, unsigned int) override { return ""; }
    bool deleteCertificate(bool, std::string, std::string) override { return false; }
};

// Converts and returns the DER bytes, or "<failed>".
std::string toDer(BareStore& store, const std::string& pem) {
    char* der = nullptr;
    unsigned int length = 0;
    if (!store.convertPemCertificateToDer(pem, &der, &length)) {
        return "<failed>";
    }
    std::string bytes(der, length);
    std::free(der);
    return bytes;
}

TEST(OsCertificateHandlerBaseTest, PemBodiesDecodeWhateverTheLineEnds) {
    test::CapturedLog log;
    BareStore store;
    struct Case {
        const char* pem;
        const char* der;
    };
    const Case cases[] = {
        {"-----BEGIN CERTIFICATE-----\nSGVs\nbG8=\n-----END CERTIFICATE-----\n", "Hello"},
        {"-----BEGIN CERTIFICATE-----\r\nSGVs\r\nbG8=\r\n-----END CERTIFICATE-----\r\n", "Hello"},
        {"SGVsbG8=", "Hello"},
        {"-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----", ""},
        {"\n\n\n", "<failed>"},
        {"", "<failed>"},
        {"-----BEGIN PRIVATE KEY-----\nSGVsbG8=\n-----END PRIVATE KEY-----", "<failed>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pem);
        EXPECT_EQ(toDer(store, c.pem), c.der);
    }
    EXPECT_EQ(store.stripAllCrLf("a\r\nb \tc\n"), "ab \tc");

    log.mark();
    char* der = nullptr;
    EXPECT_FALSE(store.convertPemCertificateToDer("SGVsbG8=", &der, nullptr));
    EXPECT_EQ(der, nullptr);
    EXPECT_TRUE(log.contains("[!!! ERROR !!!] Unable to decode the PEM certificate in convertPemCertificateToDer()!"));
    // Line feeds alone already count as blank, so they are refused as an empty parameter.
    log.mark();
    toDer(store, "\n\r\n");
    EXPECT_EQ(log.errors(),
              std::vector<std::string>{"The PEM certificate parameter to convertPemCertificateToDer() was empty!"});
}

class BareInstaller : public ApplicationInstallationHelperBase {
public:
    BareInstaller() : ApplicationInstallationHelperBase(nullptr, nullptr) {}
    bool softwareInstalled() override { return false; }
    int installApplication() override { return SETTING_RESULT_NOT_FIXED; }
};

TEST(ApplicationInstallationHelperBaseTest, DefaultHooks) {
    BareInstaller installer;
    EXPECT_EQ(installer.getOsSpecificUserInterventionData(80025), nullptr);
    for (bool before : {true, false}) {
        bool answer = before;
        EXPECT_FALSE(installer.handleOsSpecificUserInterventionActivity(nullptr, answer));
        EXPECT_EQ(answer, before);
    }
    EXPECT_FALSE(installer.supportsRebooting());
    EXPECT_FALSE(installer.setupReboot());
    EXPECT_TRUE(installer.removeReboot());
    EXPECT_FALSE(installer.rebootSystem());
}

}  // namespace
}  // namespace nrv
