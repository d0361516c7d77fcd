/*
 * Drives a wizard session and nmcli against the same wired NetworkManager device, so that both can
 * be timed from the same starting state. A program first checks for the test bed, then builds a
 * BedSession, whose constructor looks up the device path that takeDown() later needs. commitPeap()
 * comes before nmcliUp(), which asks the interfaces object for the profile's UUID. Device state is
 * read over D-Bus, while disconnecting and connecting run nmcli through a shell.
 */
#include "bench/nmbench.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "config/settingelement.h"
#include "linux/osconfiguration.h"
#include "linux/osinterfaces.h"
#include "tests/dbus/dbustestsupport.h"
#include "util/logger.h"

namespace nrvbench {

namespace {

using nrvtest::NetworkManagerObject;

// Which of the two values is filled depends on the setting: commitPeap() passes PEAP as the
// additional value of 40013 but MSCHAPV2 as the required value of 40042.
void storeSetting(nrv::OsConfiguration* configuration, unsigned long id, const std::string& required,
                  const std::string& additional) {
    nrv::SettingElement element;
    element.mId = static_cast<uint32_t>(id);
    element.mRequiredValue = required;
    element.mAdditionalValue = additional;
    configuration->settingNeedsToBeFixed(&element, false);
}

}  // namespace

bool inside8021xBed(const char* program) {
    if (!bedValue("NMTB_IFACE").empty() && bedValue("NMTB_8021X") == "1") return true;
    fprintf(stderr, "Run inside the 802.1X test bed: testbed/run-with-nm --8021x -- %s\n", program);
    return false;
}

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
    // Starts at 0, NetworkManager's unknown state, so that a read that stores nothing is not taken
    // for 30 by disconnect().
    unsigned int state = 0;
    proxy.getUint32ResultFromSystemProperty("State", state);
    return state;
}

bool disconnect(const std::string& interface, const std::string& device) {
    // nmcli refuses to disconnect a device that is not active: a failed activation left it so.
    if (deviceState(device) == 30) return true;
    const std::string command = "nmcli device disconnect " + interface + " >/dev/null 2>&1";
    if (system(command.c_str()) != 0) return false;
    // Success of nmcli alone is not enough: the state is polled up to 100 times, 50 ms apart, so
    // this gives up after about 5 s plus the time of the D-Bus calls.
    for (int i = 0; i < 100; ++i) {
        if (deviceState(device) == 30) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Takes a copy because it sorts, and needs at least one value. An even count averages the middle
// two: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void printMedians(const std::vector<double>& wizard, const char* wizardWhat, const std::vector<double>& nmcli,
                  const char* nmcliWhat) {
    const double wizardMedian = median(wizard);
    const double nmcliMedian = median(nmcli);
    // A ratio above 1 means the wizard was slower: 1.5 s against 1.0 s prints 1.50. The count is
    // taken from the wizard's list alone.
    printf("median of %zu: wizard %s %.3f s, nmcli %s %.3f s, ratio %.2f\n", wizard.size(), wizardWhat, wizardMedian,
           nmcliWhat, nmcliMedian, wizardMedian / nmcliMedian);
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

BedSession::BedSession(const char* program) : interface(bedValue("NMTB_IFACE")) {
    if (mkdtemp(home) != nullptr) setenv("HOME", home, 1);
    char path[] = "/tmp/nrvbenchlogXXXXXX";
    const int file = mkstemp(path);
    if (file >= 0) close(file);
    logPath = path;
    nrv::Logger::getInstance()->create(logPath, program, "1");
    device = devicePathOf(interface);
    record.interfaceName = interface;
    record.osSpecificName = device;
    record.interfaceType = nrv::INTERFACE_TYPE_WIRED;
    std::ifstream("/sys/class/net/" + interface + "/address") >> record.macAddress;
    runtime.setSelectedInterface(&record);
    runtime.setSelectedProfile(&profile);
}

BedSession::~BedSession() {
    // runtime is declared before profile and item and so is destroyed after them; both selections
    // are cleared while the objects still exist.
    runtime.setSelectedProfile(nullptr);
    runtime.setSelectedNetworkItem(nullptr);
    unlink(logPath.c_str());
    rmdir(home);
}

bool BedSession::takeDown() {
    if (disconnect(interface, device)) return true;
    fprintf(stderr, "Unable to take %s down\n", interface.c_str());
    return false;
}

int BedSession::nmcliUp(double& seconds) {
    // nmcli brings up the very profile the wizard activates.
    auto* interfaces = dynamic_cast<nrv::OsInterfaces*>(runtime.getOsInterfacesObject());
    const std::string up = "nmcli connection up " + interfaces->getTargetUuid() + " >/dev/null 2>&1";
    const Clock::time_point start = Clock::now();
    // This is the raw result of system(), not nmcli's exit code: on Linux an exit code of 4
    // arrives as 1024. Compare it with 0 only.
    const int status = system(up.c_str());
    seconds = secondsSince(start);
    return status;
}

bool BedSession::commitPeap(const std::string& networkName, const std::string& password) {
    item.mName = networkName;
    runtime.setSelectedNetworkItem(&item);
    runtime.setUsername(bedValue("NMTB_EAP_IDENTITY"));
    runtime.setPassword(password);
    auto* configuration = dynamic_cast<nrv::OsConfiguration*>(runtime.getOsConfigurationObject());
    if (configuration == nullptr) return false;
    storeSetting(configuration, 40013, "", "PEAP");
    storeSetting(configuration, 40042, "MSCHAPV2", "");
    configuration->getProfileSettings()->setRootCaPath(bedValue("NMTB_CA_CERT"));
    if (configuration->commit() == 0) return true;
    fprintf(stderr, "The commit failed; see %s\n", logPath.c_str());
    return false;
}

}  // namespace nrvbench
