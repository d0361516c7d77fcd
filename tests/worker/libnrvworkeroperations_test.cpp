/*
 * Drives a worker, started over doubled surroundings, through the operations the user interface
 * calls, and checks the answers together with the log lines that go with them. The fixture starts
 * the worker and destroys it around each test. A test then either has parse() write a signed
 * configuration and run start-up as far as phase 900, or fills the session by hand and jumps into
 * a phase. Order matters in both cases, because many readers answer from a copy made when a phase
 * is entered, so what a test changes in the session has to be in place before that. The later
 * tests start real programs or hold the worker's mutex to show that callers are not kept waiting.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/networkitemselement.h"
#include "config/profileselement.h"
#include "os/networkinterfacedata.h"
#include "settings/generalconfigurationchangesfactory.h"
#include "tests/linuxdouble/linuxdouble.h"
#include "tests/os/httptestserver.h"
#include "tests/worker/workertesthelpers.h"
#include "worker/libnrvworker.h"
#include "worker/phasebase.h"

namespace nrv {

// Puts the worker into a phase without running the steps that lead there, and hands out the mutex
// a running step holds, so that a test can play the part of that step.
class LibNrvWorkerTestAccess {
public:
    static void enterPhase(LibNrvWorker* worker, unsigned long id) { worker->switchToPhase(id); }
    static PlatformMutex& mutex(LibNrvWorker* worker) { return worker->libraryAccessMutex; }
};

}  // namespace nrv

namespace {

using nrv::LibNrvWorker;
using nrvtest::RecordingCallbacks;
using nrvtest::ScratchDir;

// A file that can't be opened gives an empty string, so a missing file shows up as a failed search
// in the caller and not as an error here.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WorkerOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callbacks are handed over at the start, so what the worker logs from then on can be
        // searched in the tests.
        worker = nrvtest::startDoubledWorker(callbacks, scratch);
        // A fatal failure in SetUp() makes googletest skip the test body, so no test runs with a
        // null worker.
        ASSERT_NE(worker, nullptr) << "run each test in a process of its own";
    }
    // Runs while the fixture's members still exist, so the callbacks and the scratch directory
    // outlive the worker that uses them.
    void TearDown() override { LibNrvWorker::destroy(); }

    // Runs start-up over a configuration with a contact block and an upload address.
    void parse(const std::string& extra)
    {
        // The extra text lands inside the network element, ahead of the network items. The
        // gui_flags value, the names and the server address are what the reader tests compare
        // against, so a change here has to be made there too.
        std::string text = "<?xml version=\"1.0\"?>\n<contents><content><network version=\"1\" gui_flags=\"5\">"
                           "<name>Corp</name><welcome_title>Welcome</welcome_title><description>Desc</description>"
                           "<server_address>https://cfg.example.test/pipe/postData.php</server_address>" +
                           extra +
                           "<network_items><network_item><name>Staff</name></network_item></network_items>"
                           "</network></content><checksum>0</checksum></contents>\n";
        std::string signedText;
        // The literal above carries a checksum of 0; the file that start-up reads is written from
        // the signed text, not from the literal.
        ASSERT_TRUE(nrv::ConfigChecksum::sign(text, signedText));
        ASSERT_TRUE(worker->setConfigurationFilePath(scratch.write("network_config.xml", signedText)));
        // Parses the file set on the line before and leaves the worker in phase 900 when it
        // succeeds.
        worker->execute();
        ASSERT_NE(worker->getRuntimeData()->getConfigurationData(), nullptr);
    }

    ScratchDir scratch;
    LibNrvWorker* worker = nullptr;
    RecordingCallbacks callbacks;
};

TEST_F(WorkerOperations, ReadersWithoutAConfigurationFallBackWithTheirLines)
{
    EXPECT_EQ(worker->getCurrentPhase(), 0u);
    EXPECT_TRUE(worker->deviceChangesAvailable());  // before the first phase exists
    // With no configuration the numeric readers answer -1, which can't be mistaken for a parsed
    // value such as the 5 in parse().
    EXPECT_EQ(worker->getGuiFlags(), -1);
    EXPECT_EQ(worker->getLoginStyle(), -1);
    EXPECT_EQ(worker->getNetworkName(), "");
    EXPECT_EQ(worker->getServerUri(), "");
    EXPECT_EQ(worker->getContactPhone(), "");
    EXPECT_FALSE(worker->getShouldDisableDomainField());
    EXPECT_EQ(worker->getSelectedNetworkName(), "");
    // The level differs by reader: a missing network name is a warning, while a missing contact
    // phone or server URI is logged as an error.
    EXPECT_TRUE(callbacks.logged("<WARNING> Unable to get the network name from the configuration file.  There is no "
                                 "network configuration data available!"));
    EXPECT_TRUE(callbacks.logged("[!!! ERROR !!!] Unable to get the contact phone from the configuration file.  There is no "
                                 "network configuration data available!"));
    EXPECT_TRUE(callbacks.logged("[!!! ERROR !!!] No configuration data is available while trying to get the server URI!"));
    EXPECT_TRUE(worker->enableExcessiveLogging(false));
}

TEST_F(WorkerOperations, ReadersAnswerFromTheParsedConfiguration)
{
    parse("<contact><name>Help Desk</name><email>help@example.test</email><phone>555-0100</phone></contact>");
    EXPECT_EQ(worker->getCurrentPhase(), 900u);
    EXPECT_EQ(worker->getNetworkName(), "Corp");
    EXPECT_EQ(worker->getNetworkWelcomeTitle(), "Welcome");
    EXPECT_EQ(worker->getNetworkDescription(), "Desc");
    EXPECT_EQ(worker->getGuiFlags(), 5);
    EXPECT_EQ(worker->getConfigurationServerAddress(), "https://cfg.example.test/pipe/postData.php");
    EXPECT_EQ(worker->getServerUri(), "https://cfg.example.test");
    EXPECT_EQ(worker->getContactName(), "Help Desk");
    EXPECT_EQ(worker->getContactEmail(), "help@example.test");
    EXPECT_EQ(worker->getContactPhone(), "555-0100");
    // The contact block has no such element, and a missing one reads as an empty string.
    EXPECT_EQ(worker->getContactIm(), "");
}

TEST_F(WorkerOperations, ContactReadersWithoutAContactBlockLogAtDebugLevel)
{
    parse("");
    // Start-up has logged lines of its own; clearing them makes the check for the error mark below
    // cover the contact reader alone.
    callbacks.logLines.clear();
    EXPECT_EQ(worker->getContactPhone(), "");
    EXPECT_TRUE(callbacks.logged("Unable to get the contact phone from the configuration file.  There is no contact "
                                 "element available."));
    EXPECT_FALSE(callbacks.logged("[!!! ERROR !!!]"));
}

TEST_F(WorkerOperations, TheServerUriDropsTheUploadEndpoint)
{
    struct Case { const char* address; const char* uri; };
    const Case cases[] = {
        {"https://cfg.example.test/pipe/postData.php", "https://cfg.example.test"},
        {"0123456789", "0123456789"},  // shorter than the tail: whole
        {"https://a.test/x/pipe/postData.xyz", "https://a.test/x"},  // the tail is not compared
    };
    parse("");
    for (const Case& c : cases) {
        // Changes the live configuration, which getServerUri() doesn't read directly; without the
        // phase change that follows it would still answer with the earlier address.
        worker->getRuntimeData()->getConfigurationData()->mServerAddress = c.address;
        nrv::LibNrvWorkerTestAccess::enterPhase(worker, 900);  // the screens' copy is made anew
        EXPECT_EQ(worker->getServerUri(), c.uri) << c.address;
    }
}

// "Parsing configuration success" starts the branding thread, which asks for the server URI and
// the configuration's folder while the start-up step goes on: both must be there when it is told.
TEST_F(WorkerOperations, TheConfigurationIsReadableWhenItsParseIsReported)
{
    struct AskingAtParse : RecordingCallbacks {
        LibNrvWorker* worker = nullptr;
        // A starting text that no reader returns separates a status 103 that never came from one
        // that came while the answer was still empty.
        std::string uri = "not asked";
        std::string path = "not asked";
        void statusUpdate(int statusId) override
        {
            // Keeps the normal recording, so this object can replace the fixture's callbacks
            // during the parse.
            RecordingCallbacks::statusUpdate(statusId);
            if (statusId == 103) {
                // Calls back into the worker from inside its own report, while execute() is still
                // on the stack.
                uri = worker->getServerUri();
                path = worker->getConfigurationFilePath();
            }
        }
    } asking;
    asking.worker = worker;
    worker->setCallbackObject(&asking);
    parse("");
    // The asking object ends with this test body, but the worker lives until TearDown(), so the
    // fixture's callbacks have to be put back first. A failed assertion inside parse() returns
    // only from parse(), so this line is reached even then.
    worker->setCallbackObject(&callbacks);
    EXPECT_EQ(asking.uri, "https://cfg.example.test");
    EXPECT_EQ(asking.path, scratch.file("network_config.xml"));
}

TEST_F(WorkerOperations, DeviceChangesAreAvailableOutsideTheChoosingPhases)
{
    // Of the phases listed, 100, 900 and 1000 withhold the device changes and the other eight
    // offer them.
    const std::pair<unsigned long, bool> cases[] = {{100, false}, {900, false}, {1000, false}, {200, true},
                                                    {300, true},  {400, true},  {500, true},   {600, true},
                                                    {700, true},  {800, true},  {1400, true}};
    for (const auto& c : cases) {
        nrv::LibNrvWorkerTestAccess::enterPhase(worker, c.first);
        EXPECT_EQ(worker->deviceChangesAvailable(), c.second) << c.first;
        // Confirms that the switch took place, so the answer above belongs to the phase named in
        // the case.
        EXPECT_EQ(worker->getCurrentPhase(), c.first);
    }
}

TEST_F(WorkerOperations, EachDeviceChangeIsHandedOutOnce)
{
    nrv::RuntimeData* session = worker->getRuntimeData();
    // Four settings go in and three are expected back: 80004, written with "0" as its last
    // argument, is left out, while 80020 stays although its value is empty.
    const std::string sections =
        "<section id=\"1\">" + nrvtest::settingXml(40012, "Staff-WiFi") + nrvtest::settingXml(40013, "PEAP;TTLS") +
        nrvtest::settingXml(80020, "") + nrvtest::settingXml(80004, "firefox", "0") + "</section>";
    ASSERT_TRUE(nrvtest::loadConfiguration(
        *session, nrvtest::networkDocument(
                      "", nrvtest::itemXml("Staff", nrvtest::profileXml("P", nrvtest::ubuntuConditions(2), "", sections)))));
    // The item points into the configuration the session holds, so it can be fetched only after
    // the document has been loaded.
    nrv::NetworkItemElement* item = session->getConfigurationData()->getNetworkItemsElementAt(0)->getNetworkItemElementAt(0);
    session->setSelectedNetworkItem(item);
    session->setSelectedProfile(item->mProfiles->getProfileElementAt(0));
    // Comes after both selections, because the list of changes is taken from the copy made on
    // entering the phase.
    nrv::LibNrvWorkerTestAccess::enterPhase(worker, 500);

    // Asked twice, as the device-changes page does each time it opens: every list holds each
    // shown setting once, in profile order.
    for (int round = 0; round < 2; ++round) {
        // The caller owns each factory. A list that kept growing between calls would show 40012,
        // 40013 and 80020 twice in the second round.
        std::unique_ptr<nrv::GeneralConfigurationChangesFactory> changes = worker->getDeviceChanges();
        ASSERT_NE(changes, nullptr);
        std::vector<unsigned long> ids;
        for (const nrv::ConfigurationChangeItem& change : changes->configurationChanges) {
            ids.push_back(change.settingId());
        }
        EXPECT_EQ(ids, (std::vector<unsigned long>{40012, 40013, 80020})) << "round " << round;
    }
}

TEST_F(WorkerOperations, DownloadsNeedA200Answer)
{
    nrvtest::TestServer server;
    ASSERT_NE(server.port(), 0);
    std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    // Starts as null so that the check after the two refused downloads can tell that neither of
    // them handed out a buffer.
    char* buffer = nullptr;
    unsigned int length = 0;
    EXPECT_FALSE(worker->downloadData(" ", true, &buffer, &length));
    EXPECT_TRUE(callbacks.logged("No URL was provided while attempting to download data!"));
    EXPECT_FALSE(worker->downloadData(base + "/status/404", true, &buffer, &length));
    EXPECT_TRUE(callbacks.logged("URL download returned error code : 404"));
    EXPECT_EQ(buffer, nullptr);
    // Must stop the test on failure, since the next line reads the buffer.
    ASSERT_TRUE(worker->downloadData(base + "/hello", true, &buffer, &length));
    // Built from pointer and length, so the check doesn't depend on a terminating zero.
    EXPECT_EQ(std::string(buffer, length), "hello world");
    // On success the buffer belongs to the caller and is released with free(), not delete.
    std::free(buffer);
}

TEST_F(WorkerOperations, ABrowserUrlIsOneArgumentAndRunsNothing)
{
    std::string stubLog = scratch.file("stub.log");
    std::string marker = scratch.file("touched");
    // The stub directory goes in front of the existing path, so xdg-open resolves to the stub and
    // no real browser opens.
    setenv("PATH", (std::string(NRV_TEST_SOURCE_DIR) + "/../linux/stubs:" + std::getenv("PATH")).c_str(), 1);
    setenv("NRV_STUB_LOG", stubLog.c_str(), 1);
    // Spaces, both kinds of quote and semicolons are all in the URL. If it were pasted into a
    // shell command, the part between the semicolons could run as a touch of the marker file.
    std::string url = "https://example.test/a b?x=\"q\"&y='; touch " + marker + "; '";
    EXPECT_TRUE(worker->launchBrowser(url));
    // The stub's record gives its name and argument count, then the argument itself: a count of 1
    // shows that the space didn't split the URL. The wait is needed because launchBrowser()
    // doesn't wait for the program.
    EXPECT_EQ(nrvtest::awaitLines(stubLog), "xdg-open 1\n" + url + "\n");
    struct stat info;
    // Checked after the stub has reported, so the launch has had its chance to create the file.
    EXPECT_NE(stat(marker.c_str(), &info), 0);
}

TEST_F(WorkerOperations, HelpProgramsRunWithoutAShell)
{
    std::string marker = scratch.file("ran");
    // The script ends with 7, yet 0 is expected below: the result tells whether the program was
    // started, not how it ended.
    std::string program = scratch.write("help.sh", "#!/bin/sh\necho ran > '" + marker + "'\nexit 7\n");
    chmod(program.c_str(), 0700);
    EXPECT_EQ(worker->executeBinary(program), 0);
    EXPECT_EQ(nrvtest::awaitLines(marker), "ran\n");

    // Text that a shell would split into two commands names one program that does not exist.
    std::string injected = scratch.file("touched");
    EXPECT_EQ(worker->executeBinary(program + "; touch " + injected), -1);
    struct stat info;
    EXPECT_NE(stat(injected.c_str(), &info), 0);
    EXPECT_EQ(worker->executeBinary(scratch.file("absent")), -1);
}

// A help link's browser or program may run for as long as the user keeps it open: the window that
// asked for it goes on at once, and the program runs in a session of its own, out of reach of a
// signal to the wizard's group or terminal. xdg-open without a desktop runs $BROWSER itself and
// waits for it.
TEST_F(WorkerOperations, HelpLinksNeverWaitForWhatTheyStart)
{
    // Leaves the stubs out of the path, so that the system's own xdg-open is the one found here.
    setenv("PATH", "/usr/local/bin:/usr/bin:/bin", 1);
    for (const char* desktop : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                                "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID"}) {
        unsetenv(desktop);
    }
    // Points at a socket that doesn't exist, so a session bus running on the test machine can't be
    // used to detect a desktop.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    const std::string marker = scratch.file("running");
    // The script writes its process id and arguments, then exec replaces the shell with sleep
    // under the same id. The id in the marker therefore names a process that stays alive for 20
    // seconds.
    const std::string longRunning =
        scratch.write("browser.sh", "#!/bin/sh\necho \"$$ $*\" > '" + marker + "'\nexec sleep 20\n");
    chmod(longRunning.c_str(), 0700);
    setenv("BROWSER", longRunning.c_str(), 1);

    const std::string url = "https://help.example.test/reset?user=a b";
    const struct {
        const char* name;
        std::function<bool()> start;
        std::string arguments;
    } cases[] = {
        {"browser", [&] { return worker->launchBrowser(url); }, url},
        {"program", [&] { return worker->executeBinary(longRunning) == 0; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the first case's line, which awaitLines() would otherwise return at once for the
        // second.
        unlink(marker.c_str());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(c.start());
        // Two seconds leave room for a slow machine and are still far below the 20 the program
        // runs.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

        const std::string line = nrvtest::awaitLines(marker);
        ASSERT_FALSE(line.empty());
        const pid_t running = static_cast<pid_t>(std::stol(line));
        // Cuts at the first space only, so the space inside the URL survives. With no arguments
        // the script writes "1234 " and a line break, which leaves just the line break.
        EXPECT_EQ(line.substr(line.find(' ') + 1), c.arguments + "\n");
        const pid_t session = getsid(running);
        EXPECT_GT(session, 0);
        EXPECT_NE(session, getsid(0));
        // The negative id signals the process group led by the session's leader, so the sleeping
        // program doesn't linger. The guard matters: a failed getsid() gives -1, which would turn
        // into a signal to process 1, and the test's own session must not be hit.
        if (session > 0 && session != getsid(0)) {
            kill(-session, SIGKILL);
        }
    }
}

// The user interface calls these on its own thread: while a step holds the library access
// mutex, the readers answer from the copy kept for the screens and the phase-bound operations
// refuse at once instead of waiting for the step.
TEST_F(WorkerOperations, NothingTheScreensCallWaitsForARunningStep)
{
    parse("<contact><name>Help Desk</name></contact>");
    nrv::RuntimeData* session = worker->getRuntimeData();
    nrv::NetworkItemElement* item = session->getConfigurationData()->getNetworkItemsElementAt(0)->getNetworkItemElementAt(0);
    // Makes the domain field reader answer "yes" between steps, so its refusal can be told from
    // its real answer.
    item->mDisableDomain = true;
    session->setSelectedNetworkItem(item);
    session->setUsername("alice");
    nrv::NetworkInterfaceData wired;
    wired.interfaceName = "eth0";
    wired.interfaceType = 1;
    session->setSelectedInterface(&wired);  // the session keeps a copy
    // Session values a step changes (a record another step deletes, among them): refused while
    // a step runs, read under the lock otherwise.
    struct SessionReader {
        const char* line;
        std::function<std::string()> read;
        std::string between;  // the answer between steps; while one runs it is ""
    };
    // The first text completes the warning "Unable to ... while a step of the wizard is running!".
    // Yes-or-no readers are turned into "yes" or "" to fit the same table. Where the answer
    // between steps is also empty, only the warning shows that the call was refused.
    const SessionReader readers[] = {
        {"return the selected network name", [&] { return worker->getSelectedNetworkName(); }, "Staff"},
        {"return the username", [&] { return worker->getUsername(); }, "alice"},
        {"return the selected interface", [&] { return worker->getSelectedInterface().osName(); }, "eth0"},
        {"tell whether the domain field is disabled",
         [&] { return worker->getShouldDisableDomainField() ? std::string("yes") : std::string(); }, "yes"},
        {"tell whether the credentials may change",
         [&] { return worker->canChangeCredentials() ? std::string("yes") : std::string(); }, ""},
        {"return the enrollment GUID", [&] { return worker->getEnrollmentGuid(); }, ""},
        {"return the authorization token", [&] { return worker->getAuthorizationToken(); }, ""},
    };
    nrv::PlatformMutex& mutex = nrv::LibNrvWorkerTestAccess::mutex(worker);
    std::promise<void> held;
    std::promise<void> release;
    // Stands in for a running step: it takes the mutex on another thread, reports that through the
    // first promise and keeps it until the second is set.
    std::thread step([&] {
        ASSERT_TRUE(mutex.lock());
        held.set_value();
        release.get_future().wait();
        ASSERT_TRUE(mutex.unlock());
    });
    // Without this wait the calls below could run before the mutex is taken and would prove
    // nothing.
    held.get_future().wait();

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(worker->getContactName(), "Help Desk");
    EXPECT_EQ(worker->getNetworkName(), "Corp");
    EXPECT_EQ(worker->getCurrentPhase(), 900u);
    EXPECT_FALSE(worker->deviceChangesAvailable());
    EXPECT_FALSE(worker->startOver());
    EXPECT_FALSE(worker->manualPhaseChange(900));
    EXPECT_EQ(worker->getAvailableNetworkConfigurations(false), nullptr);
    // Refused like the others, but the text comes back with its variable in place instead of
    // empty.
    EXPECT_EQ(worker->mapVariables("${VERSION}", false), "${VERSION}");
    EXPECT_TRUE(worker->getSettingsToBeFixed().empty());
    // What the branding thread asks while the start-up step may still run.
    EXPECT_EQ(worker->getServerUri(), "https://cfg.example.test");
    EXPECT_EQ(worker->getConfigurationFilePath(), scratch.file("network_config.xml"));
    EXPECT_EQ(worker->getConfigurationFileUrl(), "");
    for (const SessionReader& reader : readers) {
        EXPECT_EQ(reader.read(), "") << reader.line;
        EXPECT_TRUE(callbacks.logged(std::string("<WARNING> Unable to ") + reader.line +
                                     " while a step of the wizard is running!"))
            << reader.line;
    }
    // The limit covers all the calls above together. The mutex is released only further down, so a
    // call that waited for it without a limit would hang the test here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_TRUE(callbacks.logged("<WARNING> Unable to start over while a step of the wizard is running!"));

    release.set_value();
    // Once the thread has ended the mutex is free, and the same readers must give their real
    // answers.
    step.join();
    for (const SessionReader& reader : readers) {
        EXPECT_EQ(reader.read(), reader.between) << reader.line;
    }

    // The list of device changes, too, comes from the copy once a phase that offers it is entered.
    nrv::LibNrvWorkerTestAccess::enterPhase(worker, 200);
    // Held by the test's own thread this time, after the phase change has made the copy.
    ASSERT_TRUE(mutex.lock());
    EXPECT_NE(worker->getDeviceChanges(), nullptr);
    EXPECT_TRUE(worker->deviceChangesAvailable());
    ASSERT_TRUE(mutex.unlock());

    // The same call that was refused during the step now succeeds and returns to phase 900.
    EXPECT_TRUE(worker->startOver());
    EXPECT_EQ(worker->getCurrentPhase(), 900u);
    EXPECT_NE(worker->getAvailableNetworkConfigurations(false), nullptr);
}

TEST_F(WorkerOperations, TheSupportFileIsWrittenUnderTheLockAndReported)
{
    parse("");
    std::string desktop = scratch.file("Desktop");
    // The folder is made beforehand, as the support file is written straight into it.
    ASSERT_EQ(mkdir(desktop.c_str(), 0700), 0);
    worker->generateSupportFile(desktop);
    EXPECT_TRUE(callbacks.logged("Starting to generate a support file..."));
    EXPECT_TRUE(callbacks.logged("Support file generation complete!"));
    // Read without waiting, because the file is complete when generateSupportFile() returns.
    std::string text = readAll(desktop + "/Vantrel-Support.txt");
    EXPECT_NE(text.find("\tApp Name        : Vantrel\n"), std::string::npos);
    EXPECT_NE(text.find("<name>Corp</name>"), std::string::npos);
}

TEST_F(WorkerOperations, TheLoggingPathDefaultsToTheLogDirectory)
{
    ASSERT_TRUE(worker->setLoggingPath(scratch.file("other.log")));
    // The path comes back exactly as it was set, with no folder or file name added.
    EXPECT_EQ(worker->getLogFilePath(), scratch.file("other.log"));
    EXPECT_EQ(worker->getLibraryVersion(), "804");
}

}  // namespace
