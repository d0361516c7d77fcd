// The session state's part that the log depends on.
#include "worker/runtimedata.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dbus/dbuseventlistener.h"
#include "os/osconfigurationbase.h"
#include "os/osinterfacesbase.h"
#include "tests/support/scratchdir.h"
#include "util/logger.h"
#include "worker/libnrvworkercallbacks.h"

namespace nrv {
namespace {

// Keeps the text of each line the logger hands out, in call order, so that a test can compare
// whole lines. The tests declare it after the session, so it is destroyed first and has to be
// unregistered before the test ends.
class Recorder : public LibNrvWorkerCallbacks {
public:
    void statusUpdate(int) override {}
    void statusUpdate(int, std::string) override {}
    void settingUpdate(unsigned long, int) override {}
    void configuredSsidStateChanged(SsidData, int) override {}
    // Drops everything up to and including the first "s] ", three characters long, so only the
    // logged text is compared. It relies on each line carrying that prefix.
    void logLineAdded(std::string line) override { lines.push_back(line.substr(line.find("s] ") + 3)); }
    void supportFileGenerated(std::string) override {}
    void supportFileGenerationFailed() override {}
    std::vector<std::string> lines;
};

class RuntimeDataTest : public ::testing::Test {
protected:
    nrvtest::ScratchDir dir{"rt"};
};

TEST_F(RuntimeDataTest, StartsWithTheDocumentedDefaults)
{
    RuntimeData data;
    EXPECT_EQ(data.getLoggerPathAndFilename(), "/tmp/Vantrel.log");
    EXPECT_EQ(data.getLibraryVersion(), "804");
    EXPECT_EQ(data.getCallbacks(), nullptr);
    EXPECT_EQ(data.getAppName(), "");
    EXPECT_TRUE(data.getSubmitOnWindows());
    EXPECT_FALSE(data.getOnChainedNetwork());
    EXPECT_FALSE(data.clockCheckDone);
}

TEST_F(RuntimeDataTest, LoggerPathHasItsBackslashesTurned)
{
    RuntimeData data;
    data.setLoggerPathAndFilename("C:\\logs\\app.log");
    EXPECT_EQ(data.getLoggerPathAndFilename(), "C:/logs/app.log");
}

TEST_F(RuntimeDataTest, CreateLoggerOpensTheFileAndConnectsTheCallbacks)
{
    RuntimeData data;
    Recorder recorder;
    data.setCallbacks(&recorder);
    // Has to come before createLogger, which writes the name and version into the first line of
    // the file.
    data.setAppNameAndVersion("Sessionapp", "3.1");
    data.setLoggerPathAndFilename(dir / "session.log");
    ASSERT_TRUE(data.createLogger());

    Logger::getInstance()->logInfo("after create");
    // The introduction reaches the file but not the callbacks, although they were registered
    // earlier; the recorder holds only what was logged after creation.
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"after create"});
    std::ifstream in(dir / "session.log");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.substr(first.find("s] ") + 3), "I am Sessionapp version 3.1.");
    // The recorder dies before the session does, so the session must not keep a pointer to it.
    data.setCallbacks(nullptr);
}

TEST_F(RuntimeDataTest, CertificateIdentityIsMaskedOnceStored)
{
    RuntimeData data;
    Recorder recorder;
    data.setCallbacks(&recorder);
    data.setLoggerPathAndFilename(dir / "session.log");
    ASSERT_TRUE(data.createLogger());
    data.setUserCertIdentity("alice@example.org");
    EXPECT_EQ(data.getUserCertIdentity(), "alice@example.org");
    // The identity is masked in both its plain and its percent-encoded form, where @ is %40 and
    // the dot is %2E. The getter above still returns it unmasked.
    Logger::getInstance()->logInfo("identity alice@example.org and alice%40example%2Eorg");
    EXPECT_EQ(recorder.lines.back(), "identity [UserCertIdentity] and [UserCertIdentity]");
    data.setCallbacks(nullptr);
}

TEST_F(RuntimeDataTest, PathToExecutableAlwaysEndsInOneSlashAndUsesSlashes)
{
    struct Case {
        const char* in;
        const char* want;
    };
    // An empty path does not end in a slash, so it gets one and becomes "/". A path ending in a
    // backslash gets one too, which gives two slashes after the turn.
    const Case cases[] = {
        {"/opt/vantrel", "/opt/vantrel/"},
        {"/opt/vantrel/", "/opt/vantrel/"},
        {"C:\\Program Files\\Vantrel", "C:/Program Files/Vantrel/"},
        {"", "/"},
        // The slash is added before the backslashes are turned.
        {"C:\\Vantrel\\", "C:/Vantrel//"},
    };
    RuntimeData data;
    EXPECT_EQ(data.getPathToExecutable(), "./");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        data.setPathToExecutable(c.in);
        EXPECT_EQ(data.getPathToExecutable(), c.want);
    }
}

TEST_F(RuntimeDataTest, TheSessionIdIsMadeOnceAndKept)
{
    RuntimeData data;
    std::string first = data.getSessionId();
    // Checked first because an empty string would also pass the digits-only test below.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.find_first_not_of("0123456789"), std::string::npos) << first;
    EXPECT_EQ(data.getSessionId(), first);
}

// Takes its time over every line, to be caught in the middle of one.
class SlowLines : public LibNrvWorkerCallbacks {
public:
    void statusUpdate(int) override {}
    void statusUpdate(int, std::string) override {}
    void settingUpdate(unsigned long, int) override {}
    void configuredSsidStateChanged(SsidData, int) override {}
    void logLineAdded(std::string line) override
    {
        // Raised before entered, so a test that has seen entered knows that a call had begun. The
        // sleep holds the call open long enough for the test thread to act in the middle of it.
        inCall = true;
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        last = line;
        inCall = false;
    }
    void supportFileGenerated(std::string) override {}
    void supportFileGenerationFailed() override {}
    // Both flags are atomic because the logging thread writes them while the test thread reads
    // them.
    std::atomic<bool> inCall{false};
    std::atomic<bool> entered{false};
    std::string last;
};

// Logs from a second thread until stopped.
class LoggingThread {
public:
    LoggingThread()
        : thread([this] {
              while (!stop) {
                  Logger::getInstance()->logInfo("from the other thread");
              }
          })
    {
    }
    // The flag has to be set before the join, or the loop would never end. The tests declare this
    // object last, so the thread is gone before the session and the callbacks are destroyed.
    ~LoggingThread()
    {
        stop = true;
        thread.join();
    }
    // Declared before the thread because members are initialized in this order and the new thread
    // reads the flag at once.
    std::atomic<bool> stop{false};
    std::thread thread;
};

// Polls up to 500 times with 2 ms between looks, about one second in all. The flag's final value
// is returned, so a timeout fails the caller's assertion instead of hanging the test.
bool waitFor(const std::atomic<bool>& flag)
{
    for (int i = 0; i < 500 && !flag; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return flag;
}

TEST_F(RuntimeDataTest, UnregisteringTheCallbacksWaitsForALineBeingHandedOut)
{
    RuntimeData data;
    data.setLoggerPathAndFilename(dir / "session.log");
    ASSERT_TRUE(data.createLogger());
    auto slow = std::make_unique<SlowLines>();
    data.setCallbacks(slow.get());
    LoggingThread other;
    ASSERT_TRUE(waitFor(slow->entered));
    data.setCallbacks(nullptr);
    // The line handed out takes at least 20 ms, so an unregistration that returned early would
    // most likely find the call still running.
    EXPECT_FALSE(slow->inCall);
    slow.reset();  // under ASan a later call into it would show
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST_F(RuntimeDataTest, DestroyingTheSessionWaitsForALineBeingHandedOut)
{
    // Declared before the session so that it outlives it: a late call would set a flag that the
    // test can read.
    SlowLines slow;
    auto data = std::make_unique<RuntimeData>();
    data->setLoggerPathAndFilename(dir / "session.log");
    ASSERT_TRUE(data->createLogger());
    data->setCallbacks(&slow);
    LoggingThread other;
    ASSERT_TRUE(waitFor(slow.entered));
    data.reset();
    EXPECT_FALSE(slow.inCall);
    // Cleared only after the session is gone, so that the wait below notices new calls alone,
    // while the other thread goes on logging.
    slow.entered = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(slow.entered);  // the logger no longer reaches the session
}

// An interface layer that, like the one holding the NetworkManager proxies,
// still uses the run's signal listener while it is destroyed.
class ListenerUser : public OsInterfacesBase {
public:
    ListenerUser(RuntimeData* runtime, DBusEventListener* listener, int& countAtDestruction)
        : OsInterfacesBase(runtime), listener(listener), countAtDestruction(countAtDestruction)
    {
    }
    // Asks the listener for its count during destruction, which is valid only while the listener
    // still exists.
    ~ListenerUser() override { countAtDestruction = static_cast<int>(listener->registeredSignalCount()); }
    bool getCurrentSsid(SsidData&, bool) override { return false; }
    std::string getIpAddress() override { return ""; }
    bool getAvailableSsids(std::vector<SsidData>&) override { return false; }
    bool getConfiguredSsids(std::vector<SsidData>&) override { return false; }
    bool deleteConfigurationForSsid(SsidData&) override { return false; }
    bool ensureInterfaceIsUp() override { return false; }
    bool connectToNetwork(SsidData&, unsigned char, unsigned int) override { return false; }
    bool requestIpAddress() override { return false; }
    bool connectToOpenSsid(SsidData&) override { return false; }
    void updateSignalStrength(NetworkInterfaceData*) override {}
    bool bounceInterface(NetworkInterfaceData*) override { return false; }
    std::vector<NetworkInterfaceData*> findInterfaces() override { return {}; }

private:
    DBusEventListener* listener;
    // Refers to a variable of the test, since the object itself is gone when the result is
    // checked.
    int& countAtDestruction;
};

TEST_F(RuntimeDataTest, TheInterfaceLayerGoesBeforeTheListenerItsProxiesUse)
{
    // Starts at -1 so that the 0 expected at the end also proves that the destructor ran.
    int countAtDestruction = -1;
    {
        RuntimeData data;
        // The platform object hands out the listener without the caller knowing its class.
        DBusEventListener* listener = data.getOsConfigurationObject()->getDBusEventListener();
        ASSERT_NE(listener, nullptr);
        // The session takes over the object and destroys it at the end of this block, together
        // with the listener.
        data.setOsInterfacesObject(new ListenerUser(&data, listener, countAtDestruction));
    }
    // Read from a listener still alive (ASan reports a use after free otherwise).
    EXPECT_EQ(countAtDestruction, 0);
}

}  // namespace
}  // namespace nrv
