// Validation pages served by a loopback HTTP(S) server.
#include "settings/urlvalidationhelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/networkelement.h"
#include "os/urlencoding.h"
#include "tests/os/httptestserver.h"
#include "tests/worker/workertesthelpers.h"

namespace {

// Gives a test an open log, a loaded configuration and a running loopback server. Tests read the
// log file back from a remembered position to see what a single check wrote.
class UrlValidationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log is opened before the configuration is loaded. A failed ASSERT in SetUp makes
        // GoogleTest skip the test body, so no test runs without its server.
        logPath = nrvtest::openLog(session, scratch);
        ASSERT_TRUE(nrvtest::loadConfiguration(session, nrvtest::networkDocument("", "")));
        server = std::make_unique<nrvtest::TestServer>();
        ASSERT_TRUE(server->running());
    }

    // A page that answers the status with the text as its body.
    std::string page(int status, const std::string& text)
    {
        // The body travels inside the URL path, so it must be encoded: the '?' in "Is this the
        // net?" would otherwise begin a query string.
        return server->url("/say/" + std::to_string(status) + "/" + nrv::UrlEncoding::encode(text));
    }

    std::string logSinceMark()
    {
        std::string all = nrvtest::readFile(logPath);
        // substr throws when the start lies past the end, so the mark is limited to the size and a
        // shorter log gives an empty string.
        return all.substr(std::min(mark, all.size()));
    }
    void setMark() { mark = nrvtest::readFile(logPath).size(); }

    // Declared first and so destroyed last: the server and the session are gone before the
    // directory is removed.
    nrvtest::ScratchDir scratch;
    nrv::RuntimeData session;
    std::string logPath;
    std::size_t mark = 0;
    std::unique_ptr<nrvtest::TestServer> server;
};

TEST_F(UrlValidationTest, PlainMatchFirstThenPattern)
{
    struct Case {
        int status;
        const char* body;
        const char* expected;
        bool valid;
        const char* line;  // a line the check writes, or null for none at all
    };
    const std::string straight = "Failed to find a 'straight' match for : ";
    // A plain substring search comes first, so "the net?" matches literally and no pattern is
    // tried. Only after it fails is the text used as a regular expression, which is case-sensitive
    // and whose dot does not match a line feed. A malformed pattern such as "(" counts as no
    // match. An empty expected text accepts a page, but not a blank one.
    const Case cases[] = {
        {200, "Welcome to the network", "to the net", true, nullptr},
        {200, "Is this the net?", "the net?", true, nullptr},
        {200, "Welcome to the network", "", true, nullptr},
        {200, "Welcome to the network", "Welcome.*network", true, "Failed to find a 'straight' match for : Welcome"},
        {200, "Welcome to the network", "welcome to the network", false,
         "Failed to find a 'regex' match for : welcome to the network"},
        {200, "Welcome\nto the network", "Welcome.to", false, "Failed to find a 'regex' match for : Welcome.to"},
        {200, "Welcome to the network", "(", false, "Failed to find a 'regex' match for : ("},
        {404, "Welcome to the network", "Welcome", false,
         "because it didn't return a 200 result code!  The result code returned was 404."},
        {200, "\n \r\n\t\n", "", false,
         "The web server returned a 200 result code, but the resulting page appears to be blank!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        setMark();
        EXPECT_EQ(nrv::UrlValidationHelper(&session).urlIsValid(page(c.status, c.body), c.expected), c.valid);
        const std::string log = logSinceMark();
        if (c.line == nullptr) {
            EXPECT_EQ(log.find(straight), std::string::npos) << log;
            EXPECT_EQ(log.find("[!!! ERROR !!!]"), std::string::npos) << log;
        } else {
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        }
    }
}

TEST_F(UrlValidationTest, NoAnswerAndNoConfiguration)
{
    const std::string url = "http://127.0.0.1:" + std::to_string(nrvtest::closedLoopbackPort()) + "/";
    EXPECT_FALSE(nrv::UrlValidationHelper(&session).urlIsValid(url, ""));
    // No mark is set in this test, so the search covers the whole log. With nobody listening on
    // the port, the result code is 0.
    EXPECT_NE(logSinceMark().find("The web page at '" + url +
                                  "' could not be validated because it didn't return a 200 result code!  The result "
                                  "code returned was 0."),
              std::string::npos);

    nrv::RuntimeData unparsed;
    // The page would pass by itself, since it serves "x" and "x" is expected; the refusal comes
    // from the session that has no configuration. Its message still lands in the fixture's log
    // file.
    EXPECT_FALSE(nrv::UrlValidationHelper(&unparsed).urlIsValid(page(200, "x"), "x"));
    EXPECT_NE(logSinceMark().find("Our runtime data is in an invalid state in urlIsValid()!"), std::string::npos);
}

TEST_F(UrlValidationTest, ASelfSignedServerValidatesOnlyWhenTheConfigurationAllowsIt)
{
    ASSERT_TRUE(nrvtest::makeCertificate(scratch.file("cert.pem"), scratch.file("key.pem"), "self-signed"));
    nrvtest::TestServer https(scratch.file("cert.pem"), scratch.file("key.pem"));
    ASSERT_TRUE(https.running());
    const std::string url = https.url("/hello", true);

    EXPECT_FALSE(nrv::UrlValidationHelper(&session).urlIsValid(url, "hello"));
    // The address and expected text stay the same, so this flag alone turns the refusal into a
    // success.
    session.getConfigurationData()->mEnforceHttpsScv = false;
    EXPECT_TRUE(nrv::UrlValidationHelper(&session).urlIsValid(url, "hello"));
}

}  // namespace
