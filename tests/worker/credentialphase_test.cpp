// The credential phase (300): the user-name rules, the form, the steps, pre-set credentials and
// the progress report to a loopback configuration server.
#include "worker/credentialphase.h"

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

namespace {

using nrvtest::itemXml;
using nrvtest::profileXml;

// Drives the credential phase through configurations built for each case and checks what it
// returns, stores and logs. A test loads a document, which also selects its item and profile, then
// builds a phase on the fixture's session. In these tests run() answers 301 while it wants
// credentials, 400 to go on when the item has a registration URL and 500 when it has none.
// Accepted names and passwords live in the session and outlast the phase object, so cases sharing
// a session see what earlier ones stored.
class CredentialPhaseTest : public nrvtest::DoubledSessionTest {
protected:
    // An item with these attributes and value elements whose profile asks for credentials.
    void load(const std::string& attributes, const std::string& elements = "", const std::string& network = "",
              const std::string& profileAttributes = " show_pre_creds=\"1\"")
    {
        // The credentials switch sits on the profile while the name rules sit on the item, hence
        // the separate attribute arguments. Passing an empty profileAttributes drops
        // show_pre_creds altogether.
        loadDocument(nrvtest::networkDocument(
            network,
            itemXml("Staff", profileXml("P", nrvtest::ubuntuConditions(2), profileAttributes), attributes, elements)));
        // Selecting comes after parsing because the item and profile are looked up in the document
        // just loaded. A test that loads again therefore works on the new item.
        selectFirstItemAndProfile();
    }

    nrv::NetworkItemElement* item() { return session.getSelectedNetworkItem(); }
};

TEST_F(CredentialPhaseTest, TheUserNameRulesRunInTheirOrder)
{
    struct Case {
        int caseRule;
        const char* replacement;
        const char* suffixes;
        const char* typed;
        const char* want;
    };
    const Case cases[] = {
        {2, "", "", "JDoe", "jdoe"},
        {1, "", "", "jdoe", "JDOE"},
        {7, "", "", "JDoe", "JDoe"},
        {0, "", "@corp.test;@corp.example", "jdoe@corp.example", "jdoe@corp.example"},
        {0, "", "@corp.test;@corp.example", "jdoe@other.test", "jdoe@corp.test"},
        {0, "", "@corp.test;@corp.example", "jdoe", "jdoe@corp.test"},
        // Suffixes are matched as written, case included.
        {0, "", "@corp.test", "jdoe@CORP.TEST", "jdoe@corp.test"},
        // An empty last piece matches every name.
        {0, "", "@corp.test;", "jdoe", "jdoe"},
        // Case, then replacement, then suffix.
        {2, "s/^corp-//", "@corp.test", "CORP-JDoe", "jdoe@corp.test"},
        {0, "s/^corp-//", "", "jdoe", "jdoe"},
        {2, "", "@corp.test", " \t", " \t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The case rule is an attribute of the item, the other two rules are child elements.
        // Loading afresh for each row keeps the rules of one row out of the next.
        load(" pre_credential_case=\"" + std::to_string(c.caseRule) + "\"",
             std::string("<pre_credential_replacement_regex>") + c.replacement +
                 "</pre_credential_replacement_regex><pre_credential_suffix>" + c.suffixes +
                 "</pre_credential_suffix>");
        nrv::CredentialPhase phase(&session);
        EXPECT_EQ(phase.getRuleModifiedUsername(c.typed), c.want);
    }
}

TEST_F(CredentialPhaseTest, CredentialsAreRefusedOrStoredWhole)
{
    // A null line means that no log message is checked. The stored name is what the session holds
    // after the attempt, not what this row alone produced.
    struct Case {
        const char* typed;
        const char* password;
        bool accepted;
        const char* line;
        const char* stored;
    };
    // The order of the rows matters, since they share one session: nothing is stored until JDoe is
    // accepted, and the last row needs that name to be there already.
    const Case cases[] = {
        {" ", "pw", false, "User attempted to use a blank username.  This is *NOT* allowed!", ""},
        {"jdoe", " \r\n", false, "User attempted to use a blank password.  This is *NOT* allowed!", ""},
        {"guest-jdoe", "pw", false,
         "The user name didn't match the required data in the regex replacement.  Rejecting it.", ""},
        {"j doe", "pw", false, "Attempt to set username failed because it didn't pass the validation check!", ""},
        // The pattern is checked on the name after the rules: the suffix rule makes it pass.
        {"JDoe", "s3cret&=$x", true, nullptr, "jdoe@corp.test"},
        // A later refusal keeps what was stored.
        {"x y", "pw", false, "Attempt to set username failed because it didn't pass the validation check!",
         "jdoe@corp.test"},
    };
    load(" pre_credential_case=\"2\"",
         "<pre_credential_replacement_regex>s/^guest-.*//</pre_credential_replacement_regex>"
         "<pre_credential_suffix>@corp.test</pre_credential_suffix>"
         "<pre_credential_regex>^[a-z]+@corp\\.test$</pre_credential_regex>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Two rows expect the same validation message, so a line left from the earlier one would
        // satisfy the later one.
        callbacks.logLines.clear();
        nrv::CredentialPhase phase(&session);
        EXPECT_EQ(phase.setCredentials(c.typed, c.password, false), c.accepted);
        if (c.line != nullptr) {
            EXPECT_TRUE(callbacks.logged(c.line));
        }
        EXPECT_EQ(session.getUsername(), c.stored);
    }
    // The last row offered "pw" and was refused, so the password of the accepted row must still be
    // here, just like the name.
    EXPECT_EQ(session.getPassword(), "s3cret&=$x");
    EXPECT_FALSE(session.getSubmitOnWindows());

    // From now on neither value reaches the log, in plain or URL-encoded form; the login, an
    // identity, under its own marker.
    nrv::Logger::getInstance()->logInfo("user jdoe@corp.test password s3cret&=$x encoded " +
                                        nrv::UrlEncoding::encode("s3cret&=$x"));
    const std::string log = nrvtest::readFile(logPath);
    EXPECT_NE(log.find("user [NetworkIdentity] password [Removed] encoded [Removed]"), std::string::npos);
    // URL encoding leaves letters and digits as they are, so this prefix would reveal the password
    // in plain or encoded form, even if only its tail had been replaced.
    EXPECT_EQ(log.find("s3cret"), std::string::npos);
}

TEST_F(CredentialPhaseTest, TheFormDescribesTheSelectedItem)
{
    // The domain attribute is negative: disable_domain="false" is what makes getUsesNtDomain()
    // true below.
    load(" disable_domain=\"false\" submit_behavior=\"3\"",
         "<pre_credential_text>Sign in</pre_credential_text><username_description>User</username_description>"
         "<password_description>Pass</password_description><default_username>jdoe</default_username>"
         "<pre_credential_link_name>Help</pre_credential_link_name>"
         "<pre_credential_link_url>https://help.example.test</pre_credential_link_url>"
         "<authentication_assistance>Call us</authentication_assistance><default_domain>CORP</default_domain>");
    nrv::CredentialPhase phase(&session);
    nrv::CredentialFormData form = phase.getCredentialFormData();
    EXPECT_TRUE(form.getIsValid());
    EXPECT_EQ(form.getInstructions(), "Sign in");
    EXPECT_EQ(form.getUsernameLabel(), "User");
    EXPECT_EQ(form.getPasswordLabel(), "Pass");
    EXPECT_EQ(form.getDefaultUsername(), "jdoe");
    EXPECT_EQ(form.getDefaultPassword(), "");
    EXPECT_EQ(form.getHelpLinkText(), "Help");
    EXPECT_EQ(form.getHelpLinkUrl(), "https://help.example.test");
    EXPECT_EQ(form.getLoginDirections(), "Call us");
    EXPECT_TRUE(form.getUsesNtDomain());
    EXPECT_EQ(form.getDefaultNtDomain(), "CORP");
    EXPECT_EQ(form.getWindowsCredentialSubmission(), 3);

    // With no configuration and no selected item, the phase must still return a form, marked
    // invalid and holding empty defaults.
    nrv::RuntimeData empty;
    nrv::CredentialFormData none = nrv::CredentialPhase(&empty).getCredentialFormData();
    EXPECT_FALSE(none.getIsValid());
    EXPECT_FALSE(none.getUsesNtDomain());
    EXPECT_EQ(none.getWindowsCredentialSubmission(), 0);
    EXPECT_EQ(none.getDefaultUsername(), "");
}

TEST_F(CredentialPhaseTest, TheStepsAskThenGoOnToTheRightPhase)
{
    load("", "<pre_credential_regex>^[a-z]+$</pre_credential_regex>");
    nrv::CredentialPhase phase(&session);
    EXPECT_EQ(phase.run(), 301);
    // Going on without accepted credentials asks again.
    EXPECT_EQ(phase.run(), 301);
    EXPECT_TRUE(callbacks.logged("App attempted to move on with the configuration while the user name wasn't "
                                 "valid.  Requesting a valid user name and password."));
    ASSERT_TRUE(phase.setCredentials("jdoe", "pw", true));
    // The pattern accepts jdoe and the item has no registration URL, so the phase goes on to 500.
    EXPECT_EQ(phase.run(), 500);

    // A name that no longer passes the pattern is asked for again.
    item()->mPreCredentialRegex = "^x";
    EXPECT_EQ(phase.run(), 301);
    // Without a pattern the stored jdoe passes again with no new setCredentials call, and the
    // registration URL now turns the result from 500 to 400.
    item()->mPreCredentialRegex = "";
    item()->mRegistrationUrl = "http://r.example.test/";
    EXPECT_EQ(phase.run(), 400);
}

TEST_F(CredentialPhaseTest, ChainedNetworksAndProfilesWithoutCredentials)
{
    load("", "<registration_url>http://r.example.test/</registration_url>");
    session.setOnChainedNetwork(true);
    // The profile asks for credentials, yet a chained network goes straight on without showing the
    // form.
    EXPECT_EQ(nrv::CredentialPhase(&session).run(), 400);

    load("", "", "", "");
    EXPECT_EQ(nrv::CredentialPhase(&session).run(), 1);
    EXPECT_TRUE(callbacks.logged("Ended up in the Credential phase when 'show pre creds' was set false!?  Developer "
                                 "error!"));
}

TEST_F(CredentialPhaseTest, PreSetCredentialsAreOfferedOnceInPlaceOfTheForm)
{
    load("", "<pre_credential_suffix>@corp.test</pre_credential_suffix>");
    session.setPreSetCredentials("jdoe", "pw-from-command-line");
    {
        nrv::CredentialPhase phase(&session);
        EXPECT_EQ(phase.run(), 500);
        // The pre-set name passes through the same rules as a typed one, so the suffix has been
        // added.
        EXPECT_EQ(session.getUsername(), "jdoe@corp.test");
        EXPECT_EQ(session.getPassword(), "pw-from-command-line");
        // Using the pair clears it, which is why the next phase on this session has nothing to
        // offer and asks.
        EXPECT_EQ(session.getPreSetUsername(), "");
    }
    // Coming back to the phase shows the form.
    EXPECT_EQ(nrv::CredentialPhase(&session).run(), 301);

    // A refused pair (no password) leaves the form to the user.
    session.setPreSetCredentials("other", "");
    EXPECT_EQ(nrv::CredentialPhase(&session).run(), 301);
    // The refused pair leaves the name accepted earlier in the session.
    EXPECT_EQ(session.getUsername(), "jdoe@corp.test");
    EXPECT_EQ(nrvtest::readFile(logPath).find("pw-from-command-line"), std::string::npos);
}

TEST_F(CredentialPhaseTest, AcceptedCredentialsAreReportedWhenTheItemAsks)
{
    const std::string record = scratch.file("requests.txt");
    nrvtest::TestServer server("", "", record);
    ASSERT_TRUE(server.running());
    // These are the HTTP statuses the server is asked to answer with, one upload that succeeds and
    // one that fails. Both rounds must still end in phase 500, because a failed report doesn't
    // hold the user up.
    for (int code : {200, 500}) {
        SCOPED_TRACE(code);
        load(" enable_remote_upload=\"4\"", "",
             "<server_address>" + server.url("/record/" + std::to_string(code)) + "</server_address>");
        nrv::CredentialPhase phase(&session);
        ASSERT_EQ(phase.run(), 301);
        ASSERT_TRUE(phase.setCredentials("jdoe", "pw", true));
        EXPECT_EQ(phase.run(), 500);
    }
    std::vector<nrvtest::RecordedRequest> requests = nrvtest::recordedRequests(record);
    // Each round runs the phase twice but records one request, so asking for credentials sends
    // nothing. The check is fatal because the next line reads the first request.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(nrv::UrlEncoding::decode(requests[0].body).find("<SessionUpdate status=\"1000\"/>"), std::string::npos);
    EXPECT_TRUE(callbacks.logged("Uploaded post-credential state to the remote server."));
    EXPECT_TRUE(callbacks.logged("*** Unable to upload state to the remote server.  (Ignoring)"));

    // Bits other than 4 send nothing.
    load(" enable_remote_upload=\"3\"", "", "<server_address>" + server.url("/record/200") + "</server_address>");
    nrv::CredentialPhase phase(&session);
    ASSERT_EQ(phase.run(), 301);
    ASSERT_TRUE(phase.setCredentials("jdoe", "pw", true));
    EXPECT_EQ(phase.run(), 500);
    EXPECT_EQ(nrvtest::recordedRequests(record).size(), 2u);
}

}  // namespace
