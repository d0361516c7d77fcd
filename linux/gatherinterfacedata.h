// The interface inventory, read from NetworkManager's device list.
#pragma once

#include <string>
#include <vector>

namespace nrv {

class NetworkInterfaceData;
class RuntimeData;

// One record per Ethernet or Wi-Fi device that NetworkManager reports, in its device order.
// Made as a local object for one gathering; every NetworkManager proxy it uses lives for one
// device only.
class GatherInterfaceData {
public:
    explicit GatherInterfaceData(RuntimeData* runtime);

    // The inventory; the caller owns the records. Empty when the device list cannot be read.
    std::vector<NetworkInterfaceData*> getInterfaceData();
    // Whether the last getInterfaceData() could read NetworkManager's device list.
    bool deviceListRead() const { return mDeviceListRead; }
    // Appends a record per accepted device; false only when the device list cannot be read.
    bool gatherDevicesFromNetworkManager(std::vector<NetworkInterfaceData*>& records);
    // *record becomes a new record, or null for a device that is left out; false on failure.
    bool gatherSingleDeviceInfo(std::string devicePath, NetworkInterfaceData** record);
    // type becomes INTERFACE_TYPE_WIRED, INTERFACE_TYPE_WIRELESS or -1 (a kind that is not
    // used); untouched when the type cannot be read.
    bool getDeviceTypeFromDevicePath(std::string devicePath, int& type);
    bool getWiredInterfaceInfo(std::string devicePath, NetworkInterfaceData* record);
    bool getWirelessInterfaceInfo(std::string devicePath, NetworkInterfaceData* record);
    // Deletes every record; the vector keeps its size.
    static void freeNetworkInterfaceDataArray(std::vector<NetworkInterfaceData*>& records);

    // NetworkManager's WirelessCapabilities flags as the record's cipher, key-management and
    // band fields.
    static void applyWirelessCapabilities(unsigned int flags, NetworkInterfaceData& record);

private:
    // DriverVersion is read only from a NetworkManager newer than 0.9.4.0; asked once.
    bool shouldReadDriverVersion();

    RuntimeData* mRuntime;
    int mReadDriverVersion = -1;
    bool mDeviceListRead = false;
};

}  // namespace nrv
