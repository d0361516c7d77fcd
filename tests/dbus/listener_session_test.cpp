// The signal listener on a private session bus, with a peer of this process
// owning the service name the subscriptions trust.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dbus/dbuscallerhelperbase.h"
#include "dbus/dbuseventlistener.h"
#include "dbus/dbussignalinterface.h"
#include "dbus/variant.h"
#include "tests/dbus/dbustestsupport.h"
#include "tests/dbus/testpeer.h"

using nrv::DBusEventListener;
using nrv::DBusSignalInterface;
using nrv::Variant;
using namespace nrvtest;

namespace {

constexpr const char* kSignalInterface = "org.vantrel.TestPeer.Device";
constexpr const char* kDeviceOne = "/org/vantrel/TestPeer/Devices/1";
constexpr const char* kDeviceTwo = "/org/vantrel/TestPeer/Devices/2";

class Recorder : public DBusSignalInterface {
public:
    void eventTriggered(std::string interface, std::string member, Variant* args) override {
        std::lock_guard<std::mutex> lock(mutex);
        ++count;
        lastInterface = interface;
        lastMember = member;
        if (args != nullptr && args->getArrayLength() == 1 && args->getFromArrayIndex(0)->isUInt32()) {
            values.push_back(args->getFromArrayIndex(0)->getUInt32());
        }
    }
    int received() {
        std::lock_guard<std::mutex> lock(mutex);
        return count;
    }
    bool waitFor(int wanted, int timeoutMs) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (received() >= wanted) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return received() >= wanted;
    }
    std::mutex mutex;
    int count = 0;
    std::string lastInterface, lastMember;
    std::vector<uint32_t> values;
};

// A second process-like connection without the trusted name.
class Impostor {
public:
    Impostor() {
        connection = dbus_bus_get_private(DBUS_BUS_SESSION, nullptr);
        if (connection != nullptr) dbus_connection_set_exit_on_disconnect(connection, FALSE);
    }
    ~Impostor() {
        if (connection != nullptr) {
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
        }
    }
    // destination: a unique name to send the signal straight to, which no
    // match rule filters; null broadcasts it.
    void emit(const char* path, dbus_uint32_t value, const char* destination = nullptr) {
        DBusMessage* signal = dbus_message_new_signal(path, kSignalInterface, "StateChanged");
        dbus_message_append_args(signal, DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID);
        if (destination != nullptr) dbus_message_set_destination(signal, destination);
        dbus_connection_send(connection, signal, nullptr);
        dbus_message_unref(signal);
        dbus_connection_flush(connection);
    }
    DBusConnection* connection = nullptr;
};

class ListenerSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.ok());
        ASSERT_TRUE(listener.connect(true));
    }
    void emit(const char* path, uint32_t value) {
        peer.emit(path, kSignalInterface, "StateChanged", value);
        peer.flush();
    }
    LogCapture log;
    TestPeer peer;
    DBusEventListener listener{nullptr};
};

}  // namespace

TEST_F(ListenerSessionTest, DeliversOnlyTheSubscribedPathFromTheTrustedService) {
    Recorder recorder, other;
    ASSERT_TRUE(listener.registerForSignal(TestPeer::kName, kSignalInterface, "StateChanged", kDeviceOne, &recorder));
    EXPECT_TRUE(listener.listenerThreadRunning());
    // A second subscription to the same signal of another object gets that object's signals only.
    ASSERT_TRUE(listener.registerForSignal(TestPeer::kName, kSignalInterface, "StateChanged", kDeviceTwo, &other));
    Impostor impostor;
    impostor.emit(kDeviceOne, 666);
    emit(kDeviceTwo, 555);
    emit(kDeviceOne, 100);
    ASSERT_TRUE(recorder.waitFor(1, 2000));
    ASSERT_TRUE(other.waitFor(1, 2000));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(recorder.received(), 1);
    EXPECT_EQ(recorder.values, std::vector<uint32_t>{100});
    EXPECT_EQ(other.values, std::vector<uint32_t>{555});
    EXPECT_EQ(recorder.lastInterface, kSignalInterface);
    EXPECT_EQ(recorder.lastMember, "StateChanged");
}

TEST_F(ListenerSessionTest, SignalSentStraightToTheListenerByAnotherConnectionIsIgnored) {
    // A signal addressed to the listener's own unique name passes every match
    // rule; only the sender check keeps it out.
    Recorder recorder;
    ASSERT_TRUE(listener.registerForSignal(TestPeer::kName, kSignalInterface, "StateChanged", kDeviceOne, &recorder));
    const std::string self = dbus_bus_get_unique_name(listener.getConnection());
    Impostor impostor;
    impostor.emit(kDeviceOne, 666, self.c_str());
    impostor.emit(kDeviceOne, 667, self.c_str());
    emit(kDeviceOne, 100);
    ASSERT_TRUE(recorder.waitFor(1, 3000));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(recorder.values, std::vector<uint32_t>{100});
    EXPECT_EQ(log.count("because it didn't come from the service we subscribed to."), 2u) << log.dump();
}

TEST_F(ListenerSessionTest, ForgedSenderIsIgnoredOnDelivery) {
    Recorder recorder;
    ASSERT_TRUE(listener.registerForSignal(TestPeer::kName, kSignalInterface, "StateChanged", kDeviceOne, &recorder));
    DBusMessage* forged = dbus_message_new_signal(kDeviceOne, kSignalInterface, "StateChanged");
    dbus_uint32_t value = 1;
    dbus_message_append_args(forged, DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID);
    dbus_message_set_sender(forged, ":1.9999");
    EXPECT_EQ(listener.handleSignal(forged), DBUS_HANDLER_RESULT_NOT_YET_HANDLED);
    dbus_message_set_sender(forged, peer.uniqueName().c_str());
    EXPECT_EQ(listener.handleSignal(forged), DBUS_HANDLER_RESULT_HANDLED);
    dbus_message_unref(forged);
    EXPECT_EQ(recorder.received(), 1);
}

TEST_F(ListenerSessionTest, RegistryRules) {
    Recorder first, second;
    ASSERT_TRUE(listener.registerForSignal(TestPeer::kName, kSignalInterface, "StateChanged", kDeviceOne, &first));
    ASSERT_TRUE(listener.registerForSignal(TestPeer::kName, kSignalInterface, "StateChanged", kDeviceOne, &first));
    EXPECT_EQ(listener.registeredSignalCount(), 1u);
    EXPECT_TRUE(log.contains("Signal is already registered.  Not registering again.."));

    // Without a path first: a later registration with a path is covered.
    ASSERT_TRUE(listener.registerForSignal(TestPeer::kName, kSignalInterface, "Changed", "", &second));
    ASSERT_TRUE(listener.registerForSignal(TestPeer::kName, kSignalInterface, "Changed", kDeviceTwo, &second));
    EXPECT_EQ(listener.registeredSignalCount(), 2u);

    log.mark();
    EXPECT_FALSE(listener.unregisterFromSignal(kSignalInterface, "Never", kDeviceOne, &first));
    EXPECT_TRUE(log.contains("The D-Bus signal 'Never' is not currently registered."));
    EXPECT_TRUE(listener.unregisterFromSignal(kSignalInterface, "StateChanged", kDeviceOne, &first));
    EXPECT_TRUE(listener.unregisterFromSignal(kSignalInterface, "Changed", "", &second));
    EXPECT_EQ(listener.registeredSignalCount(), 0u);
    // The thread outlives an empty registry.
    EXPECT_TRUE(listener.listenerThreadRunning());

    // A malformed name never reaches libdbus.
    EXPECT_FALSE(listener.registerForSignal(TestPeer::kName, "bad..interface", "StateChanged", "", &first));
    EXPECT_FALSE(listener.registerForSignal(TestPeer::kName, kSignalInterface, "StateChanged", "bad path", &first));
    EXPECT_FALSE(listener.registerForSignal("", kSignalInterface, "StateChanged", kDeviceOne, &first));
    EXPECT_EQ(listener.registeredSignalCount(), 0u);
}

TEST_F(ListenerSessionTest, EmptyInterfaceStartsTheThreadAndFails) {
    Recorder recorder;
    EXPECT_FALSE(listener.registerForSignal(TestPeer::kName, " ", "StateChanged", kDeviceOne, &recorder));
    EXPECT_TRUE(listener.listenerThreadRunning());
    EXPECT_TRUE(log.contains("No interface was provided to listen for D-Bus signals on!"));
}

TEST_F(ListenerSessionTest, DestructionStopsWithinOneSlice) {
    Recorder recorder;
    auto local = std::make_unique<DBusEventListener>(nullptr);
    ASSERT_TRUE(local->connect(true));
    ASSERT_TRUE(local->registerForSignal(TestPeer::kName, kSignalInterface, "StateChanged", kDeviceOne, &recorder));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto start = std::chrono::steady_clock::now();
    local.reset();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(elapsed.count(), 800);
    EXPECT_TRUE(log.contains("D-Bus notification thread terminated successfully."));
}

TEST_F(ListenerSessionTest, RegisteringWhileSignalsFloodDoesNotDeadlock) {
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        uint32_t n = 0;
        while (flooding) {
            peer.emit(kDeviceOne, kSignalInterface, "StateChanged", n++);
            if (n % 50 == 0) {
                peer.flush();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        peer.flush();
    });
    Recorder always, churn[4];
    ASSERT_TRUE(listener.registerForSignal(TestPeer::kName, kSignalInterface, "StateChanged", kDeviceOne, &always));
    auto work = std::async(std::launch::async, [&] {
        bool ok = true;
        for (int round = 0; round < 100; ++round) {
            Recorder& r = churn[round % 4];
            const char* path = (round % 2 == 0) ? kDeviceOne : "";
            ok = listener.registerForSignal(TestPeer::kName, kSignalInterface, "StateChanged", path, &r) && ok;
            ok = listener.unregisterFromSignal(kSignalInterface, "StateChanged", path, &r) && ok;
        }
        return ok;
    });
    bool finished = work.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    flooding = false;
    flood.join();
    ASSERT_TRUE(finished) << "registration deadlocked while signals flooded";
    EXPECT_TRUE(work.get());
    EXPECT_TRUE(always.waitFor(1, 2000));
    EXPECT_EQ(listener.registeredSignalCount(), 1u);
    // The flood may still be being delivered: the recorder leaves before it goes out of scope.
    EXPECT_TRUE(listener.unregisterFromSignal(kSignalInterface, "StateChanged", kDeviceOne, &always));
}

TEST(ListenerBusSwitchTest, MovingToTheOtherBusDropsRegistrationsAndStartsAFreshThread) {
    // The "system bus" of this process is a second connection to the private
    // session bus: the switch rules only see two connections. libdbus reads
    // the addresses once, before the first connection.
    const char* session = getenv("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_NE(session, nullptr);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", session, 1);
    LogCapture log;
    TestPeer peer;
    ASSERT_TRUE(peer.ok());
    DBusEventListener listener(nullptr);
    class Proxy : public nrv::DBusCallerHelperBase {
    public:
        explicit Proxy(DBusEventListener* shared) : DBusCallerHelperBase(nullptr, shared) {
            serviceName = TestPeer::kName;
            objectPath = kDeviceOne;
            dbusInterface = kSignalInterface;
        }
    } proxy(&listener);
    Recorder onSession, onSystem;
    ASSERT_TRUE(proxy.addListener("StateChanged", true, &onSession));
    ASSERT_TRUE(listener.connectedToSessionBus());
    ASSERT_TRUE(listener.listenerThreadRunning());

    ASSERT_TRUE(proxy.addListener("StateChanged", false, &onSystem));
    EXPECT_TRUE(listener.connectedToSystemBus());
    EXPECT_TRUE(log.contains("Cleaning up existing listeners and killing the listener thread..."));
    EXPECT_TRUE(log.contains("D-Bus notification thread terminated successfully."));
    EXPECT_EQ(listener.registeredSignalCount(), 1u);  // the session registration is gone
    EXPECT_TRUE(listener.listenerThreadRunning());    // a new thread serves the new one
    peer.emit(kDeviceOne, kSignalInterface, "StateChanged", 7);
    peer.flush();
    ASSERT_TRUE(onSystem.waitFor(1, 3000));
    EXPECT_EQ(onSession.received(), 0);

    // The proxy's own connection follows the bus each call asks for.
    uint32_t count = 0;
    ASSERT_TRUE(proxy.buildSessionDBusMessage("Count"));
    EXPECT_TRUE(proxy.getDBusHelper()->connectedToSessionBus());
    ASSERT_TRUE(proxy.buildSystemDBusMessage("Count"));
    EXPECT_TRUE(proxy.getDBusHelper()->connectedToSystemBus());
    EXPECT_TRUE(proxy.getDBusHelper()->sendMessageForUInt32Result(2000, count));
    EXPECT_EQ(count, 42u);
    EXPECT_TRUE(proxy.removeListener("StateChanged", &onSystem));
}

namespace {

// A proxy of the peer's first device that owns the receiver of its signals,
// as the connection helpers do.
class DeviceProxy : public nrv::DBusCallerHelperBase {
public:
    DeviceProxy(DBusEventListener* shared, DBusSignalInterface* receiver = nullptr)
        : DBusCallerHelperBase(nullptr, shared), receiver(receiver != nullptr ? receiver : &own) {
        serviceName = TestPeer::kName;
        objectPath = kDeviceOne;
        dbusInterface = kSignalInterface;
    }
    ~DeviceProxy() override { removeAllListeners(); }
    bool listen() { return addListener("StateChanged", true, receiver); }
    Recorder own;
    DBusSignalInterface* receiver;
};

// Holds every delivery for a while, to be caught in the middle of one.
class SlowReceiver : public DBusSignalInterface {
public:
    void eventTriggered(std::string, std::string, Variant*) override {
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        finished = true;
    }
    std::atomic<bool> entered{false};
    std::atomic<bool> finished{false};
};

// Cancels its own subscription from inside its first delivery.
class OneShot : public DBusSignalInterface {
public:
    void eventTriggered(std::string, std::string, Variant*) override {
        ++count;
        handle.cancel();
    }
    nrv::DBusSubscription handle;
    std::atomic<int> count{0};
};

}  // namespace

TEST_F(ListenerSessionTest, ADestroyedProxyLeavesNoSubscriptionBehind) {
    Recorder witness;
    ASSERT_TRUE(listener.registerForSignal(TestPeer::kName, kSignalInterface, "StateChanged", kDeviceOne, &witness));
    auto proxy = std::make_unique<DeviceProxy>(&listener);
    ASSERT_TRUE(proxy->listen());
    ASSERT_TRUE(proxy->listen());  // a repeat holds nothing more
    EXPECT_EQ(listener.registeredSignalCount(), 2u);
    emit(kDeviceOne, 1);
    ASSERT_TRUE(proxy->own.waitFor(1, 3000));

    proxy.reset();
    EXPECT_EQ(listener.registeredSignalCount(), 1u);
    // A signal after the proxy went reaches only what is still subscribed
    // (a delivery into the deleted receiver shows under ASan).
    emit(kDeviceOne, 2);
    ASSERT_TRUE(witness.waitFor(2, 3000));

    // removeListener ends the proxy's own subscription, and a second removal finds nothing.
    DeviceProxy other(&listener);
    ASSERT_TRUE(other.listen());
    EXPECT_TRUE(other.removeListener("StateChanged", &other.own));
    EXPECT_EQ(listener.registeredSignalCount(), 1u);
    EXPECT_FALSE(other.removeListener("StateChanged", &other.own));
}

TEST_F(ListenerSessionTest, DestroyingAProxyWaitsForADeliveryInProgress) {
    auto slow = std::make_unique<SlowReceiver>();
    auto proxy = std::make_unique<DeviceProxy>(&listener, slow.get());
    ASSERT_TRUE(proxy->listen());
    emit(kDeviceOne, 1);
    for (int i = 0; i < 300 && !slow->entered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(slow->entered);
    proxy.reset();
    EXPECT_TRUE(slow->finished);
    slow.reset();  // safe now: nothing can call it any more
    EXPECT_EQ(listener.registeredSignalCount(), 0u);
}

TEST_F(ListenerSessionTest, SubscriptionHandlesShareARecordAndMayEndInsideADelivery) {
    Recorder recorder;
    nrv::DBusSubscription first =
        listener.subscribe(TestPeer::kName, kSignalInterface, "StateChanged", kDeviceOne, &recorder);
    nrv::DBusSubscription second =
        listener.subscribe(TestPeer::kName, kSignalInterface, "StateChanged", kDeviceOne, &recorder);
    ASSERT_TRUE(first.active());
    ASSERT_TRUE(second.active());
    EXPECT_EQ(listener.registeredSignalCount(), 1u);
    EXPECT_TRUE(first.cancel());
    EXPECT_EQ(listener.registeredSignalCount(), 1u);  // the second still holds it
    nrv::DBusSubscription moved = std::move(second);
    EXPECT_FALSE(second.active());
    moved = nrv::DBusSubscription();
    EXPECT_EQ(listener.registeredSignalCount(), 0u);
    EXPECT_FALSE(listener.subscribe(TestPeer::kName, "bad..interface", "StateChanged", "", &recorder).active());

    OneShot once;
    once.handle = listener.subscribe(TestPeer::kName, kSignalInterface, "StateChanged", kDeviceOne, &once);
    ASSERT_TRUE(once.handle.active());
    emit(kDeviceOne, 1);
    emit(kDeviceOne, 2);
    for (int i = 0; i < 300 && listener.registeredSignalCount() != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(once.count, 1);
    EXPECT_EQ(listener.registeredSignalCount(), 0u);
}

// Calls on the listener's own connection (the owner look-up and the match rule of a
// registration, the rule's removal) go out and come back at once while its thread waits for
// signals, and a signal such a call happens to read is still delivered at once.
TEST_F(ListenerSessionTest, CallsOnTheConnectionDoNotWaitForTheThreadsSlice) {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); };
    Recorder always, churn;
    ASSERT_TRUE(listener.registerForSignal(TestPeer::kName, kSignalInterface, "StateChanged", kDeviceOne, &always));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the thread is waiting now
    constexpr int kRounds = 8;
    long callsMs = 0;
    long slowestDeliveryMs = 0;
    for (int round = 0; round < kRounds; ++round) {
        emit(kDeviceOne, static_cast<uint32_t>(round));  // the peer's own sending is not measured
        const Clock::time_point sent = Clock::now();
        ASSERT_TRUE(listener.registerForSignal(TestPeer::kName, kSignalInterface, "StateChanged", kDeviceTwo, &churn));
        ASSERT_TRUE(listener.unregisterFromSignal(kSignalInterface, "StateChanged", kDeviceTwo, &churn));
        callsMs += ms(Clock::now() - sent);
        ASSERT_TRUE(always.waitFor(round + 1, 2000));
        slowestDeliveryMs = std::max(slowestDeliveryMs, ms(Clock::now() - sent));
    }
    // Waiting for the slice costs up to half a second for each of the three calls of a round.
    EXPECT_LT(callsMs, 1000) << "calls waited for the listener's dispatch slice";
    EXPECT_LT(slowestDeliveryMs, 400);
    EXPECT_EQ(always.values.size(), static_cast<std::size_t>(kRounds));
}
