/*
 * Checks that raising the stop request cuts real-time waits short and that waits without one last
 * their full time. The request is state shared by the whole process, so the fixture clears it
 * after each test and the loop clears it before each wait.
 */
#include "util/stoprequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "util/sleeper.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class StopRequestTest : public ::testing::Test {
protected:
    // A request left raised would end the waits of later tests at once.
    void TearDown() override { nrv::StopRequest::clear(); }
};

// Every real-time wait of a step ends promptly when another thread asks it to
// stop; a stop raised before the wait ends it at once.
TEST_F(StopRequestTest, EveryRealTimeWaitEndsOnOneRequest) {
    nrv::Sleeper* sleeper = nrv::Sleeper::get();
    nrv::Sleeper::Wake wake;
    struct Wait { const char* name; std::function<void()> run; };
    const Wait waits[] = {
        {"sleep", [&] { sleeper->sleep(30s); }},
        {"sleepUnlessWoken", [&] { sleeper->sleepUnlessWoken(30s, wake); }},
        {"waitFor", [] { EXPECT_TRUE(nrv::StopRequest::waitFor(30s)); }},
    };
    for (const auto& w : waits) {
        SCOPED_TRACE(w.name);
        nrv::StopRequest::clear();
        std::thread stopper([] {
            std::this_thread::sleep_for(100ms);
            nrv::StopRequest::raise();
        });
        auto start = Clock::now();
        w.run();
        stopper.join();
        // The wait asks for 30 s, so ending within 10 s has to come from the request; the wide
        // margin allows for a slow machine.
        EXPECT_LT(Clock::now() - start, 10s);
        EXPECT_TRUE(nrv::StopRequest::raised());

        // Nothing has cleared the request since the first run, so this second run meets it already
        // raised and needs no stopper thread.
        start = Clock::now();
        w.run();
        EXPECT_LT(Clock::now() - start, 5s);
    }
}

TEST_F(StopRequestTest, WithoutARequestSleepsTheirTime) {
    // false means that the time ran out without a request.
    EXPECT_FALSE(nrv::StopRequest::waitFor(20ms));
    nrv::Sleeper::Wake wake;
    auto start = Clock::now();
    // The return value is the time slept, here the full 120 ms because nobody used wake.
    EXPECT_EQ(nrv::Sleeper::get()->sleepUnlessWoken(120ms, wake), 120ms);
    EXPECT_GE(Clock::now() - start, 120ms);
}

}  // namespace
