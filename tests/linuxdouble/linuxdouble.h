#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "os/networkinterfacedata.h"
#include "os/ssiddata.h"

namespace nrv {

class RuntimeData;

namespace linuxdouble {

// What the doubled Linux layer answers. Tests change the fields before the code under test asks,
// and call reset() to go back to the standard machine: Ubuntu 16.04 with one wireless interface
// that is up.
struct Machine {
    // OS facts (nrv::OsVersion).
    bool versionDataAvailable = true;
    std::string osName = "Ubuntu";
    std::string osVersion = "16.04";
    std::string osCodename = "xenial";
    std::string osArch = "x86_64";
    std::string computerName = "test-host";
    std::string manufacturer = "Test Manufacturer";
    std::string model = "Test Model";
    std::string language2 = "EN";
    std::string country2 = "US";
    std::string currentUser = "tester";

    // Interfaces (nrv::OsInterfacesBase as the Linux layer implements it).
    std::vector<std::shared_ptr<NetworkInterfaceData>> interfaces;
    std::string ipAddress = "192.168.1.23";
    std::string currentSsid = "TestNet";
    std::vector<std::string> availableSsids{"TestNet"};
    std::vector<std::string> configuredSsids;
    bool interfaceUp = true;
    bool connectSucceeds = true;
    bool shouldReportMacAddress = true;
    // Answers given one per call, front first; when used up, connectSucceeds and ipAddress answer.
    std::vector<bool> connectResults;
    std::vector<std::string> ipAddresses;
    bool requestIpAddressSucceeds = true;
    // What a failed connect attempt says about the next one (lastConnectFailureIsFinal).
    bool connectFailureIsFinal = false;
    // What connectionIsStillCurrent answers after a connect.
    bool connectionStillCurrent = true;
    bool deleteSucceeds = true;

    // The configuration object (nrv::linuxdouble::DoubleConfiguration): what the commit of the
    // connection profile and the platform's pre-configuration steps answer.
    int commitResult = 0;
    int preConfigurationResult = 0;
    // Run inside the commit and inside the pre-configuration steps, before they answer: what
    // happens meanwhile (a close) while NetworkManager is slow.
    std::function<void()> duringCommit;
    std::function<void()> duringPreConfiguration;
    // Settings whose handler the configuration object makes from a script (any id not known to
    // the common dispatcher): each check and each fix takes the next answer, and the last answer
    // repeats once the list is down to one.
    struct ScriptedSetting {
        std::vector<int> checks{0x1003};  // SETTING_RESULT_OK
        int canAutoFix = 0x1004;          // SETTING_RESULT_CAN_AUTO_FIX
        std::vector<int> fixes{0x1006};   // SETTING_RESULT_FIXED
        bool acceptsAnswer = true;
        int checkCalls = 0;
        int fixCalls = 0;
        int answers = 0;
    };
    std::map<unsigned long, ScriptedSetting> scriptedSettings;

    // Counters and records that tests read back.
    int findInterfacesCalls = 0;
    int connectCalls = 0;
    int updateSignalStrengthCalls = 0;
    int requestIpAddressCalls = 0;
    int commitCalls = 0;
    int keepCommittedCalls = 0;
    int discardUnconnectedCalls = 0;
    // One entry per network left: whether a chain went on to its next network.
    std::vector<bool> leftNetworks;
    std::vector<int> connectAttemptNumbers;
    std::vector<std::string> connectTargets;
    std::vector<std::string> deletedSsids;
};

// The one machine of the test process.
Machine& machine();
// Back to the standard machine, counters at zero.
void reset();

// The standard machine's wireless interface "wlan0", up, with link and an address.
std::shared_ptr<NetworkInterfaceData> standardWirelessInterface();
// A wired interface "eth0" with link, enabled, for tests that add one to the machine.
std::shared_ptr<NetworkInterfaceData> standardWiredInterface();

// Hands a doubled interface object (nrv::linuxdouble::DoubleInterfaces) to the session, in place of
// the platform's own; returns it (owned by the session).
class DoubleInterfaces;
DoubleInterfaces* installInterfaces(RuntimeData* runtime);

// Hands the doubled configuration object (nrv::linuxdouble::DoubleConfiguration) to the session
// in place of the platform's own; returns it (owned by the session). Call it before anything of
// the session asks for the platform's configuration object's listener.
class DoubleConfiguration;
DoubleConfiguration* installConfiguration(RuntimeData* runtime);

}  // namespace linuxdouble
}  // namespace nrv
