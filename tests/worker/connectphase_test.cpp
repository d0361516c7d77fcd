#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/linuxdouble/linuxdouble.h"
#include "tests/worker/laterphasestest.h"
#include "util/stoprequest.h"
#include "worker/connectphase.h"
#include "worker/libnrvworker.h"
#include "worker/statuseventvalues.h"

namespace {

using nrvtest::itemXml;
using nrvtest::walkProfile;

class ConnectPhaseTest : public nrvtest::LaterPhasesTest {
protected:
    void expectDiscardedAsTheWorkerGoes()
    {
        EXPECT_EQ(machine().discardUnconnectedCalls, 0);
        nrv::LibNrvWorker::destroy();
        EXPECT_EQ(machine().discardUnconnectedCalls, 1);
    }
    // The statuses of the connect phase itself: up to and including the announcement of the next phase.
    std::vector<int> connectStatuses()
    {
        std::vector<int> out;
        for (int status : callbacks.statuses) {
            out.push_back(status);
            if (status == 700) {
                break;
            }
        }
        return out;
    }
};

TEST_F(ConnectPhaseTest, AConnectedInterfaceWithAStableAddressGoesOnToPostConnect)
{
    load(itemXml("Staff", walkProfile("")));
    runFrom(600);
    EXPECT_EQ(connectStatuses(), (std::vector<int>{600, 620, 607, 608, 700}));
    EXPECT_EQ(machine().connectAttemptNumbers, std::vector<int>{1});
    EXPECT_EQ(machine().connectTargets, std::vector<std::string>{"TestNet"});
    // One poll, then ten readings of the stable address.
    EXPECT_EQ(sleeper.seconds(), 11);
    EXPECT_TRUE(callbacks.logged("Your IP address is : 192.168.1.23"));
}

TEST_F(ConnectPhaseTest, ThreeFailedAttemptsEndWith13AndTheNextStepGivesUpAtOnce)
{
    machine().connectSucceeds = false;
    load(itemXml("Staff", walkProfile("")));
    EXPECT_EQ(runFrom(600), nrv::ERROR_CONNECTION_ATTEMPTS_FAILED);
    EXPECT_EQ(callbacks.statuses, (std::vector<int>{600, 620, 620, 620}));
    EXPECT_EQ(machine().connectAttemptNumbers, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(callbacks.logged("Failed to establish connection to the target network after 3 attempts.  Giving up."));

    EXPECT_EQ(worker->execute(), nrv::ERROR_CONNECTION_ATTEMPTS_FAILED);
    EXPECT_EQ(machine().connectCalls, 3);
}

// The network refused the profile's secrets or settings: the next attempt would hand it the same
// ones, so the connect error comes after that one attempt.
TEST_F(ConnectPhaseTest, ARefusalNoRetryCanChangeEndsWith13AfterOneAttempt)
{
    machine().connectSucceeds = false;
    machine().connectFailureIsFinal = true;
    load(itemXml("Staff", walkProfile("")));
    EXPECT_EQ(runFrom(600), nrv::ERROR_CONNECTION_ATTEMPTS_FAILED);
    EXPECT_EQ(callbacks.statuses, (std::vector<int>{600, 620}));
    EXPECT_EQ(machine().connectAttemptNumbers, std::vector<int>{1});
    EXPECT_EQ(machine().keepCommittedCalls, 0);
}

// A stop ends the attempts as a failure, never as a connection: raised before the step, the
// phase does not run at all; raised while the address of a connected one is awaited, the attempt
// fails.
TEST_F(ConnectPhaseTest, AStopEndsTheAttemptsAsAFailure)
{
    load(itemXml("Staff", walkProfile("")));
    nrv::StopRequest::raise();
    int result = runFrom(600);
    EXPECT_EQ(result, nrv::ERROR_STOPPED);
    EXPECT_EQ(machine().connectCalls, 0);

    nrv::StopRequest::clear();
    {
        // The first pause after the connect is the address wait's.
        struct StopOnPause : nrv::Sleeper {
            StopOnPause() { previous = nrv::Sleeper::install(this); }
            ~StopOnPause() override { nrv::Sleeper::install(previous); }
            void sleep(std::chrono::milliseconds) override { nrv::StopRequest::raise(); }
            nrv::Sleeper* previous = nullptr;
        } stopping;
        result = runFrom(600);
    }
    nrv::StopRequest::clear();
    EXPECT_EQ(result, nrv::ERROR_CONNECTION_ATTEMPTS_FAILED);
    EXPECT_EQ(machine().connectCalls, 1);
    EXPECT_EQ(machine().keepCommittedCalls, 0);
}

// The committed profile is kept once it has a stable address; the worker going away discards
// whatever was not kept (the platform's object knows which profile that is).
TEST_F(ConnectPhaseTest, TheCommittedProfileIsKeptOnceItConnected)
{
    load(itemXml("Staff", walkProfile("")));
    runFrom(600);
    EXPECT_EQ(machine().keepCommittedCalls, 1);
    expectDiscardedAsTheWorkerGoes();
}

// An address on the interface is no connection of this run's when the network fell back on
// another profile meanwhile: the attempt failed.
TEST_F(ConnectPhaseTest, AnAddressOfAnotherConnectionIsAFailedAttempt)
{
    machine().connectionStillCurrent = false;
    load(itemXml("Staff", walkProfile("")));
    EXPECT_EQ(runFrom(600), nrv::ERROR_CONNECTION_ATTEMPTS_FAILED);
    EXPECT_EQ(machine().connectAttemptNumbers, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(callbacks.logged("The interface no longer runs the connection this attempt made."));
    EXPECT_EQ(machine().keepCommittedCalls, 0);
}

TEST_F(ConnectPhaseTest, AProfileThatNeverConnectedIsNotKept)
{
    machine().connectSucceeds = false;
    load(itemXml("Staff", walkProfile("")));
    runFrom(600);
    EXPECT_EQ(machine().keepCommittedCalls, 0);
    expectDiscardedAsTheWorkerGoes();
}

// A chain's profiles wait for its last network: handing on to the next network keeps nothing, and
// the last network's connect keeps them all at once.
TEST_F(ConnectPhaseTest, AChainsProfilesAreKeptOnlyOnceItsLastNetworkConnects)
{
    struct Case {
        bool lastConnects;
        int keeps;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.lastConnects);
        const int keptBefore = machine().keepCommittedCalls;
        machine().connectSucceeds = c.lastConnects;
        load(itemXml("First", walkProfile(""), " completion_behavior=\"4\"") +
             itemXml("Second", walkProfile("", "Next")));
        runFrom(600);
        EXPECT_EQ(session()->getSelectedNetworkItem()->mName, "Second");
        EXPECT_EQ(machine().keepCommittedCalls - keptBefore, c.keeps);
    }
}

TEST_F(ConnectPhaseTest, ASecondAttemptThatConnectsIsEnough)
{
    machine().connectResults = {false, true};
    load(itemXml("Staff", walkProfile("")));
    runFrom(600);
    EXPECT_EQ(connectStatuses(), (std::vector<int>{600, 620, 620, 607, 608, 700}));
    EXPECT_EQ(machine().connectAttemptNumbers, (std::vector<int>{1, 2}));
}

TEST_F(ConnectPhaseTest, AnAddressThatNeverBecomesUsableFailsEachAttemptAfterItsPolls)
{
    const char* unusable[] = {"169.254.7.7", "0.0.0.0", ""};
    for (const char* address : unusable) {
        SCOPED_TRACE(address);
        machine().ipAddress = address;
        machine().requestIpAddressCalls = 0;
        machine().connectCalls = 0;
        sleeper.count = 0;
        load(itemXml("Staff", walkProfile("")));
        EXPECT_EQ(runFrom(600), nrv::ERROR_CONNECTION_ATTEMPTS_FAILED);
        // Each attempt: three cycles of 45 polls with an active request between them.
        EXPECT_EQ(callbacks.statuses,
                  (std::vector<int>{600, 620, 607, 607, 607, 620, 607, 607, 607, 620, 607, 607, 607}));
        EXPECT_EQ(sleeper.count, 3 * 135);
        EXPECT_EQ(machine().requestIpAddressCalls, 6);
        EXPECT_EQ(machine().connectCalls, 3);
    }
}

TEST_F(ConnectPhaseTest, AnAddressThatChangesDuringTheStabilityCheckIsPolledAgain)
{
    // Validity, then the stability check's first reading and three more before the change.
    machine().ipAddresses = {"10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.2"};
    machine().ipAddress = "10.0.0.2";
    load(itemXml("Staff", walkProfile("")));
    runFrom(600);
    EXPECT_EQ(connectStatuses(), (std::vector<int>{600, 620, 607, 608, 700}));
    EXPECT_TRUE(callbacks.logged("The IP address provided was not stable.  Initial address was '10.0.0.1',  current "
                                 "address is '10.0.0.2'."));
    EXPECT_TRUE(callbacks.logged("Your IP address is : 10.0.0.2"));
}

TEST_F(ConnectPhaseTest, ARefusedAddressRequestFailsTheAttempt)
{
    machine().ipAddress = "169.254.1.1";
    machine().requestIpAddressSucceeds = false;
    load(itemXml("Staff", walkProfile("")));
    EXPECT_EQ(runFrom(600), nrv::ERROR_CONNECTION_ATTEMPTS_FAILED);
    EXPECT_EQ(sleeper.count, 3 * 45);
    EXPECT_TRUE(callbacks.logged("Failed to request an IP address!"));
}

TEST_F(ConnectPhaseTest, AnInterfaceThatCannotBeBroughtUpEndsWith12)
{
    machine().interfaceUp = false;
    load(itemXml("Staff", walkProfile("")));
    EXPECT_EQ(runFrom(600), nrv::ERROR_TARGET_INTERFACE_NOT_UP);
    EXPECT_EQ(machine().connectCalls, 0);
}

TEST_F(ConnectPhaseTest, VisibilityOfTheTargetOnlyDecidesTheNotice)
{
    struct Case {
        std::vector<std::string> visible;
        bool wired;
        bool notice;
        std::string target;
    };
    const Case cases[] = {
        {{"Other", "TestNet"}, false, false, "TestNet"},
        {{"Other"}, false, true, "TestNet"},  // a hidden network is not in the scan
        {{}, false, true, "TestNet"},
        {{"Other"}, true, false, ""},         // wired: no SSID at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.visible) + (c.wired ? " wired" : " wireless"));
        machine().availableSsids = c.visible;
        machine().connectTargets.clear();
        load(itemXml("Staff", walkProfile("")));
        select(0, !c.wired);
        runFrom(600);
        EXPECT_EQ(connectStatuses(), c.notice ? (std::vector<int>{600, 630, 620, 607, 608, 700})
                                              : (std::vector<int>{600, 620, 607, 608, 700}));
        EXPECT_EQ(machine().connectTargets, std::vector<std::string>{c.target});
    }
}

TEST_F(ConnectPhaseTest, AChainedNetworkSkipsConnecting)
{
    machine().interfaceUp = false;
    load(itemXml("First", walkProfile(""), " completion_behavior=\"4\"") + itemXml("Second", walkProfile("", "Next")));
    runFrom(600);
    EXPECT_EQ(connectStatuses(), (std::vector<int>{600, 613, 700}));
    EXPECT_EQ(machine().connectCalls, 0);
}

TEST(ConnectPhaseAddress, OnlyRoutableAddressesAreValid)
{
    const std::pair<const char*, bool> table[] = {
        {"", false},           {"   ", false},          {"169.254.3.4", false}, {"0.0.0.0", false},
        {"0.0.0.9", false},    {"10.0.0.1", true},      {"192.168.1.2", true},  {"169.25.1.1", true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.first);
        EXPECT_EQ(nrv::ConnectPhase::ipAddressIsValid(row.first), row.second);
    }
}

}  // namespace
