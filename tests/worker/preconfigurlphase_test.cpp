// The pre-configuration URL phase (400) against a loopback server that records each request.
#include "worker/preconfigurlphase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/profileelement.h"
#include "config/profileselement.h"
#include "os/urlencoding.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/os/httptestserver.h"
#include "tests/worker/doubledsessiontest.h"
#include "worker/credentialphase.h"

namespace {

// Runs the phase directly on a session, without a worker around it. load() prepares the session,
// and run() returns 500, the status that follows 400 in a whole walk, or an error code.
class PreConfigUrlTest : public nrvtest::DoubledSessionTest {
protected:
    void SetUp() override
    {
        DoubledSessionTest::SetUp();
        server = std::make_unique<nrvtest::TestServer>("", "", scratch.file("requests.txt"));
        ASSERT_TRUE(server->running());
    }
    // An item whose registration URL and further value elements are given; the credentials are
    // accepted as the credential phase accepts them.
    void load(const std::string& url, const std::string& elements = "")
    {
        // The credentials are set after the item and profile are selected, and they stay in the
        // session when the temporary phase is gone.
        loadDocument(nrvtest::networkDocument(
            "", nrvtest::itemXml("Staff",
                                 nrvtest::profileXml("P", nrvtest::ubuntuConditions(2), " show_pre_creds=\"1\""), "",
                                 "<registration_url>" + url + "</registration_url>" + elements)));
        selectFirstItemAndProfile();
        ASSERT_TRUE(nrv::CredentialPhase(&session).setCredentials("jdoe", password, true));
        // A passed URL is not called again, so without this reset a second load() in the same test
        // would send nothing.
        session.preConfigUrlValidated = false;
    }

    std::vector<nrvtest::RecordedRequest> requests() { return nrvtest::recordedRequests(scratch.file("requests.txt")); }

    // The URL's text inside the XML document.
    static std::string xml(std::string url)
    {
        // Only the ampersand is replaced, which is enough for the URLs used here: "a=1&b=2"
        // becomes "a=1&amp;b=2".
        std::string out;
        for (char c : url) {
            out += c == '&' ? std::string("&amp;") : std::string(1, c);
        }
        return out;
    }

    // Holds the characters that separate form fields and a piece that looks like a variable. If
    // the filled-in text were substituted again, its end would turn into the user name.
    const std::string password = "a&b=c$d{e} ${USERNAME}";
    std::unique_ptr<nrvtest::TestServer> server;
};

TEST_F(PreConfigUrlTest, TheQueryBecomesThePostDataWithItsVariablesFilledIn)
{
    // Variable names are case-sensitive: ${PASSWORD} is filled in, while ${password} is unknown
    // and goes out as written.
    load(xml(server->url("/record/200?user=${USERNAME}&pw=${PASSWORD}&os=${OS}&lower=${password}")),
         "<registration_cookie>session=abc</registration_cookie>");
    nrv::PreConfigUrlPhase phase(&session);
    // -1 means that no request has been made yet.
    EXPECT_EQ(phase.getServerResultCode(), -1);
    EXPECT_EQ(phase.run(), 500);
    EXPECT_EQ(phase.getServerResultCode(), 200);
    EXPECT_TRUE(session.preConfigUrlValidated);

    std::vector<nrvtest::RecordedRequest> got = requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].request, "POST /record/200");
    // The password is encoded whole; nothing in it is taken for a variable.
    EXPECT_EQ(got[0].body, "user=jdoe&pw=" + nrv::UrlEncoding::encode(password) + "&os=Ubuntu&lower=${password}");
    EXPECT_EQ(got[0].cookie, "session=abc");
    // Plain http never carries the credentials in the clear.
    EXPECT_EQ(got[0].authorization, "none");

    const std::string log = nrvtest::readFile(logPath);
    EXPECT_NE(log.find("URL result code : 200"), std::string::npos);
    // A fragment from the middle is searched for, so a password logged only in part would be
    // noticed too.
    EXPECT_EQ(log.find("c$d{e}"), std::string::npos);
    EXPECT_EQ(log.find(nrv::UrlEncoding::encode(password)), std::string::npos);
}

TEST_F(PreConfigUrlTest, HowTheUrlSplits)
{
    struct Case {
        std::string path;
        int result;
        const char* request;  // what the server saw, or null for no request
        const char* body;
    };
    // The URL is split at each "?", and an empty last piece is dropped. "?a=1?" therefore still
    // gives two parts and a POST, "?" alone leaves one part and a GET, and "?a=1?b=2" gives three,
    // which is refused before anything is sent.
    const Case cases[] = {
        {"/record/200", 500, "GET /record/200", ""},
        {"/record/200?", 500, "GET /record/200", ""},
        {"/record/200?a=1?", 500, "POST /record/200", "a=1"},
        {"/record/200?a=1?b=2", 6, nullptr, nullptr},
    };
    // The server's record grows over all cases, so each request must raise the count by exactly
    // one, and the refused URL must leave it unchanged.
    std::size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        load(xml(server->url(c.path)));
        EXPECT_EQ(nrv::PreConfigUrlPhase(&session).run(), c.result);
        std::vector<nrvtest::RecordedRequest> got = requests();
        if (c.request == nullptr) {
            EXPECT_EQ(got.size(), seen);
            EXPECT_TRUE(callbacks.logged("Parsing the URL did not result in 2 components!  Returning a failure."));
            continue;
        }
        ASSERT_EQ(got.size(), ++seen);
        EXPECT_EQ(got.back().request, c.request);
        EXPECT_EQ(got.back().body, c.body);
    }
}

TEST_F(PreConfigUrlTest, TheRegistrationBehaviorJudgesTheResultCode)
{
    struct Case {
        const char* behavior;  // "" for absent
        std::string path;
        int result;
        const char* line;
    };
    // Nothing listens on this port, so the connection fails and the result code is 0.
    const int closed = nrvtest::closedLoopbackPort();
    // Without the element only the 401 fails here, and with "0" everything but a 200 does. "1"
    // accepts even a 500, but there must be an answer: the closed port still fails. An unknown
    // value fails although the server said 200.
    const Case cases[] = {
        {"", "/record/403", 500, nullptr},
        {"", "/record/401", 6, "URL result was 401.  Failing."},
        {"1", "/record/500", 500, nullptr},
        {"0", "/record/200", 500, nullptr},
        {"0", "/record/403", 6, "URL result was not 200.  Failing."},
        // No body: the request itself counts as failed.
        {"0", "/empty/204", 6, "URL result code : 204"},
        {"5", "/record/200", 6, "An unknown value was provided for the registration behavior!  Value was '5'.  "
                                "Returning a failure!"},
        {"1", "", 6, "URL result code : 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.behavior) + " " + c.path);
        const std::string url =
            c.path.empty() ? "http://127.0.0.1:" + std::to_string(closed) + "/" : server->url(c.path);
        const std::string behavior =
            *c.behavior != '\0' ? std::string("<registration_behavior>") + c.behavior + "</registration_behavior>" : "";
        load(xml(url), behavior);
        // Cleared after load(), so that a line left from an earlier case cannot satisfy the check
        // below.
        callbacks.logLines.clear();
        nrv::PreConfigUrlPhase phase(&session);
        EXPECT_EQ(phase.run(), c.result);
        EXPECT_EQ(session.preConfigUrlValidated, c.result == 500);
        if (c.line != nullptr) {
            EXPECT_TRUE(callbacks.logged(c.line));
        }
        // A failure leaves the phase ready to try again.
        EXPECT_EQ(phase.getState(), 0u);
    }
}

TEST_F(PreConfigUrlTest, OverHttpsTheCertificateIsCheckedUnlessSwitchedOffAndTheCredentialsGoAlong)
{
    // No authority vouches for a self-signed certificate, so the first run fails on the check; the
    // second differs only in having it switched off.
    ASSERT_TRUE(nrvtest::makeCertificate(scratch.file("cert.pem"), scratch.file("key.pem"), "self-signed"));
    nrvtest::TestServer https(scratch.file("cert.pem"), scratch.file("key.pem"));
    ASSERT_TRUE(https.running());
    // The server's page answers 200 only to its own user name and password.
    load(xml(https.url("/basic", true)), "<registration_behavior>0</registration_behavior>");
    // Replaces the credentials that load() has just set, so it must come after it. With the
    // behavior 0 only a 200 passes, which makes the final 500 proof that they were sent and
    // accepted.
    ASSERT_TRUE(nrv::CredentialPhase(&session).setCredentials("user", "s3cret-pass", true));

    EXPECT_EQ(nrv::PreConfigUrlPhase(&session).run(), 6);
    session.getConfigurationData()->mEnforceHttpsScv = false;
    nrv::PreConfigUrlPhase phase(&session);
    EXPECT_EQ(phase.run(), 500);
    EXPECT_EQ(phase.getServerResultCode(), 200);
}

TEST_F(PreConfigUrlTest, APassedUrlIsNotCalledAgainAndAMissingOneIsSkipped)
{
    load(xml(server->url("/record/200")));
    ASSERT_EQ(nrv::PreConfigUrlPhase(&session).run(), 500);
    // A new phase object, so the skip can only come from the flag in the session. The result code
    // stays at -1, as no request is made.
    nrv::PreConfigUrlPhase again(&session);
    EXPECT_EQ(again.run(), 500);
    EXPECT_EQ(again.getServerResultCode(), -1);
    EXPECT_TRUE(callbacks.logged("Pre-config URL already validated once..  Skipping this time.."));
    EXPECT_EQ(requests().size(), 1u);

    // load() has reset the flag, so this skip has a different cause, the empty URL, and logs a
    // different line.
    load("");
    EXPECT_EQ(nrv::PreConfigUrlPhase(&session).run(), 500);
    EXPECT_TRUE(callbacks.logged("There was not registration/pre-credential URL available from the configuration!?  "
                                 "Just moving on to the configuration."));

    // A session without a selected item ends with 2, distinct from the 6 of a failed URL.
    nrv::RuntimeData nothingSelected;
    EXPECT_EQ(nrv::PreConfigUrlPhase(&nothingSelected).run(), 2);
}

}  // namespace
