// execute() walks from start-up to the door of the configuration phase: signed configurations, the
// doubled Linux layer (Ubuntu 16.04) and a loopback configuration server that records what it gets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "config/networkitemelement.h"
#include "config/profileelement.h"
#include "linux/osinterfaces.h"
#include "os/networkinterfacedata.h"
#include "os/urlencoding.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/support/countingsleeper.h"
#include "tests/os/httptestserver.h"
#include "tests/worker/workertesthelpers.h"
#include "worker/credentialphase.h"
#include "worker/libnrvworker.h"
#include "worker/phasebase.h"
#include "worker/selectnetworkconfigurationphase.h"
#include "worker/statuseventvalues.h"

namespace nrv {

// Sits in namespace nrv rather than in the anonymous one, so that its name denotes the same class
// in every translation unit and a declaration elsewhere can refer to it. The pointer it returns
// still belongs to the worker. Fetch it again after each execute(), because the walk moves from
// phase to phase.
class LibNrvWorkerTestAccess {
public:
    static PhaseBase* phase(LibNrvWorker* worker) { return worker->currentPhase; }
};

}  // namespace nrv

namespace {

using nrv::LibNrvWorker;
using nrvtest::itemXml;
using nrvtest::profileXml;
using nrvtest::ubuntuConditions;

// The cast doubles as the check that the walk stopped in the expected phase: another phase, or
// none, gives null and a recorded failure. EXPECT is used because ASSERT works only in functions
// that return void.
template <class Phase>
Phase* current(LibNrvWorker* worker)
{
    Phase* phase = dynamic_cast<Phase*>(nrv::LibNrvWorkerTestAccess::phase(worker));
    EXPECT_NE(phase, nullptr);
    return phase;
}

// Each test prepares the doubled machine, writes a signed configuration with useConfiguration()
// and then calls execute() one step at a time. A step returns the code it stopped with, and
// reported() hands back the statuses gathered on the way. What the session sent is read from the
// server's record file afterwards.
class PhaseWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The worker comes first, since the doubled configuration is installed into its runtime
        // data. logPath is filled in through the pointer, and the tests later search that file for
        // secrets. If an ASSERT fails here, the test body is skipped but TearDown() still runs.
        worker = nrvtest::startDoubledWorker(callbacks, scratch, &logPath);
        ASSERT_NE(worker, nullptr) << "run each test in a process of its own";
        nrv::linuxdouble::installConfiguration(worker->getRuntimeData());
        server = std::make_unique<nrvtest::TestServer>("", "", record());
        ASSERT_TRUE(server->running());
    }
    // The fixture holds only a plain pointer, so the worker is ended through its class. This
    // happens before the members are destroyed, which means that the callbacks and the scratch
    // directory still exist while destroy() runs.
    void TearDown() override { LibNrvWorker::destroy(); }

    std::string record() const { return scratch.file("requests.txt"); }

    // Needs the running server, whose url() supplies the address written into the document. The
    // address alone causes no traffic: an item must also ask for uploads, as the wired walk with
    // presets shows by recording nothing.
    void useConfiguration(const std::string& items)
    {
        std::string network =
            "<server_address>" + server->url("/record/200") + "</server_address>";
        ASSERT_TRUE(worker->setConfigurationFilePath(
            scratch.write("network_config.xml", nrvtest::signedDocument(nrvtest::networkDocument(network, items)))));
    }

    // The statuses reported since the last call.
    std::vector<int> reported()
    {
        // Statuses pile up over several execute() calls until they are fetched, so a step that is
        // not followed by reported() shows up in the next list.
        std::vector<int> out = callbacks.statuses;
        callbacks.statuses.clear();
        return out;
    }

    std::string selectedInterface()
    {
        // Having no selection gives an empty name, so a comparison fails with a readable message
        // instead of dereferencing null.
        nrv::NetworkInterfaceData* selected = worker->getRuntimeData()->getSelectedInterface();
        return selected != nullptr ? selected->interfaceName : "";
    }

    // Declared first and therefore destroyed last: the server at the end of the list goes before
    // the directory object whose file it records into.
    nrvtest::ScratchDir scratch;
    // The connect phase's waits pass at once.
    nrvtest::CountingSleeper sleeper;
    LibNrvWorker* worker = nullptr;
    nrvtest::RecordingCallbacks callbacks;
    std::string logPath;
    std::unique_ptr<nrvtest::TestServer> server;
};

// The longest walk, with a stop at each question put to the user: the network (901), the start
// (202) and the credentials (301). The second item is there to make the network a real choice; a
// single fitting item is taken without stopping, as the Office walk shows.
TEST_F(PhaseWalkTest, WirelessWithChoicesCredentialsAndThePreConfigurationUrl)
{
    const std::string token = "TOKEN-s3cret-value";
    // This token has to come back in two places, the credentials upload and the registration's
    // post data, and must be missing from the log.
    ASSERT_TRUE(worker->setEnrollmentSystemTokens("Enrollment-walk", token));
    // The ampersand in the registration URL is written as an entity because it stands in XML text.
    // The parsed URL has a plain one, which is why the recorded body reads "u=...&t=...".
    useConfiguration(
        itemXml("Staff", profileXml("Staff wireless", ubuntuConditions(2), " show_pre_creds=\"1\""),
                " enable_remote_upload=\"6\"",
                "<registration_url>" + server->url("/record/200?u=${USERNAME}&amp;t=${AUTHORIZATION_TOKEN}") +
                    "</registration_url>") +
        itemXml("Guest", profileXml("Guest wireless", ubuntuConditions(2))));

    EXPECT_EQ(worker->execute(), 901);
    EXPECT_EQ(reported(), (std::vector<int>{100, 101, 103, 900}));

    ASSERT_TRUE(current<nrv::SelectNetworkConfigurationPhase>(worker)->selectNetwork("Staff"));
    // With the network chosen, this step settles the interface and the profile without asking,
    // because only one of each fits.
    EXPECT_EQ(worker->execute(), 202);
    EXPECT_EQ(reported(), (std::vector<int>{1000, 1002, 800, 200}));
    EXPECT_EQ(selectedInterface(), "wlan0");
    EXPECT_EQ(worker->getRuntimeData()->getSelectedProfile()->mName, "Staff wireless");

    EXPECT_EQ(worker->execute(), 301);
    EXPECT_EQ(reported(), std::vector<int>{300});

    ASSERT_TRUE(current<nrv::CredentialPhase>(worker)->setCredentials("jdoe", "walk-password", true));
    // The rest runs in one step: configuration, connect (the profile names no SSID, so the scan
    // cannot show it) and post-connect, which reports the connection.
    EXPECT_EQ(worker->execute(), nrv::STATUS_SUCCESS_WITH_MIGRATE);
    EXPECT_EQ(reported(), (std::vector<int>{400, 500, 1400, 600, 630, 620, 607, 608, 700}));
    EXPECT_TRUE(worker->phaseIs(700));
    // The doubled machine counts the commits: one network walked means one commit, although
    // execute() was called four times.
    EXPECT_EQ(nrv::linuxdouble::machine().commitCalls, 1);

    // The server got the initial data, the accepted credentials, the registration and the
    // connection, in that order.
    std::vector<nrvtest::RecordedRequest> requests = nrvtest::recordedRequests(record());
    // ASSERT, because the lines below index up to requests[3]. The upload bodies arrive
    // URL-encoded and are decoded before the XML is searched for.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_NE(nrv::UrlEncoding::decode(requests[3].body).find("<SessionUpdate status=\"20000\"/>"), std::string::npos);
    EXPECT_NE(nrv::UrlEncoding::decode(requests[0].body).find("<Session><NetworkInterfaceInUse>00:11:22:33:44:55"),
              std::string::npos);
    EXPECT_NE(nrv::UrlEncoding::decode(requests[1].body).find("<SessionUpdate status=\"1000\"/>"), std::string::npos);
    EXPECT_NE(nrv::UrlEncoding::decode(requests[1].body).find("token=\"" + token + "\" username=\"jdoe\""),
              std::string::npos);
    EXPECT_EQ(requests[2].request, "POST /record/200");
    EXPECT_EQ(requests[2].body, "u=jdoe&t=" + nrv::UrlEncoding::encode(token));

    // No secret reached the log, in any form.
    const std::string log = nrvtest::readFile(logPath);
    // Each secret is looked for as typed and as encoded, since the post data carries the encoded
    // form.
    for (const std::string& secret : {token, std::string("walk-password")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        EXPECT_EQ(log.find(nrv::UrlEncoding::encode(secret)), std::string::npos) << secret;
    }
    // Finding these lines also proves that the right log was read, so the absence of the secrets
    // above means something.
    EXPECT_NE(log.find("Uploaded post-credential state to the remote server."), std::string::npos);
    EXPECT_NE(log.find("Initial session data was sent to the remote server."), std::string::npos);
}

TEST_F(PhaseWalkTest, WiredWithPreSetNetworkInterfaceAndCredentials)
{
    // The wireless interface is listed first, so eth0 can only come from the preset and not from
    // its position.
    nrv::linuxdouble::machine().interfaces = {nrv::linuxdouble::standardWirelessInterface(),
                                              nrv::linuxdouble::standardWiredInterface()};
    useConfiguration(itemXml("Staff", profileXml("Staff wireless", ubuntuConditions(2))) +
                     itemXml("Guest", profileXml("Guest wireless", ubuntuConditions(2)) +
                                          profileXml("Guest wired", ubuntuConditions(1), " show_pre_creds=\"1\"")));
    nrv::RuntimeData* session = worker->getRuntimeData();
    // The presets have to be in place before the first execute(). They answer the questions at
    // which the first walk stopped, so neither 901 nor 301 is returned here. Guest has a profile
    // for each kind of interface, and eth0 decides for the wired one.
    session->preSetNetworkName = "Guest";
    session->preSetInterfaceName = "eth0";
    session->setPreSetCredentials("jdoe", "preset-password");

    EXPECT_EQ(worker->execute(), 202);
    EXPECT_EQ(reported(), (std::vector<int>{100, 101, 103, 900, 1000, 1002, 800, 200}));
    EXPECT_EQ(session->getSelectedNetworkItem()->mName, "Guest");
    EXPECT_EQ(selectedInterface(), "eth0");
    EXPECT_EQ(session->getSelectedProfile()->mName, "Guest wired");

    // 300 is still reported although the credentials are known, but the step does not stop there.
    // 400 is absent, as the item has no registration URL.
    EXPECT_EQ(worker->execute(), nrv::STATUS_SUCCESS_WITH_MIGRATE);
    // Wired: no SSID is looked for.
    EXPECT_EQ(reported(), (std::vector<int>{300, 500, 1400, 600, 620, 607, 608, 700}));
    EXPECT_TRUE(worker->phaseIs(700));
    EXPECT_EQ(session->getUsername(), "jdoe");
    // Nothing was uploaded: the item does not ask for it.
    EXPECT_TRUE(nrvtest::recordedRequests(record()).empty());
    EXPECT_EQ(nrvtest::readFile(logPath).find("preset-password"), std::string::npos);
}

TEST_F(PhaseWalkTest, WiredWithoutPresetsAndWithoutCredentials)
{
    // With one interface and one item there is nothing to choose, and 902 appears after 900 where
    // the walks with a choice have none.
    nrv::linuxdouble::machine().interfaces = {nrv::linuxdouble::standardWiredInterface()};
    useConfiguration(itemXml("Office", profileXml("Office wired", ubuntuConditions(1)), "",
                             "<message>Welcome to the office network.</message>"));

    // The Office item carries a message, and the walk makes one more stop than the others: 201
    // first, then 202 on the next call, which reports no status of its own.
    EXPECT_EQ(worker->execute(), 201);
    EXPECT_EQ(reported(), (std::vector<int>{100, 101, 103, 900, 902, 1000, 1002, 800, 200}));
    EXPECT_EQ(worker->execute(), 202);
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(worker->execute(), nrv::STATUS_SUCCESS_WITH_MIGRATE);
    EXPECT_EQ(reported(), (std::vector<int>{500, 1400, 600, 620, 607, 608, 700}));
    EXPECT_TRUE(worker->phaseIs(700));
    EXPECT_EQ(selectedInterface(), "eth0");
}

// After a failed connect the outcome screen offers new credentials only where the profile has a
// credentials form: going back to it on a profile without one ends on the critical error.
TEST_F(PhaseWalkTest, NewCredentialsAreOfferedOnlyWhereTheProfileAsksForThem)
{
    // Both profiles get the same PEAP setting, so besides their names they differ only in
    // show_pre_creds.
    const std::string peap = "<section id=\"1\"><setting id=\"40013\"><additional_value>PEAP</additional_value>"
                             "</setting></section>";
    useConfiguration(itemXml("Silent", profileXml("Silent", ubuntuConditions(2), "", peap)) +
                     itemXml("Asking", profileXml("Asking", ubuntuConditions(2), " show_pre_creds=\"1\"", peap)));
    // Set once for both halves of the test: startOver() resets the walk but leaves the doubled
    // machine failing.
    nrv::linuxdouble::machine().connectSucceeds = false;
    nrv::linuxdouble::machine().connectFailureIsFinal = true;

    EXPECT_EQ(worker->execute(), 901);
    ASSERT_TRUE(current<nrv::SelectNetworkConfigurationPhase>(worker)->selectNetwork("Silent"));
    EXPECT_EQ(worker->execute(), 202);
    // There is no 301 in between, as this profile has no form to fill in.
    EXPECT_EQ(worker->execute(), nrv::ERROR_CONNECTION_ATTEMPTS_FAILED);
    EXPECT_FALSE(worker->canChangeCredentials());
    EXPECT_TRUE(callbacks.logged("'change credentials' is *NOT* allowed because this profile has no credentials "
                                 "form."));

    // The same failure on the profile that asks: the form comes back.
    ASSERT_TRUE(worker->startOver());
    EXPECT_EQ(worker->execute(), 901);
    ASSERT_TRUE(current<nrv::SelectNetworkConfigurationPhase>(worker)->selectNetwork("Asking"));
    EXPECT_EQ(worker->execute(), 202);
    EXPECT_EQ(worker->execute(), 301);
    ASSERT_TRUE(current<nrv::CredentialPhase>(worker)->setCredentials("jdoe", "walk-password", true));
    EXPECT_EQ(worker->execute(), nrv::ERROR_CONNECTION_ATTEMPTS_FAILED);
    EXPECT_TRUE(worker->canChangeCredentials());
    // The change only moves the walk to 300. The execute() after it stops at 301 and waits for
    // credentials, just as on the first pass.
    ASSERT_TRUE(worker->manualPhaseChange(300));
    EXPECT_EQ(worker->execute(), 301);
}

TEST_F(PhaseWalkTest, AConfigurationWithoutAnyNetworkForThisMachine)
{
    // The only profile is for another system, so no network is left and the walk ends before 1000,
    // where interfaces come in. The second execute() repeats the 20 and adds no status, which the
    // single list below covers for both calls.
    useConfiguration(itemXml("Mac", profileXml("Mac", nrvtest::conditionXml("OS", "EQ", "macos"))));
    EXPECT_EQ(worker->execute(), 20);
    EXPECT_EQ(worker->execute(), 20);
    EXPECT_EQ(reported(), (std::vector<int>{100, 101, 103, 900}));
}

// The Linux layer itself with no system bus to reach NetworkManager on: the walk ends where the
// interfaces are listed, blaming the unreachable service rather than the device's interfaces.
TEST_F(PhaseWalkTest, AnUnreachableNetworkManagerIsNamedWhereTheInterfacesAreListed)
{
    // D-Bus clients read this variable to find the system bus. A path without a socket makes
    // connecting fail even on a machine where NetworkManager is running. It is not restored,
    // because each test has a process of its own.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/nrv-no-bus", 1);
    // Must follow SetUp(), as it replaces the doubled interfaces with the real Linux layer.
    worker->getRuntimeData()->setOsInterfacesObject(new nrv::OsInterfaces(worker->getRuntimeData()));
    useConfiguration(itemXml("Staff", profileXml("Staff wired", ubuntuConditions(1))));

    EXPECT_EQ(worker->execute(), nrv::ERROR_NETWORK_SERVICE_UNREACHABLE);
    EXPECT_EQ(reported(), (std::vector<int>{100, 101, 103, 900, 902, 1000}));
    EXPECT_TRUE(callbacks.logged("Unable to reach NetworkManager on the system bus, so no interface of this device "
                                 "can be listed.  Check that NetworkManager is running (systemctl status "
                                 "NetworkManager) and that the system bus is available."));
    EXPECT_TRUE(callbacks.logged("Unable to list the interfaces of this device: the network service of the system "
                                 "cannot be reached."));
    EXPECT_FALSE(callbacks.logged("This device doesn't appear to have any interfaces"));
    // Asked again (the screen's Retry), it asks the service again.
    ASSERT_TRUE(worker->manualPhaseChange(1000));
    EXPECT_EQ(worker->execute(), nrv::ERROR_NETWORK_SERVICE_UNREACHABLE);
}

TEST_F(PhaseWalkTest, AFailedPreConfigurationUrlIsRetriedOnTheNextStep)
{
    // Without a registration_behavior element, a 401 counts as failure. The item asks for no
    // uploads, so the two recorded requests at the end are the two attempts, one for each
    // execute() that returned 6.
    useConfiguration(itemXml("Staff", profileXml("Staff wireless", ubuntuConditions(2)), "",
                             "<registration_url>" + server->url("/record/401") + "</registration_url>"));
    EXPECT_EQ(worker->execute(), 202);
    EXPECT_EQ(worker->execute(), 6);
    EXPECT_TRUE(worker->phaseIs(400));
    EXPECT_EQ(worker->execute(), 6);
    EXPECT_EQ(nrvtest::recordedRequests(record()).size(), 2u);
}

}  // namespace
