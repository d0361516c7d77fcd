// The Linux HTTP client's user agent and CA bundle, seen by a loopback HTTPS server.
#include "tests/os/httptestserver.h"

#include "linux/oshttphandler.h"
#include "linux/systempaths.h"
#include "util/logger.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using nrv::OsHttpHandler;
using nrv::SystemPaths;
using File = nrv::SystemPaths::File;

// Each test gets its own directory, log and running HTTPS server. The server presents cert.pem;
// other.pem is a valid file that does not vouch for it, so a client trusting only other.pem must
// refuse the connection.
class LinuxHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(curl_global_init(CURL_GLOBAL_ALL), CURLE_OK);
        logPath = scratch.file("test.log");
        ASSERT_TRUE(nrv::Logger::getInstance()->create(logPath, "LinuxHttpTest", "1.0"));
        ASSERT_TRUE(nrvtest::makeCertificate(scratch.file("cert.pem"), scratch.file("key.pem"), "right"));
        ASSERT_TRUE(nrvtest::makeCertificate(scratch.file("other.pem"), scratch.file("otherkey.pem"), "other"));
        server = std::make_unique<nrvtest::TestServer>(scratch.file("cert.pem"), scratch.file("key.pem"));
        ASSERT_TRUE(server->running());
    }
    // The path overrides are static and would outlast the test, so they are dropped here, also
    // after a failed assertion.
    void TearDown() override { SystemPaths::reset(); }

    std::string log() { return nrvtest::readFile(logPath); }

    // Declared first so that it is destroyed last, after the server that was given files in it.
    nrvtest::ScratchDir scratch;
    std::string logPath;
    std::unique_ptr<nrvtest::TestServer> server;
};

TEST_F(LinuxHttpTest, UserAgentSentToServer) {
    SystemPaths::set(File::CaBundle, scratch.file("cert.pem"));
    struct Case {
        const char* name;
        const char* version;
        const char* agent;
    };
    // A name that is empty or only whitespace selects the fallback agent, and the caller's version
    // is dropped with it: neither 2.1 nor 9 appears. The fallback has two spaces before the
    // bracket.
    const Case cases[] = {
        {"Demo", "2.1", "Demo/2.1 (Linux)"},
        {"", "2.1", "Vantrel/1.0  (Linux)"},
        {" \t\r\n", "9", "Vantrel/1.0  (Linux)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        OsHttpHandler handler(c.name, c.version);
        EXPECT_EQ(handler.getUserAgentString(), c.agent);
        // The request succeeds only because the server's own certificate was set as the CA bundle
        // above.
        const std::string echo = handler.getWebPage(server->url("/echo", true), false);
        EXPECT_NE(echo.find(std::string("UA=") + c.agent), std::string::npos) << echo;
    }
}

TEST_F(LinuxHttpTest, BundleChoice) {
    struct Case {
        std::string debianBundle;
        std::string fedoraBundle;
        bool accepted;
        const char* logLine;
    };
    // The first bundle that exists wins, whether or not it fits the server. In the third row
    // other.pem is present, so the fitting second bundle is not tried and the page is refused.
    const Case cases[] = {
        {scratch.file("cert.pem"), scratch.file("other.pem"), true, "The default CA certificate path appears to be valid."},
        {scratch.file("missing.crt"), scratch.file("cert.pem"), true, "Found alternate CA certificate path for Fedora."},
        {scratch.file("other.pem"), scratch.file("cert.pem"), false, "The default CA certificate path appears to be valid."},
        // Neither bundle: libcurl's own default, which does not know the throw-away certificate.
        {scratch.file("missing.crt"), scratch.file("missing2.crt"), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debianBundle + " / " + c.fedoraBundle);
        SystemPaths::set(File::CaBundle, c.debianBundle);
        SystemPaths::set(File::CaBundleFedora, c.fedoraBundle);
        OsHttpHandler handler("Demo", "2.1");
        // A refused connection gives an empty page, and the error code tells it from a page that
        // is really empty.
        EXPECT_EQ(handler.getWebPage(server->url("/hello", true), false), c.accepted ? "hello world" : "");
        EXPECT_EQ(handler.getCommonErrorCode(), c.accepted ? 0 : 8);
        EXPECT_NE(log().find(c.logLine), std::string::npos);
    }
}

TEST_F(LinuxHttpTest, DestructorRemovesLeftoverBundle) {
    const std::string leftover = "/tmp/temp-cert-bundle.crt";
    std::ofstream(leftover) << "left over\n";
    // Checked first, so that the file's absence later proves the destructor removed it.
    ASSERT_TRUE(nrvtest::pathExists(leftover));
    { OsHttpHandler handler("Demo", "2.1"); }
    EXPECT_FALSE(nrvtest::pathExists(leftover));
    { OsHttpHandler handler("Demo", "2.1"); }  // nothing there: nothing to report
    EXPECT_EQ(log().find("Unable to delete the 'temp-cert-bundle.crt' temporary file!"), std::string::npos);
}

}  // namespace
