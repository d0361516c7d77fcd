/*
 * Holds the list of network interfaces as records owned by this object, writes them to the log and
 * gives the base answers to several platform questions. getInterfaceData() fills the list through
 * findInterfaces() on first use and later calls reuse it, until freeInterfaceData() deletes the
 * records and the next call searches again. Status changes go the other way, from
 * sendNotification() to the callbacks found through the runtime object.
 */
#include "os/osinterfacesbase.h"

#include "os/oscommoncode.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/runtimedata.h"

namespace nrv {

namespace {

// One number and its log text; wordFor() searches small tables of these.
struct Word {
    int value;
    const char* text;
};

constexpr Word kTypeWords[] = {
    {1, "Wired"},
    {2, "Wireless"},
    {0, "BOTH!?  (Error)"},
    {-1, "Unused (Error)"},
};
constexpr Word kAddressingWords[] = {{1, "DHCP"}, {0, "Static"}};
constexpr Word kLinkWords[] = {{1, "Yes"}, {0, "No"}};
constexpr Word kEnabledWords[] = {{1, "Enabled"}, {0, "DISABLED"}};

// The array is taken by reference so that its length N is deduced and cannot disagree with the
// table. With kTypeWords, 2 gives "Wireless" and 5, which has no row, gives the fallback text.
template <std::size_t N>
std::string wordFor(const Word (&table)[N], int value, const char* otherwise) {
    for (const Word& word : table) {
        if (word.value == value) {
            return word.text;
        }
    }
    return otherwise;
}

Logger* log() { return Logger::getInstance(); }

}  // namespace

// The runtime pointer is only borrowed: the destructor does not delete it, and sendNotification()
// copes with null.
OsInterfacesBase::OsInterfacesBase(RuntimeData* runtime) : mRuntime(runtime) {}

OsInterfacesBase::~OsInterfacesBase() { freeInterfaceData(); }

bool OsInterfacesBase::lastConnectFailureIsFinal() { return false; }

bool OsInterfacesBase::connectionIsStillCurrent() { return true; }

bool OsInterfacesBase::canActiveProbeSsid() { return false; }

// Agrees with canActiveProbeSsid() answering false, so a caller that asks first does not get here.
// The argument is left untouched.
bool OsInterfacesBase::findSsidWithActiveProbe(SsidData&) {
    log()->logError("Attempted to do a wireless active probe on an OS where that functionality isn't supported!");
    return false;
}

bool OsInterfacesBase::shouldReportMacAddress() { return true; }

bool OsInterfacesBase::networkServiceReachable() { return true; }

// Returns a copy of the list but not of the records, so the pointers become invalid once
// freeInterfaceData() runs. An empty result is not remembered: while no interface is found, each
// call searches again.
std::vector<NetworkInterfaceData*> OsInterfacesBase::getInterfaceData() {
    if (mInterfaces.empty()) {
        mInterfaces = findInterfaces();
        if (!mInterfaces.empty()) {
            dumpKnownInterfacesToLog();
        }
    }
    return mInterfaces;
}

// Zero means that a search was made just now and found nothing, not that none has been made yet.
int OsInterfacesBase::getNumberOfInterfaces() {
    if (mInterfaces.empty()) {
        getInterfaceData();
    }
    return static_cast<int>(mInterfaces.size());
}

// The list is emptied after the deletes because it doubles as the "already searched" mark, and
// because the destructor calls this again and would delete the records twice.
void OsInterfacesBase::freeInterfaceData() {
    if (mInterfaces.empty()) {
        log()->logDebug("No interfaces cached that need to be freed.. Moving on..");
        return;
    }
    log()->logDebug("Freeing all network interface data!");
    for (NetworkInterfaceData* record : mInterfaces) {
        delete record;
    }
    mInterfaces.clear();
}

// Prints the cached list as it stands and starts no search, so before the first getInterfaceData()
// it writes only the heading and returns 0.
int OsInterfacesBase::dumpKnownInterfacesToLog() {
    log()->logInfo(" -- All known/available interfaces :");
    for (NetworkInterfaceData* record : mInterfaces) {
        dumpSingleInterfaceToLog(record);
    }
    return static_cast<int>(mInterfaces.size());
}

void OsInterfacesBase::dumpSingleInterfaceToLog(NetworkInterfaceData* record) {
    if (record == nullptr) {
        return;
    }
    Logger* logger = log();
    logger->logInfo("   - " + record->friendlyName);
    logger->logInfo("\t\tDescription      : " + record->description);
    logger->logInfo("\t\tInterface name   : " + record->interfaceName);
    logger->logInfo("\t\tConnection Name  : " + record->connectionName);
    logger->logInfo("\t\tOS Specific Name : " + record->osSpecificName);
    logger->logInfo("\t\tInterface type   : " + wordFor(kTypeWords, record->interfaceType, "Unknown (Error)"));
    logger->logInfo("\t\tIP address       : " + record->ipAddress);
    logger->logInfo("\t\tAddressing       : " + wordFor(kAddressingWords, record->getUsingDhcp(), "Unknown"));
    logger->logInfo("\t\tMAC address      : " + record->macAddress);
    logger->logInfo("\t\tHas Link         : " + wordFor(kLinkWords, record->hasLink, "Unknown"));
    logger->logInfo("\t\tEnabled/Disabled : " + wordFor(kEnabledWords, record->isEnabled, "UNKNOWN"));
    logger->logInfo("\t\tNIC Manufacturer : " + record->manufacturer);
    logger->logInfo("\t\tNIC Model        : " + record->getModel());
    logger->logInfo("\t\tChipset          : " + record->getChipset());
    logger->logInfo("\t\tMax Speed (bps)  : " + record->getMaxSpeed());
    logger->logInfo("\t\tCurrent Speed    : " + record->getCurrentSpeed());
    logger->logInfo("\t\tDriver Provider  : " + record->driverProvider);
    logger->logInfo("\t\tDriver Version   : " + record->driverVersion);
    logger->logInfo("\t\tDriver Name      : " + record->getDriverName());
    logger->logInfo("\t\tDriver Date      : " + record->getDriverDate());
    logger->logInfo("");
    // The remaining fields apply to wireless interfaces only; for the others the record ends with
    // the blank line above.
    if (record->interfaceType != INTERFACE_TYPE_WIRELESS) {
        return;
    }
    OsCommonCode names(nullptr);
    logger->logInfo("\t\t ---  Wireless specific info : ");
    logger->logInfo("\t\t\tEncryption Supported         : " +
                    names.get80211EncryptionTypesAsString(record->getEncryptionSupported()));
    logger->logInfo("\t\t\tAuthentication Supported     : " +
                    names.get80211AuthenticationTypesAsString(record->getAuthenticationSupported()));
    logger->logInfo("\t\t\tPHYs Supported               : " + record->getPhysSupported());
    logger->logInfo("\t\t\tSignal Strength (last probe) : " + record->getSignalStrength());
    logger->logInfo("");
}

// The return value tells whether the list could be read, and configured carries the answer. On
// false, configured keeps its old value, so callers must check the return value first.
bool OsInterfacesBase::ssidIsConfigured(SsidData ssid, bool& configured) {
    std::vector<SsidData> list;
    if (!getConfiguredSsids(list)) {
        log()->logError("Unable to get the list of configured SSIDs!");
        return false;
    }
    configured = false;
    for (const SsidData& entry : list) {
        if (ssid.equals(entry)) {
            configured = true;
            break;
        }
    }
    return true;
}

// A missing runtime object is logged as an error, while missing callbacks are accepted silently
// and the status is dropped.
void OsInterfacesBase::sendNotification(int status) {
    if (mRuntime == nullptr) {
        log()->logError("Unable to send notification because runtime object is NULL!");
        return;
    }
    LibNrvWorkerCallbacks* callbacks = mRuntime->getCallbacks();
    if (callbacks != nullptr) {
        callbacks->statusUpdate(status);
    }
}

}  // namespace nrv
