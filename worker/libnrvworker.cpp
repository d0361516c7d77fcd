/*
 * Drives the wizard as a chain of phases that share one session, runtimeData. execute() holds the
 * library access mutex while it runs the current phase, and the code the phase returns either
 * names the next phase or goes back to the caller. Manual moves and execute() both enter phases
 * through switchToPhase(), but a manual move is refused while the mutex is taken. Entering a phase
 * publishes a copy of the session to screenData, which can be read during a step. The setters for
 * the configuration source, the enrolment values and the DPSK write straight into the session that
 * the phases use.
 */
#include "worker/libnrvworker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

#include "config/contactelement.h"
#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "os/osconfigurationbase.h"
#include "os/osinterfacesbase.h"
#include "os/networkinterfacedata.h"
#include "util/blobobject.h"
#include "util/encoder.h"
#include "util/logger.h"
#include "util/mutexlocker.h"
#include "util/stoprequest.h"
#include "util/stringtools.h"
#include "worker/alreadyconfiguredphase.h"
#include "worker/configurationphase.h"
#include "worker/connectphase.h"
#include "worker/credentialphase.h"
#include "worker/enrollmentprefixes.h"
#include "worker/libnrvworkercallbacks.h"
#include "worker/mapvariables.h"
#include "worker/postconnectphase.h"
#include "worker/preconfigurlphase.h"
#include "worker/preconnectphase.h"
#include "worker/selectinterfaceconfigurationphase.h"
#include "worker/selectnetworkconfigurationphase.h"
#include "worker/startupphase.h"
#include "worker/statuseventvalues.h"
#include "worker/userinformationphase.h"

namespace nrv {

namespace {

// Made on demand by getInstance() and deleted by destroy().
LibNrvWorker* singleton = nullptr;
// Set by the destructor and never cleared, so once a worker has been destroyed getInstance()
// cannot quietly start a second session.
bool singletonDestroyed = false;

// Gives each phase class a plain function of the same signature, so that kPhases can hold them
// side by side. The new object belongs to the caller; the worker keeps it in currentPhase and
// deletes it on the next switch.
template <class Phase>
PhaseBase* makePhase(RuntimeData* runtimeData)
{
    return new Phase(runtimeData);
}

// Pairs a phase id with the function that makes that phase. A phase missing from the table cannot
// be entered through a returned code.
struct PhaseEntry {
    unsigned long id;
    PhaseBase* (*make)(RuntimeData*);
};

// The phases a returned id or a manual change can make. Start-up (100) is not
// here: only a manual change may restart it.
const PhaseEntry kPhases[] = {
    {PHASE_USER_INFORMATION, &makePhase<UserInformationPhase>},
    {PHASE_CREDENTIAL, &makePhase<CredentialPhase>},
    {PHASE_PRECONFIG_URL, &makePhase<PreConfigUrlPhase>},
    {PHASE_CONFIGURATION, &makePhase<ConfigurationPhase>},
    {PHASE_CONNECT, &makePhase<ConnectPhase>},
    {PHASE_POST_CONNECT, &makePhase<PostConnectPhase>},
    {PHASE_ALREADY_CONFIGURED, &makePhase<AlreadyConfiguredPhase>},
    {PHASE_SELECT_NETWORK, &makePhase<SelectNetworkConfigurationPhase>},
    {PHASE_SELECT_INTERFACE, &makePhase<SelectInterfaceConfigurationPhase>},
    {PHASE_PRE_CONNECT, &makePhase<PreConnectPhase>},
};

// Doubles as the test for whether a phase's return code means "go there" or is a final status:
// null means the latter. Ids are compared as signed values, so a negative code stays negative and
// matches no entry.
const PhaseEntry* findPhase(long id)
{
    for (const PhaseEntry& entry : kPhases) {
        if (static_cast<long>(entry.id) == id) {
            return &entry;
        }
    }
    return nullptr;
}

// The manual-change handlers join this with && before switchToPhase(), so a target outside the
// list leaves the current phase untouched.
bool targetIsOneOf(unsigned long target, std::initializer_list<unsigned long> accepted)
{
    return std::find(accepted.begin(), accepted.end(), target) != accepted.end();
}

// For buffers that come from malloc() and must go back through free(); the default deleter of
// unique_ptr would call delete on them.
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

}  // namespace

// The destroyed flag is tested first. Without it, a late caller during program exit would find a
// null pointer and construct a new worker.
LibNrvWorker* LibNrvWorker::getInstance()
{
    if (singletonDestroyed) {
        return nullptr;
    }
    if (singleton == nullptr) {
        singleton = new LibNrvWorker();
    }
    return singleton;
}

// The pointer is cleared only after the delete, so code run by the destructor, such as a phase's
// own destructor, can still reach the worker through getInstance() until the destructor's last
// line sets the flag. With no instance, nothing happens and the flag stays as it was.
void LibNrvWorker::destroy()
{
    if (singleton != nullptr) {
        delete singleton;
        singleton = nullptr;
    }
}

LibNrvWorker::LibNrvWorker() : runtimeData(), initialised(false), libraryAccessMutex("Library Access Mutex"),
                               currentPhase(nullptr)
{
    // A constructor has no result with which to report the failure, so it carries on. The flag is
    // kept so that only a lock that was really taken is released at the end.
    bool locked = libraryAccessMutex.lock();
    if (!locked) {
        Logger::getInstance()->logError(
            "Failed to lock the library access mutex in the LibNrvWorker ctor!  Will try to continue anyway!");
    }
    Logger::getInstance();
    // libcurl's process-wide set-up is done here, before a phase exists that could start a
    // transfer.
    curl_global_init(CURL_GLOBAL_ALL);
    // Start-up stores the tree in the middle of its step and reports it at once; the screens and
    // the branding thread it starts read the copy, so the copy is made then, not at the step's end.
    runtimeData.setConfigurationStoredListener([this] { publishScreenData(); });
    if (locked && !libraryAccessMutex.unlock()) {
        Logger::getInstance()->logError(
            "Failed to release the library access mutex lock in the ctor!  Things won't work properly!");
    }
}

LibNrvWorker::~LibNrvWorker()
{
    bool locked = libraryAccessMutex.lock();
    if (!locked) {
        log_error("Failed to lock the library access mutex in the LibNrvWorker dtor!  Will try to continue anyway!");
    }
    // The callbacks go first, so that nothing torn down below can call into a user interface that
    // may be closing. The listener goes next because it captures this. The phase is deleted while
    // runtimeData still exists, since it was built with a pointer to it.
    runtimeData.setCallbacks(nullptr);
    runtimeData.setConfigurationStoredListener(nullptr);
    delete currentPhase;
    currentPhase = nullptr;
    // A run that ends before its new profile connected leaves the machine's profiles as they were.
    OsConfigurationBase* configuration = runtimeData.getOsConfigurationObject();
    if (configuration != nullptr) configuration->discardUnconnectedConfiguration();
    if (locked && !libraryAccessMutex.unlock()) {
        log_error("Failed to release the library access mutex lock in the dtor!  Will try to continue anyway!");
    }
    singletonDestroyed = true;
}

// Returns ERROR_INVALID_INTERNAL_STATE when set-up fails, ERROR_STOPPED when the program is
// stopping, and otherwise the first phase code that does not lead to another phase. One call may
// pass through several phases.
int LibNrvWorker::execute()
{
    // Waits for the mutex, unlike the manual operations, which give up when it is taken. It stays
    // held across every phase this call runs.
    MutexLocker lock(&libraryAccessMutex);

    // Set-up is left to the first step, so the path, the URL and the callbacks can be set after
    // construction and still take effect.
    if (!initialised) {
        log_debug("Setting up the object for our initial run through the loop...");
        if (!configureObject()) {
            log_error("Failed to initialize the worker library!");
            return ERROR_INVALID_INTERNAL_STATE;
        }
    }
    if (currentPhase == nullptr) {
        log_error("No phase is configured in execute()!");
        return ERROR_INVALID_INTERNAL_STATE;
    }

    for (;;) {
        // Once the program is stopping no phase runs and none is entered: each would start work
        // of its own (checks, fixes, a commit, a connect) that nobody will see through. The run
        // unwinds to the clean-up of the worker's end.
        if (StopRequest::raised()) {
            return abandonedForStop();
        }
        // A phase may run for a long time, so a stop can be raised while it works. Its code is
        // then dropped only if it names another phase; a final status or error still reaches the
        // caller below.
        const int code = currentPhase->run();
        if (findPhase(code) != nullptr && StopRequest::raised()) {
            return abandonedForStop();
        }
        // Zero means keep looping, with the new phase if one was entered. When a phase returns the
        // id of the connect phase, for example, that phase is made, the result is 0 and the next
        // turn runs it. The copy is published before the return, so the screens see what the
        // finished phase left in the session.
        const int result = needToMoveToNewPhase(code);
        publishScreenData();
        if (result != 0) {
            return code;
        }
    }
}

// Reads currentPhase without a test: execute() has already ruled out null before its loop, and a
// switch that succeeds puts a new phase in place. The phase is neither deleted nor changed here.
int LibNrvWorker::abandonedForStop()
{
    log_info("The program is stopping: phase " + StringTools::stringFromUlong(currentPhase->getPhaseId()) +
             " goes no further and no other phase is entered.");
    return ERROR_STOPPED;
}

// Builds a complete new set of values and publishes it in one call, so a reader does not meet a
// mix of old and new fields. Whatever the session lacks, such as a contact or a selected network
// item, keeps its default value and its "have" flag is not set.
void LibNrvWorker::publishScreenData(bool phaseEntered)
{
    ScreenData::Values values;
    values.phase = currentPhase == nullptr ? 0 : static_cast<unsigned int>(currentPhase->getPhaseId());
    if (ScreenData::deviceChangesAvailableIn(values.phase)) {
        // The list is computed once, on entering the phase. Later calls in the same phase carry
        // over the list from the last copy, because starting from fresh values would otherwise
        // empty it. In phases without such a list it stays empty.
        if (phaseEntered) {
            GeneralConfigurationChangesFactory changes(&runtimeData);
            values.deviceChanges = std::move(changes.configurationChanges);
        } else {
            values.deviceChanges = screenData.read().deviceChanges;
        }
    }
    if (NetworkElement* configuration = runtimeData.getConfigurationData()) {
        values.haveConfiguration = true;
        values.networkName = configuration->mName;
        values.welcomeTitle = MapVariables(&runtimeData).map(configuration->mWelcomeTitle, false);
        values.description = configuration->mDescription;
        values.serverAddress = configuration->mServerAddress;
        values.guiFlags = configuration->mGuiFlags;
        if (const ContactElement* contact = configuration->mContact) {
            values.haveContact = true;
            values.contactMessage = contact->mMessage;
            values.contactName = contact->mName;
            values.contactEmail = contact->mEmail;
            values.contactPhone = contact->mPhone;
            values.contactUrl = contact->mUrl;
            values.contactIm = contact->mIm;
        }
    }
    if (const NetworkItemElement* item = runtimeData.getSelectedNetworkItem()) {
        values.haveNetworkItem = true;
        values.loginStyle = item->mLoginStyle;
    }
    values.configurationFilePath = runtimeData.getConfigurationFilePath();
    values.configurationFileUrl = runtimeData.getConfigurationFileUrl();
    screenData.publish(std::move(values));
}

// Reads as a guard at the call site: true means give up now. The operation text completes the
// sentence "Unable to ... while a step of the wizard is running!", so it must be a verb phrase
// such as "start over".
bool LibNrvWorker::refusedWhileStepRuns(const MutexLocker& lock, const char* operation)
{
    if (lock.held()) {
        return false;
    }
    log_warning(std::string("Unable to ") + operation + " while a step of the wizard is running!");
    return true;
}

// Takes no lock itself, and is false for every id while there is no phase yet.
bool LibNrvWorker::phaseIs(unsigned long phaseId)
{
    return currentPhase != nullptr && currentPhase->getPhaseId() == phaseId;
}

// Every path that succeeds deletes the old phase, stores the new one and publishes with
// phaseEntered set, so the list of device changes is built afresh.
bool LibNrvWorker::switchToPhase(unsigned long phaseId)
{
    PhaseBase* next = nullptr;
    // Start-up is not in kPhases, so it is made by hand here. That keeps it out of reach of
    // returned codes.
    if (phaseId == PHASE_STARTUP) {
        delete currentPhase;
        currentPhase = nullptr;
        next = new StartupPhase(&runtimeData);
    } else {
        const PhaseEntry* entry = findPhase(static_cast<long>(phaseId));
        // Tested before the delete, so an unknown id leaves the current phase alive and in place.
        if (entry == nullptr) {
            return false;
        }
        // The old phase says goodbye before the new one announces itself.
        delete currentPhase;
        // Cleared at once, so that code run by the new phase's constructor finds no phase rather
        // than a pointer to a deleted one.
        currentPhase = nullptr;
        next = entry->make(&runtimeData);
    }
    currentPhase = next;
    publishScreenData(true);
    return true;
}

// Returns 0 after a switch. Anything else comes back unchanged and ends the step. A request for
// start-up becomes 1, which only serves to stop the loop: execute() returns the phase's own code,
// not this value.
int LibNrvWorker::needToMoveToNewPhase(int code)
{
    if (code == STATUS_STARTUP_PHASE) {
        log_error("ERROR : Cannot return to the Startup phase!!!");
        return 1;
    }
    if (findPhase(code) != nullptr) {
        switchToPhase(static_cast<unsigned long>(code));
        return 0;
    }
    return code;
}

bool LibNrvWorker::configureObject()
{
    OsConfigurationBase* osConfiguration = runtimeData.getOsConfigurationObject();
    if (osConfiguration == nullptr) {
        log_error("Invalid internal state during initialization!");
        return false;
    }
    log_debug("Setting the initial configuration for running the worker library...");
    // The default applies only when neither source was given. Because setting a path clears the
    // URL, setting it unconditionally would throw away a URL chosen by the caller.
    if (StringTools::stringIsEmpty(runtimeData.getConfigurationFilePath()) &&
        StringTools::stringIsEmpty(runtimeData.getConfigurationFileUrl())) {
        setConfigurationFilePath("network_config.xml");
    }
    log_debug("Executing OS specific startup code...");
    initialised = osConfiguration->executeOsSpecificStartupSteps();

    if (currentPhase == nullptr) {
        log_debug("Initializing Startup phase...");
        // Made directly rather than through switchToPhase(), as there is no old phase to delete.
        // It is published at once, so the screens know the phase before its first run.
        currentPhase = new StartupPhase(&runtimeData);
        publishScreenData(true);
        return initialised;
    }
    log_error("There is already a phase configured when calling initialize()?!  Invalid internal state error!");
    return false;
}

// Takes the mutex only if it is free, so the user interface's thread does not hang behind a long
// step, then leaves the decision to changePhaseLocked().
bool LibNrvWorker::manualPhaseChange(unsigned long target)
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "change the phase")) {
        return false;
    }
    return changePhaseLocked(target);
}

// The order of the tests matters. Start-up, a repeat of the current phase and network selection
// are accepted from any phase; only other targets depend on where the wizard stands. Asking for
// start-up while in start-up therefore makes a new object instead of resetting the old one.
bool LibNrvWorker::changePhaseLocked(unsigned long target)
{
    if (currentPhase == nullptr) {
        log_error("There doesn't appear to be a phase selected at this point!  Returning an error.");
        return false;
    }
    unsigned long current = currentPhase->getPhaseId();

    if (target == PHASE_STARTUP) {
        log_debug("Resetting the startup phase...");
        switchToPhase(PHASE_STARTUP);
        if (runtimeData.getCallbacks() != nullptr) {
            runtimeData.getCallbacks()->statusUpdate(static_cast<int>(currentPhase->getPhaseId()));
        }
        return true;
    }
    if (target == current) {
        log_debug("Requested that we change from the current phase to itself.  Resetting the phase..");
        // The same object is kept and reset. Since no new phase is made, the status callback is
        // sent from here.
        currentPhase->resetPhase();
        if (runtimeData.getCallbacks() != nullptr) {
            runtimeData.getCallbacks()->statusUpdate(static_cast<int>(current));
        }
        return true;
    }
    // Going back to the first choice voids the later ones, so item, profile and interface are all
    // dropped before the phase is made.
    if (target == PHASE_SELECT_NETWORK) {
        runtimeData.setSelectedNetworkItem(nullptr);
        runtimeData.setSelectedProfile(nullptr);
        NetworkInterfaceData* selected = runtimeData.getSelectedInterface();
        if (selected != nullptr) {
            // The session lets go of the interface before it is deleted, so it does not hold a
            // pointer to freed memory. The item and profile above are only unset, not deleted.
            runtimeData.setSelectedInterface(nullptr);
            delete selected;
        }
        switchToPhase(PHASE_SELECT_NETWORK);
        return true;
    }

    // A phase without a case, such as the pre-connect phase, allows none of the remaining targets
    // and ends in the error below.
    bool accepted = false;
    switch (current) {
    case PHASE_USER_INFORMATION: accepted = handleManualChangeFromUserInformation(target); break;
    case PHASE_CREDENTIAL: accepted = handleManualChangeFromCredentialPhase(target); break;
    case PHASE_CONFIGURATION: accepted = handleManualChangeFromConfigurationPhase(target); break;
    case PHASE_CONNECT: accepted = handleManualChangeFromConnectionPhase(target); break;
    case PHASE_POST_CONNECT: accepted = handleManualChangeFromPostConnectPhase(target); break;
    default: break;
    }
    if (!accepted) {
        log_error("UI attempted to change from phase " + StringTools::stringFromUlong(current) + " to phase " +
                  StringTools::stringFromUlong(target) + ".  However, this isn't a valid transition!");
    }
    return accepted;
}

// Credentials come later than this phase, so they are not a target here: the way forward is
// through the codes that phases return to execute().
bool LibNrvWorker::handleManualChangeFromUserInformation(unsigned long target)
{
    return targetIsOneOf(target, {PHASE_ALREADY_CONFIGURED, PHASE_SELECT_INTERFACE}) && switchToPhase(target);
}

bool LibNrvWorker::handleManualChangeFromCredentialPhase(unsigned long target)
{
    return targetIsOneOf(target, {PHASE_USER_INFORMATION, PHASE_ALREADY_CONFIGURED, PHASE_SELECT_INTERFACE}) &&
           switchToPhase(target);
}

// Interface selection is not in this list, although the credential phase allows it. From here, a
// request for it is logged as an invalid transition and the phase stays.
bool LibNrvWorker::handleManualChangeFromConfigurationPhase(unsigned long target)
{
    return targetIsOneOf(target, {PHASE_USER_INFORMATION, PHASE_CREDENTIAL, PHASE_ALREADY_CONFIGURED}) &&
           switchToPhase(target);
}

// Allows a retry with other credentials or a fresh configuration; going further back takes a
// second move from the phase reached, or network selection.
bool LibNrvWorker::handleManualChangeFromConnectionPhase(unsigned long target)
{
    return targetIsOneOf(target, {PHASE_CREDENTIAL, PHASE_CONFIGURATION}) && switchToPhase(target);
}

bool LibNrvWorker::handleManualChangeFromPostConnectPhase(unsigned long target)
{
    return targetIsOneOf(target, {PHASE_CREDENTIAL, PHASE_CONFIGURATION}) && switchToPhase(target);
}

bool LibNrvWorker::startOver()
{
    // The whole run under the lock: the interface inventory freed here may be in use by a step
    // running on the worker thread, so a running step makes it refuse rather than wait.
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "start over")) {
        return false;
    }
    Logger::getInstance()->logDebug("---------->  The user has requested that we start over.");
    if (OsInterfacesBase* interfaces = runtimeData.getOsInterfacesObject()) {
        interfaces->freeInterfaceData();
    }
    // Calls the locked form because the mutex is already held: manualPhaseChange() would find it
    // taken and refuse. The result is false only when there is no phase yet.
    bool result = changePhaseLocked(PHASE_SELECT_NETWORK);
    if (!result) {
        log_error("Unable to return to the network selection phase!");
    }
    return result;
}

void LibNrvWorker::setAppNameAndVersion(std::string name, std::string version)
{
    runtimeData.setAppNameAndVersion(name, version);
}

// Waits for a running step, so that the callbacks do not change under it. It must not be called
// from inside a step or from a callback a step makes, as the mutex would never come free.
void LibNrvWorker::setCallbackObject(LibNrvWorkerCallbacks* callbacks)
{
    MutexLocker lock(&libraryAccessMutex);
    runtimeData.setCallbacks(callbacks);
}

bool LibNrvWorker::setConfigurationFilePath(std::string path)
{
    // Once the tree exists, a new location would no longer match the data in use, so the request
    // is refused and both sources stay as they are.
    if (runtimeData.getConfigurationData() != nullptr) {
        log_error("Could not change the location of the configuration file to be parsed.  The previous "
                  "configuration was already parsed!");
        return false;
    }
    if (!runtimeData.getConfigurationFileUrl().empty()) {
        log_debug("There is currently a configuration file URL set!  We will clear it and use the configuration "
                  "file path instead!");
        runtimeData.setConfigurationFileUrl("");
    }
    runtimeData.setConfigurationFilePath(path);
    return true;
}

std::string LibNrvWorker::getConfigurationFilePath()
{
    // The branding thread asks while the start-up step may still run: it then gets the copy,
    // which holds the located file from the moment the configuration is stored.
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    return lock.held() ? runtimeData.getConfigurationFilePath() : screenData.read().configurationFilePath;
}

bool LibNrvWorker::setConfigurationFileUrl(std::string url)
{
    if (runtimeData.getConfigurationData() != nullptr) {
        log_error("Could not change the URL of the configuration file to be parsed.  The previous configuration "
                  "was already parsed!");
        return false;
    }
    if (!runtimeData.getConfigurationFilePath().empty()) {
        log_debug("There is currently a configuration file path set!  We will clear it and use the configuration "
                  "file URL instead!");
        runtimeData.setConfigurationFilePath("");
    }
    // Without a query there is nothing to extract and the URL is kept whole, file name included.
    // Only a URL with a "?" is cut back to its directory.
    if (url.find('?') == std::string::npos) {
        log_debug("URL provided is a bare URL, will use it.");
        runtimeData.setConfigurationFileUrl(url);
        return true;
    }
    return parseConfigurationFileUrl(url);
}

std::string LibNrvWorker::getConfigurationFileUrl()
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    return lock.held() ? runtimeData.getConfigurationFileUrl() : screenData.read().configurationFileUrl;
}

// Expects exactly one "?" with text on both sides. Values are stored as they are found, and a
// false result does not take back what was stored before the failure.
bool LibNrvWorker::parseConfigurationFileUrl(std::string url)
{
    if (StringTools::stringIsEmpty(url)) {
        log_error("The URL value provided to parse was empty!");
        return false;
    }
    std::vector<std::string> pieces = StringTools::split(url, std::string("?"));
    if (pieces.size() != 2) {
        log_error("Failed to split the URL at the ? character!");
        return false;
    }
    std::string server = pieces[0];
    if (StringTools::stringIsEmpty(server)) {
        log_error("The server URL portion of the string was empty!");
        return false;
    }
    // The file name after the last "/" is dropped: start-up fetches the
    // platform's configuration file name from that directory.
    std::size_t slash = server.rfind('/');
    // "srv/a/setup.xml" becomes "srv/a/", with the slash kept so that a file name can be appended.
    // Without any slash the result is empty, which the final check rejects.
    server = slash == std::string::npos ? std::string() : server.substr(0, slash + 1);
    runtimeData.setConfigurationFileUrl(server);
    log_debug("The server portion of the URL is : " + runtimeData.getConfigurationFileUrl());

    std::vector<std::string> parameters = StringTools::split(pieces[1], std::string("&"));
    // The GUID and the token are both required, so fewer than two parameters can never be enough.
    if (parameters.size() < 2) {
        log_error("Splitting the variables portion of the provided URL resulted in too few parameters!");
        return false;
    }
    for (const std::string& parameter : parameters) {
        std::string key;
        std::string value;
        // A malformed or unknown parameter is skipped rather than ending the parse; the check
        // after the loop decides whether the required values are there.
        if (getKeyValueFromString(parameter, key, value)) {
            storeVariableIfNeeded(key, value);
        }
    }

    // The DPSK is not tested, since a URL may come without one.
    if (StringTools::stringIsEmpty(runtimeData.getConfigurationFileUrl()) ||
        StringTools::stringIsEmpty(runtimeData.getEnrollmentId()) ||
        StringTools::stringIsEmpty(runtimeData.getAuthorizationToken())) {
        log_error("The URL provided didn't contain all of the expected values!");
        return false;
    }
    return true;
}

// Splits at the first "=", so "dpsk=ab=c" gives the key "dpsk" and the value "ab=c". On false, key
// and value are left untouched.
bool LibNrvWorker::getKeyValueFromString(std::string text, std::string& key, std::string& value)
{
    if (StringTools::stringIsEmpty(text)) {
        log_error("No string was provided to split in to a key/value pair!");
        return false;
    }
    std::size_t equals = text.find('=');
    // Refuses an empty value as well: in "k=" the sign is at 1 and the size is 2, so 1 + 1 >= 2
    // holds.
    if (equals == std::string::npos || equals + 1 >= text.size()) {
        log_debug("Unable to split the variable portion of the URL in to a key value pair!");
        return false;
    }
    key = text.substr(0, equals);
    value = text.substr(equals + 1);
    return true;
}

// Names must match exactly, including letter case; other keys are ignored without a message.
void LibNrvWorker::storeVariableIfNeeded(std::string key, std::string value)
{
    // Values are stored as written in the URL: no percent-decoding, and the
    // query's DPSK is the key itself, not its obfuscated form.
    if (key == "enrollmentGuid") {
        runtimeData.setEnrollmentId(value);
    } else if (key == "authorizationToken") {
        runtimeData.setAuthorizationToken(value);
    } else if (key == "dpsk") {
        auto blob = std::make_unique<BlobObject>();
        if (blob->set(value.data(), static_cast<unsigned int>(value.size()))) {
            // The blob is released to the session only once it holds the data. If set() fails, the
            // unique_ptr still owns it and frees it.
            runtimeData.setDpsk(blob.release());
        } else {
            log_error("Unable to allocate memory to store the DPSK provided!");
        }
    }
}

// Both values are checked before either is stored, so a bad token cannot leave a new GUID paired
// with an old token.
bool LibNrvWorker::setEnrollmentSystemTokens(std::string guid, std::string token)
{
    if (StringTools::stringIsEmpty(guid) || StringTools::stringIsEmpty(token)) {
        log_error("Unable to accept ES tokens.  At least one of them was an empty string!");
        return false;
    }
    if (!StringTools::startsWith(guid, kEnrollmentGuidPrefix)) {
        log_error(std::string("The enrollment GUID doesn't appear to be valid!  It must begin with \"") +
                  kEnrollmentGuidPrefix + "\" (letter case counts).");
        return false;
    }
    if (!StringTools::startsWith(token, kAuthorizationTokenPrefix)) {
        log_error(std::string("The authorization token doesn't appear to be valid!  It must begin with \"") +
                  kAuthorizationTokenPrefix + "\" (letter case counts).");
        return false;
    }
    runtimeData.setEnrollmentId(guid);
    runtimeData.setAuthorizationToken(token);
    return true;
}

// An empty result can mean that no GUID is stored or that the mutex was taken; only the warning in
// the log tells them apart.
std::string LibNrvWorker::getEnrollmentGuid()
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    return refusedWhileStepRuns(lock, "return the enrollment GUID") ? std::string() : runtimeData.getEnrollmentId();
}

std::string LibNrvWorker::getAuthorizationToken()
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    return refusedWhileStepRuns(lock, "return the authorization token") ? std::string()
                                                                         : runtimeData.getAuthorizationToken();
}

bool LibNrvWorker::setDpskValue(std::string text)
{
    if (StringTools::stringIsEmpty(text)) {
        log_debug("The DPSK value provided was empty!  Won't store it or use it!");
        return false;
    }
    // The obfuscated form is as good as the key to anyone holding the program.
    Logger::getInstance()->banish(text, "[DPSK]");

    // The decoder takes a writable, null-terminated char pointer, so it gets a copy with its own
    // terminator instead of the string's buffer.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    Encoder encoder;
    std::unique_ptr<char, FreeDeleter> plain(encoder.nrvDeobfuscate(buffer.data()));
    // A null result and an empty string are treated alike, so an empty key does not replace one
    // stored earlier.
    if (plain == nullptr || plain.get()[0] == '\0') {
        log_warning("A DPSK was provided, but decoding it resulted in an empty value!");
        return false;
    }
    // The length is found by the terminating null, which is not stored itself: a key of ten
    // characters gives a blob of ten bytes.
    std::string value(plain.get());
    auto blob = std::make_unique<BlobObject>();
    if (!blob->set(value.data(), static_cast<unsigned int>(value.size()))) {
        log_error("Unable to allocate memory to store the DPSK provided!");
        return false;
    }
    runtimeData.setDpsk(blob.release());
    return true;
}

// Returns false without touching buffer or length when there is no key or no place to put it. It
// takes no lock, so it can be called from inside a step.
bool LibNrvWorker::getDpskValue(char** buffer, unsigned int& length)
{
    BlobObject* dpsk = runtimeData.getDpsk();
    if (dpsk == nullptr || buffer == nullptr) {
        return false;
    }
    return dpsk->get(buffer, length);
}

// The log functions use no worker state and fetch the logger on every call, so they also work in
// the destructor and before set-up.
void LibNrvWorker::log_info(std::string text)
{
    Logger::getInstance()->logInfo(text);
}

void LibNrvWorker::log_warning(std::string text)
{
    Logger::getInstance()->logWarning(text);
}

void LibNrvWorker::log_error(std::string text)
{
    Logger::getInstance()->logError(text);
}

void LibNrvWorker::log_debug(std::string text)
{
    Logger::getInstance()->logDebug(text);
}

// Callers pass plain text; any encoding is left to the logger.
void LibNrvWorker::log_debug_obfuscated(std::string text)
{
    Logger::getInstance()->logDebugEncoded(text);
}

}  // namespace nrv
