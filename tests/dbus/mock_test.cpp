// The proxy base and the listener against python-dbusmock's NetworkManager
// on a private system bus.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dbus/dbuscallerhelperbase.h"
#include "dbus/dbuseventlistener.h"
#include "dbus/dbussignalinterface.h"
#include "dbus/variant.h"
#include "linux/osconfiguration.h"
#include "tests/dbus/dbustestsupport.h"
#include "worker/runtimedata.h"

using nrv::DBusCallerHelperBase;
using nrv::DBusEventListener;
using nrv::DBusSignalInterface;
using nrv::Variant;
using namespace nrvtest;

namespace {

// Names both the bus service and, for the manager object, its interface; tests of the manager pass
// it to Proxy as the interface.
constexpr const char* kService = "org.freedesktop.NetworkManager";
constexpr const char* kDeviceInterface = "org.freedesktop.NetworkManager.Device";
// The mock answers this interface on the objects it simulates. Tests use it to steer the mock, to
// emit a signal or add a method, and not to act as an ordinary client.
constexpr const char* kMockInterface = "org.freedesktop.DBus.Mock";

// An unset variable comes back as an empty string, because building a std::string from a null
// pointer is undefined. SetUp relies on this to notice that the mock environment is absent.
std::string env(const char* name) {
    const char* value = getenv(name);
    return value != nullptr ? value : "";
}

// A proxy of one NetworkManager object, as the real proxies derive.
class Proxy : public DBusCallerHelperBase {
public:
    // Leaving out the listener gives a proxy that can still make calls and read properties, but
    // whose addListener fails.
    Proxy(std::string path, std::string interface, DBusEventListener* listener = nullptr)
        : DBusCallerHelperBase(nullptr, listener) {
        // These fields belong to the base class, so they are assigned in the body; a derived
        // constructor can't put them in its initializer list.
        serviceName = kService;
        objectPath = path;
        dbusInterface = interface;
    }
    // Keeps the service name and changes only the object and interface. Call it before building a
    // message, as emitStateChanged does, so that the message goes to the new target.
    void retarget(std::string path, std::string interface) {
        objectPath = path;
        dbusInterface = interface;
    }
};

// Deliveries arrive on the listener's thread while the test thread waits and reads, so both sides
// go through the mutex. Two kinds of signal are kept, each in its own list; the rest is dropped.
class Recorder : public DBusSignalInterface {
public:
    void eventTriggered(std::string, std::string member, Variant* args) override {
        std::lock_guard<std::mutex> lock(mutex);
        // The standard PropertiesChanged signal carries the interface name, a dictionary of
        // changed values and a list of invalidated names. The dictionary is therefore argument 1.
        if (member == "PropertiesChanged" && args != nullptr && args->getArrayLength() == 3) {
            Variant* changed = lookUp(args->getFromArrayIndex(1), "WirelessEnabled");
            // Dictionary values are wrapped in a variant, so the boolean sits one level further
            // down. A change that doesn't mention WirelessEnabled adds nothing.
            if (changed != nullptr && changed->getVariant() != nullptr) {
                wirelessEnabled.push_back(changed->getVariant()->getBool());
            }
            return;
        }
        // A StateChanged of another shape is dropped without a trace, and a test waiting for it
        // sees a timeout.
        if (member != "StateChanged" || args == nullptr || args->getArrayLength() != 3) return;
        // Argument 0 is the new state; the old state and the reason are not kept.
        states.push_back(args->getFromArrayIndex(0)->getUInt32());
        // Pushed under the same lock as the state, so arrivals[i] belongs to states[i], and once
        // received() has counted a state its arrival time is there too.
        arrivals.push_back(std::chrono::steady_clock::now());
    }
    std::size_t received() {
        std::lock_guard<std::mutex> lock(mutex);
        return states.size();
    }
    // Returns true for at least the wanted number, so surplus signals go unnoticed here. Tests
    // that need an exact count sleep a little longer and then compare the whole list.
    bool waitFor(std::size_t wanted, int timeoutMs) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end && received() < wanted) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Counts once more after the deadline, so that a signal arriving during the last sleep
        // still counts.
        return received() >= wanted;
    }
    // Public because a test that polls wirelessEnabled has to lock it itself. It isn't recursive:
    // don't call received() or waitFor() while holding it.
    std::mutex mutex;
    std::vector<uint32_t> states;
    std::vector<std::chrono::steady_clock::time_point> arrivals;
    std::vector<bool> wirelessEnabled;  // from PropertiesChanged
};

// Asks the mock to emit Device.StateChanged(new, old, reason) on path: a
// call of signature sssav built from a tree.
bool emitStateChanged(Proxy& control, const std::string& path, uint32_t state) {
    // The mock emits the signal from the object that receives the call, so the call must go to the
    // device's path, though on the mock's interface.
    control.retarget(path, kMockInterface);
    if (!control.buildSystemDBusMessage("EmitSignal")) return false;
    nrv::DBusHelper* helper = control.getDBusHelper();
    // Only the new state varies; 30 as the old state and 1 as the reason are fixed. The values are
    // wrapped in variants to form the final "av" argument.
    std::unique_ptr<Variant> args(array({var(u32(state)), var(u32(30)), var(u32(1))}));
    // The arguments follow the order of EmitSignal: interface, signal name, signature of the
    // signal, values. "uuu" makes the mock send three uint32s, the count Recorder insists on. If
    // one argument can't be added, the chain stops and nothing is sent.
    return helper->addStringArg(kDeviceInterface) && helper->addStringArg("StateChanged") &&
           helper->addStringArg("uuu") && helper->variantParameter(args.get()) &&
           helper->sendMessageForSuccessFailure(5000);
}

class MockTest : public ::testing::Test {
protected:
    void SetUp() override {
        wifi = env("NMTB_MOCK_WIFI_DEVICE");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an
        // empty device path.
        ASSERT_FALSE(wifi.empty()) << "run inside testbed/run-with-nm --mock";
    }
    // As a fixture member it is built before the objects of a test body and destroyed after them,
    // so it covers their construction and their teardown.
    LogCapture log;
    std::string wifi;
};

}  // namespace

TEST_F(MockTest, TypedPropertyReads) {
    Proxy manager("/org/freedesktop/NetworkManager", kService);
    std::string version;
    EXPECT_TRUE(manager.getStringResultFromSystemProperty("Version", version));
    // This is the version the mock reports, not that of an installed NetworkManager.
    EXPECT_EQ(version, "0.9.6.0");
    unsigned int state = 0;
    EXPECT_TRUE(manager.getUint32ResultFromSystemProperty("State", state));
    // Starts as false, so the true expected below can only come from the read.
    bool enabled = false;
    EXPECT_TRUE(manager.getBoolResultFromSystemProperty("WirelessEnabled", enabled, false));
    EXPECT_TRUE(enabled);

    Proxy device(wifi, kDeviceInterface);
    std::string name;
    EXPECT_TRUE(device.getStringResultFromSystemProperty("Interface", name));
    EXPECT_EQ(name, "wlan0");

    Proxy ap(env("NMTB_MOCK_AP_PSK"), "org.freedesktop.NetworkManager.AccessPoint");
    // The leading 'x' shows that the read appends: an SSID of "Net" would give "xNet", while a
    // read that replaced the contents would give "Net".
    std::vector<unsigned char> ssid = {'x'};
    EXPECT_TRUE(ap.getByteVariantListResultFromSystemProperty("Ssid", ssid));
    EXPECT_EQ(std::string(ssid.begin(), ssid.end()), "x" + env("NMTB_MOCK_SSID_PSK"));  // appended
    unsigned char strength = 0;
    EXPECT_TRUE(ap.getByteResultFromSystemProperty("Strength", strength));

    // A uint32 read as a string fails and leaves the output alone.
    log.mark();
    std::string untouched = "kept";
    EXPECT_FALSE(manager.getStringResultFromSystemProperty("State", untouched));
    EXPECT_EQ(untouched, "kept");
    EXPECT_TRUE(log.contains("The result D-Bus data for our property request wasn't a string!"));
    EXPECT_TRUE(log.contains("Unable to get the device property for property name 'State'!"));

    log.mark();
    // A name made only of blanks counts as no name and is refused with its own message.
    EXPECT_FALSE(manager.getStringResultFromSystemProperty("   ", untouched));
    EXPECT_TRUE(log.contains("No property name was defined while trying to read a device property!"));
}

TEST_F(MockTest, ListReadsAndMethodCalls) {
    Proxy manager("/org/freedesktop/NetworkManager", kService);
    ASSERT_TRUE(manager.buildSystemDBusMessage("GetDevices"));
    std::vector<std::string> devices;
    ASSERT_TRUE(manager.getDBusHelper()->sendMessageForStringArrayResult(5000, devices));
    EXPECT_EQ(devices.size(), 2u);
    EXPECT_NE(std::find(devices.begin(), devices.end(), wifi), devices.end());

    std::vector<std::string> paths = {"stale"};
    EXPECT_TRUE(manager.getStringArrayResultFromSystemProperty("Devices", paths));
    // The stale entry plus the two devices make three. A caller that wants only the fresh list
    // must pass an empty vector.
    EXPECT_EQ(paths.size(), 3u);  // appended to what was there

    Proxy wireless(wifi, "org.freedesktop.NetworkManager.Device.Wireless");
    ASSERT_TRUE(wireless.buildSystemDBusMessage("GetAccessPoints"));
    std::vector<std::string> aps;
    ASSERT_TRUE(wireless.getDBusHelper()->sendMessageForStringArrayResult(5000, aps));
    EXPECT_EQ(aps.size(), 3u);

    // A property the object lacks is an error reply: false, logged.
    log.mark();
    bool value = true;
    EXPECT_FALSE(manager.getBoolResultFromSystemProperty("NoSuchProperty", value, false));
    EXPECT_TRUE(log.contains("(sendMessageForResponse) Error : "));
    EXPECT_TRUE(log.contains("No response came for our property request!"));
    log.mark();
    // Differs from the call above only in the last argument, which keeps the "Unable to get" line
    // out of the log. The read still fails, so the return value remains the way to tell. The mark
    // before it keeps earlier messages out of this check.
    EXPECT_FALSE(manager.getBoolResultFromSystemProperty("NoSuchProperty", value, true));
    EXPECT_FALSE(log.contains("Unable to get the device property"));
}

TEST_F(MockTest, EveryArgumentKindReachesTheMockAndComesBack) {
    // The mock learns a method that hands back what it received; dbus-python
    // reads every argument and writes it again with the same signature.
    const char* signature = "souibva{sv}ay(sutbi)aaua{sa{sv}}";
    Proxy control("/org/freedesktop/NetworkManager", kMockInterface);
    ASSERT_TRUE(control.buildSystemDBusMessage("AddMethod"));
    nrv::DBusHelper* setup = control.getDBusHelper();
    // The five strings are the interface, the method name, the input signature, the output
    // signature and the Python body. Both signatures are the same because the body returns its
    // arguments unchanged.
    ASSERT_TRUE(setup->addStringArg("org.vantrel.Test") && setup->addStringArg("Echo") &&
                setup->addStringArg(signature) && setup->addStringArg(signature) &&
                setup->addStringArg("ret = tuple(args)"));
    ASSERT_TRUE(setup->sendMessageForSuccessFailure(5000)) << log.dump();

    // The values sit where a wrong type would show: 4000000000 doesn't fit a signed 32-bit
    // integer, 1 << 40 doesn't fit 32 bits at all, and "raw" begins with a zero byte. Its explicit
    // length of 3 is needed, since a plain literal would end at that byte.
    std::unique_ptr<Variant> properties(
        array({entry("name", var(str("wlan0 ä"))), entry("count", var(u32(4000000000u))),
               entry("big", var(u64(1ull << 40))), entry("offset", var(i32(-5))), entry("on", var(boolean(true))),
               entry("raw", var(bytes(std::string("\0\x01\xff", 3)))), entry("list", var(strings({"a", "b"})))}));
    std::unique_ptr<Variant> octets(bytes(std::string("ab\0", 3)));
    // The order of the fields must match "(sutbi)" in the signature: string, uint32, uint64,
    // boolean, int32.
    std::unique_ptr<Variant> record(structure({str("x"), u32(7), u64(9), boolean(false), i32(-1)}));
    // Inner arrays of different lengths, two and one, would reveal a row boundary lost on the way.
    std::unique_ptr<Variant> nested(array({array({u32(1), u32(2)}), array({u32(3)})}));
    std::unique_ptr<Variant> settings(array({
        entry("connection", array({entry("id", var(str("Echo"))), entry("autoconnect", var(boolean(false)))})),
        entry("802-11-wireless", array({entry("ssid", var(bytes("TestNet")))})),
    }));
    Proxy echo("/org/freedesktop/NetworkManager", "org.vantrel.Test");
    ASSERT_TRUE(echo.buildSystemDBusMessage("Echo"));
    nrv::DBusHelper* helper = echo.getDBusHelper();
    uint32_t unsignedValue = 3000000000u;
    int32_t signedValue = -42;
    // From here on the arguments are added in the order of the signature; moving one of these
    // lines breaks the comparison with it below.
    ASSERT_TRUE(helper->addStringArg("text ü"));
    ASSERT_TRUE(helper->addObjectArg("/org/vantrel/Object/1"));
    ASSERT_TRUE(helper->addUint32Arg(&unsignedValue));
    ASSERT_TRUE(helper->addInt32Arg(&signedValue));
    ASSERT_TRUE(helper->addBoolArg(true));
    ASSERT_TRUE(helper->addVariantBoolArg(false));
    // The trees stay owned by their unique_ptrs and are compared with the reply further down, so
    // adding them to the message must leave them intact.
    for (Variant* tree : {properties.get(), octets.get(), record.get(), nested.get(), settings.get()}) {
        ASSERT_TRUE(helper->variantParameter(tree));
    }
    // Checked before sending, so that a wrongly built request is told apart from a fault in the
    // reply.
    ASSERT_STREQ(dbus_message_get_signature(helper->getRequest()), signature);
    Variant* raw = nullptr;
    ASSERT_TRUE(helper->sendMessageForResponse(5000, &raw, false)) << log.dump();
    // The response is a raw pointer that the caller has to delete; the unique_ptr takes it over at
    // once, so a later fatal assertion doesn't leak it.
    std::unique_ptr<Variant> back(raw);
    ASSERT_TRUE(back);
    // One entry for each complete type in the signature: s, o, u, i, b, v, a{sv}, ay, (sutbi), aau
    // and a{sa{sv}} make eleven.
    ASSERT_EQ(back->getArrayLength(), 11u);
    EXPECT_EQ(back->getFromArrayIndex(0)->getString(), "text ü");
    EXPECT_EQ(back->getFromArrayIndex(1)->getString(), "/org/vantrel/Object/1");
    EXPECT_EQ(back->getFromArrayIndex(2)->getUInt32(), 3000000000u);
    EXPECT_EQ(back->getFromArrayIndex(3)->getInt32(), -42);
    EXPECT_TRUE(back->getFromArrayIndex(4)->isBool() && back->getFromArrayIndex(4)->getBool());
    ASSERT_TRUE(back->getFromArrayIndex(5)->isVariant());
    EXPECT_FALSE(back->getFromArrayIndex(5)->getVariant()->getBool());
    EXPECT_TRUE(sameTree(properties.get(), back->getFromArrayIndex(6)));
    EXPECT_TRUE(sameTree(octets.get(), back->getFromArrayIndex(7)));
    EXPECT_TRUE(sameTree(record.get(), back->getFromArrayIndex(8), true));
    EXPECT_TRUE(sameTree(nested.get(), back->getFromArrayIndex(9)));
    EXPECT_TRUE(sameTree(settings.get(), back->getFromArrayIndex(10)));
}

TEST_F(MockTest, SettingsDictionaryReachesThePeerIntact) {
    Proxy settings("/org/freedesktop/NetworkManager/Settings", "org.freedesktop.NetworkManager.Settings");
    // A dictionary of sections, each a dictionary of variants. The SSID is six bytes with a zero
    // in the middle and 0xff at the end, so it survives only if it is treated as bytes and never
    // as text.
    std::unique_ptr<Variant> tree(array({
        entry("connection", array({entry("id", var(str("Vantrel Test"))), entry("type", var(str("802-11-wireless"))),
                                   entry("uuid", var(str("1b2c3d4e-0000-4000-8000-000000000001"))),
                                   entry("autoconnect", var(boolean(false)))})),
        entry("802-11-wireless", array({entry("ssid", var(bytes(std::string("Te\0st\xff", 6)))),
                                         entry("mode", var(str("infrastructure")))})),
        entry("802-11-wireless-security", array({entry("key-mgmt", var(str("wpa-psk"))),
                                                  entry("psk", var(str("a secret pass phrase")))})),
        entry("ipv4", array({entry("method", var(str("auto"))),
                             entry("dns-search", var(strings({"one.test", "two.test"})))})),
    }));
    ASSERT_TRUE(settings.buildSystemDBusMessage("AddConnection"));
    ASSERT_TRUE(settings.getDBusHelper()->variantParameter(tree.get()));
    std::string path;
    // AddConnection answers with the object path of the new connection, which the string read
    // accepts; the next proxy is aimed at that path.
    ASSERT_TRUE(settings.getDBusHelper()->sendMessageForStringResult(10000, path));
    // The pass phrase has just gone out in a message, and the log must not show it. The same check
    // at the end covers the reply that brings it back.
    EXPECT_FALSE(log.contains("a secret pass phrase"));

    Proxy connection(path, "org.freedesktop.NetworkManager.Settings.Connection");
    ASSERT_TRUE(connection.buildSystemDBusMessage("GetSettings"));
    Variant* raw = nullptr;
    ASSERT_TRUE(connection.getDBusHelper()->sendMessageForResponse(10000, &raw, false));
    std::unique_ptr<Variant> back(raw);
    ASSERT_TRUE(back);
    // The mock hands back what it stored, secrets included.
    EXPECT_TRUE(sameTree(tree.get(), back->getFromArrayIndex(0)));
    EXPECT_FALSE(log.contains("a secret pass phrase"));
}

TEST_F(MockTest, ListenerDeliversStateChangedWithinOneSlice) {
    DBusEventListener listener(nullptr);
    Proxy device(wifi, kDeviceInterface, &listener);
    Recorder recorder;
    ASSERT_TRUE(device.addListener("StateChanged", false, &recorder));
    Proxy control(wifi, kMockInterface);
    // Give the thread time to settle into a dispatch slice.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Taken before the call to the mock, so the measured latency includes that round trip as well
    // as the delivery.
    auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(emitStateChanged(control, wifi, 100));
    ASSERT_TRUE(recorder.waitFor(1, 2000));
    auto latency = std::chrono::duration_cast<std::chrono::milliseconds>(recorder.arrivals[0] - sent);
    EXPECT_LT(latency.count(), 500);
    EXPECT_EQ(recorder.states[0], 100u);

    // Another connection emitting the same signal on the same path is ignored.
    DBusConnection* other = dbus_bus_get_private(DBUS_BUS_SYSTEM, nullptr);
    ASSERT_NE(other, nullptr);
    // libdbus makes a bus connection end the process when it is disconnected; this turns that off
    // for the extra connection.
    dbus_connection_set_exit_on_disconnect(other, FALSE);
    DBusMessage* fake = dbus_message_new_signal(wifi.c_str(), kDeviceInterface, "StateChanged");
    // The first value is the new state, so an accepted fake would put a 20 between the 100 and the
    // 30 expected below.
    dbus_uint32_t a = 20, b = 100, c = 1;
    dbus_message_append_args(fake, DBUS_TYPE_UINT32, &a, DBUS_TYPE_UINT32, &b, DBUS_TYPE_UINT32, &c,
                             DBUS_TYPE_INVALID);
    dbus_connection_send(other, fake, nullptr);
    // Sending only queues the message. The flush writes it out before the real signal is asked
    // for.
    dbus_connection_flush(other);
    dbus_message_unref(fake);
    ASSERT_TRUE(emitStateChanged(control, wifi, 30));  // a real one after the fake
    ASSERT_TRUE(recorder.waitFor(2, 2000));
    // Leaves time for a late third delivery, which waitFor(2) alone would not notice.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(recorder.states, (std::vector<uint32_t>{100, 30}));
    // A private connection has to be closed by its owner before the last reference is dropped;
    // libdbus doesn't close it on unref.
    dbus_connection_close(other);
    dbus_connection_unref(other);

    // Removal and a clean stop.
    EXPECT_TRUE(device.removeListener("StateChanged", &recorder));
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(listener.stopListenerThread());
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count(),
              800);
}

TEST_F(MockTest, BooleanWriteIsQueuedAndItsChangeIsSignalled) {
    DBusEventListener listener(nullptr);
    Proxy manager("/org/freedesktop/NetworkManager", kService, &listener);
    Recorder recorder;
    // Subscribes before the write, since a signal sent before the match rule exists would be lost.
    ASSERT_TRUE(manager.listenToPropertiesChanged(&recorder));
    ASSERT_TRUE(manager.setBoolPropertyToSystemBus("WirelessEnabled", false, false));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        {
            // The lock lives in its own block so that it is released before the sleep; otherwise
            // the listener's thread could hardly get in to record the change.
            std::lock_guard<std::mutex> lock(recorder.mutex);
            if (!recorder.wirelessEnabled.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    {
        std::lock_guard<std::mutex> lock(recorder.mutex);
        // Exactly one change is expected. If the wait timed out, the list is empty and the
        // comparison fails here.
        EXPECT_EQ(recorder.wirelessEnabled, std::vector<bool>{false});
    }
    // Starts as true, so the false expected below proves that the write reached the peer.
    bool enabled = true;
    EXPECT_TRUE(manager.getBoolResultFromSystemProperty("WirelessEnabled", enabled, false));
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(manager.removePropertiesChangedListener(&recorder));
    EXPECT_EQ(listener.registeredSignalCount(), 0u);

    // Nothing is awaited: a write the peer will refuse is still queued.
    EXPECT_TRUE(manager.setBoolPropertyToSystemBus("NoSuchProperty", true, false));
    log.mark();
    // An empty name is refused before anything is queued, unlike the unknown name above, which
    // only the peer can judge.
    EXPECT_FALSE(manager.setBoolPropertyToSystemBus("", true, false));
    EXPECT_TRUE(log.contains("No property name was defined while trying to write a device property!"));
}

TEST_F(MockTest, ProxyWithoutListenerOrServiceRefusesSubscriptions) {
    Recorder recorder;
    Proxy orphan(wifi, kDeviceInterface);
    EXPECT_FALSE(orphan.addListener("StateChanged", false, &recorder));
    EXPECT_TRUE(log.contains("Our D-Bus event listener object was NULL while trying to add a new listener!"));
    // A null session is logged but the object is still constructed. No interface was set on it, so
    // building a call fails as well.
    DBusCallerHelperBase fromSession(nullptr);
    EXPECT_TRUE(log.contains("Unable to get our D-Bus event listener object!  One of the core objects was NULL!"));
    EXPECT_FALSE(fromSession.buildSystemDBusMessage("GetDevices"));
    EXPECT_TRUE(log.contains("No interface path name was provided while trying to build a system method call!"));
}

TEST_F(MockTest, ProxiesOfOneSessionShareTheListenerOfItsConfiguration) {
    // Declared before the proxies and therefore destroyed after them; they use the listener that
    // belongs to its configuration.
    nrv::RuntimeData runtime;
    class SessionProxy : public DBusCallerHelperBase {
    public:
        // Uses the constructor without a listener argument, so the base class has to find the
        // listener through the session, where Proxy is handed one.
        SessionProxy(nrv::RuntimeData* session, std::string path) : DBusCallerHelperBase(session) {
            serviceName = kService;
            objectPath = path;
            dbusInterface = kDeviceInterface;
        }
    };
    SessionProxy first(&runtime, wifi);
    SessionProxy second(&runtime, wifi);
    auto* configuration = dynamic_cast<nrv::OsConfiguration*>(runtime.getOsConfigurationObject());
    ASSERT_NE(configuration, nullptr);
    // Compares the pointers themselves: both proxies must hold the very listener of the
    // configuration, not one of their own.
    EXPECT_EQ(first.getEventListener(), configuration->getDBusEventListener());
    EXPECT_EQ(second.getEventListener(), first.getEventListener());

    // Having the same pointer isn't enough: a real signal shows that the shared listener is
    // connected and delivering.
    Recorder recorder;
    ASSERT_TRUE(first.addListener("StateChanged", false, &recorder));
    Proxy control(wifi, kMockInterface);
    ASSERT_TRUE(emitStateChanged(control, wifi, 100));
    ASSERT_TRUE(recorder.waitFor(1, 2000));
    EXPECT_TRUE(first.removeListener("StateChanged", &recorder));
}
