// Wired EAP-TLS on the 802.1X test bed with the wizard's own certificate material: the bed's CA
// installed by the CA-certificate setting, a client certificate enrolled from a loopback enrolment
// server that signs with the bed's CA, the profile committed to the real NetworkManager and
// brought up against the real authenticator; then a PEAP network configured after it.
#include <gtest/gtest.h>

#include <string>

#include "config/settingelement.h"
#include "linux/installcacertificatesetting.h"
#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "linux/systempaths.h"
#include "linux/profilesettings.h"
#include "settings/getsignedcertificate.h"
#include "settings/settingresults.h"
#include "tests/os/httptestserver.h"
#include "tests/linux/bedsession.h"
#include "tests/support/opensslcli.h"

using namespace nrv;
using namespace nrvtest;

namespace {

class EapTls : public BedSession {};

TEST_F(EapTls, EnrolledCertificateAuthenticatesAndTheNextNetworkUsesTheUsersOwnPassword)
{
    const std::string bedCa = bedValue("NMTB_CA_CERT");
    const std::string bedCaKey = bedCa.substr(0, bedCa.rfind('/') + 1) + "ca.key";
    ASSERT_TRUE(pathExists(bedCaKey)) << bedCaKey;
    select(INTERFACE_TYPE_WIRED);
    configuration->startNewNetworkConfiguration();
    runtime.setUsername(bedValue("NMTB_EAP_IDENTITY"));
    // The user's own password, typed before the enrolment: it must still serve a PEAP network after it.
    runtime.setPassword(bedValue("NMTB_EAP_PASSWORD"));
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

    // The enrolment: our key and request, signed by an enrolment server on the loopback that holds
    // the bed's CA; certificate and key are installed and recorded in the session.
    ScratchDir work{"eaptls"};
    ASSERT_TRUE(makeCertificate(work.file("tls.pem"), work.file("tls.key"), "enrol"));
    SystemPaths::set(SystemPaths::File::CaBundle, work.file("tls.pem"));
    TestServer server(std::string(NRV_TEST_SOURCE_DIR) + "/../settings/enrolmentserver.py",
                      {"--cert", work.file("tls.pem"), "--key", work.file("tls.key"), "--ca", bedCa, "--ca-key",
                       bedCaKey, "--work", work.path(), "--record", work.file("body.txt")});
    ASSERT_TRUE(server.running());
    runtime.setConfigurationData(new NetworkElement());
    runtime.setSelectedNetworkItem(&item);
    runtime.setSelectedProfile(&selectedProfile);
    runtime.setEnrollmentId("bed-device-1");
    runtime.setAuthorizationToken("bed-token");
    SettingElement enrolSetting;
    enrolSetting.mId = 61306;
    enrolSetting.mUnenforcedValue = server.url("/sign", true) + "?user=${USERNAME}&pass=${PASSWORD}&csr=${CSR}";
    enrolSetting.mRequiredValue = "1";
    GetSignedCertificate enrolment(&runtime, &enrolSetting);
    ASSERT_EQ(enrolment.fixSetting(), SETTING_RESULT_FIXED) << log.dump();
    EXPECT_EQ(runtime.getUserCertInstallPath(), home.path() + "/.certificates/USERCERT_USTORE_Campus_Net.pem");
    SystemPaths::reset();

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

    // A PEAP profile of the same network item: the enrolment is the TLS profile's, not its own.
    configuration->startNewNetworkConfiguration();
    store(40013, "", "PEAP");
    store(40042, "MSCHAPV2", "");
    configuration->getProfileSettings()->setRootCaPath(bedValue("NMTB_CA_CERT"));
    ASSERT_EQ(configuration->commit(), 0) << log.dump();
    const std::string samePath = configuration->getFinalConfigurationPath();
    EXPECT_EQ(storedValue(samePath, "802-1x", "client-cert"), nullptr);
    EXPECT_EQ(storedValue(samePath, "802-1x", "private-key"), nullptr);
    EXPECT_EQ(storedText(samePath, "802-1x", "anonymous-identity"), "<none>");
    EXPECT_EQ(storedText(samePath, "802-1x", "identity"), bedValue("NMTB_EAP_IDENTITY"));
    const std::string sameUuid = storedText(samePath, "connection", "uuid");
    const CommandResult sameUp = runCommand("nmcli --wait 60 connection up uuid " + shellWord(sameUuid));
    EXPECT_EQ(sameUp.status, 0) << sameUp.output << "\n" << readFile(bedValue("NMTB_HOSTAPD_LOG"));
    runCommand("nmcli connection down uuid " + shellWord(sameUuid));
    removeProfile(samePath);

    // The next network is PEAP: it is built with the user's own credentials and nothing of the
    // enrolment, and authenticates with the user's password.
    nrv::NetworkItemElement staff;
    staff.mName = "Staff Net";
    runtime.setSelectedNetworkItem(&staff);
    configuration->startNewNetworkConfiguration();
    store(40013, "", "PEAP");
    store(40042, "MSCHAPV2", "");
    configuration->getProfileSettings()->setRootCaPath(bedValue("NMTB_CA_CERT"));
    log.mark();
    ASSERT_EQ(configuration->commit(), 0) << log.dump();
    const std::string peapPath = configuration->getFinalConfigurationPath();
    EXPECT_EQ(storedValue(peapPath, "802-1x", "client-cert"), nullptr);
    EXPECT_EQ(storedValue(peapPath, "802-1x", "private-key"), nullptr);
    EXPECT_EQ(storedText(peapPath, "802-1x", "identity"), bedValue("NMTB_EAP_IDENTITY"));
    EXPECT_EQ(storedText(peapPath, "802-1x", "password", true), bedValue("NMTB_EAP_PASSWORD"));
    const std::string peapUuid = storedText(peapPath, "connection", "uuid");
    const CommandResult peapUp = runCommand("nmcli --wait 60 connection up uuid " + shellWord(peapUuid));
    EXPECT_EQ(peapUp.status, 0) << peapUp.output << "\n" << readFile(bedValue("NMTB_HOSTAPD_LOG"));
    runCommand("nmcli connection down uuid " + shellWord(peapUuid));
    removeProfile(peapPath);
    runtime.setSelectedNetworkItem(&item);
}

}  // namespace
