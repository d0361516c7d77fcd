// The phase machine, the manual phase changes and the intake of the
// configuration location, enrolment values and DPSK.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "os/osinterfacesbase.h"
#include "os/networkinterfacedata.h"
#include "os/urlencoding.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/worker/workertesthelpers.h"
#include "util/blobobject.h"
#include "util/encoder.h"
#include "worker/libnrvworker.h"
#include "worker/phasebase.h"
#include "worker/statuseventvalues.h"

namespace nrv {

// Exercises the worker singleton from outside: each test starts it on the doubled Linux layer,
// feeds it a configuration, steps it with execute() or forces a phase, then reads the outcome from
// three places: return codes, the recorded callbacks and the session data. A step's result decides
// whether the loop moves to another phase or hands control back to the caller. The location
// setters have to run before the first parse, because they are refused afterwards. The fixture
// holds the scratch directory, callbacks and log path that the worker uses, and destroys the
// worker before they go out of scope.
class LibNrvWorkerTestAccess {
public:
    static void enterPhase(LibNrvWorker* worker, unsigned long id) { worker->switchToPhase(id); }
    // Gives the loop a result code as if a phase had returned it. The answer is 0 when the loop
    // goes on; other values end it and become what execute() would hand back.
    static int move(LibNrvWorker* worker, int code) { return worker->needToMoveToNewPhase(code); }
};

}  // namespace nrv

namespace {

using nrv::LibNrvWorker;
using nrvtest::RecordingCallbacks;
using nrvtest::ScratchDir;

// Produces the form that setDpskValue() takes. The encoder's result is released with free(), hence
// the custom deleter, and a null result becomes empty text.
std::string obfuscate(const std::string& plain)
{
    nrv::Encoder encoder;
    std::unique_ptr<char, decltype(&free)> hex(encoder.nrvObfuscate(plain.c_str()), &free);
    return hex ? hex.get() : "";
}

std::string dpskOf(LibNrvWorker* worker)
{
    char* buffer = nullptr;
    unsigned int length = 0;
    if (!worker->getDpskValue(&buffer, length)) {
        return "<none>";
    }
    std::string value(buffer, length);
    free(buffer);
    return value;
}

// Each test runs in a process of its own (the worker is a process-wide singleton).
class LibNrvWorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The worker comes back null once an earlier one in this process has been destroyed, so
        // the assertion stops the test before its body uses a null pointer.
        worker = nrvtest::startDoubledWorker(callbacks, scratch, &logPath);
        ASSERT_NE(worker, nullptr) << "run each test in a process of its own";
    }
    // One test destroys the worker itself, so this call has to cope with a worker that is already
    // gone.
    void TearDown() override { LibNrvWorker::destroy(); }

    // A started wizard sitting in the given phase, with the reports cleared.
    void enter(unsigned long phase)
    {
        // Switching announces the new phase as a status, so the list is cleared after the switch
        // and a test sees just what its own calls report. Log lines are kept; a test that needs a
        // clean log clears it itself. The switch skips the manual transition table, so a test can
        // start in any phase it names.
        nrv::LibNrvWorkerTestAccess::enterPhase(worker, phase);
        ASSERT_TRUE(worker->phaseIs(phase));
        callbacks.statuses.clear();
    }

    ScratchDir scratch;
    LibNrvWorker* worker = nullptr;
    RecordingCallbacks callbacks;
    std::string logPath;
};

TEST_F(LibNrvWorkerTest, ExecuteRunsStartupThroughToNetworkSelection)
{
    std::string path = scratch.write("network_config.xml", nrvtest::signedConfiguration());
    ASSERT_TRUE(worker->setConfigurationFilePath(path));

    int result = worker->execute();
    // Start-up announces itself, parses, and hands over to network selection in one step.
    EXPECT_EQ(callbacks.statuses, (std::vector<int>{100, 101, 103, 900}));
    EXPECT_TRUE(worker->phaseIs(900));
    // The step ends inside network selection, whose own result is not fixed here. The two start-up
    // failures are ruled out instead.
    EXPECT_NE(result, nrv::ERROR_PARSING_CONFIGURATION_FAILED);
    EXPECT_NE(result, nrv::STATUS_CONFIGURATION_TAMPERED_WITH);
    ASSERT_NE(worker->getRuntimeData()->getConfigurationData(), nullptr);
    EXPECT_EQ(worker->getRuntimeData()->getConfigurationData()->mName, "Test Network");
    EXPECT_TRUE(callbacks.logged("Setting up the object for our initial run through the loop..."));
}

TEST_F(LibNrvWorkerTest, TheFirstExecuteDefaultsToNetworkConfigXmlInTheWorkingDirectory)
{
    // This changes the working directory of the whole process, which is harmless to other tests
    // because each has its own process.
    ASSERT_EQ(chdir(scratch.path().c_str()), 0);
    scratch.write("network_config.xml", nrvtest::signedConfiguration());
    // No path was set, so the first step looks in the working directory and then reports the path
    // it settled on.
    worker->execute();
    EXPECT_EQ(worker->getConfigurationFilePath(), scratch.file("network_config.xml"));
    EXPECT_TRUE(worker->phaseIs(900));
}

TEST_F(LibNrvWorkerTest, AnUnsupportedOsStopsAtStateZeroEveryTime)
{
    // The doubled system has to be changed before execute(), since start-up checks it before it
    // touches the configuration.
    nrv::linuxdouble::machine().osName = "Fedora";
    nrv::linuxdouble::machine().osVersion = "17";
    worker->setConfigurationFilePath(scratch.write("network_config.xml", nrvtest::signedConfiguration()));

    EXPECT_EQ(worker->execute(), nrv::ERROR_OS_NOT_SUPPORTED_BY_APP);
    EXPECT_EQ(worker->execute(), nrv::ERROR_OS_NOT_SUPPORTED_BY_APP);
    // Two steps leave a single 100: the phase was never left, so it is not announced again, and no
    // 101 follows because parsing is not reached.
    EXPECT_EQ(callbacks.statuses, std::vector<int>{100});
    EXPECT_TRUE(worker->phaseIs(100));
    EXPECT_TRUE(callbacks.logged("The current OS is not supported with this version of the product!"));
}

TEST_F(LibNrvWorkerTest, AMissingConfigurationFailsParsingAndIsRetried)
{
    worker->setConfigurationFilePath(scratch.file("absent.xml"));
    EXPECT_EQ(worker->execute(), nrv::ERROR_PARSING_CONFIGURATION_FAILED);
    EXPECT_TRUE(callbacks.logged("Unable to locate the configuration file!"));

    // The next step starts at the same state: the file now exists.
    scratch.write("absent.xml", nrvtest::signedConfiguration());
    callbacks.statuses.clear();
    // The list starts at 101, not 100: start-up stayed the current phase through the failure, so
    // the retry resumes at parsing without a new announcement.
    worker->execute();
    EXPECT_EQ(callbacks.statuses, (std::vector<int>{101, 103, 900}));
}

// A file without a network configuration in it is named as such: never "tampered with", never a
// system the configuration does not support. The next step looks at the file again.
TEST_F(LibNrvWorkerTest, AFileWithoutANetworkIsAFailedParse)
{
    const std::string path = scratch.file("network_config.xml");
    worker->setConfigurationFilePath(path);
    // Empty, blank, comment-only and well-formed but foreign XML must all end in the same error.
    for (const char* text : {"", "  \n\n", "<!-- nothing yet -->\n",
                             "<?xml version=\"1.0\"?>\n<html><body>Not found</body></html>\n"}) {
        SCOPED_TRACE(text);
        scratch.write("network_config.xml", text);
        callbacks.statuses.clear();
        EXPECT_EQ(worker->execute(), nrv::ERROR_PARSING_CONFIGURATION_FAILED);
        // The second call on the same text proves that the failure did not advance the state; had
        // it moved on, this step would run without a configuration.
        EXPECT_EQ(worker->execute(), nrv::ERROR_PARSING_CONFIGURATION_FAILED);
        for (int code : callbacks.statuses) {
            EXPECT_NE(code, nrv::STATUS_PARSING_CONFIGURATION_SUCCESS);
            EXPECT_NE(code, nrv::STATUS_CONFIGURATION_TAMPERED_WITH);
        }
        EXPECT_EQ(worker->getRuntimeData()->getConfigurationData(), nullptr);
        EXPECT_TRUE(callbacks.logged("Unable to use the configuration file '" + path +
                                     "': it holds no <network> element, so it is empty or not a network "
                                     "configuration.  Replace it with the network_config.xml file that your "
                                     "organization provides."));
    }
    scratch.write("network_config.xml", nrvtest::signedConfiguration());
    // After eight failed steps the same worker accepts a good file, with no restart or new path
    // needed.
    worker->execute();
    EXPECT_TRUE(worker->phaseIs(900));
}

TEST_F(LibNrvWorkerTest, AFailedChecksumIsReportedOnceAndTheUserDecides)
{
    std::string text = nrvtest::signedConfiguration();
    // "Test" becomes "Best", a change of equal length inside a text value. The document still
    // parses, so the checksum is what fails.
    text.replace(text.find("Test Network"), 4, "Best");
    worker->setConfigurationFilePath(scratch.write("network_config.xml", text));

    EXPECT_EQ(worker->execute(), nrv::STATUS_CONFIGURATION_TAMPERED_WITH);
    EXPECT_TRUE(worker->phaseIs(100));
    // The parsed tree stays; going on reads session.properties and moves to network selection.
    EXPECT_NE(worker->getRuntimeData()->getConfigurationData(), nullptr);
    callbacks.statuses.clear();
    // Unlike a failed parse, this state has moved on. A further execute() counts as the decision
    // to continue: there is no 101 because the file is not parsed again, just the entry into 900.
    worker->execute();
    EXPECT_EQ(callbacks.statuses, std::vector<int>{900});
    EXPECT_TRUE(worker->phaseIs(900));
}

// The signed configuration with a second section, which the reader would take
// in place of the signed one, put in by edit (the signed section as the
// argument, the whole text as the result).
std::string withSectionAdded(const std::function<std::string(const std::string&, const std::string&)>& edit)
{
    const std::string signedText = nrvtest::signedConfiguration();
    const std::size_t open = signedText.find("<content>");
    // The tag's own length is added so that the cut lies behind the closing tag and the section is
    // copied whole.
    const std::size_t close = signedText.find("</content>") + std::string("</content>").size();
    const std::string section = signedText.substr(open, close - open);
    std::string evil = section;
    // Both names have twelve characters. The replacement relies on the signed text holding "Test
    // Network"; if it did not, find() would return npos and replace() would throw.
    evil.replace(evil.find("Test Network"), 12, "Evil Network");
    return signedText.substr(0, open) + edit(section, evil) + signedText.substr(close);
}

TEST_F(LibNrvWorkerTest, ASignedFileWithASecondSectionAppendedIsTamperedWith)
{
    // The signed section stays untouched in first place, so a checksum over that section alone
    // would still match. The extra section has to be enough to fail the file.
    const std::string text =
        withSectionAdded([](const std::string& section, const std::string& evil) { return section + evil; });
    worker->setConfigurationFilePath(scratch.write("network_config.xml", text));
    EXPECT_EQ(worker->execute(), nrv::STATUS_CONFIGURATION_TAMPERED_WITH);
    EXPECT_TRUE(worker->phaseIs(100));
}

TEST_F(LibNrvWorkerTest, ASignedFileWithItsSectionCommentedOutIsTamperedWith)
{
    // A plain text search still finds the signed section inside the comment, while an XML reader
    // skips it and sees just the other one. The check has to notice that the two views differ.
    const std::string text = withSectionAdded(
        [](const std::string& section, const std::string& evil) { return "<!--" + section + "-->" + evil; });
    worker->setConfigurationFilePath(scratch.write("network_config.xml", text));
    EXPECT_EQ(worker->execute(), nrv::STATUS_CONFIGURATION_TAMPERED_WITH);
    EXPECT_TRUE(worker->phaseIs(100));
}

TEST_F(LibNrvWorkerTest, ManualChangesBeforeTheFirstStepAreRefused)
{
    // Without set-up no phase exists: every manual change is refused.
    EXPECT_FALSE(worker->manualPhaseChange(100));
    EXPECT_FALSE(worker->manualPhaseChange(900));
    EXPECT_TRUE(callbacks.logged("There doesn't appear to be a phase selected at this point!  Returning an error."));
    // Starting over is a change to network selection, so it fails for the same reason and adds a
    // message of its own.
    EXPECT_FALSE(worker->startOver());
    EXPECT_TRUE(callbacks.logged("Unable to return to the network selection phase!"));
}

TEST_F(LibNrvWorkerTest, ManualChangesFollowTheTransitionTable)
{
    struct Case {
        unsigned long from;
        unsigned long to;
        bool accepted;
    };
    // The table is not symmetric: 300 may go back to 200, but 200 may not go on to 300 by hand. An
    // unknown id such as 12345 is refused with the same message as a known but disallowed one.
    const Case cases[] = {
        {200, 800, true},  {200, 1000, true}, {200, 300, false}, {200, 500, false},
        {300, 200, true},  {300, 800, true},  {300, 1000, true}, {300, 500, false},
        {500, 200, true},  {500, 300, true},  {500, 800, true},  {500, 600, false}, {500, 1000, false},
        {600, 300, true},  {600, 500, true},  {600, 400, false}, {600, 700, false},
        {700, 300, true},  {700, 500, true},  {700, 600, false},
        {400, 300, false}, {800, 200, false}, {1000, 200, false}, {1400, 600, false}, {900, 1000, false},
        {600, 12345, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        enter(c.from);
        callbacks.logLines.clear();
        EXPECT_EQ(worker->manualPhaseChange(c.to), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(worker->phaseIs(c.to));
            // An accepted change reports the target once; a refused one reports nothing and leaves
            // the phase as it was.
            EXPECT_EQ(callbacks.statuses, std::vector<int>{static_cast<int>(c.to)});
        } else {
            EXPECT_TRUE(worker->phaseIs(c.from));
            EXPECT_TRUE(callbacks.statuses.empty());
            EXPECT_TRUE(callbacks.logged("UI attempted to change from phase " + std::to_string(c.from) +
                                         " to phase " + std::to_string(c.to) +
                                         ".  However, this isn't a valid transition!"));
        }
    }
}

TEST_F(LibNrvWorkerTest, RestartingStartupReportsItTwice)
{
    enter(600);
    EXPECT_TRUE(worker->manualPhaseChange(100));
    EXPECT_TRUE(worker->phaseIs(100));
    // A restart of start-up gives two reports of 100, where the accepted changes in the table
    // above give one. Callers that count statuses must expect the pair.
    EXPECT_EQ(callbacks.statuses, (std::vector<int>{100, 100}));
}

TEST_F(LibNrvWorkerTest, AChangeToTheCurrentPhaseResetsIt)
{
    enter(1000);
    // A change to the current phase is accepted even from 1000, which the table does not let go
    // back to 200. It is a reset with one report.
    EXPECT_TRUE(worker->manualPhaseChange(1000));
    EXPECT_TRUE(worker->phaseIs(1000));
    EXPECT_EQ(callbacks.statuses, std::vector<int>{1000});
    EXPECT_TRUE(callbacks.logged("Requested that we change from the current phase to itself.  Resetting the phase.."));
}

TEST_F(LibNrvWorkerTest, StartOverClearsTheSelectionsAndKeepsTheSession)
{
    worker->setConfigurationFilePath(scratch.write("network_config.xml", nrvtest::signedConfiguration()));
    // The step is needed first: it builds the tree that the selected item points into.
    worker->execute();
    nrv::RuntimeData* session = worker->getRuntimeData();
    nrv::NetworkElement* tree = session->getConfigurationData();
    ASSERT_NE(tree, nullptr);
    nrv::NetworkItemElement* item = tree->getNetworkItemsElementAt(0)->getNetworkItemElementAt(0);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(worker->setEnrollmentSystemTokens("Enrollment-keep", "TOKEN-keep"));

    enter(500);
    session->setSelectedNetworkItem(item);
    auto wlan = nrv::linuxdouble::standardWirelessInterface();
    session->setSelectedInterface(wlan.get());
    // The count is taken before startOver(), so the later "plus one" covers both that call and the
    // request after it. A cached inventory would leave the count unchanged.
    int gathered = nrv::linuxdouble::machine().findInterfacesCalls;

    EXPECT_TRUE(worker->startOver());
    EXPECT_TRUE(worker->phaseIs(900));
    EXPECT_EQ(callbacks.statuses, std::vector<int>{900});
    EXPECT_EQ(session->getSelectedNetworkItem(), nullptr);
    EXPECT_EQ(session->getSelectedProfile(), nullptr);
    EXPECT_EQ(session->getSelectedInterface(), nullptr);
    // Comparing pointers shows that the tree itself was kept, not parsed again into an equal one.
    EXPECT_EQ(session->getConfigurationData(), tree);
    EXPECT_EQ(worker->getEnrollmentGuid(), "Enrollment-keep");
    // The interface inventory is gathered afresh on the next request.
    session->getOsInterfacesObject()->getInterfaceData();
    EXPECT_EQ(nrv::linuxdouble::machine().findInterfacesCalls, gathered + 1);
}

TEST_F(LibNrvWorkerTest, ARestartKeepsTheEarlierTreeAliveAndClearsTheSelection)
{
    worker->setConfigurationFilePath(scratch.write("network_config.xml", nrvtest::signedConfiguration("First")));
    worker->execute();
    nrv::RuntimeData* session = worker->getRuntimeData();
    nrv::NetworkElement* first = session->getConfigurationData();
    nrv::NetworkItemElement* item = first->getNetworkItemsElementAt(0)->getNetworkItemElementAt(0);
    // Selected before the restart so that the cleared selection afterwards is a visible change.
    session->setSelectedNetworkItem(item);

    // The path is fixed once parsed, but the file behind it may change.
    EXPECT_FALSE(worker->setConfigurationFilePath(scratch.file("other.xml")));
    EXPECT_FALSE(worker->setConfigurationFileUrl("http://example.test/"));
    scratch.write("network_config.xml", nrvtest::signedConfiguration("Second"));
    ASSERT_TRUE(worker->manualPhaseChange(100));
    worker->execute();

    // The pointer comparison is reliable because the first tree is still allocated, so the second
    // cannot have taken over its address.
    ASSERT_NE(session->getConfigurationData(), first);
    EXPECT_EQ(session->getConfigurationData()->mName, "Second");
    EXPECT_EQ(session->getSelectedNetworkItem(), nullptr);
    // Whatever still points into the first tree reads valid memory.
    EXPECT_EQ(first->mName, "First");
    EXPECT_EQ(item->mName, "Staff");
}

TEST_F(LibNrvWorkerTest, EveryReportReachesTheCallbacksUntilTheWorkerGoes)
{
    worker->setConfigurationFilePath(scratch.write("network_config.xml", nrvtest::signedConfiguration()));
    worker->execute();
    EXPECT_FALSE(callbacks.statuses.empty());
    EXPECT_TRUE(callbacks.logged(">>>> Startup Phase entered!"));
    LibNrvWorker::destroy();
    // The singleton is not created anew after destroy(), which is why every test needs its own
    // process.
    EXPECT_EQ(LibNrvWorker::getInstance(), nullptr);
    // The log no longer reaches a session that is gone.
    std::size_t lines = callbacks.logLines.size();
    // The logger outlives the worker. The line count is taken after destroy(), so lines written
    // during the teardown do not disturb the comparison.
    nrv::Logger::getInstance()->logInfo("after the worker");
    EXPECT_EQ(callbacks.logLines.size(), lines);
}

// ---- configuration location -------------------------------------------------

TEST_F(LibNrvWorkerTest, PathAndUrlExcludeEachOther)
{
    // The last call wins: storing one location empties the other, so the worker has at most one
    // source to read.
    EXPECT_TRUE(worker->setConfigurationFilePath("/etc/x.xml"));
    EXPECT_TRUE(worker->setConfigurationFileUrl("https://example.test/config/"));
    EXPECT_EQ(worker->getConfigurationFilePath(), "");
    EXPECT_EQ(worker->getConfigurationFileUrl(), "https://example.test/config/");
    EXPECT_TRUE(worker->setConfigurationFilePath("/etc/y.xml"));
    EXPECT_EQ(worker->getConfigurationFileUrl(), "");
    EXPECT_EQ(worker->getConfigurationFilePath(), "/etc/y.xml");
}

TEST_F(LibNrvWorkerTest, BareUrlsAreStoredWithTheSchemeMapped)
{
    struct Case {
        const char* in;
        const char* stored;
    };
    const Case cases[] = {
        {"nrv://server.test/dir/config.xml", "http://server.test/dir/config.xml"},
        {"nrvs://server.test/dir/", "https://server.test/dir/"},
        {"NRV://server.test/", "NRV://server.test/"},
        {"nrvx://server.test/", "nrvx://server.test/"},
        {"nrv://a.test/nrvs://b", "http://a.test/https://b"},
        {"http://server.test/nrv://x", "http://server.test/nrv://x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_TRUE(worker->setConfigurationFileUrl(c.in));
        EXPECT_EQ(worker->getConfigurationFileUrl(), c.stored);
    }
}

TEST_F(LibNrvWorkerTest, UrlQueriesCarryTheEnrolmentValues)
{
    struct Case {
        const char* name;
        std::string url;
        bool result;
        const char* storedUrl;
        const char* guid;
        const char* token;
        const char* dpsk;
    };
    // The stored URL ends at the last slash of the server part, so "/path/config.xml" leaves
    // "/path/". A false result does not mean that nothing was stored: with the token missing, the
    // GUID and key are still kept. A single parameter, a second question mark or a blank server
    // part stores no values. The key is kept without percent-decoding.
    const Case cases[] = {
        {"guid and token", "nrvs://srv.test/path/config.xml?enrollmentGuid=G-1&authorizationToken=T-1", true,
         "https://srv.test/path/", "G-1", "T-1", "<none>"},
        {"value with '=' kept", "http://srv.test/a?enrollmentGuid=G-2&authorizationToken=abc==", true,
         "http://srv.test/", "G-2", "abc==", "<none>"},
        {"last of a repeated key", "http://srv.test/?enrollmentGuid=G-x&enrollmentGuid=G-y&authorizationToken=T", true,
         "http://srv.test/", "G-y", "T", "<none>"},
        {"dpsk as written", "http://srv.test/?dpsk=pl%41in+k&enrollmentGuid=G&authorizationToken=T", true,
         "http://srv.test/", "G", "T", "pl%41in+k"},
        {"only one parameter", "http://srv.test/d/f.xml?dpsk=secret", false, "http://srv.test/d/", "", "", "<none>"},
        {"token missing", "http://srv.test/d/f.xml?dpsk=pl%41in&enrollmentGuid=G-3", false, "http://srv.test/d/",
         "G-3", "", "pl%41in"},
        {"empty value skipped", "http://srv.test/d/?enrollmentGuid=&authorizationToken=T-4&other=1", false,
         "http://srv.test/d/", "", "T-4", "<none>"},
        {"keys compared exactly", "http://srv.test/?EnrollmentGuid=G&authorizationtoken=T", false,
         "http://srv.test/", "", "", "<none>"},
        {"second question mark", "http://srv.test/d/?a=1?enrollmentGuid=G&authorizationToken=T", false, "", "", "",
         "<none>"},
        {"no slash in the server part", "config.xml?enrollmentGuid=G&authorizationToken=T", false, "", "G", "T",
         "<none>"},
        {"blank server part", " ?enrollmentGuid=G&authorizationToken=T", false, "", "", "", "<none>"},
    };
    nrv::RuntimeData* session = worker->getRuntimeData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Values left from the previous case would count towards the next one's result, so all
        // four are emptied first.
        session->setEnrollmentId("");
        session->setAuthorizationToken("");
        session->setDpsk(nullptr);
        session->setConfigurationFileUrl("");
        EXPECT_EQ(worker->setConfigurationFileUrl(c.url), c.result);
        EXPECT_EQ(worker->getConfigurationFileUrl(), c.storedUrl);
        EXPECT_EQ(worker->getEnrollmentGuid(), c.guid);
        EXPECT_EQ(worker->getAuthorizationToken(), c.token);
        EXPECT_EQ(dpskOf(worker), c.dpsk);
    }
}

TEST_F(LibNrvWorkerTest, EarlierEnrolmentValuesCountForAUrlQuery)
{
    ASSERT_TRUE(worker->setEnrollmentSystemTokens("Enrollment-cli", "TOKEN-cli"));
    // The result is true although the query names neither token, because the check looks at what
    // the session holds. The extra parameter is there because a query with a single parameter is
    // not read.
    EXPECT_TRUE(worker->setConfigurationFileUrl("http://srv.test/c.xml?dpsk=abc&unused=1"));
    EXPECT_EQ(worker->getEnrollmentGuid(), "Enrollment-cli");
    EXPECT_EQ(dpskOf(worker), "abc");
}

TEST_F(LibNrvWorkerTest, EnrolmentTokensMustCarryTheirTags)
{
    struct Case {
        const char* guid;
        const char* token;
        bool accepted;
        const char* line;
    };
    // The log says what a refused value must look like.
    const char* const kGuid =
        "The enrollment GUID doesn't appear to be valid!  It must begin with \"Enrollment-\" (letter case counts).";
    const char* const kToken =
        "The authorization token doesn't appear to be valid!  It must begin with \"TOKEN-\" (letter case counts).";
    // Both values are checked before either is stored, so a pair with one good half changes
    // nothing. Blank text such as " \t" counts as empty.
    const Case cases[] = {
        {"Enrollment-1234", "TOKEN-abcd", true, ""},
        {"TOKEN-abcd", "Enrollment-1234", false, kGuid},
        {"enrollment-1234", "TOKEN-abcd", false, kGuid},
        {"Enrollment-1234", "token-abcd", false, kToken},
        {"", "TOKEN-abcd", false, "Unable to accept ES tokens.  At least one of them was an empty string!"},
        {"Enrollment-1234", " \t", false, "Unable to accept ES tokens.  At least one of them was an empty string!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.guid) + " / " + c.token);
        worker->getRuntimeData()->setEnrollmentId("before");
        worker->getRuntimeData()->setAuthorizationToken("before");
        callbacks.logLines.clear();
        EXPECT_EQ(worker->setEnrollmentSystemTokens(c.guid, c.token), c.accepted);
        EXPECT_EQ(worker->getEnrollmentGuid(), c.accepted ? c.guid : "before");
        EXPECT_EQ(worker->getAuthorizationToken(), c.accepted ? c.token : "before");
        if (!c.accepted) {
            EXPECT_TRUE(callbacks.logged(c.line));
        }
    }
}

TEST_F(LibNrvWorkerTest, TheDpskIsTakenInItsObfuscatedForm)
{
    EXPECT_FALSE(worker->setDpskValue("  "));
    EXPECT_EQ(dpskOf(worker), "<none>");

    ASSERT_TRUE(worker->setDpskValue(obfuscate("first key")));
    EXPECT_EQ(dpskOf(worker), "first key");
    // A later value replaces the earlier one.
    ASSERT_TRUE(worker->setDpskValue(obfuscate("second key")));
    EXPECT_EQ(dpskOf(worker), "second key");

    // Text that does not decode is refused and leaves the stored key alone.
    for (const char* text : {"ABC", "zz11", "00112233"}) {
        SCOPED_TRACE(text);
        // Cleared for each text, so the message found must come from this call and not from the
        // one before.
        callbacks.logLines.clear();
        EXPECT_FALSE(worker->setDpskValue(text));
        EXPECT_TRUE(callbacks.logged("A DPSK was provided, but decoding it resulted in an empty value!"));
        EXPECT_EQ(dpskOf(worker), "second key");
    }
}

TEST_F(LibNrvWorkerTest, SecretsAreMaskedAsSoonAsTheyAreStored)
{
    const std::string guid = "Enrollment-9d1f-secret";
    const std::string token = "TOKEN-4b7e/secret+token==";
    const std::string urlGuid = "url-guid-secret";
    const std::string urlToken = "url-token-secret";
    const std::string urlDpsk = "url dpsk secret";
    const std::string dpsk = "dpsk secret value";
    ASSERT_TRUE(worker->setEnrollmentSystemTokens(guid, token));
    ASSERT_TRUE(worker->setDpskValue(obfuscate(dpsk)));
    // The URL replaces the GUID, token and key stored just above. The replaced values must stay
    // masked as well, since they may still turn up in later lines.
    ASSERT_TRUE(worker->setConfigurationFileUrl("http://srv.test/c.xml?enrollmentGuid=" + urlGuid +
                                                "&authorizationToken=" + urlToken + "&dpsk=" + urlDpsk));

    std::vector<std::string> secrets = {guid, token, urlGuid, urlToken, urlDpsk, dpsk, obfuscate(dpsk)};
    for (const std::string& secret : secrets) {
        worker->log_info("plain " + secret);
        // Values with spaces, slashes or equals signs look different once encoded, so masking the
        // plain form alone would let them through.
        worker->log_error("encoded " + nrv::UrlEncoding::encode(secret));
    }
    std::string log = nrvtest::readFile(logPath);
    for (const std::string& secret : secrets) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(log.find(secret), std::string::npos);
        EXPECT_EQ(log.find(nrv::UrlEncoding::encode(secret)), std::string::npos);
        EXPECT_FALSE(callbacks.logged(secret));
    }
    // The word is part of each plain value, so this catches a value masked only in part, and also
    // lines that the setters wrote themselves.
    EXPECT_EQ(log.find("secret"), std::string::npos) << log;
}

TEST_F(LibNrvWorkerTest, TheLoopFollowsPhaseIdsAndEndsOnAnythingElse)
{
    struct Case {
        int code;
        int moved;  // 0: the loop goes on
        unsigned long phaseAfter;
    };
    // A phase id switches to that phase and 0 stays put; both let the loop go on. Other codes come
    // back unchanged and end it, and a near miss such as 901 is not taken for 900. Start-up is the
    // exception: 100 gives 1 and no switch, so a phase cannot send the loop back there the way
    // manualPhaseChange() can.
    const Case cases[] = {
        {200, 0, 200},  {300, 0, 300},   {400, 0, 400},     {500, 0, 500}, {600, 0, 600}, {700, 0, 700},
        {800, 0, 800},  {900, 0, 900},   {1000, 0, 1000},   {1400, 0, 1400},
        {0, 0, 600},    {100, 1, 600},   {901, 901, 600},   {2, 2, 600},   {105, 105, 600}, {1100, 1100, 600},
        {4160, 4160, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case begins at 600 again, so an unchanged 600 afterwards shows that the code caused
        // no switch.
        enter(600);
        EXPECT_EQ(nrv::LibNrvWorkerTestAccess::move(worker, c.code), c.moved);
        EXPECT_TRUE(worker->phaseIs(c.phaseAfter));
        if (c.code == 100) {
            EXPECT_TRUE(callbacks.logged("ERROR : Cannot return to the Startup phase!!!"));
        }
    }
}

}  // namespace
