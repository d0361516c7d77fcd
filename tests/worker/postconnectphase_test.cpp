// The pre- and post-connect phases through execute(): real scripts, a loopback server for the
// validation page and the uploads, and the move to the next network of a chain.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "config/networkitemelement.h"
#include "config/profileelement.h"
#include "linux/osconfiguration.h"
#include "os/urlencoding.h"
#include "tests/os/httptestserver.h"
#include "tests/worker/laterphasestest.h"
#include "worker/statuseventvalues.h"

namespace {

using nrvtest::itemXml;
using nrvtest::walkProfile;
using nrvtest::walkSetting;

// The tests load one or more items, enter the walk at a numbered phase with runFrom() and compare
// the statuses reported from there. Uploads and validation requests land in the same record file;
// sessionStates() and validationRequests() each pick out their own kind. Both read the file from
// its start, so a test that loops over cases removes it between rounds.
class PostConnectTest : public nrvtest::LaterPhasesTest {
protected:
    void SetUp() override
    {
        // The base class has to be set up first, since this override would otherwise replace its
        // work.
        LaterPhasesTest::SetUp();
        server = std::make_unique<nrvtest::TestServer>("", "", scratch.file("requests.txt"));
        ASSERT_TRUE(server->running());
    }
    std::string serverAddress() { return "<server_address>" + server->url("/record/200") + "</server_address>"; }
    std::vector<nrvtest::RecordedRequest> requests() { return nrvtest::recordedRequests(scratch.file("requests.txt")); }
    // The session states the server was told about, in order.
    std::vector<std::string> sessionStates()
    {
        // Bodies without a SessionUpdate are skipped, and one that has several would add just its
        // first.
        std::vector<std::string> out;
        for (const auto& request : requests()) {
            const std::string body = nrv::UrlEncoding::decode(request.body);
            const std::size_t at = body.find("<SessionUpdate status=\"");
            if (at != std::string::npos) {
                // 23 is the length of the searched text up to and including the opening quote.
                // With the match at 9, the value starts at 32; for 20000 the closing quote is
                // found at 37, and 37 - 9 - 23 leaves the 5 digits.
                out.push_back(body.substr(at + 23, body.find('"', at + 23) - at - 23));
            }
        }
        return out;
    }
    std::vector<std::string> validationRequests()
    {
        std::vector<std::string> out;
        for (const auto& request : requests()) {
            // rfind() with position 0 can match only at the very start, so this is a prefix test.
            // It keeps the validation's GET requests and drops the uploads.
            if (request.request.rfind("GET ", 0) == 0) {
                out.push_back(request.request);
            }
        }
        return out;
    }
    // A script that appends its name to a file of the scratch directory and exits with the code.
    std::string script(const std::string& name, int exitCode)
    {
        // The text goes into an XML element, so the redirections are written as entities; the
        // shell sees >> and 1>&2. Appending keeps the order in which scripts ran, and the line on
        // stderr lets a test check that error output reaches the log as well.
        return "echo " + name + " &gt;&gt; '" + scratch.file("ran.txt") + "'; echo to-stderr 1&gt;&amp;2; exit " +
               std::to_string(exitCode);
    }
    std::string ran() { return nrvtest::readFile(scratch.file("ran.txt")); }
    bool sent(int status) const
    {
        return std::find(callbacks.statuses.begin(), callbacks.statuses.end(), status) != callbacks.statuses.end();
    }

    std::unique_ptr<nrvtest::TestServer> server;
};

// The exit codes 1 and 2 differ so that each script can be recognised in the log. Both signal
// failure to a shell, yet the walk goes on to success.
TEST_F(PostConnectTest, ScriptsRunAroundTheConnectionAndTheirExitCodesDecideNothing)
{
    // The run-as flags only choose the statuses: the scripts run as the user either way.
    const struct {
        // "1" and "true" both switch the flag on. In the expected lists 1402 then takes the place
        // of 1401 and 707 that of 701, while the other statuses stay the same.
        const char* runAs;
        std::vector<int> statuses;
    } cases[] = {
        {"", {1400, 1401, 1403, 600, 620, 607, 608, 700, 701, 702}},
        {" pre_runas=\"1\" post_runas=\"true\"", {1400, 1402, 1403, 600, 620, 607, 608, 700, 707, 702}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runAs);
        // The scripts append, so without this the second round would read
        // "pre\npost\npre\npost\n". In the first round there is no file yet, and remove() merely
        // returns an error.
        std::remove(scratch.file("ran.txt").c_str());
        const std::string elements = "<pre_transition_script>" + script("pre", 1) + "</pre_transition_script>" +
                                     "<post_transition_script>" + script("post", 2) + "</post_transition_script>";
        load(itemXml("Staff", walkProfile("", "TestNet", c.runAs, elements)));

        EXPECT_EQ(runFrom(1400), nrv::STATUS_SUCCESS_WITH_MIGRATE);
        EXPECT_EQ(callbacks.statuses, c.statuses);
        EXPECT_EQ(ran(), "pre\npost\n");
        EXPECT_TRUE(callbacks.logged("Script returned a result code of 1."));
        EXPECT_TRUE(callbacks.logged("Script returned a result code of 2."));
        EXPECT_TRUE(callbacks.logged("to-stderr"));
    }
}

TEST_F(PostConnectTest, WithoutScriptsNothingIsRun)
{
    // The run-as flag is set but there is no script, so neither 707 nor 702 is reported.
    load(itemXml("Staff", walkProfile("", "TestNet", " post_runas=\"1\"")));
    EXPECT_EQ(runFrom(1400), nrv::STATUS_SUCCESS_WITH_MIGRATE);
    EXPECT_EQ(callbacks.statuses, (std::vector<int>{1400, 600, 620, 607, 608, 700}));
}

TEST_F(PostConnectTest, AFailedValidationIsReportedAndOnlyTheValidationRunsAgain)
{
    const struct {
        // The failed validation is uploaded with the value 4 but not with 2, although both rounds
        // give the same server address.
        const char* upload;
        std::vector<std::string> states;
    } cases[] = {{"4", {"99100"}}, {"2", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upload);
        std::remove(scratch.file("requests.txt").c_str());
        std::remove(scratch.file("ran.txt").c_str());
        // The page does not contain the wanted text, so the request itself succeeds and only the
        // comparison fails.
        const std::string item =
            itemXml("Staff",
                     walkProfile("", "TestNet", "",
                                 "<post_transition_script>" + script("post", 0) + "</post_transition_script>"),
                     std::string(" enable_remote_upload=\"") + c.upload + "\"",
                     "<validation_url>" + server->url("/record/200") + "</validation_url>" +
                         "<validation_grep>welcome aboard</validation_grep>");
        load(item, serverAddress());

        // 703 without a following 704 marks a validation that was started but not passed.
        EXPECT_EQ(runFrom(700), nrv::ERROR_URL_VALIDATION_FAILED);
        EXPECT_EQ(callbacks.statuses, (std::vector<int>{700, 701, 702, 703}));
        EXPECT_EQ(sessionStates(), c.states);

        // The page now says what it must: the next step validates again without the script.
        session()->getSelectedNetworkItem()->mValidationGrep = "record(ed)?$";
        // The item was changed in place instead of being loaded again, and the walk continues with
        // execute() instead of runFrom(), so the phase keeps what it has already done. The new
        // text matches only as a regular expression. With the reports cleared, the list shows this
        // step alone: no 701 or 702, and still a single "post" in ran.txt.
        clearReports();
        const int result = worker->execute();
        EXPECT_EQ(callbacks.statuses, (std::vector<int>{703, 704}));
        EXPECT_EQ(ran(), "post\n");
        EXPECT_EQ(result, nrv::STATUS_SUCCESS_WITH_MIGRATE);
    }
}

TEST_F(PostConnectTest, TheValidationQueryCarriesSessionValuesEncoded)
{
    // The name holds a space and an ampersand. Left as it is, the ampersand would cut the value
    // short and start another parameter; encoded, the name becomes j%20doe%26co. It is set before
    // load(), which leaves it in the session.
    session()->setUsername("j doe&co");
    const struct {
        std::string url;
        std::string requested;  // null: no validation at all
    } cases[] = {
        // Only the inserted value is encoded; the part before "?" is never substituted.
        {server->url("/record/200?u=${USERNAME}&amp;v=1"), "GET /record/200?u=j%20doe%26co&v=1"},
        {server->url("/record/200/${USERNAME}"), "GET /record/200/${USERNAME}"},
        {"http://", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::remove(scratch.file("requests.txt").c_str());
        load(itemXml("Staff", walkProfile(""), "",
                      "<validation_url>" + c.url + "</validation_url><validation_grep>recorded</validation_grep>"));
        EXPECT_EQ(runFrom(700), nrv::STATUS_SUCCESS_WITH_MIGRATE);
        // 703 is reported just where a request is expected. A URL with nothing after the scheme
        // skips the validation and still ends in success.
        EXPECT_EQ(sent(703), !c.requested.empty());
        EXPECT_EQ(validationRequests(),
                  c.requested.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.requested});
    }
}

// A text made of blanks counts as none. Only the value 2 turns the result into the terminating
// one; the unknown 7 is treated like a missing attribute.
TEST_F(PostConnectTest, SuccessShowsTheProfilesTextAndTerminatesWhenTheItemSaysSo)
{
    const struct {
        const char* successText;
        const char* attributes;
        bool shown;
        int want;
    } cases[] = {
        {"Welcome to the network", "", true, nrv::STATUS_SUCCESS_WITH_MIGRATE},
        {"   ", "", false, nrv::STATUS_SUCCESS_WITH_MIGRATE},
        {"Bye", " completion_behavior=\"2\"", true, nrv::STATUS_SUCCESS_WITH_MIGRATE_TERMINATE},
        {"", " completion_behavior=\"7\"", false, nrv::STATUS_SUCCESS_WITH_MIGRATE},
        // A chain whose item is the last: a plain success.
        {"", " completion_behavior=\"4\"", false, nrv::STATUS_SUCCESS_WITH_MIGRATE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.successText) + c.attributes);
        load(itemXml("Staff", walkProfile("", "TestNet", "", std::string("<success_text>") + c.successText +
                                                                  "</success_text>"),
                      std::string(" enable_remote_upload=\"4\"") + c.attributes),
             serverAddress());
        // Removed after load() and before the run, so the list of states below holds only what
        // post-connect sent: one 20000, whatever the completion behavior.
        std::remove(scratch.file("requests.txt").c_str());
        EXPECT_EQ(runFrom(700), c.want);
        EXPECT_EQ(callbacks.textStatuses, c.shown ? std::vector<int>{1203} : std::vector<int>{});
        if (c.shown) {
            EXPECT_EQ(callbacks.texts, std::vector<std::string>{c.successText});
        }
        EXPECT_EQ(sessionStates(), std::vector<std::string>{"20000"});
    }
}

TEST_F(PostConnectTest, TheFinalUrlIsOpenedAsOneArgument)
{
    const std::string stubLog = scratch.file("xdg-open.txt");
    // Copied into a string before PATH is changed, because setenv() may invalidate what getenv()
    // returned. The null check is needed as a string cannot be built from null.
    const std::string oldPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
    // The stub directory goes in front, so xdg-open resolves to the stub there, while the old
    // entries behind it keep the other programs reachable.
    setenv("PATH", (std::string(NRV_TEST_SOURCE_DIR "/../linux/stubs:") + oldPath).c_str(), 1);
    setenv("NRV_STUB_LOG", stubLog.c_str(), 1);
    load(itemXml("Staff", walkProfile(""), "",
                  "<endpoint_url>https://portal.example.test/a b;c'd</endpoint_url>"));
    EXPECT_EQ(runFrom(700), nrv::STATUS_SUCCESS_WITH_MIGRATE);
    setenv("PATH", oldPath.c_str(), 1);
    unsetenv("NRV_STUB_LOG");
    EXPECT_EQ(callbacks.statuses, (std::vector<int>{700, 705, 706}));
    // The 1 is the number of arguments. The URL holds a space, a semicolon and a quote, which a
    // shell would have split or interpreted, yet it arrives whole.
    EXPECT_EQ(nrvtest::awaitLines(stubLog), "xdg-open 1\nhttps://portal.example.test/a b;c'd\n");
}

TEST_F(PostConnectTest, AChainMovesOnToTheNextNetworkWithNothingOfTheFirstLeft)
{
    machine().availableSsids = {"TestNet", "NextNet"};
    // Only the first network has a key, so a key found after the move could only be a leftover.
    // The completion behavior 4 is what asks for the move.
    const std::string first =
        itemXml("First", walkProfile(walkSetting(40019, "first-network-key"), "TestNet"), " completion_behavior=\"4\"");
    const std::string second = itemXml("Second", walkProfile("", "NextNet"));
    load(first + second);

    auto* configuration = static_cast<nrv::OsConfiguration*>(session()->getOsConfigurationObject());
    bool firstKeyHeldWhileMovingOn = false;
    // Looks at the settings in the middle of the walk, since the end alone cannot tell a key that
    // was dropped from one that was never set.
    callbacks.onStatus = [&](int status) {
        if (status == nrv::STATUS_STARTING_NEXT_NETWORK) {
            firstKeyHeldWhileMovingOn = configuration->getProfileSettings() != nullptr &&
                                        configuration->getProfileSettings()->getPsk() != nullptr;
        }
    };

    // The first network: configuration, pre-connect, no connecting, post-connect moves on; then
    // the second network is walked from user information to success in the same step.
    EXPECT_EQ(runFrom(500), nrv::STATUS_SUCCESS_WITH_MIGRATE);
    // Searched for as an unbroken run, so statuses before or after it do not matter. The first
    // network passes with 613 and no connecting; 1300 marks the move, and the second network
    // starts at 200 and connects with 620, 607 and 608.
    const std::vector<int> walk{500, 1400, 600, 613, 700, 1300, 200, 500, 1400, 600, 620, 607, 608, 700};
    EXPECT_TRUE(std::search(callbacks.statuses.begin(), callbacks.statuses.end(), walk.begin(), walk.end()) !=
                callbacks.statuses.end())
        << testing::PrintToString(callbacks.statuses);
    EXPECT_TRUE(session()->getOnChainedNetwork());
    EXPECT_EQ(session()->getSelectedNetworkItem()->mName, "Second");
    EXPECT_EQ(session()->getSelectedProfile()->mName, "Profile for NextNet");

    // The second network was configured and connected on its own values only.
    EXPECT_TRUE(firstKeyHeldWhileMovingOn);
    ASSERT_NE(configuration->getProfileSettings(), nullptr);
    EXPECT_EQ(configuration->getProfileSettings()->getSsid().getSsidAsString(), "NextNet");
    EXPECT_EQ(configuration->getProfileSettings()->getPsk(), nullptr);
    // Both networks were written, but only the second was connected to.
    EXPECT_EQ(machine().commitCalls, 2);
    EXPECT_EQ(machine().connectTargets, std::vector<std::string>{"NextNet"});
}

TEST_F(PostConnectTest, AChainWithANewInterfaceChoiceDropsTheInterfaceAndProfile)
{
    // The value 5 differs from 4 in where the walk resumes: at 1000, where the interface is
    // chosen, instead of at 200.
    load(itemXml("First", walkProfile(""), " completion_behavior=\"5\"") + itemXml("Second", walkProfile("", "NextNet")));
    // The result is left unchecked, as the test is only about the move itself.
    runFrom(700);
    const std::vector<int> moved{700, 1300, 1000};
    EXPECT_TRUE(std::search(callbacks.statuses.begin(), callbacks.statuses.end(), moved.begin(), moved.end()) !=
                callbacks.statuses.end());
    EXPECT_EQ(session()->getSelectedNetworkItem()->mName, "Second");
}

TEST_F(PostConnectTest, ANextNetworkWithoutAProfileForThisInterfaceFailsWith9)
{
    // The profile demands TYPE 1, which the interface in use does not meet. As the value 4 keeps
    // that interface, no profile is left, and the move fails before 1300 is reported.
    const std::string wiredOnly = "<profile><name>Wired</name><conditions><condition key=\"OS\" operator=\"EQ\">ubuntu"
                                  "</condition><condition key=\"TYPE\" operator=\"EQ\">1</condition></conditions>"
                                  "</profile>";
    load(itemXml("First", walkProfile(""), " completion_behavior=\"4\"") + itemXml("Second", wiredOnly));
    EXPECT_EQ(runFrom(700), nrv::ERROR_NEXT_NETWORK_TRANSITION_FAILED);
    EXPECT_FALSE(sent(1300));
}

}  // namespace
