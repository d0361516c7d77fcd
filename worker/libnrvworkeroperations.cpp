// The worker's operations for the user interface that read the session and the configuration,
// set up logging and run the actions (support file, browser, help programs, downloads).
#include <cstdlib>

#include "config/contactelement.h"
#include "config/networkelement.h"
#include "config/networkitemelement.h"
#include "config/profileelement.h"
#include "linux/osexecutecommand.h"
#include "linux/osfilesystemutils.h"
#include "linux/oshttphandler.h"
#include "settings/generatesupportfile.h"
#include "util/logger.h"
#include "util/mutexlocker.h"
#include "util/stringtools.h"
#include "worker/configurationphase.h"
#include "worker/libnrvworker.h"
#include "os/networkinterfacedata.h"
#include "settings/sendconfigurationprogress.h"
#include "worker/credentialphase.h"
#include "worker/flowchecks.h"
#include "worker/mapvariables.h"
#include "worker/phasebase.h"
#include "worker/preconfigurlphase.h"
#include "worker/selectinterfaceconfigurationphase.h"
#include "worker/selectnetworkconfigurationphase.h"
#include "worker/userinformationphase.h"

namespace nrv {

namespace {

// A server address ends in "/" + "pipe/postData.php", the upload endpoint; what is left is the
// server's base URI.
constexpr std::size_t kUploadEndpointLength = 18;

// Shared ending for the log lines of the getters that find no configuration loaded. It begins with
// a blank and is a plain pointer, so the left operand of the "+" has to be a std::string already;
// two character pointers cannot be added.
const char* const kNoConfigurationTail = " from the configuration file.  There is no network configuration data available!";

}  // namespace

// Shows the pattern of the operations that read the live session: take libraryAccessMutex only if
// it is free, let refusedWhileStepRuns() end the call, and only then touch runtimeData. The lock
// lives until the return, so the texts are read under it. Null means either a refusal or no loaded
// configuration; the log tells which.
std::unique_ptr<UnsupportedOsData> LibNrvWorker::getOsNotSupportedData()
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "return the unsupported OS data")) {
        return nullptr;
    }
    NetworkElement* configuration = runtimeData.getConfigurationData();
    if (configuration == nullptr) {
        log_warning("No configuration file loaded.  Won't be able to return the unsupported OS data!");
        return nullptr;
    }
    return std::make_unique<UnsupportedOsData>(configuration->mUnsupportedOsMessage,
                                               configuration->mUnsupportedOsUrl);
}

std::unique_ptr<NetworkConfigurationsData> LibNrvWorker::getAvailableNetworkConfigurations(bool includeHidden)
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "return the network configuration data")) {
        return nullptr;
    }
    // The phase test is what makes the static_cast below valid: currentPhase is a base pointer,
    // and casting it while another phase is current would be undefined behaviour. The other
    // phase-bound operations rely on the same order.
    if (!phaseIs(PHASE_SELECT_NETWORK)) {
        log_warning("Attempted to request the network configuration data when we weren't in the NetworkSelect phase!");
        return nullptr;
    }
    return static_cast<SelectNetworkConfigurationPhase*>(currentPhase)->getAvailableNetworkConfigurations(includeHidden);
}

// Outside the network selection the name is stored as a pre-set value and the answer is true, so
// true then means "remembered", not "this network exists". During the selection the phase decides,
// and its answer is handed through. A refusal stores nothing.
bool LibNrvWorker::setSelectedNetworkConfiguration(std::string name)
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "select the network")) {
        return false;
    }
    if (!phaseIs(PHASE_SELECT_NETWORK)) {
        log_debug("The network name was set while not in the NetworkSelect phase.  Assuming it is a pre-set value.");
        runtimeData.preSetNetworkName = name;
        return true;
    }
    return static_cast<SelectNetworkConfigurationPhase*>(currentPhase)->selectNetwork(name);
}

// Serves two phases with different ownership. The interface selection hands over a list the caller
// may own directly, while the configuration phase only lends its list, which therefore has to be
// copied. Null stands for a refusal, any other phase, or a phase that has no list.
std::unique_ptr<InterfacesData> LibNrvWorker::getAvailableInterfaces(bool all)
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "return the list of interfaces")) {
        return nullptr;
    }
    if (phaseIs(PHASE_SELECT_INTERFACE)) {
        return static_cast<SelectInterfaceConfigurationPhase*>(currentPhase)->getAvailableInterfaces(all);
    }
    ConfigurationPhase* phase =
        configurationPhaseOrWarn("Attempted to get a list of interfaces while not in the InterfaceSelect phase.");
    const InterfacesData* lent = phase != nullptr ? phase->getAvailableInterfaces(all) : nullptr;
    if (lent == nullptr) {
        return nullptr;
    }
    // A copy: the phase's own list ends when the other kind of list is asked for.
    auto copy = std::make_unique<InterfacesData>();
    for (unsigned int i = 0; i < lent->getInterfaceCount(); ++i) {
        InterfaceData entry = lent->getInterfaceAt(i);
        // The copy carries just these three values of an entry; a further field that callers need
        // has to be added here as well, or it is lost on this path only.
        copy->addInterfaceData(entry.friendlyName(), entry.osName(), entry.interfaceType());
    }
    return copy;
}

// Works like setSelectedNetworkConfiguration(): outside its phase the name is kept unchecked in
// preSetInterfaceName and true is returned, and within the phase the result is the phase's own.
bool LibNrvWorker::setSelectedInterface(std::string name)
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "select the interface")) {
        return false;
    }
    if (!phaseIs(PHASE_SELECT_INTERFACE)) {
        log_debug("Interface selected while not in the InterfaceSelect phase.  Assuming this is a pre-set value.");
        runtimeData.preSetInterfaceName = name;
        return true;
    }
    return static_cast<SelectInterfaceConfigurationPhase*>(currentPhase)->setSelectedInterface(name);
}

std::string LibNrvWorker::getUserMessage()
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "return the user message")) {
        return "";
    }
    if (!phaseIs(PHASE_USER_INFORMATION)) {
        log_warning("Attempted to get the user message while not in UserInformation phase!");
        return "";
    }
    return static_cast<UserInformationPhase*>(currentPhase)->getUserMessage();
}

// Returns by value, so there is no null to report a failure with: a refusal and a wrong phase both
// give an object built with false.
CredentialFormData LibNrvWorker::getCredentialFormData()
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "return the credential form data")) {
        return CredentialFormData(false);
    }
    if (!phaseIs(PHASE_CREDENTIAL)) {
        log_warning("Attempted to get the credential form data while not in the Credential phase!");
        return CredentialFormData(false);
    }
    return static_cast<CredentialPhase*>(currentPhase)->getCredentialFormData();
}

// The credentials are accepted only while the credential phase is current; there is no pre-set
// path as for the network and the interface. Neither value is put into the log lines written here.
bool LibNrvWorker::setCredentials(std::string username, std::string password, bool submitOnWindows)
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "set the username and password")) {
        return false;
    }
    if (!phaseIs(PHASE_CREDENTIAL)) {
        log_warning("Attempted to set the username and password while not in the Credential phase!");
        return false;
    }
    return static_cast<CredentialPhase*>(currentPhase)->setCredentials(username, password, submitOnWindows);
}

// False covers three cases: a running step, a wrong phase, and a name the phase's check turned
// down. Only the last says anything about the name itself.
bool LibNrvWorker::usernameIsValid(std::string username)
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "validate the username")) {
        return false;
    }
    if (!phaseIs(PHASE_CREDENTIAL)) {
        log_warning("Attempted to validate the username while not in the Credential phase!");
        return false;
    }
    return static_cast<CredentialPhase*>(currentPhase)->verifyUsernameRegex(username);
}

// The result goes through "out" so that an empty name can be told from a failure. On false, "out"
// keeps what it held before the call.
bool LibNrvWorker::getDecoratedUsername(std::string username, std::string& out)
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "decorate the username")) {
        return false;
    }
    if (!phaseIs(PHASE_CREDENTIAL)) {
        log_warning("Attempted to validate the username while not in the Credential phase!");
        return false;
    }
    out = static_cast<CredentialPhase*>(currentPhase)->getRuleModifiedUsername(username);
    return true;
}

int LibNrvWorker::getPreConfigUrlServerResultCode()
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "return the pre-config URL server result code")) {
        return -1;
    }
    if (!phaseIs(PHASE_PRECONFIG_URL)) {
        log_warning("Attempted to request the pre-config URL server result code while not in the Pre-Config URL phase!");
        return -1;
    }
    return static_cast<PreConfigUrlPhase*>(currentPhase)->getServerResultCode();
}

// Takes no library mutex and is therefore not refused while a step runs. The phase test and the
// changes come from one read() of screenData, so they belong together; two reads could pair a
// phase with the changes of another moment. The local copy is not const because its changes are
// moved into the factory.
std::unique_ptr<GeneralConfigurationChangesFactory> LibNrvWorker::getDeviceChanges()
{
    ScreenData::Values values = screenData.read();
    if (!ScreenData::deviceChangesAvailableIn(values.phase)) {
        log_warning("Attempted to gather the device changes information when it isn't available!");
        return nullptr;
    }
    // Built from the copy the worker made, never from the session a running step may be changing.
    return std::make_unique<GeneralConfigurationChangesFactory>(std::move(values.deviceChanges));
}

// A refusal and a missing selection both return the record as default-built. Only the missing
// selection is logged as an error here.
InterfaceData LibNrvWorker::getSelectedInterface()
{
    InterfaceData record;
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "return the selected interface")) {
        return record;
    }
    NetworkInterfaceData* selected = runtimeData.getSelectedInterface();
    if (selected == nullptr) {
        log_error("No interface is selected, while trying to get the selected interface!");
        return record;
    }
    record.setFriendlyName(selected->friendlyName);
    record.setOsName(selected->interfaceName);
    record.setInterfaceType(selected->interfaceType);
    return record;
}

// Answers true only after four conditions hold in turn: a network is selected, its profile shows a
// credentials form, the method is not EAP-TLS, and it is some other EAP method. A running step
// gives false too, so a false may change once the step has ended.
bool LibNrvWorker::canChangeCredentials()
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "tell whether the credentials may change")) {
        return false;
    }
    if (runtimeData.getSelectedNetworkItem() == nullptr) {
        log_debug("Returning that 'change credentials' is *NOT* allowed because no network has been selected.");
        return false;
    }
    // Going back for new credentials shows the credentials form again; a profile without one
    // would end the run on the credential phase's refusal.
    ProfileElement* profile = runtimeData.getSelectedProfile();
    if (profile == nullptr || !profile->mShowPreCreds) {
        log_debug("Returning that 'change credentials' is *NOT* allowed because this profile has no credentials "
                  "form.");
        return false;
    }
    FlowChecks checks(&runtimeData);
    // Has to stay ahead of the general EAP test: EAP-TLS is itself an EAP method but identifies
    // the user by certificate, and the test below answers true for EAP.
    if (checks.isUsingTls()) {
        log_debug("Returning that 'change credentials' is *NOT* allowed because we are using EAP-TLS.");
        return false;
    }
    if (checks.isUsingEap()) {
        log_debug("Returning that 'change credentials' is allowed because we are using something that uses "
                  "username/password.");
        return true;
    }
    log_debug("Returning that 'change credentials' is *NOT* allowed because we aren't using EAP.");
    return false;
}

// A refusal returns the text unmapped, with its ${...} variables still in it, so a caller that
// gets such a text back while a step runs can ask again later. The mapper is built for this one
// call and works on the session under the lock.
std::string LibNrvWorker::mapVariables(std::string text, bool urlEncode)
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "map the variables of a text")) {
        return text;
    }
    if (StringTools::stringIsEmpty(text)) {
        return text;
    }
    return MapVariables(&runtimeData).map(text, urlEncode);
}

bool LibNrvWorker::sendLogToRemoteServer(std::string comment)
{
    return SendConfigurationProgress(&runtimeData).uploadLogData(comment);
}

// Read from the copy in screenData, so it can be asked at any time, also during a step, without
// waiting for libraryAccessMutex.
unsigned int LibNrvWorker::getCurrentPhase()
{
    return screenData.read().phase;
}

// Applies the same test as getDeviceChanges() but to a separate read. The phase may move on
// between the two calls, so a true here does not spare the caller the null check there.
bool LibNrvWorker::deviceChangesAvailable()
{
    return ScreenData::deviceChangesAvailableIn(screenData.read().phase);
}

int LibNrvWorker::getLoginStyle()
{
    const ScreenData::Values values = screenData.read();
    if (!values.haveNetworkItem) {
        log_warning("No network item has been selected when requesting the login sytle.");
        return -1;
    }
    return values.loginStyle;
}

// Minus one means that no configuration is loaded. As a bit pattern it has all flags set, so
// callers must compare with -1 before they test single bits.
int LibNrvWorker::getGuiFlags()
{
    const ScreenData::Values values = screenData.read();
    if (!values.haveConfiguration) {
        log_warning("Unable to return a value from getGuiFlags() because the configuration data is NULL!");
        return -1;
    }
    return values.guiFlags;
}

// Takes the mutex without OnlyIfFree: the call waits for a running step instead of being refused,
// so it may block its thread. The option list is tested along with the root because a
// configuration can exist without base options; both cases give an empty text.
std::string LibNrvWorker::getBaseOptionById(unsigned long id)
{
    MutexLocker lock(&libraryAccessMutex);
    NetworkElement* configuration = runtimeData.getConfigurationData();
    if (configuration == nullptr || configuration->mBaseOptions == nullptr) {
        log_warning("No configuration data is available while trying to get a base option by id.");
        return "";
    }
    return configuration->getBaseOptionValueById(id);
}

// This getter and the three after it answer from one copy of screenData and work while a step
// runs. haveConfiguration separates "nothing loaded", which is logged, from a loaded configuration
// whose field is simply empty, which returns an empty text in silence.
std::string LibNrvWorker::getNetworkName()
{
    const ScreenData::Values values = screenData.read();
    if (!values.haveConfiguration) {
        log_warning(std::string("Unable to get the network name") + kNoConfigurationTail);
        return "";
    }
    return values.networkName;
}

std::string LibNrvWorker::getNetworkWelcomeTitle()
{
    const ScreenData::Values values = screenData.read();
    if (!values.haveConfiguration) {
        log_warning(std::string("Unable to get the welcome title") + kNoConfigurationTail);
        return "";
    }
    return values.welcomeTitle;
}

std::string LibNrvWorker::getNetworkDescription()
{
    const ScreenData::Values values = screenData.read();
    if (!values.haveConfiguration) {
        log_warning(std::string("Unable to get the network description") + kNoConfigurationTail);
        return "";
    }
    return values.description;
}

std::string LibNrvWorker::getConfigurationServerAddress()
{
    const ScreenData::Values values = screenData.read();
    if (!values.haveConfiguration) {
        log_warning(std::string("Unable to get the configuration server address") + kNoConfigurationTail);
        return "";
    }
    return values.serverAddress;
}

std::string LibNrvWorker::getServerUri()
{
    // The branding thread asks while the start-up step may still run: from the copy, never the tree.
    const ScreenData::Values values = screenData.read();
    if (!values.haveConfiguration) {
        log_error("No configuration data is available while trying to get the server URI!");
        return "";
    }
    const std::string& address = values.serverAddress;
    log_debug("Server address is '" + address + "' in getServerUri().");
    // The cut goes by length alone: an address of 40 characters yields its first 22, and one of
    // exactly 18 yields an empty text. A shorter one is returned whole, because the unsigned
    // subtraction would wrap around and substr() would then cut nothing off by accident rather
    // than by rule.
    std::string result = address.size() < kUploadEndpointLength
                             ? address
                             : address.substr(0, address.size() - kUploadEndpointLength);
    log_debug("Stripped address is '" + result + "'.");
    return result;
}

// Gives the name of the network the user picked, unlike getNetworkName(), which reads the copied
// configuration value. It reads the live session and can therefore be refused; an empty text means
// refused, nothing selected, or an unnamed item.
std::string LibNrvWorker::getSelectedNetworkName()
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "return the selected network name")) {
        return "";
    }
    NetworkItemElement* item = runtimeData.getSelectedNetworkItem();
    if (item == nullptr) {
        log_debug("UI requested the selected network name, but no network has been selected yet!");
        return "";
    }
    return item->mName;
}

std::string LibNrvWorker::getUsername()
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    // The condition is evaluated first, so the session's username is not read when the call is
    // refused.
    return refusedWhileStepRuns(lock, "return the username") ? std::string() : runtimeData.getUsername();
}

bool LibNrvWorker::getShouldDisableDomainField()
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "tell whether the domain field is disabled")) {
        return false;
    }
    NetworkItemElement* item = runtimeData.getSelectedNetworkItem();
    if (item == nullptr) {
        log_error("No selected network is available!  Returning false for 'disable domain field'.");
        return false;
    }
    return item->mDisableDomain;
}

// Common body of the six contact getters below. "field" is a pointer to member that picks the text
// out of the copy; "name" serves the log only. A new contact value needs a field in
// ScreenData::Values and one more line below. No configuration is logged as an error, while a
// missing contact element, which is optional, is a debug line.
std::string LibNrvWorker::contactText(std::string ScreenData::Values::*field, const std::string& name)
{
    const ScreenData::Values values = screenData.read();
    if (!values.haveConfiguration) {
        log_error("Unable to get the contact " + name + kNoConfigurationTail);
        return "";
    }
    if (!values.haveContact) {
        log_debug("Unable to get the contact " + name +
                  " from the configuration file.  There is no contact element available.");
        return "";
    }
    return values.*field;
}

std::string LibNrvWorker::getContactMessage() { return contactText(&ScreenData::Values::contactMessage, "message"); }
std::string LibNrvWorker::getContactName() { return contactText(&ScreenData::Values::contactName, "name"); }
std::string LibNrvWorker::getContactEmail() { return contactText(&ScreenData::Values::contactEmail, "e-mail"); }
std::string LibNrvWorker::getContactPhone() { return contactText(&ScreenData::Values::contactPhone, "phone"); }
std::string LibNrvWorker::getContactUrl() { return contactText(&ScreenData::Values::contactUrl, "URL"); }
std::string LibNrvWorker::getContactIm() { return contactText(&ScreenData::Values::contactIm, "IM"); }

// The path is stored in normalized form, so getPathToExecutable() may return a spelling that
// differs from the one passed in.
void LibNrvWorker::setPathToExecutable(std::string directory)
{
    runtimeData.setPathToExecutable(StringTools::normalizeSlashes(directory));
}

std::string LibNrvWorker::getPathToExecutable()
{
    return runtimeData.getPathToExecutable();
}

// An empty path selects the default log file. False means that the logger could not be created;
// the new path stays stored in the session even then.
bool LibNrvWorker::setLoggingPath(std::string path)
{
    if (StringTools::stringIsEmpty(path)) {
        OsFileSystemUtils fileSystem;
        // No separator is put between the parts, so the directory has to end in one: "/d/" and the
        // application name "app" give "/d/app.log".
        path = fileSystem.getLogFileDirectory(runtimeData.getAppName()) + runtimeData.getAppName() + ".log";
    }
    log_debug("Logging to : " + path);
    // Must come before createLogger(), which takes no argument and can learn the path only from
    // the session.
    runtimeData.setLoggerPathAndFilename(path);
    if (!runtimeData.createLogger()) {
        log_error("Unable to create a new logger object!");
        return false;
    }
    return true;
}

std::string LibNrvWorker::getLogFilePath()
{
    return Logger::getInstance()->getLogPath();
}

std::string LibNrvWorker::getLibraryVersion()
{
    return runtimeData.getLibraryVersion();
}

Logger* LibNrvWorker::getLogger()
{
    return Logger::getInstance();
}

void LibNrvWorker::setDebugLogging(bool on)
{
    Logger::getInstance()->setDebugLogging(on);
}

bool LibNrvWorker::enableExcessiveLogging(bool on)
{
    Logger::getInstance()->setExcessiveLogging(on);
    return true;
}

std::vector<std::string> LibNrvWorker::getLogLines()
{
    return Logger::getInstance()->getLogLines();
}

// Waits for a running step and then keeps the mutex for the whole generation. Operations that ask
// for the mutex only if it is free are refused in the meantime, whereas those answering from
// screenData go on working.
void LibNrvWorker::generateSupportFile(std::string directory)
{
    MutexLocker lock(&libraryAccessMutex);
    log_info("Starting to generate a support file...");
    GenerateSupportFile generator(&runtimeData);
    generator.generateSupportFile(directory);
    log_info("Support file generation complete!");
}

bool LibNrvWorker::launchBrowser(std::string url)
{
    OsExecuteCommand command(&runtimeData);
    return command.openBrowserForUrl(url);
}

// Zero says that the program was started, not that it succeeded: the program's own exit code is
// not reported. The text goes in as one element, so a blank in it does not split off an argument
// here.
int LibNrvWorker::executeBinary(std::string program)
{
    OsExecuteCommand command(&runtimeData);
    return command.startDetached({program}) ? 0 : -1;
}

// On success the buffer belongs to the caller, who releases it with free(), as the error paths
// here do. On failure both output parameters stay untouched. Neither pointer is checked, so both
// must be valid. No library mutex is taken, so a slow transfer does not get other operations
// refused.
bool LibNrvWorker::downloadData(std::string url, bool checkCertificate, char** buffer, unsigned int* length)
{
    OsHttpHandler http(runtimeData.getAppName(), runtimeData.getAppVersion());
    if (StringTools::stringIsEmpty(url)) {
        log_error("No URL was provided while attempting to download data!");
        return false;
    }
    // Starts as null so that the free() calls below are harmless when the transfer fails before
    // anything was allocated.
    char* data = nullptr;
    unsigned int size = 0;
    // The handler's flag has the opposite sense of checkCertificate, hence the negation; dropping
    // it would switch the check off for callers that ask for it.
    if (!http.getWebData(url, !checkCertificate, &data, &size)) {
        std::free(data);
        log_error("Unable to download data from the URL : " + url);
        return false;
    }
    // A completed transfer is not enough: an error page also arrives as data. Any status but 200
    // discards the body, including other success codes such as 204.
    if (http.getResponseCode() != 200) {
        std::free(data);
        log_error("URL download returned error code : " + std::to_string(http.getResponseCode()));
        return false;
    }
    *buffer = data;
    *length = size;
    return true;
}

// Joins the phase test and the cast for the operations below. Its callers take libraryAccessMutex
// first and keep it while they use the phase, so the phase cannot be exchanged under them by a
// step holding that mutex. The line is logged only when null is returned, and callers must handle
// that null.
ConfigurationPhase* LibNrvWorker::configurationPhaseOrWarn(const char* line)
{
    if (!phaseIs(PHASE_CONFIGURATION)) {
        log_warning(line);
        return nullptr;
    }
    return static_cast<ConfigurationPhase*>(currentPhase);
}

// Waits for the mutex, so unlike its neighbours it is not refused during a step. False means that
// the phase does not report the settings as fixed, or that another phase is current.
bool LibNrvWorker::refreshSettingsToFixList()
{
    MutexLocker lock(&libraryAccessMutex);
    ConfigurationPhase* phase = configurationPhaseOrWarn(
        "Attempted to refresh the list of settings that need to be fixed while not in the configuration phase!");
    return phase != nullptr && phase->haveSettingsBeenManuallyFixed();
}

bool LibNrvWorker::skipOptionalSetting(unsigned settingIndex)
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "skip a setting")) {
        return false;
    }
    ConfigurationPhase* phase =
        configurationPhaseOrWarn("Attempted to skip fixing a setting while not in the configuration phase!");
    return phase != nullptr && phase->skipOptionalSetting(settingIndex);
}

// Null may come from a refusal, from a wrong phase, or from the phase itself, so callers have to
// test the pointer before use.
UserInterventionData* LibNrvWorker::getUserInterventionData()
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "return the user intervention data")) {
        return nullptr;
    }
    ConfigurationPhase* phase = configurationPhaseOrWarn(
        "Attempted to request user intervention data when we weren't in the configuration phase!");
    return phase != nullptr ? phase->getUserInterventionData() : nullptr;
}

// The activity runs with the mutex held, so operations that take it only if free are refused until
// the activity returns.
bool LibNrvWorker::executeUserInterventionActivity(UserInterventionActivity* activity)
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "run a user intervention activity")) {
        return false;
    }
    ConfigurationPhase* phase = configurationPhaseOrWarn(
        "Attempted to request a user intervention action when we weren't in the configuration phase!");
    return phase != nullptr && phase->executeUserInterventionActivity(activity);
}

// An empty list alone does not prove that nothing is left to fix: a refusal and a wrong phase
// return one as well.
std::vector<ToFixData> LibNrvWorker::getSettingsToBeFixed()
{
    MutexLocker lock(&libraryAccessMutex, MutexLocker::OnlyIfFree);
    if (refusedWhileStepRuns(lock, "return the settings to be fixed")) {
        return std::vector<ToFixData>();
    }
    ConfigurationPhase* phase =
        configurationPhaseOrWarn("Attempted to request settings to be fixed while not in the configuration phase!");
    return phase != nullptr ? phase->getSettingsToBeFixed() : std::vector<ToFixData>();
}

}  // namespace nrv
