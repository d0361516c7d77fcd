// What a client-certificate enrolment stores belongs to the network it was made for: the worker on
// the doubled machine, with a real key and signing request made for the session.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/profileelement.h"
#include "config/profileselement.h"
#include "config/settingelement.h"
#include "linux/oscertificatehandler.h"
#include "settings/configurationdonechecks.h"
#include "settings/getsignedcertificate.h"
#include "settings/settingresults.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/worker/workertesthelpers.h"
#include "worker/libnrvworker.h"
#include "worker/runtimedata.h"

namespace nrv {

class LibNrvWorkerTestAccess {
public:
    static void enterPhase(LibNrvWorker* worker, unsigned long id) { worker->switchToPhase(id); }
};

}  // namespace nrv

namespace {

using nrv::LibNrvWorker;
using nrv::LibNrvWorkerTestAccess;

constexpr const char* kUserPassword = "users-own-pw";

class EnrolmentScope : public ::testing::Test {
protected:
    void SetUp() override
    {
        worker = nrvtest::startDoubledWorker(callbacks, scratch);
        ASSERT_NE(worker, nullptr) << "run each test in a process of its own";
        session = worker->getRuntimeData();
        // Counts the networks left instead of removing what they stored.
        nrv::linuxdouble::installConfiguration(session);
        auto profile = [](const std::string& name, const std::string& method) {
            return nrvtest::profileXml(name, nrvtest::ubuntuConditions(2), "",
                                       "<section id=\"1\">" + nrvtest::settingXml(40013, method) + "</section>");
        };
        ASSERT_TRUE(nrvtest::loadConfiguration(
            *session, nrvtest::networkDocument("", nrvtest::itemXml("Enrolled", profile("tls", "TLS")) +
                                                       nrvtest::itemXml("Staff", profile("peap", "PEAP")))));
        session->setUsername("alice");
        session->setPassword(kUserPassword);
    }
    void TearDown() override { LibNrvWorker::destroy(); }

    nrv::NetworkItemElement* item(unsigned int index)
    {
        return session->getConfigurationData()->getNetworkItemsElementAt(0)->getNetworkItemElementAt(index);
    }

    // The first network selected and configured: a new key and request for it, then what the
    // installation of the signed certificate records.
    void enrolOnFirstNetwork()
    {
        session->setSelectedNetworkItem(item(0));
        session->setSelectedProfile(item(0)->mProfiles->getProfileElementAt(0));
        LibNrvWorkerTestAccess::enterPhase(worker, 500);
        nrv::OsCertificateHandler certificates(session);
        ASSERT_FALSE(certificates.getCertificateSigningRequest("Enrollment-1", "", false, 1024).empty());
        session->installToMachineStore = true;
        session->setPemFormattedUserCert("-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n");
        session->setUserCertIdentity("device-1@corp.test");
        session->setUserCertThumbprint("0a1b2c");
        session->setUserCertChain("chain");
        session->setUserCertInstallPath(scratch.file("USERCERT_USTORE_Enrolled.pem"));
        session->setUserPrivateKeyInstallPath(scratch.file("PKEY_USTORE_Enrolled.pem"));
    }

    // What the enrolment setting of the configuration phase answers for the session as it is.
    int enrolmentCheck()
    {
        nrv::SettingElement element;
        element.mId = 61306;
        nrv::GetSignedCertificate handler(session, &element);
        return handler.settingNeedsToBeFixed();
    }

    void expectEnrolmentForgotten()
    {
        EXPECT_EQ(session->getPemFormattedUserCert(), "");
        EXPECT_EQ(session->getUserCertIdentity(), "");
        EXPECT_EQ(session->getUserCertThumbprint(), "");
        EXPECT_EQ(session->getUserCertChain(), "");
        EXPECT_EQ(session->getUserCertInstallPath(), "");
        EXPECT_EQ(session->getUserPrivateKeyInstallPath(), "");
        EXPECT_EQ(session->getUserPrivateKey(), nullptr);
        EXPECT_EQ(session->getUserOpenSslPrivateKey(), nullptr);
        EXPECT_EQ(session->getUserPrivateKeyPassword(), "");
        EXPECT_FALSE(session->installToMachineStore);
        EXPECT_EQ(enrolmentCheck(), nrv::SETTING_RESULT_NEEDS_FIX);
    }

    nrvtest::ScratchDir scratch;
    nrvtest::RecordingCallbacks callbacks;
    LibNrvWorker* worker = nullptr;
    nrv::RuntimeData* session = nullptr;
};

TEST_F(EnrolmentScope, TheKeyPasswordNeverReplacesTheUsersPassword)
{
    enrolOnFirstNetwork();
    EXPECT_EQ(session->getPassword(), kUserPassword);
    const std::string keyPassword = session->getUserPrivateKeyPassword();
    EXPECT_EQ(keyPassword.size(), 32u);
    EXPECT_NE(keyPassword, kUserPassword);
}

TEST_F(EnrolmentScope, ANewNetworkStartsWithoutTheEnrolmentOfTheOneBefore)
{
    // What the network left put off until its connect is dropped with it, or waits for the
    // chain's last network when the chain goes on.
    const struct {
        const char* way;
        std::function<void()> leave;
        bool chainGoesOn;
    } ways[] = {
        {"start over", [&] { EXPECT_TRUE(worker->startOver()); }, false},
        {"back to network selection", [&] { EXPECT_TRUE(worker->manualPhaseChange(900)); }, false},
        {"the next network of a chain",
         [&] { EXPECT_TRUE(nrv::ConfigurationDoneChecks(session).setNextNetworkWithNewInterface()); }, true},
        {"another network chosen", [&] { session->setSelectedNetworkItem(item(1)); }, false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        enrolOnFirstNetwork();
        ASSERT_EQ(enrolmentCheck(), nrv::SETTING_RESULT_OK);
        nrv::linuxdouble::machine().leftNetworks.clear();
        way.leave();
        EXPECT_EQ(nrv::linuxdouble::machine().leftNetworks, std::vector<bool>{way.chainGoesOn});
        expectEnrolmentForgotten();
        // The user's own credentials serve the next network.
        EXPECT_EQ(session->getUsername(), "alice");
        EXPECT_EQ(session->getPassword(), kUserPassword);
    }
}

TEST_F(EnrolmentScope, TheSameNetworkKeepsItsEnrolment)
{
    // Back from a failed connect to change the credentials: the same network is configured again
    // and must not enrol a second time.
    enrolOnFirstNetwork();
    LibNrvWorkerTestAccess::enterPhase(worker, 600);
    nrv::linuxdouble::machine().leftNetworks.clear();
    ASSERT_TRUE(worker->manualPhaseChange(300));
    session->setSelectedNetworkItem(item(0));
    EXPECT_TRUE(nrv::linuxdouble::machine().leftNetworks.empty());
    EXPECT_EQ(enrolmentCheck(), nrv::SETTING_RESULT_OK);
    EXPECT_EQ(session->getUserCertIdentity(), "device-1@corp.test");
    EXPECT_EQ(session->getUserPrivateKeyPassword().size(), 32u);
    EXPECT_NE(session->getUserPrivateKey(), nullptr);
}

}  // namespace
