// Uploads to a loopback configuration server that records what it receives, with the doubled
// Linux layer describing the machine.
#include "settings/sendconfigurationprogress.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "os/osconfigurationbase.h"
#include "os/urlencoding.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/os/httptestserver.h"
#include "tests/worker/doubledsessiontest.h"

namespace {

// Gives each test a server that writes its requests to a file in the scratch directory. A test
// names the server's address in a loaded configuration, uploads through the session, then reads
// the file back to see what arrived.
class UploadTest : public nrvtest::DoubledSessionTest {
protected:
    void SetUp() override
    {
        DoubledSessionTest::SetUp();
        server = std::make_unique<nrvtest::TestServer>("", "", recordPath());
        // A fatal failure during set-up keeps the test body from running, so no test uploads to a
        // server that didn't start.
        ASSERT_TRUE(server->running());
    }

    std::string recordPath() const { return scratch.file("requests.txt"); }

    // Returns void because the ASSERT macros can be used only in such functions. The document
    // holds one network item and the given address; the attributes go onto the network element.
    void load(const std::string& serverAddress, const std::string& networkAttributes = "")
    {
        ASSERT_TRUE(nrvtest::loadConfiguration(
            session, nrvtest::networkDocument("<server_address>" + serverAddress + "</server_address>",
                                              nrvtest::itemXml("Staff", ""), networkAttributes)));
    }

    // The document the server received, decoded from the form field.
    std::vector<std::string> receivedDocuments()
    {
        // The record file is read from its beginning each time, so the result holds every request
        // since the test began, in order of arrival.
        std::vector<std::string> out;
        for (const nrvtest::RecordedRequest& request : nrvtest::recordedRequests(recordPath())) {
            // The field name with its equals sign takes 8 bytes. The search for raw markup starts
            // behind it, since that sign would otherwise match, and the decoding below skips the
            // same 8.
            EXPECT_EQ(request.body.compare(0, 8, "xmlData="), 0) << request.body;
            // Percent-encoded whole: no markup or separator reaches the form body raw.
            EXPECT_EQ(request.body.find_first_of("<>&\"= ", 8), std::string::npos) << request.body;
            out.push_back(nrv::UrlEncoding::decode(request.body.substr(8)));
        }
        return out;
    }

    // The expected tag takes both ids from the session, as they differ between sessions. This part
    // ends with a space and tagEnd() begins with one, so a tag without optional attributes has two
    // spaces before sessionId; the comparisons are exact and depend on that.
    std::string tagStart() { return "<ClientApi version=\"2\" clientId=\"" + session.getClientId() + "\" "; }
    std::string tagEnd() { return " sessionId=\"" + session.getSessionId() + "\">"; }

    std::unique_ptr<nrvtest::TestServer> server;
};

TEST_F(UploadTest, TheStartTagCarriesOnlyPrefixedEnrolmentValuesAndAGivenUserName)
{
    struct Case {
        const char* guid;
        const char* token;
        const char* user;
        const char* attributes;
    };
    // The prefixes "Enrollment-" and "TOKEN-" are matched with their case: "enrollment-1" and
    // "token-2" are left out just like values without a prefix. Each value is judged alone, so a
    // token can appear without an enrolment id, and a blank user name adds no attribute.
    const Case cases[] = {
        {"Enrollment-1", "TOKEN-2", "jdoe", "enrollmentId=\"Enrollment-1\" token=\"TOKEN-2\" username=\"jdoe\" "},
        {"plain-guid", "plain-token", " ", ""},
        {"enrollment-1", "token-2", "", ""},
        {"", "TOKEN-2", "", "token=\"TOKEN-2\" "},
        // Typed text can neither end the attribute nor add an element.
        {"Enrollment-<a>", "TOKEN-\"x\"", "o'hara & \"co\"",
         "enrollmentId=\"Enrollment-&lt;a&gt;\" token=\"TOKEN-&quot;x&quot;\" username=\"o&apos;hara &amp; "
         "&quot;co&quot;\" "},
    };
    // One session serves all rows, so each row sets all three values and none is carried over from
    // the row before. Nothing is sent here, so no configuration is loaded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        session.setEnrollmentId(c.guid);
        session.setAuthorizationToken(c.token);
        session.setUsername(c.user);
        EXPECT_EQ(nrv::SendConfigurationProgress(&session).clientApiStartTag(),
                  tagStart() + c.attributes + tagEnd());
    }
}

TEST_F(UploadTest, SessionStateAndInitialDataReachTheServerByteForByte)
{
    load(server->url("/record/200"));
    session.setEnrollmentId("Enrollment-1");
    session.setAuthorizationToken("TOKEN-2");
    session.setUsername("jdoe");
    // One object makes both uploads and exists before the interface is selected, so the session
    // has to be read at upload time and not when the object is made.
    nrv::SendConfigurationProgress progress(&session);
    EXPECT_TRUE(progress.uploadSessionState(20000));

    // The initial data describe the selected interface.
    session.setSelectedInterface(nrv::linuxdouble::standardWirelessInterface().get());
    const std::string fragment = session.getOsConfigurationObject()->getOsSessionDataForUpload();
    // Guards the comparison below: an empty fragment would otherwise match an upload that carried
    // no session data.
    ASSERT_EQ(fragment.compare(0, 9, "<Session>"), 0);
    EXPECT_TRUE(progress.uploadInitialData());

    const std::string attributes = "enrollmentId=\"Enrollment-1\" token=\"TOKEN-2\" username=\"jdoe\" ";
    const std::vector<std::string> want = {
        tagStart() + attributes + tagEnd() + "<SessionUpdate status=\"20000\"/></ClientApi>",
        tagStart() + attributes + tagEnd() + fragment + "</ClientApi>",
    };
    // Comparing the whole lists also checks that exactly two documents arrived, the state before
    // the initial data.
    EXPECT_EQ(receivedDocuments(), want);
    for (const nrvtest::RecordedRequest& request : nrvtest::recordedRequests(recordPath())) {
        EXPECT_EQ(request.request, "POST /record/200");
    }
}

TEST_F(UploadTest, TheLogTravelsEscapedWithItsCommentAndStatuses)
{
    load(server->url("/record/200"));
    // The text already contains an escaped ampersand. It must arrive as "&amp;amp;", so that
    // unescaping it once gives back the logged line and not a plain "&".
    nrv::Logger::getInstance()->logInfo("a & b <c> &amp;");
    EXPECT_TRUE(nrv::SendConfigurationProgress(&session).uploadLogData("it's <urgent> & \"now\""));
    // One log upload reports these three statuses, in this order.
    EXPECT_EQ(callbacks.statuses, (std::vector<int>{1500, 1501, 1502}));

    std::vector<std::string> documents = receivedDocuments();
    ASSERT_EQ(documents.size(), 1u);
    const std::string& document = documents[0];
    // Element text is escaped less than attribute values: the apostrophe and the double quotes
    // stay as they are, while "<", ">" and "&" are replaced.
    const std::string start = tagStart() + tagEnd() + "<Log><Comment>it's &lt;urgent&gt; &amp; \"now\"</Comment><RawData>";
    EXPECT_EQ(document.compare(0, start.size(), start), 0) << document;
    // Searched for anywhere, as the log may hold other lines around this one. The newline shows
    // that the line ended there.
    EXPECT_NE(document.find("a &amp; b &lt;c&gt; &amp;amp;\n"), std::string::npos);
    const std::string end = "\n</RawData></Log></ClientApi>";
    EXPECT_EQ(document.compare(document.size() - end.size(), end.size(), end), 0) << document;

    // A comment of blanks adds no element.
    callbacks.statuses.clear();
    EXPECT_TRUE(nrv::SendConfigurationProgress(&session).uploadLogData(" \t"));
    documents = receivedDocuments();
    // The first upload is still in the record file, so the new document is the second one.
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_NE(documents[1].find(tagEnd() + "<Log><RawData>"), std::string::npos);
}

TEST_F(UploadTest, FailuresAreFalseWithTheirLines)
{
    struct Case {
        std::string address;
        const char* line;
        bool reachesServer;
    };
    // Even 201 counts as a failure, though it is a success code in HTTP. A closed port gives no
    // answer and is logged as status 0, and a blank address is reported before any connection is
    // tried. Each row expects a different line, so one left by an earlier row can't satisfy a
    // later check.
    const Case cases[] = {
        {server->url("/record/500"), "Client data upload failed.  Status code : 500", true},
        {server->url("/record/201"), "Client data upload failed.  Status code : 201", true},
        {"http://127.0.0.1:" + std::to_string(nrvtest::closedLoopbackPort()) + "/x",
         "Client data upload failed.  Status code : 0", false},
        {" ", "No server address is available in SendConfigurationProgress::uploadData()!", false},
    };
    // The server's record grows across the rows, so the expected count is a running total: 1, 2,
    // then still 2 for the two rows that don't reach it.
    std::size_t expectedRequests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A new session for each row keeps one configuration from affecting the next. It also
        // leaves the fixture's session without a configuration, which the last check of this test
        // needs.
        nrv::RuntimeData fresh;
        nrv::linuxdouble::installInterfaces(&fresh);
        ASSERT_TRUE(nrvtest::loadConfiguration(
            fresh, nrvtest::networkDocument("<server_address>" + c.address + "</server_address>", "")));
        EXPECT_FALSE(nrv::SendConfigurationProgress(&fresh).uploadSessionState(1000));
        EXPECT_NE(logText().find(c.line), std::string::npos) << logText();
        expectedRequests += c.reachesServer ? 1 : 0;
        EXPECT_EQ(nrvtest::recordedRequests(recordPath()).size(), expectedRequests);
    }

    // Without a parsed configuration nothing is sent either.
    EXPECT_FALSE(nrv::SendConfigurationProgress(&session).uploadSessionState(1000));
    EXPECT_NE(logText().find("Invaid in-memory runtime data state in SendConfigurationProgress::uploadData()!"),
              std::string::npos);
}

TEST_F(UploadTest, ServerCertificatesAreCheckedUnlessTheConfigurationSwitchesItOff)
{
    ASSERT_TRUE(nrvtest::makeCertificate(scratch.file("cert.pem"), scratch.file("key.pem"), "self-signed"));
    const std::string httpsRecord = scratch.file("https-requests.txt");
    nrvtest::TestServer https(scratch.file("cert.pem"), scratch.file("key.pem"), httpsRecord);
    ASSERT_TRUE(https.running());

    load(https.url("/record/200", true));
    EXPECT_FALSE(nrv::SendConfigurationProgress(&session).uploadSessionState(1000));
    // The record is empty because the connection is given up at the certificate, before the
    // document is sent.
    EXPECT_TRUE(nrvtest::recordedRequests(httpsRecord).empty());

    // Same server and same certificate, with the attribute as the difference that matters, so the
    // upload that now succeeds can be put down to it.
    nrv::RuntimeData relaxed;
    nrv::linuxdouble::installInterfaces(&relaxed);
    ASSERT_TRUE(nrvtest::loadConfiguration(
        relaxed, nrvtest::networkDocument("<server_address>" + https.url("/record/200", true) + "</server_address>",
                                          "", " enforce_https_scv=\"false\"")));
    EXPECT_TRUE(nrv::SendConfigurationProgress(&relaxed).uploadSessionState(1000));
    EXPECT_EQ(nrvtest::recordedRequests(httpsRecord).size(), 1u);
}

TEST_F(UploadTest, EnrolmentValuesAndTheUserNameNeverReachTheLog)
{
    load(server->url("/record/200"));
    // Escaping changes these values, so only a line built without them can be safe.
    const std::string token = "TOKEN-s3cr&t<x>";
    const std::string guid = "Enrollment-'q'";
    const std::string user = "o\"hara";
    session.setAuthorizationToken(token);
    session.setEnrollmentId(guid);
    session.setUsername(user);
    // The user name is registered for replacement in its raw form. Its escaped form, o&quot;hara,
    // no longer contains that text, so replacement alone would not catch it.
    nrv::Logger::getInstance()->banish(user, "[Removed]");
    EXPECT_TRUE(nrv::SendConfigurationProgress(&session).uploadSessionState(1000));
    EXPECT_TRUE(nrv::SendConfigurationProgress(&session).uploadLogData("done"));

    const std::string log = logText();
    // Makes sure that the line about the uploaded data was written at all; without it the searches
    // below would pass on a log that says nothing.
    EXPECT_NE(log.find("XML data = xmlData="), std::string::npos);
    for (const std::string& secret : {token, guid, user}) {
        SCOPED_TRACE(secret);
        // A value could show up raw, escaped for XML, percent-encoded, or escaped and then
        // encoded. For the user name, o"hara becomes o&quot;hara, and encoding changes the quote
        // in the first and the "&" and ";" in the second, so a search for one form would miss the
        // others.
        for (const std::string& form :
             {secret, nrv::UrlEncoding::encode(secret), nrv::OsCommonCode::escapeXmlAttributeValue(secret),
              nrv::UrlEncoding::encode(nrv::OsCommonCode::escapeXmlAttributeValue(secret)),
              nrv::UrlEncoding::encode(nrv::OsCommonCode::escapeXmlValue(secret))}) {
            EXPECT_EQ(log.find(form), std::string::npos) << form;
        }
    }
    // The server still got the real values.
    EXPECT_NE(receivedDocuments()[0].find("token=\"TOKEN-s3cr&amp;t&lt;x&gt;\""), std::string::npos);
}

}  // namespace
