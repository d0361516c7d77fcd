// Shared by the NetworkManager proxy tests: a scripted clock, a scripted
// current-SSID answer, a session with a selected interface, and calls to the
// test beds' peers.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dbus/dbuscallerhelperbase.h"
#include "dbus/dbuseventlistener.h"
#include "dbus/variant.h"
#include "linux/osconfiguration.h"
#include "os/networkinterfacedata.h"
#include "os/osinterfacesbase.h"
#include "os/ssiddata.h"
#include "util/sleeper.h"
#include "worker/runtimedata.h"

namespace nrvtest {

inline std::string env(const char* name) {
    const char* value = getenv(name);
    return value != nullptr ? value : "";
}

inline nrv::SsidData ssidOf(const std::string& text) {
    nrv::SsidData ssid;
    ssid.setSsid(text);
    return ssid;
}

// A clock that does not wait: it adds up what was asked and lets the test act
// at each sleep (deliver a signal, change the current SSID). An interruptible
// sleep returns at once when its wake was raised before it began.
class ScriptedSleeper : public nrv::Sleeper {
public:
    ScriptedSleeper() { previous = nrv::Sleeper::install(this); }
    ~ScriptedSleeper() override { nrv::Sleeper::install(previous); }

    void sleep(std::chrono::milliseconds duration) override {
        sleeps.push_back(duration);
        total += duration;
        if (onSleep) onSleep(sleeps.size());
    }
    std::chrono::milliseconds sleepUnlessWoken(std::chrono::milliseconds duration, Wake& wake) override {
        if (wake.take()) return std::chrono::milliseconds(0);
        sleep(duration);
        return duration;
    }
    long totalMs() const { return static_cast<long>(total.count()); }

    // Called after each sleep with the number of sleeps so far.
    std::function<void(std::size_t)> onSleep;
    std::vector<std::chrono::milliseconds> sleeps;
    std::chrono::milliseconds total{0};

private:
    nrv::Sleeper* previous = nullptr;
};

// The platform's interface layer reduced to the current-SSID answer.
class ScriptedInterfaces : public nrv::OsInterfacesBase {
public:
    explicit ScriptedInterfaces(nrv::RuntimeData* runtime) : OsInterfacesBase(runtime) {}
    bool getCurrentSsid(nrv::SsidData& ssid, bool) override {
        ++lookups;
        if (!current) return false;
        return current(ssid);
    }
    std::string getIpAddress() override { return ""; }
    bool getAvailableSsids(std::vector<nrv::SsidData>&) override { return false; }
    bool getConfiguredSsids(std::vector<nrv::SsidData>&) override { return false; }
    bool deleteConfigurationForSsid(nrv::SsidData&) override { return false; }
    bool ensureInterfaceIsUp() override { return false; }
    bool connectToNetwork(nrv::SsidData&, unsigned char, unsigned int) override { return false; }
    bool requestIpAddress() override { return false; }
    bool connectToOpenSsid(nrv::SsidData&) override { return false; }
    void updateSignalStrength(nrv::NetworkInterfaceData*) override {}
    bool bounceInterface(nrv::NetworkInterfaceData*) override { return false; }
    std::vector<nrv::NetworkInterfaceData*> findInterfaces() override { return {}; }

    std::function<bool(nrv::SsidData&)> current;
    int lookups = 0;
};

// A session whose selected interface is the given NetworkManager device.
struct Session {
    explicit Session(const std::string& devicePath, int type = nrv::INTERFACE_TYPE_WIRELESS) {
        nrv::NetworkInterfaceData record;
        record.osSpecificName = devicePath;
        record.interfaceType = type;
        runtime.setSelectedInterface(&record);
        interfaces = new ScriptedInterfaces(&runtime);
        runtime.setOsInterfacesObject(interfaces);
    }
    nrv::DBusEventListener* listener() {
        auto* configuration = dynamic_cast<nrv::OsConfiguration*>(runtime.getOsConfigurationObject());
        return configuration != nullptr ? configuration->getDBusEventListener() : nullptr;
    }
    nrv::RuntimeData runtime;
    ScriptedInterfaces* interfaces;  // owned by runtime
};

// Calls a method of any object of the bed's NetworkManager service (the
// mock's control interface included) with arguments written by add.
class PeerCall : public nrv::DBusCallerHelperBase {
public:
    PeerCall(const std::string& path, const std::string& interface) : DBusCallerHelperBase(nullptr, nullptr) {
        serviceName = "org.freedesktop.NetworkManager";
        objectPath = path;
        dbusInterface = interface;
    }
    // The reply's arguments, or null when the call failed.
    std::unique_ptr<nrv::Variant> call(const std::string& method,
                                       const std::function<bool(nrv::DBusHelper&)>& add = nullptr) {
        if (!buildSystemDBusMessage(method)) return nullptr;
        if (add && !add(dbusHelper)) return nullptr;
        nrv::Variant* reply = nullptr;
        if (!dbusHelper.sendMessageForResponse(10000, &reply, false)) return nullptr;
        return std::unique_ptr<nrv::Variant>(reply != nullptr ? reply : new nrv::Variant());
    }
};

// The object paths of every profile the bed's NetworkManager stores, in its order.
inline std::vector<std::string> storedProfilePaths() {
    PeerCall call("/org/freedesktop/NetworkManager/Settings", "org.freedesktop.NetworkManager.Settings");
    std::unique_ptr<nrv::Variant> reply = call.call("ListConnections");
    std::vector<std::string> paths;
    nrv::Variant* list = reply ? reply->getFromArrayIndex(0) : nullptr;
    for (unsigned int i = 0; list != nullptr && i < list->getArrayLength(); ++i) {
        paths.push_back(list->getFromArrayIndex(i)->getString());
    }
    return paths;
}

}  // namespace nrvtest
