/*
 * Plays the network interface layer from the shared record that machine() returns, so that a test
 * decides what is connected, visible or configured and whether a connection succeeds. Calls that
 * would act on the machine are mostly counted or recorded there. IP addresses and connection
 * results can be queued: each call uses up one entry, and once the queue is empty a fixed value
 * answers.
 */
#include "tests/linuxdouble/doubleinterfaces.h"

#include "tests/linuxdouble/linuxdouble.h"

namespace nrv {
namespace linuxdouble {

namespace {
SsidData ssidOf(const std::string& name) {
    SsidData ssid;
    ssid.setSsid(name);
    ssid.setIsHidden(SSID_HIDDEN_NO);
    return ssid;
}
}  // namespace

DoubleInterfaces::DoubleInterfaces(RuntimeData* runtime) : OsInterfacesBase(runtime) {}

DoubleInterfaces::~DoubleInterfaces() = default;

// With no current network the caller's ssid is left untouched and false is returned.
bool DoubleInterfaces::getCurrentSsid(SsidData& ssid, bool) {
    if (machine().currentSsid.empty()) {
        return false;
    }
    ssid = ssidOf(machine().currentSsid);
    return true;
}

std::string DoubleInterfaces::getIpAddress() {
    auto& queued = machine().ipAddresses;
    if (queued.empty()) {
        return machine().ipAddress;
    }
    std::string address = queued.front();
    queued.erase(queued.begin());
    return address;
}

bool DoubleInterfaces::getAvailableSsids(std::vector<SsidData>& list) {
    for (const std::string& name : machine().availableSsids) {
        // Names are added to the end of the caller's list, which is not cleared first;
        // getConfiguredSsids() does the same.
        list.push_back(ssidOf(name));
    }
    return true;
}

bool DoubleInterfaces::getConfiguredSsids(std::vector<SsidData>& list) {
    for (const std::string& name : machine().configuredSsids) {
        list.push_back(ssidOf(name));
    }
    return true;
}

bool DoubleInterfaces::deleteConfigurationForSsid(SsidData& ssid) {
    // Recorded before the result is decided, so a deletion that is set to fail still shows up as
    // an attempt.
    machine().deletedSsids.push_back(ssid.getSsidAsString());
    if (!machine().deleteSucceeds) {
        return false;
    }
    auto& configured = machine().configuredSsids;
    for (auto it = configured.begin(); it != configured.end();) {
        // erase() returns the position after the removed entry, so the iterator moves on only when
        // nothing was erased. Every entry with this name goes, duplicates included.
        it = *it == ssid.getSsidAsString() ? configured.erase(it) : it + 1;
    }
    return true;
}

bool DoubleInterfaces::ensureInterfaceIsUp() { return machine().interfaceUp; }

bool DoubleInterfaces::connectToNetwork(SsidData& target, unsigned char attempt, unsigned int) {
    ++machine().connectCalls;
    machine().connectAttemptNumbers.push_back(attempt);
    machine().connectTargets.push_back(target.getSsidAsString());
    // A queue of {false, true} makes the first attempt fail and the second succeed; later attempts
    // follow connectSucceeds. The call is recorded above in either case.
    auto& queued = machine().connectResults;
    if (queued.empty()) {
        return machine().connectSucceeds;
    }
    const bool result = queued.front();
    queued.erase(queued.begin());
    return result;
}

bool DoubleInterfaces::requestIpAddress() {
    ++machine().requestIpAddressCalls;
    return machine().requestIpAddressSucceeds;
}

bool DoubleInterfaces::lastConnectFailureIsFinal() { return machine().connectFailureIsFinal; }

bool DoubleInterfaces::connectionIsStillCurrent() { return machine().connectionStillCurrent; }

bool DoubleInterfaces::connectToOpenSsid(SsidData&) { return machine().connectSucceeds; }

// Like the Linux layer: the record keeps the strength the gathering stored.
void DoubleInterfaces::updateSignalStrength(NetworkInterfaceData*) { ++machine().updateSignalStrengthCalls; }

bool DoubleInterfaces::bounceInterface(NetworkInterfaceData*) { return true; }

bool DoubleInterfaces::shouldReportMacAddress() { return machine().shouldReportMacAddress; }

std::vector<NetworkInterfaceData*> DoubleInterfaces::findInterfaces() {
    ++machine().findInterfacesCalls;
    std::vector<NetworkInterfaceData*> records;
    for (const auto& record : machine().interfaces) {
        // Each call hands out new copies, so a caller can change or delete its records without
        // touching those of the machine.
        records.push_back(new NetworkInterfaceData(*record));
    }
    return records;
}

}  // namespace linuxdouble
}  // namespace nrv
