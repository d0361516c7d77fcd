// Wired EAP-TLS on the 802.1X test bed with the wizard's own certificate material: the bed's CA
// installed by the CA-certificate setting, a client key and request of our own signed by the
// bed's CA, the profile committed to the real NetworkManager and brought up against the real
// authenticator.
#include <gtest/gtest.h>

#include <string>

#include "config/settingelement.h"
#include "linux/installcacertificatesetting.h"
#include "linux/oscertificatehandler.h"
#include "linux/profilesettings.h"
#include "settings/settingresults.h"
#include "tests/linux/bedsession.h"
#include "tests/support/opensslcli.h"

using namespace nrv;
using namespace nrvtest;

namespace {

class EapTls : public BedSession {};

TEST_F(EapTls, OwnKeyAndInstalledCaAuthenticate)
{
    const std::string bedCa = bedValue("NMTB_CA_CERT");
    const std::string bedCaKey = bedCa.substr(0, bedCa.rfind('/') + 1) + "ca.key";
    ASSERT_TRUE(pathExists(bedCaKey)) << bedCaKey;
    select(INTERFACE_TYPE_WIRED);
    configuration->startNewNetworkConfiguration();
    runtime.setUsername(bedValue("NMTB_EAP_IDENTITY"));
    // The first stored value makes the profile store that the CA setting records into.
    store(40013, "", "TLS");
    ASSERT_NE(configuration->getProfileSettings(), nullptr);

    // The CA-certificate setting installs the bed's CA and records its file for the profile.
    SettingElement caSetting;
    caSetting.mId = 61302;
    caSetting.mUnenforcedValue = readFile(bedCa);
    caSetting.mAdditionalValue = "1";
    InstallCaCertificateSetting caHandler(&runtime, &caSetting, 61302, configuration->getProfileSettings());
    ASSERT_EQ(caHandler.settingNeedsToBeFixed(), SETTING_RESULT_NEEDS_FIX);
    ASSERT_EQ(caHandler.fixSetting(), SETTING_RESULT_FIXED);
    const std::string caPath = configuration->getProfileSettings()->getRootCaPath();
    EXPECT_EQ(caPath, home.path() + "/.certificates/CA_USTORE_Campus_Net.pem");

    // A key and request of our own, signed by the bed's CA as an enrolment server would.
    OsCertificateHandler certificates(&runtime);
    const std::string request = certificates.getCertificateSigningRequest(bedValue("NMTB_EAP_IDENTITY"), "", false, 2048);
    ASSERT_FALSE(request.empty());
    ScratchDir work{"eaptls"};
    const std::string requestPath = work.write("client.csr", request);
    const CommandResult signedResult =
        runCommand("openssl x509 -req -in " + shellWord(requestPath) + " -CA " + shellWord(bedCa) + " -CAkey " +
                   shellWord(bedCaKey) + " -set_serial 99 -days 2 -sha256 -out " + shellWord(work.file("client.pem")));
    ASSERT_EQ(signedResult.status, 0) << signedResult.output;
    const std::string certificate = readFile(work.file("client.pem"));
    ASSERT_TRUE(certificates.validateUserCertificate(certificate));
    std::string certPath;
    std::string keyPath;
    ASSERT_TRUE(certificates.installUserCert(certificate, runtime.getUserPrivateKey(), false, "", certPath, keyPath));
    // What an enrolment records with the files: the identity the certificate is used with.
    runtime.setUserCertIdentity(bedValue("NMTB_EAP_IDENTITY"));
    runtime.setUserCertInstallPath(certPath);
    runtime.setUserPrivateKeyInstallPath(keyPath);

    log.mark();
    ASSERT_EQ(configuration->commit(), 0) << log.dump();
    const std::string path = configuration->getFinalConfigurationPath();
    ASSERT_FALSE(path.empty());
    const std::string uuid = storedText(path, "connection", "uuid");

    const CommandResult up = runCommand("nmcli --wait 60 connection up uuid " + shellWord(uuid));
    EXPECT_EQ(up.status, 0) << up.output << "\n" << readFile(bedValue("NMTB_HOSTAPD_LOG"));
    const CommandResult state =
        runCommand("nmcli -g GENERAL.STATE device show " + shellWord(bedValue("NMTB_IFACE")));
    EXPECT_NE(state.output.find("100"), std::string::npos) << state.output;
    EXPECT_NE(readFile(bedValue("NMTB_HOSTAPD_LOG")).find("CTRL-EVENT-EAP-SUCCESS"), std::string::npos);

    runCommand("nmcli connection down uuid " + shellWord(uuid));
    removeProfile(path);
}

}  // namespace
