/*
 * Checks how a phase dispatches on its state number and how it reports to the session's callbacks
 * and log. Construction already sends the phase's id as a status, so the session has to be set up
 * first, and tests that count later reports clear that one away. Each run() calls the handler for
 * the current state and passes on its result, and it is the handler that moves the state along.
 * The rest covers the edges: states with no handler, blank texts, missing callbacks, a missing
 * session and the ranges of error codes.
 */
#include <gtest/gtest.h>

#include "tests/worker/workertesthelpers.h"
#include "worker/phasebase.h"
#include "worker/statuseventvalues.h"

namespace {

using nrvtest::RecordingCallbacks;
using nrvtest::ScratchDir;

// A phase with states 0 and 1 that counts which handler ran.
class TwoStatePhase : public nrv::PhaseBase {
public:
    explicit TwoStatePhase(nrv::RuntimeData* session) : PhaseBase(session, "Two State", 4242) {}
    int handleState0() override
    {
        // Moves to state 1 itself, so the next run() reaches the other handler; the 0 it returns
        // is what run() returns.
        ++state0Runs;
        state = 1;
        return 0;
    }
    int handleState1() override
    {
        // Leaves the state at 1, so further runs would come back here until the phase is reset.
        ++state1Runs;
        return 901;
    }
    // Reaches states that neither handler would ever set.
    void setState(unsigned int value) { state = value; }

    int state0Runs = 0;
    int state1Runs = 0;
};

class PhaseBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before a phase is built, because the constructor already logs and reports.
        session.setCallbacks(&callbacks);
        nrvtest::openLog(session, scratch);
    }

    ScratchDir scratch;
    nrv::RuntimeData session;
    RecordingCallbacks callbacks;
};

TEST_F(PhaseBaseTest, ConstructionAnnouncesThePhaseAndRunWalksTheStates)
{
    TwoStatePhase phase(&session);
    EXPECT_TRUE(callbacks.logged(">>>> Two State Phase entered!"));
    ASSERT_EQ(callbacks.statuses, std::vector<int>{4242});
    EXPECT_EQ(phase.getPhaseId(), 4242u);

    EXPECT_EQ(phase.run(), 0);
    EXPECT_EQ(phase.run(), 901);
    EXPECT_EQ(phase.state0Runs, 1);
    EXPECT_EQ(phase.state1Runs, 1);

    // A reset starts the phase over and reports nothing.
    phase.resetPhase();
    // The reset touches the state only: the run count goes on to 2, and the single status is still
    // the one from construction.
    EXPECT_EQ(phase.getState(), 0u);
    EXPECT_EQ(phase.run(), 0);
    EXPECT_EQ(phase.state0Runs, 2);
    EXPECT_EQ(callbacks.statuses.size(), 1u);
}

TEST_F(PhaseBaseTest, DestructionLogsTheExitLine)
{
    { TwoStatePhase phase(&session); }
    // The block above ends the phase's life, so the destructor has logged by now.
    EXPECT_TRUE(callbacks.logged("<<<< Two State Phase exited!"));
}

TEST_F(PhaseBaseTest, StatesWithoutAHandlerGiveAnInternalStateError)
{
    TwoStatePhase phase(&session);
    // These five are valid state numbers that the test phase doesn't override, so the base class
    // answers for them.
    for (unsigned int state : {2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(state);
        phase.setState(state);
        EXPECT_EQ(phase.run(), nrv::ERROR_INVALID_INTERNAL_STATE);
    }
}

TEST_F(PhaseBaseTest, AStateAboveSixIsReportedOnEveryRun)
{
    TwoStatePhase phase(&session);
    // 7 is the first number past the valid range. 4000000000 doesn't fit a signed 32-bit integer
    // and would be logged as -294967296 if it were treated as one.
    for (unsigned int state : {7u, 4000000000u}) {
        SCOPED_TRACE(state);
        phase.setState(state);
        // Only lines logged after this point are counted, so one state's lines don't mix with
        // another's.
        std::size_t before = callbacks.logLines.size();
        EXPECT_EQ(phase.run(), nrv::ERROR_INVALID_INTERNAL_STATE);
        EXPECT_EQ(phase.run(), nrv::ERROR_INVALID_INTERNAL_STATE);
        std::string line = "Unknown state value of " + std::to_string(state) + "!  Please report this error!";
        int seen = 0;
        for (std::size_t i = before; i < callbacks.logLines.size(); ++i) {
            seen += callbacks.logLines[i].find(line) != std::string::npos;
        }
        EXPECT_EQ(seen, 2);
        // The failed runs leave the state as it was, which is why the second one logs the same
        // line again.
        EXPECT_EQ(phase.getState(), state);
    }
}

TEST_F(PhaseBaseTest, ATextEventGoesThroughTheTwoArgumentReportOnly)
{
    TwoStatePhase phase(&session);
    // Drops the 4242 sent by the constructor, so an empty list below means that the text event
    // added nothing.
    callbacks.statuses.clear();
    phase.sendNotification(nrv::STATUS_SUCCESS_DISPLAY_MESSAGE, "Welcome aboard");
    EXPECT_TRUE(callbacks.statuses.empty());
    ASSERT_EQ(callbacks.textStatuses, std::vector<int>{1203});
    EXPECT_EQ(callbacks.texts[0], "Welcome aboard");
}

TEST_F(PhaseBaseTest, ABlankTextEventIsDiscarded)
{
    TwoStatePhase phase(&session);
    callbacks.statuses.clear();
    // Blank covers both the empty text and one made only of white space.
    for (const char* text : {"", "  \t\r\n"}) {
        SCOPED_TRACE(text);
        phase.sendNotification(nrv::STATUS_SUCCESS_DISPLAY_MESSAGE, text);
    }
    EXPECT_TRUE(callbacks.statuses.empty());
    EXPECT_TRUE(callbacks.textStatuses.empty());
    EXPECT_TRUE(callbacks.logged("Status message and event were discarded for event ID : 1203"));
}

TEST_F(PhaseBaseTest, WithoutCallbacksReportsAreDroppedAndThePhaseStillRuns)
{
    session.setCallbacks(nullptr);
    // With no callbacks to record lines, the log has to be read from its file, so its path is
    // fetched here.
    std::string logPath = session.getLoggerPathAndFilename();
    TwoStatePhase phase(&session);
    EXPECT_EQ(phase.run(), 0);
    std::string log = nrvtest::readFile(logPath);
    EXPECT_NE(log.find("No callbacks were defined!?  Can't send notification 4242!"), std::string::npos);
}

TEST_F(PhaseBaseTest, WithoutSessionNothingIsSent)
{
    TwoStatePhase phase(nullptr);
    EXPECT_EQ(phase.run(), 0);
    EXPECT_TRUE(callbacks.statuses.empty());
    // The line still arrives although the phase has no session, so logging doesn't depend on the
    // pointer given to the phase.
    EXPECT_TRUE(callbacks.logged("No valid runtime data in memory!?  Cannot send notifications!"));
}

TEST(StatusCodes, ErrorsAreOneToNinetyNineAndFrom4160Up)
{
    struct Case {
        int code;
        bool error;
    };
    // Both sides of each limit are covered: 0 and 1, 99 and 100, 4159 and 4160. Negative codes
    // don't count as errors.
    const Case cases[] = {{0, false},   {1, true},     {16, true},    {99, true},     {100, false},
                          {105, false}, {1203, false}, {4159, false}, {4160, true},   {4161, true},
                          {4193, true}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(nrv::statusCodeIsError(c.code), c.error);
    }
}

}  // namespace
