/*
 * Builds an inventory of network interfaces by asking NetworkManager for its device paths and
 * turning the usable ones into records. getInterfaceData() starts the run,
 * gatherDevicesFromNetworkManager() walks the paths, and gatherSingleDeviceInfo() filters a device
 * by type and driver, reads the common properties and hands the record to the wired or wireless
 * reader. Reads such as name, address and speed are optional: when one fails, its field keeps the
 * value the record was constructed with. A device that fails or is ignored is left out without
 * ending the run. Records are raw pointers that the caller must free.
 */
#include "linux/gatherinterfacedata.h"

#include <memory>

#include "dbus/networkmanagerdevicehelper.h"
#include "dbus/networkmanagerdevicewiredhelper.h"
#include "dbus/networkmanagerdevicewirelesshelper.h"
#include "dbus/networkmanagerhelper.h"
#include "dbus/networkmanagerutils.h"
#include "linux/osinterfaces.h"
#include "os/networkinterfacedata.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

Logger* log() { return Logger::getInstance(); }

// NetworkManager's device types and what the inventory makes of them. A veth is driven as
// Ethernet (same settings group, same supplicant), so it is onboarded like a wired card; that
// is what containers and virtual machines with a veth uplink have.
struct DeviceKind {
    unsigned int deviceType;
    int interfaceType;
    // Set in the rows whose type is -1, and logged as the reason why the device is left out.
    const char* skippedLine;
};
// Types 1 and 20 both become wired, while type 10 logs its line and becomes -1. A number without a
// row, such as 14, also ends as -1 through the fallback after the lookup loop, so a row is needed
// only to accept a kind or to give it a log line of its own.
const DeviceKind kDeviceKinds[] = {
    {1, INTERFACE_TYPE_WIRED, nullptr},
    {2, INTERFACE_TYPE_WIRELESS, nullptr},
    {10, -1, "Found a bonded interface."},
    {11, -1, "Found a VLAN interface."},
    {13, -1, "Found a bridge interface."},
    {15, -1, "Found a teamed interface."},
    {16, -1, "Found a tun interface."},
    {18, -1, "Found a MAC VLAN interface."},
    {20, INTERFACE_TYPE_WIRED, nullptr},
};

// WirelessCapabilities cipher and key-management flags and the record's bits.
struct CapabilityBits {
    // One bit of the reported mask. The other two columns hold the record bits it adds, with 0
    // where it adds none.
    unsigned int flag;
    unsigned int encryption;
    unsigned int authentication;
};
const CapabilityBits kCapabilityBits[] = {
    {0x1, 0x1, 0},      // WEP40
    {0x2, 0x8, 0},      // WEP104
    {0x4, 0x2, 0},      // TKIP
    {0x8, 0x4, 0},      // CCMP
    {0x10, 0, 0x4 | 0x8},   // WPA, WPA-PSK
    {0x20, 0, 0x10 | 0x20},  // RSN, RSN-PSK
};
// The two band bits below are read only when this bit is set; without it the record's band text is
// left untouched.
constexpr unsigned int kFrequencyValid = 0x100;
constexpr unsigned int kBand24 = 0x200;
constexpr unsigned int kBand5 = 0x400;

// A device in one of these three states is recorded as not enabled even if it is managed. Any
// other state, a disconnected one included, counts as usable.
constexpr unsigned int kStateUnknown = 0;
constexpr unsigned int kStateUnmanaged = 10;
constexpr unsigned int kStateUnavailable = 20;

const char* const kLastVersionWithoutDriverVersion = "0.9.4.0";

// The hardware address fallback shared by wired and wireless devices: the address in use.
template <typename Proxy>
void takeAddressInUse(Proxy& proxy, NetworkInterfaceData* record) {
    // Neither an unreadable nor an empty address is an error for the caller: a warning is logged
    // and macAddress stays as it was, so the device is still listed.
    std::string inUse;
    if (!proxy.getHwAddress(inUse)) {
        log()->logWarning("Unable to get the MAC address for interface " + record->interfaceName +
                          "!  Will try to continue anyway!");
    } else if (inUse.empty()) {
        log()->logWarning("The MAC address for interface " + record->interfaceName +
                          " is empty!  Will try to continue anyway!");
    } else {
        record->macAddress = inUse;
    }
}

}  // namespace

// The runtime pointer is stored and passed to the helpers but never deleted here, so it must
// outlive this object.
GatherInterfaceData::GatherInterfaceData(RuntimeData* runtime) : mRuntime(runtime) {}

std::vector<NetworkInterfaceData*> GatherInterfaceData::getInterfaceData() {
    std::vector<NetworkInterfaceData*> records;
    // Kept in a member because an empty result has two meanings: no devices, where this is true,
    // and an unreadable device list, where it is false.
    mDeviceListRead = gatherDevicesFromNetworkManager(records);
    if (!mDeviceListRead) {
        log()->logError("Unable to gather device information from Network Manager!");
        freeNetworkInterfaceDataArray(records);
        // The call above leaves null pointers and the old size behind, so the vector must be
        // cleared to come back empty.
        records.clear();
        return records;
    }
    log()->logDebug("Done gathering interface data...  (" + std::to_string(records.size()) +
                    " interface(s) were found.)");
    return records;
}

bool GatherInterfaceData::gatherDevicesFromNetworkManager(std::vector<NetworkInterfaceData*>& records) {
    std::vector<std::string> paths;
    {
        // The inner block ends this helper's life before the first device helper is created; only
        // the paths are needed afterwards.
        NetworkManagerHelper manager(mRuntime);
        if (!manager.getDevicePaths(paths)) {
            log()->logError("Unable to gather device paths from Network Manager.  Is Network Manager running!?");
            return false;
        }
    }
    if (paths.empty()) {
        log()->logWarning("No interfaces were found on this device!");
        return true;
    }
    for (const std::string& path : paths) {
        log()->logDebug("Looking at path : " + path);
        NetworkInterfaceData* record = nullptr;
        if (!gatherSingleDeviceInfo(path, &record)) {
            log()->logWarning("Unable to gather device information for Network Manager device path : " + path);
            // One unreadable device must not cost the caller the others, so the loop goes on and
            // the run still counts as successful.
            continue;
        }
        // Null after a successful call marks a device that was ignored on purpose, such as a
        // bridge or a tun device.
        if (record != nullptr) {
            log()->logDebug("Added a device...");
            records.push_back(record);
        }
    }
    return true;
}

bool GatherInterfaceData::gatherSingleDeviceInfo(std::string devicePath, NetworkInterfaceData** out) {
    if (out == nullptr) return false;
    *out = nullptr;
    if (StringTools::stringIsEmpty(devicePath)) {
        log()->logError("An empty string was provided to gather general device information from!");
        return false;
    }
    // Held by a unique_ptr so that every early return below frees the half-filled record.
    // Ownership moves to the caller only with the release() at the end.
    std::unique_ptr<NetworkInterfaceData> record(new NetworkInterfaceData());
    NetworkManagerDeviceHelper device(mRuntime, devicePath);

    int type = 0;
    // The type is checked first so that an ignored kind costs no further property reads. If it
    // cannot be read, the record keeps its constructed type and the type branch further down
    // decides what happens.
    if (getDeviceTypeFromDevicePath(devicePath, type)) {
        if (type == -1) {
            log()->logDebug("Found an interface type we don't use.  Ignoring it.");
            return true;
        }
        record->interfaceType = type;
    }

    if (shouldReadDriverVersion()) {
        std::string version;
        if (device.getDriverVersion(version)) record->driverVersion = version;
    }

    // The name has to be read before the IPv4 address, because the kernel lookup below goes by
    // interface name, and later log lines use it too.
    std::string name;
    if (device.getInterfaceName(name)) {
        record->interfaceName = name;
        record->description = name;
        record->connectionName = name;
        record->friendlyName = name;
    }

    std::string address;
    if (device.getIPv4Address(address)) {
        // NetworkManager may not know the address of a link it does not drive the DHCP of;
        // the kernel always does.
        if ((address.empty() || address == "0.0.0.0") && !record->interfaceName.empty()) {
            std::string kernel = OsInterfaces::kernelIpv4Address(record->interfaceName);
            if (!kernel.empty() && kernel != "0.0.0.0") address = kernel;
        }
        record->ipAddress = address;
    }

    bool managed = false;
    unsigned int state = 0;
    const bool managedRead = device.getManaged(managed);
    // Both reads must succeed, or isEnabled keeps its constructed value. For example, a managed
    // device in state 100 gives 1, while state 20, or an unmanaged device in any state, gives 0.
    if (managedRead && device.getState(state)) {
        const bool usable = state != kStateUnknown && state != kStateUnmanaged && state != kStateUnavailable;
        record->isEnabled = managed && usable ? 1 : 0;
    }

    std::string driver;
    if (device.getDriver(driver)) {
        // The driver name catches tap and tun devices that got past the type table, for instance
        // because their type could not be read. Returning true with a null result means ignored,
        // not failed.
        if (driver == "tap" || driver == "tun") {
            log()->logDebug("Found a tap or tun device.  Ignoring it.");
            return true;
        }
        record->setDriverName(driver);
    }

    // The NetworkManager object path is kept in the record, which ties it to the device it was
    // read from.
    record->osSpecificName = devicePath;

    // The two readers return false only for an empty path or a null record. A property they cannot
    // read does not drop the device.
    if (record->interfaceType == INTERFACE_TYPE_WIRED) {
        if (!getWiredInterfaceInfo(devicePath, record.get())) {
            log()->logError("Unable to gather wired interface specific data!");
            return false;
        }
    } else if (record->interfaceType == INTERFACE_TYPE_WIRELESS) {
        if (!getWirelessInterfaceInfo(devicePath, record.get())) {
            log()->logError("Unable to gather wireless interface specific data!");
            return false;
        }
    } else {
        // A device whose type could not be read ends here, unless the type the record was
        // constructed with is one of the two above.
        log()->logError("Unknown interface type while attempting to gather type specific information!");
        return false;
    }

    // From here on the checks only write to the log; whatever they find, the record is handed out.
    const std::string& shown = record->interfaceName;
    bool firmwareMissing = false;
    if (!device.getFirmwareMissing(firmwareMissing)) {
        log()->logDebug("Unable to determine if the firmware for " + shown + " is missing or not!");
    } else if (firmwareMissing) {
        log()->logWarning("Network Manager reports that the firmware for " + shown +
                          " is missing!  This device probably won't work!");
    }
    if (!managedRead) {
        log()->logDebug("Unable to determine if " + shown + " is managed or not!");
    } else if (!managed) {
        log()->logWarning("Network Manager reports that " + shown +
                          " is not managed by Network Manager.   We will attempt to set it managed later in the "
                          "process.");
    }
    bool pluginMissing = false;
    if (!device.getNmPluginMissing(true, pluginMissing)) {
        log()->logDebug("Unable to determine if the plug-in needed to manage " + shown + " is present or not.");
    } else if (pluginMissing) {
        log()->logWarning("Network Manager reports that the plugin needed to manage interface " + shown +
                          " is missing!  This device probably won't work!");
    }

    *out = record.release();
    return true;
}

bool GatherInterfaceData::getDeviceTypeFromDevicePath(std::string devicePath, int& type) {
    if (devicePath.empty()) {
        log()->logError("The device path provided to getDeviceTypeFromDevicePath was empty!");
        return false;
    }
    NetworkManagerDeviceHelper device(mRuntime, devicePath);
    unsigned int deviceType = 0;
    if (!device.getDeviceType(deviceType)) {
        log()->logError("Unable to get the device type information!");
        return false;
    }
    // Device numbers are unique in the table, so the first match decides.
    for (const DeviceKind& kind : kDeviceKinds) {
        if (kind.deviceType != deviceType) continue;
        if (kind.skippedLine != nullptr) log()->logDebug(kind.skippedLine);
        type = kind.interfaceType;
        return true;
    }
    // An unlisted kind is a successful answer of -1, not a failure, so the caller ignores the
    // device quietly instead of warning that it could not be read.
    log()->logDebug("Unknown/unsupported interface type " + std::to_string(deviceType) + "!");
    type = -1;
    return true;
}

bool GatherInterfaceData::getWiredInterfaceInfo(std::string devicePath, NetworkInterfaceData* record) {
    if (devicePath.empty()) {
        log()->logError("The device path was empty while trying to get wired device specific information!");
        return false;
    }
    if (record == nullptr) {
        log()->logError("No result object was provided while getting wired device specific information!");
        return false;
    }
    NetworkManagerDeviceWiredHelper wired(mRuntime, devicePath);
    std::string permanent;
    // With both addresses readable, the one in use wins if it is not empty: permanent A and
    // current B give B, an empty permanent and B give B, and A with an empty current stays A. If
    // the current address cannot be read, the permanent one stands.
    if (wired.getPermHwAddress(permanent)) {
        record->macAddress = permanent;
        std::string inUse;
        if (wired.getHwAddress(inUse)) {
            if (record->macAddress.empty() && !inUse.empty()) {
                record->macAddress = inUse;
            } else if (record->macAddress.empty()) {
                log()->logWarning("Unable to determine the MAC address for interface " + record->interfaceName + "!");
            } else if (!inUse.empty() && inUse != record->macAddress) {
                // A cloned address is what the network sees, so that is the one to report.
                log()->logWarning("The hardware MAC address is '" + record->macAddress + "' but the current one is '" +
                                  inUse + "'!");
                record->macAddress = inUse;
            }
        }
    } else {
        log()->logWarning("Failed to get the hardware MAC address.. Will try an alternate method..");
        takeAddressInUse(wired, record);
    }

    bool carrier = false;
    if (wired.getCarrier(carrier)) record->hasLink = carrier ? 1 : 0;
    unsigned int megabits = 0;
    if (wired.getSpeed(megabits)) {
        // The speed is stored in bits per second, so 1000 becomes "1000000000". The cast comes
        // before the multiplication because 10000 * 1000000 no longer fits in 32 bits.
        record->setCurrentSpeed(std::to_string(static_cast<unsigned long long>(megabits) * 1000000ULL));
    }
    return true;
}

bool GatherInterfaceData::getWirelessInterfaceInfo(std::string devicePath, NetworkInterfaceData* record) {
    if (devicePath.empty()) {
        log()->logError("The device path was empty while trying to get wireless device specific information!");
        return false;
    }
    if (record == nullptr) {
        log()->logError("No result object was provided while getting wireless device specific information!");
        return false;
    }
    NetworkManagerDeviceWirelessHelper wireless(mRuntime, devicePath);
    std::string permanent;
    // Unlike the wired reader, this one keeps the permanent address without comparing it with the
    // current one, which is asked for only when this read fails.
    if (wireless.getPermHwAddress(permanent)) {
        record->macAddress = permanent;
    } else {
        log()->logDebug("Failed to get the 'perm' hardware MAC address.. Will try an alternate method..");
        takeAddressInUse(wireless, record);
    }
    unsigned int bitrate = 0;
    if (wireless.getBitrate(bitrate)) record->setCurrentSpeed(std::to_string(bitrate));
    unsigned int capabilities = 0;
    if (wireless.getWirelessCapabilities(capabilities)) applyWirelessCapabilities(capabilities, *record);
    return true;
}

// Collects the record bits of each table row whose flag is set. For example, 0x328 is 0x8, 0x20,
// 0x100 and 0x200: encryption becomes 0x4, authentication 0x10 | 0x20 = 0x30, and the bands
// "2.4Ghz ".
void GatherInterfaceData::applyWirelessCapabilities(unsigned int flags, NetworkInterfaceData& record) {
    unsigned int encryption = 0;
    unsigned int authentication = 0;
    for (const CapabilityBits& bits : kCapabilityBits) {
        if ((flags & bits.flag) == 0) continue;
        encryption |= bits.encryption;
        authentication |= bits.authentication;
    }
    // Both masks are written even when no flag matched, so a mask of 0 clears them.
    record.setEncryptionSupported(encryption);
    record.setAuthenticationSupported(authentication);
    if ((flags & kFrequencyValid) != 0) {
        // Each band adds its own trailing space, so a device with both gives "2.4Ghz 5.8Ghz " and
        // one with neither gives an empty text.
        std::string bands;
        if ((flags & kBand24) != 0) bands += "2.4Ghz ";
        if ((flags & kBand5) != 0) bands += "5.8Ghz ";
        record.setPhysSupported(bands);
    }
}

void GatherInterfaceData::freeNetworkInterfaceDataArray(std::vector<NetworkInterfaceData*>& records) {
    for (NetworkInterfaceData*& record : records) {
        delete record;
        // Nulling the entry through the reference leaves no dangling pointer in the vector, and
        // makes a second call harmless, since deleting null does nothing.
        record = nullptr;
    }
}

bool GatherInterfaceData::shouldReadDriverVersion() {
    // -1 means not asked yet; afterwards the member holds 0 or 1 and the version is not looked up
    // again for this object.
    if (mReadDriverVersion < 0) {
        // networkManagerIsNewerThan answers true for the given version and older ones.
        NetworkManagerUtils utils(mRuntime);
        mReadDriverVersion = utils.networkManagerIsNewerThan(kLastVersionWithoutDriverVersion) ? 0 : 1;
    }
    return mReadDriverVersion == 1;
}

}  // namespace nrv
