/*
 * Keeps one in-process description of a Linux machine and gives tests the doubled objects that
 * stand in for the platform's own. A test changes the fields of the object returned by machine()
 * and calls reset() to get the standard state back. It uses the two install functions to place a
 * doubled object in a RuntimeData before the code under test asks for it.
 */
#include "tests/linuxdouble/linuxdouble.h"

#include "tests/linuxdouble/doubleconfiguration.h"
#include "tests/linuxdouble/doubleinterfaces.h"
#include "worker/runtimedata.h"

namespace nrv {
namespace linuxdouble {

Machine& machine() {
    static Machine theMachine;
    static bool initialised = false;
    // The flag fills the machine on the first call only, so a test that empties the interface list
    // finds it still empty on later calls.
    if (!initialised) {
        initialised = true;
        theMachine.interfaces.push_back(standardWirelessInterface());
    }
    return theMachine;
}

void reset() {
    // Assigning into the same static object keeps references from earlier machine() calls valid.
    // It also drops the interface that a very first machine() call adds, so the push below leaves
    // exactly one.
    machine() = Machine();
    machine().interfaces.push_back(standardWirelessInterface());
}

std::shared_ptr<NetworkInterfaceData> standardWirelessInterface() {
    // A new record per call, so a test that changes its interface does not change the one the next
    // reset() installs.
    auto record = std::make_shared<NetworkInterfaceData>();
    record->friendlyName = "Wireless interface wlan0";
    record->interfaceName = "wlan0";
    record->osSpecificName = "/org/freedesktop/NetworkManager/Devices/2";
    record->description = "Test wireless adapter";
    record->manufacturer = "Test Radio Inc.";
    record->macAddress = "00:11:22:33:44:55";
    record->ipAddress = "192.168.1.23";
    record->hasLink = 1;
    record->isEnabled = 1;
    record->interfaceType = INTERFACE_TYPE_WIRELESS;
    record->driverVersion = "1.0";
    record->setDriverName("testwifi");
    record->setUsingDhcp(1);
    record->setEncryptionSupported(0xF);
    record->setAuthenticationSupported(0x3C);
    record->setPhysSupported("2.4Ghz 5.8Ghz ");
    record->setSignalStrength("70");
    return record;
}

std::shared_ptr<NetworkInterfaceData> standardWiredInterface() {
    auto record = std::make_shared<NetworkInterfaceData>();
    record->friendlyName = "Wired interface eth0";
    record->interfaceName = "eth0";
    record->osSpecificName = "/org/freedesktop/NetworkManager/Devices/3";
    record->description = "Test wired adapter";
    record->manufacturer = "Test Wire Inc.";
    record->macAddress = "00:11:22:33:44:66";
    record->ipAddress = "10.0.0.7";
    record->hasLink = 1;
    record->isEnabled = 1;
    record->interfaceType = INTERFACE_TYPE_WIRED;
    record->driverVersion = "2.0";
    record->setDriverName("testeth");
    record->setUsingDhcp(1);
    return record;
}

DoubleInterfaces* installInterfaces(RuntimeData* runtime) {
    DoubleInterfaces* interfaces = new DoubleInterfaces(runtime);
    runtime->setOsInterfacesObject(interfaces);
    return interfaces;
}

DoubleConfiguration* installConfiguration(RuntimeData* runtime) {
    DoubleConfiguration* configuration = new DoubleConfiguration(runtime);
    runtime->setOsConfigurationObject(configuration);
    return configuration;
}

}  // namespace linuxdouble
}  // namespace nrv
