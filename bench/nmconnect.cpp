// The wizard's connect (activation until NetworkManager reports the device activated and it has
// an address) against `nmcli connection up` of the same profile, on the 802.1X test bed:
//
//     testbed/run-with-nm --8021x -- build/bench/nmconnect [rounds]
//
// Commits one wired PEAP profile through the Linux configuration object, then brings it up
// `rounds` times (5 by default) each way, alternating, taking the device down in between, and
// prints both medians and their ratio. Exits 1 when a connect fails.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "config/networkitemelement.h"
#include "config/settingelement.h"
#include "dbus/dbuscallerhelperbase.h"
#include "linux/osconfiguration.h"
#include "linux/osinterfaces.h"
#include "os/networkinterfacedata.h"
#include "os/ssiddata.h"
#include "util/logger.h"
#include "worker/runtimedata.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string bedValue(const char* name) {
    const char* value = getenv(name);
    return value != nullptr ? value : "";
}

class NetworkManagerObject : public nrv::DBusCallerHelperBase {
public:
    NetworkManagerObject(std::string path, std::string interface) : nrv::DBusCallerHelperBase(nullptr, nullptr) {
        serviceName = "org.freedesktop.NetworkManager";
        objectPath = path;
        dbusInterface = interface;
    }
};

std::string devicePathOf(const std::string& interface) {
    NetworkManagerObject manager("/org/freedesktop/NetworkManager", "org.freedesktop.NetworkManager");
    std::string path;
    if (!manager.buildSystemDBusMessage("GetDeviceByIpIface") || !manager.getDBusHelper()->addStringArg(interface) ||
        !manager.getDBusHelper()->sendMessageForStringResult(10000, path)) {
        return "";
    }
    return path;
}

unsigned int deviceState(const std::string& device) {
    NetworkManagerObject proxy(device, "org.freedesktop.NetworkManager.Device");
    unsigned int state = 0;
    proxy.getUint32ResultFromSystemProperty("State", state);
    return state;
}

// Takes the device down and waits until NetworkManager reports it disconnected (30), so that
// every round starts from the same state.
bool disconnect(const std::string& interface, const std::string& device) {
    const std::string command = "nmcli device disconnect " + interface + " >/dev/null 2>&1";
    if (system(command.c_str()) != 0) return false;
    for (int i = 0; i < 100; ++i) {
        if (deviceState(device) == 30) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void storeSetting(nrv::OsConfiguration* configuration, unsigned long id, const std::string& required,
                  const std::string& additional) {
    nrv::SettingElement element;
    element.mId = static_cast<uint32_t>(id);
    element.mRequiredValue = required;
    element.mAdditionalValue = additional;
    configuration->settingNeedsToBeFixed(&element, false);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const std::string interface = bedValue("NMTB_IFACE");
    if (interface.empty() || bedValue("NMTB_8021X") != "1") {
        fprintf(stderr, "Run inside the 802.1X test bed: testbed/run-with-nm --8021x -- %s\n", argv[0]);
        return 2;
    }
    char home[] = "/tmp/nrvbenchhomeXXXXXX";
    if (mkdtemp(home) == nullptr) return 2;
    setenv("HOME", home, 1);
    char logPath[] = "/tmp/nrvbenchlogXXXXXX";
    const int logFile = mkstemp(logPath);
    if (logFile >= 0) close(logFile);
    nrv::Logger::getInstance()->create(logPath, "nmconnect", "1");

    nrv::RuntimeData runtime;
    const std::string device = devicePathOf(interface);
    nrv::NetworkInterfaceData record;
    record.interfaceName = interface;
    record.osSpecificName = device;
    record.interfaceType = nrv::INTERFACE_TYPE_WIRED;
    std::ifstream("/sys/class/net/" + interface + "/address") >> record.macAddress;
    runtime.setSelectedInterface(&record);
    nrv::NetworkItemElement item;
    item.mName = "Bench wired PEAP";
    runtime.setSelectedNetworkItem(&item);
    runtime.setUsername(bedValue("NMTB_EAP_IDENTITY"));
    runtime.setPassword(bedValue("NMTB_EAP_PASSWORD"));

    auto* configuration = dynamic_cast<nrv::OsConfiguration*>(runtime.getOsConfigurationObject());
    storeSetting(configuration, 40013, "", "PEAP");
    storeSetting(configuration, 40042, "MSCHAPV2", "");
    configuration->getProfileSettings()->setRootCaPath(bedValue("NMTB_CA_CERT"));
    if (configuration->commit() != 0) {
        fprintf(stderr, "The commit failed; see %s\n", logPath);
        return 1;
    }
    auto* interfaces = dynamic_cast<nrv::OsInterfaces*>(runtime.getOsInterfacesObject());
    // nmcli brings up the very profile the wizard activates.
    const std::string uuid = interfaces->getTargetUuid();

    std::vector<double> wizard;
    std::vector<double> nmcli;
    for (int round = 0; round < rounds; ++round) {
        if (!disconnect(interface, device)) {
            fprintf(stderr, "Unable to take %s down\n", interface.c_str());
            return 1;
        }
        nrv::SsidData wired;
        Clock::time_point start = Clock::now();
        const bool connected = interfaces->connectToNetwork(wired, 1, 30);
        const std::string address = connected ? interfaces->getIpAddress() : "";
        wizard.push_back(secondsSince(start));
        if (!connected || address.empty() || address.compare(0, 5, "0.0.0") == 0) {
            fprintf(stderr, "The wizard's connect failed in round %d; see %s\n", round + 1, logPath);
            return 1;
        }
        if (!disconnect(interface, device)) return 1;
        const std::string up = "nmcli connection up " + uuid + " >/dev/null";
        start = Clock::now();
        const int status = system(up.c_str());
        nmcli.push_back(secondsSince(start));
        if (status != 0) {
            fprintf(stderr, "nmcli connection up failed in round %d\n", round + 1);
            return 1;
        }
        printf("round %d: wizard %.3f s (%s), nmcli %.3f s\n", round + 1, wizard.back(), address.c_str(), nmcli.back());
    }
    const double wizardMedian = median(wizard);
    const double nmcliMedian = median(nmcli);
    printf("median of %d: wizard connect %.3f s, nmcli connection up %.3f s, ratio %.2f\n", rounds, wizardMedian,
           nmcliMedian, wizardMedian / nmcliMedian);
    disconnect(interface, device);
    unlink(logPath);
    rmdir(home);
    return 0;
}
