// A transfer to a server that takes the connection and never answers ends on the stop request,
// as a failure, long before libcurl's own time-out.
#include "linux/oshttphandler.h"
#include "tests/support/stallingserver.h"
#include "util/stoprequest.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

class HttpStopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(curl_global_init(CURL_GLOBAL_ALL), CURLE_OK);
        ASSERT_GT(server.port(), 0);
        nrv::StopRequest::clear();
    }
    void TearDown() override {
        nrv::StopRequest::clear();
        curl_global_cleanup();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(server.port()) + "/network_config.xml"; }

    // Runs one GET; the milliseconds it took, and whether it succeeded.
    long long get(bool& succeeded) {
        nrv::OsHttpHandler http("StopTest", "1");
        char* data = nullptr;
        unsigned int length = 0;
        const auto start = std::chrono::steady_clock::now();
        succeeded = http.getWebData(url(), true, &data, &length);
        std::free(data);
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    }

    nrvtest::StallingServer server;
};

TEST_F(HttpStopTest, AStopDuringTheTransferEndsIt) {
    std::thread closer([this] {
        ASSERT_TRUE(server.awaitConnection(std::chrono::seconds(20)));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        nrv::StopRequest::raise();
    });
    bool succeeded = true;
    const long long elapsed = get(succeeded);
    closer.join();
    EXPECT_FALSE(succeeded);
    EXPECT_LT(elapsed, 3000);
}

TEST_F(HttpStopTest, ARequestAfterTheStopIsNeverStarted) {
    nrv::StopRequest::raise();
    bool succeeded = true;
    EXPECT_LT(get(succeeded), 2000);
    EXPECT_FALSE(succeeded);
    // Not even the connection is made: a closed program contacts no server.
    EXPECT_FALSE(server.awaitConnection(std::chrono::milliseconds(300)));
}

}  // namespace
