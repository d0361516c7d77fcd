/*
 * Runs connect attempts as a chain of state calls: state 0 goes on to state 1, which goes on to
 * state 2, and a result of STATUS_CONNECTION_RESTART_CONNECT_ATTEMPT climbs back to run(), which
 * starts the next attempt. The attempts counter, cleared in state 0 and raised in state 1, is what
 * ends that loop. Work on the interface goes through the platform object held by the runtime data,
 * so that object and the selected interface, network item and profile must be set before state 0.
 * A stop request is looked at before each attempt and after each one-second pause.
 */
#include "worker/connectphase.h"

#include <chrono>
#include <vector>

#include "os/networkinterfacedata.h"
#include "os/osconfigurationbase.h"
#include "os/osinterfacesbase.h"
#include "settings/configurationdonechecks.h"
#include "util/logger.h"
#include "util/sleeper.h"
#include "util/stoprequest.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"
#include "worker/statuseventvalues.h"

namespace nrv {

namespace {

// A waiting loop notices a stop request once the current pause has ended, so a longer pause would
// delay stopping by as much.
void sleepOneSecond()
{
    Sleeper::get()->sleep(std::chrono::seconds(1));
}

// A null record counts as not wireless, so callers can pass the selected interface without
// checking it first.
bool isWireless(NetworkInterfaceData* record)
{
    return record != nullptr && record->interfaceType == INTERFACE_TYPE_WIRELESS;
}

}  // namespace

ConnectPhase::ConnectPhase(RuntimeData* runtimeData) : PhaseBase(runtimeData, "Connect", PHASE_CONNECT) {}

ConnectPhase::~ConnectPhase() = default;

// Enters at the current state, then repeats state 1 for as long as the result asks for another
// attempt. With three failing attempts, state 1 is entered a fourth time, finds attempts at 3 and
// returns ERROR_CONNECTION_ATTEMPTS_FAILED, which ends the loop.
int ConnectPhase::run()
{
    int result = ERROR_INVALID_INTERNAL_STATE;
    switch (state) {
    case 0: result = handleState0(); break;
    case 1: result = handleState1(); break;
    case 2: result = handleState2(); break;
    default:
        Logger::getInstance()->logError("Unknown state value of " + StringTools::stringFromUlong(state) +
                                        "!  Please report this error!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    while (result == STATUS_CONNECTION_RESTART_CONNECT_ATTEMPT) {
        state = 1;
        result = handleState1();
    }
    return result;
}

int ConnectPhase::handleState0()
{
    Logger* log = Logger::getInstance();
    log->logDebug("--> Entered state 0 of ConnectPhase.");
    state = 0;
    // Entering through state 0 grants the full number of attempts again, whatever an earlier run
    // used up.
    attempts = 0;
    // States 1 and 2 use the platform object without testing it again, so they depend on this
    // check having passed.
    if (runtimeData == nullptr || runtimeData->getSelectedInterface() == nullptr ||
        runtimeData->getSelectedNetworkItem() == nullptr || runtimeData->getSelectedProfile() == nullptr ||
        runtimeData->getOsInterfacesObject() == nullptr) {
        log->logError("The in-memory configuration was invalid in the Connect Phase!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    ConfigurationDoneChecks doneChecks(runtimeData);
    if (doneChecks.haveNextNetwork()) {
        log->logInfo("Have next network.  Skipping connect phase and moving on.");
        sendNotification(STATUS_CONNECTION_HAVE_NEXT_NET_SKIPPING);
        // Nothing has connected yet: the profile stays pending, and the earlier ones of its
        // network stay with it, until the chain's last network has connected.
        return static_cast<int>(PHASE_POST_CONNECT);
    }
    if (!runtimeData->getOsInterfacesObject()->ensureInterfaceIsUp()) {
        log->logWarning("Unable to ensure that the target interface is administratively UP.");
        return ERROR_TARGET_INTERFACE_NOT_UP;
    }
    // A missing SSID is reported but does not stop the phase, since the list of visible networks
    // may be out of date. The wireless test comes first because the lookup logs an error for a
    // wired interface.
    if (isWireless(runtimeData->getSelectedInterface()) && !targetSsidIsAvailable()) {
        sendNotification(STATUS_CONNECTION_SSID_NOT_FOUND_WILL_CONTINUE_ANYWAY);
    }
    return handleState1();
}

int ConnectPhase::handleState1()
{
    Logger* log = Logger::getInstance();
    log->logDebug("--> Entered state 1 of ConnectPhase.");
    state = 1;
    // Stopping shares its result with running out of attempts. This check also ends the phase
    // after a stop during the address wait, because that wait reports a plain failure and run()
    // then comes back here.
    if (StopRequest::raised()) {
        log->logInfo("Connecting was stopped.");
        return ERROR_CONNECTION_ATTEMPTS_FAILED;
    }
    if (attempts >= kMaxAttempts) {
        log->logWarning("Failed to establish connection to the target network after 3 attempts.  Giving up.");
        return ERROR_CONNECTION_ATTEMPTS_FAILED;
    }
    log->logInfo("Starting connect attempt " + StringTools::fromInt(attempts + 1) + ".");
    // The same value is the notification here and, when returned, the signal that makes run()
    // loop.
    sendNotification(STATUS_CONNECTION_RESTART_CONNECT_ATTEMPT);
    // Counted before connecting, so a failed attempt uses up its turn and the platform is given 1
    // for the first attempt, not 0.
    ++attempts;
    if (!connectToNetwork()) {
        log->logDebug("ConnectPhase, state 1 connect attempt failed.");
        // Another attempt would hand the network the same refused profile and secrets: the user
        // is told at once, not after the attempts have waited out their time.
        if (runtimeData->getOsInterfacesObject()->lastConnectFailureIsFinal()) {
            log->logWarning("The network refused this connection's credentials or settings.  Another attempt cannot "
                            "succeed.  Giving up.");
            return ERROR_CONNECTION_ATTEMPTS_FAILED;
        }
        return STATUS_CONNECTION_RESTART_CONNECT_ATTEMPT;
    }
    return handleState2();
}

// Succeeds only if an address arrived and the interface still runs this attempt's connection;
// either failure costs the attempt and sends run() back to state 1.
int ConnectPhase::handleState2()
{
    Logger::getInstance()->logDebug("--> Entered state 2 of ConnectPhase.");
    state = 2;
    if (!requestIpAddress()) return STATUS_CONNECTION_RESTART_CONNECT_ATTEMPT;
    // The address is the interface's: it counts only while the connection this attempt made is
    // still the one the interface runs, not a profile the network fell back on meanwhile.
    if (!runtimeData->getOsInterfacesObject()->connectionIsStillCurrent()) {
        Logger::getInstance()->logWarning("The interface no longer runs the connection this attempt made.");
        return STATUS_CONNECTION_RESTART_CONNECT_ATTEMPT;
    }
    // Comes last because the configuration should be kept only once both checks above have passed;
    // an attempt that fails them leaves it unconfirmed.
    keepCommittedConfiguration();
    return static_cast<int>(PHASE_POST_CONNECT);
}

void ConnectPhase::keepCommittedConfiguration()
{
    // Without a configuration object there is nothing to confirm, and the connection still counts
    // as made.
    OsConfigurationBase* configuration = runtimeData->getOsConfigurationObject();
    if (configuration != nullptr) configuration->keepCommittedConfiguration();
}

// Yields a default SsidData on invalid data or a wired interface, so callers must test the result
// for emptiness or check for a wireless interface beforehand.
SsidData ConnectPhase::getTargetSsid()
{
    SsidData target;
    if (runtimeData == nullptr || runtimeData->getSelectedInterface() == nullptr ||
        runtimeData->getOsConfigurationObject() == nullptr) {
        Logger::getInstance()->logError("In memory configuration is invalid while attempting to get the target SSID!");
        return target;
    }
    if (!isWireless(runtimeData->getSelectedInterface())) {
        Logger::getInstance()->logError("An SSID was requested for a wired interface.  Returning an empty string!");
        return target;
    }
    target.setSsid(runtimeData->getOsConfigurationObject()->getSsidFromConfiguration());
    target.setIsHidden(SSID_HIDDEN_IGNORE);
    return target;
}

bool ConnectPhase::connectToNetwork()
{
    if (runtimeData == nullptr || runtimeData->getOsInterfacesObject() == nullptr ||
        runtimeData->getSelectedInterface() == nullptr) {
        Logger::getInstance()->logError("The runtime data was invalid in connectToNetwork()!");
        return false;
    }
    // A wired interface gets a default SsidData directly, because getTargetSsid() would log an
    // error for it.
    SsidData target = isWireless(runtimeData->getSelectedInterface()) ? getTargetSsid() : SsidData();
    return runtimeData->getOsInterfacesObject()->connectToNetwork(target, attempts, kConnectTimeoutSeconds);
}

// False covers both a network that was not seen and a lookup that could not be done; the log tells
// them apart. Neither case prevents the connect attempt.
bool ConnectPhase::targetSsidIsAvailable()
{
    Logger* log = Logger::getInstance();
    // The wireless test also catches a missing interface selection, as isWireless() is false for
    // null.
    if (runtimeData == nullptr || runtimeData->getOsInterfacesObject() == nullptr ||
        !isWireless(runtimeData->getSelectedInterface())) {
        log->logError("Unable to look for the target SSID, because the selected interface is not a wireless one!");
        return false;
    }
    SsidData target = getTargetSsid();
    if (target.isEmpty()) {
        log->logWarning("No target SSID was found in the configuration in targetSsidIsAvailable()!");
        return false;
    }
    std::vector<SsidData> visible;
    if (!runtimeData->getOsInterfacesObject()->getAvailableSsids(visible)) {
        log->logError("Unable to acquire the list of 'visible' SSIDs for the selected network interface!");
        return false;
    }
    if (visible.empty()) {
        log->logWarning("OS specific handler returned an empty list of SSIDs!");
        return false;
    }
    for (const SsidData& ssid : visible) {
        if (target.equals(ssid)) {
            log->logInfo("Target SSID of '" + target.getSsidAsString() + "' was found in our available SSIDs list.");
            return true;
        }
    }
    log->logWarning("Target SSID of '" + target.getSsidAsString() +
                    "' was not found in the list of visible SSIDs.  The list may not be current, so we will try to "
                    "connect anyway.");
    return false;
}

bool ConnectPhase::ipAddressIsValid(std::string address)
{
    return !StringTools::stringIsEmpty(address) && !StringTools::startsWith(address, "169.254") &&
           !StringTools::startsWith(address, "0.0.0");
}

bool ConnectPhase::selectedInterfaceAddressIsValid()
{
    if (runtimeData == nullptr || runtimeData->getOsInterfacesObject() == nullptr ||
        runtimeData->getSelectedInterface() == nullptr) {
        Logger::getInstance()->logError("The runtime data was invalid in selectedInterfaceAddressIsValid()!");
        return false;
    }
    const std::string address = runtimeData->getOsInterfacesObject()->getIpAddress();
    Logger::getInstance()->logDebug("Currently defined address is : " + address);
    return ipAddressIsValid(address);
}

// Takes a first reading and compares ten more with it, one second apart, so a true result needs
// about ten seconds without change. This keeps an address that is replaced shortly after
// connecting from being accepted.
bool ConnectPhase::selectedInterfaceAddressIsStable()
{
    Logger* log = Logger::getInstance();
    if (runtimeData == nullptr || runtimeData->getOsInterfacesObject() == nullptr) {
        log->logError("The runtime data was invalid in selectedInterfaceAddressIsStable()!");
        return false;
    }
    OsInterfacesBase* interfaces = runtimeData->getOsInterfacesObject();
    const std::string initial = interfaces->getIpAddress();
    if (!ipAddressIsValid(initial)) {
        log->logInfo("IP address is not stable... (1)");
        return false;
    }
    for (int reading = 0; reading < kStabilityReadings; ++reading) {
        sleepOneSecond();
        // The stop looks like an unstable address to the caller, which pauses once more and then
        // sees the request itself.
        if (StopRequest::raised()) return false;
        const std::string current = interfaces->getIpAddress();
        // Even a change to another usable address fails here. The next poll in requestIpAddress()
        // starts over with the new address as its first reading.
        if (current != initial) {
            log->logInfo("The IP address provided was not stable.  Initial address was '" + initial +
                         "',  current address is '" + current + "'.");
            return false;
        }
    }
    log->logInfo("Your IP address is : " + initial);
    return true;
}

// Polls once a second in 3 cycles of 45, so it gives up after at least 135 seconds of pauses;
// stability checks add up to ten seconds each. The first cycle only waits for an address to
// appear, and an active request separates one cycle from the next, making two at most.
bool ConnectPhase::requestIpAddress()
{
    Logger* log = Logger::getInstance();
    if (runtimeData == nullptr || runtimeData->getOsInterfacesObject() == nullptr ||
        runtimeData->getSelectedInterface() == nullptr) {
        log->logError("The runtime data was invalid in requestIpAddress()!");
        return false;
    }
    sendNotification(STATUS_CONNECTION_REQUESTING_IP);
    for (int cycle = 1; cycle <= kPollCycles; ++cycle) {
        for (int poll = 0; poll < kPollsPerCycle; ++poll) {
            sleepOneSecond();
            if (StopRequest::raised()) {
                log->logInfo("Stopped while waiting for an IP address.");
                return false;
            }
            // The order matters: the cheap single reading filters out missing addresses before the
            // slow stability check begins.
            if (selectedInterfaceAddressIsValid() && selectedInterfaceAddressIsStable()) {
                log->logInfo("IP address appears to be stable...");
                sendNotification(STATUS_CONNECTION_RECEIVED_IP);
                return true;
            }
        }
        // No request follows the last cycle, because no polling would be left to see its answer.
        if (cycle == kPollCycles) {
            break;
        }
        log->logDebug("Making an active request for an IP address...");
        sendNotification(STATUS_CONNECTION_REQUESTING_IP);
        // A refused request ends the wait early, and state 2 turns that into another connect
        // attempt.
        if (!runtimeData->getOsInterfacesObject()->requestIpAddress()) {
            log->logError("Failed to request an IP address!");
            return false;
        }
    }
    return false;
}

}  // namespace nrv
