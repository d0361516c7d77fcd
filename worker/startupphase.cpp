/*
 * Prepares a run: it logs the system's details, finds and parses the configuration, checks it and
 * reads optional session settings. Its three steps call one another directly, so a start without
 * trouble passes through them in one turn; a configuration that fails its check stops after the
 * second, and the third then waits for the user's decision. Locating tries four sources in order
 * and leaves the file's path in the runtime data. Parsing reads that path, and validation needs
 * the resulting tree, so their order is fixed.
 */
#include "worker/startupphase.h"

#include <vector>

#include "config/configparser.h"
#include "config/networkelement.h"
#include "linux/osfilesystemutils.h"
#include "linux/oshttphandler.h"
#include "os/osconfigurationbase.h"
#include "os/osinterfacesbase.h"
#include "os/osversionbase.h"
#include "os/osversiondata.h"
#include "settings/parsesessionproperties.h"
#include "util/logger.h"
#include "util/stringtools.h"
#include "worker/runtimedata.h"
#include "worker/statuseventvalues.h"
#include "worker/validateconfiguration.h"

namespace nrv {

namespace {

Logger* log()
{
    return Logger::getInstance();
}

}  // namespace

StartupPhase::StartupPhase(RuntimeData* runtimeData) : PhaseBase(runtimeData, "Startup", PHASE_STARTUP) {}

StartupPhase::~StartupPhase() = default;

// Does the work that needs no configuration and then goes on to the next step by itself. The
// system details are logged before the support test, so the log shows them even when the system is
// refused.
int StartupPhase::handleState0()
{
    if (runtimeData == nullptr || runtimeData->getOsConfigurationObject() == nullptr) {
        log()->logError("Invalid internal state in startup phase state 0!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    state = 0;
    log()->logInfo("Checking the OS version and parsing the configuration.");
    log()->logDebug("--> Entered state 0 of StartupPhase.");

    // Goes before logOsInformation, because masking covers only lines written after the user, home
    // and computer names have been registered.
    preloadBannedSymbols();
    logOsInformation();

    log()->logInfo("Getting the list of available interfaces on this device.");
    // Gathers the inventory now; the records stay with the platform object.
    if (OsInterfacesBase* interfaces = runtimeData->getOsInterfacesObject()) {
        interfaces->getInterfaceData();
    } else {
        log()->logWarning("No interface object is available on this platform; the interface list stays empty.");
    }

    if (!runtimeData->getOsConfigurationObject()->currentOsIsSupported()) {
        log()->logError("The current OS is not supported with this version of the product!");
        return ERROR_OS_NOT_SUPPORTED_BY_APP;
    }
    state = 1;
    return handleState1();
}

int StartupPhase::handleState1()
{
    if (runtimeData == nullptr || runtimeData->getOsConfigurationObject() == nullptr) {
        log()->logError("Invalid internal state in startup phase state 1!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    log()->logDebug("--> Entered state 1 of StartupPhase.");
    state = 1;

    if (!locateConfiguration() || !parseConfiguration()) {
        return ERROR_PARSING_CONFIGURATION_FAILED;
    }

    log()->logInfo("StartupPhase : Validating the configuration.");
    // The result reads the other way round from the name: true means that the configuration did
    // not pass. State 2 is set before the warning is returned, so that going on continues with the
    // session settings and does not parse again.
    if (validateConfiguration()) {
        // The parsed tree stays: whether to go on after the warning is the user's call.
        state = 2;
        return STATUS_CONFIGURATION_TAMPERED_WITH;
    }
    state = 2;
    return handleState2();
}

int StartupPhase::handleState2()
{
    log()->logDebug("--> Entered state 2 of StartupPhase.");
    if (runtimeData == nullptr || runtimeData->getOsConfigurationObject() == nullptr) {
        log()->logError("Invalid internal state in startup phase state 2!");
        return ERROR_INVALID_INTERNAL_STATE;
    }
    if (runtimeData->getOsConfigurationObject()->getOsSpecificSessionPropertiesPath().empty()) {
        return static_cast<int>(PHASE_SELECT_NETWORK);
    }
    log()->logInfo("Attempting to load the session.properties file.");
    // The error can only come from a missing configuration object, which was ruled out above; a
    // settings file that cannot be parsed still leads to the network selection.
    return loadSessionProperties() ? static_cast<int>(PHASE_SELECT_NETWORK) : ERROR_PARSING_CONFIGURATION_FAILED;
}

void StartupPhase::preloadBannedSymbols()
{
    // Each getter registers what it finds with the log's masking as a side
    // effect, so every later line carries markers instead of these names.
    OsFileSystemUtils fileSystem;
    fileSystem.getHomeDirectory();
    OsVersionBase* osVersion = runtimeData->getOsVersionObject();
    if (osVersion != nullptr) {
        osVersion->getCurrentUser();
        osVersion->getComputerName();
    }
}

// Two sources feed these lines and either may be absent: without the version data only a debug
// line is written, and without the version object the calculated name is blank and the hardware
// lines are left out.
void StartupPhase::logOsInformation()
{
    OsVersionData* data = runtimeData->getOsVersionData();
    if (data == nullptr) {
        log()->logDebug("[!!!!!!!  ERRROR  !!!!!!!]   Unable to get the OS version data object!  It is likely that "
                        "things will go REALLY bad on this attempt!!!");
        return;
    }
    OsVersionBase* osVersion = runtimeData->getOsVersionObject();
    Logger* logger = log();
    logger->logDebug(" ----------  OS Information for this machine ----------");
    logger->logDebug("OS Calc. Name   : " + (osVersion != nullptr ? osVersion->getCalculatedOsName() : ""));
    logger->logDebug("OS Name         : " + data->osName);
    logger->logDebug("OS Version      : " + data->osVersion);
    logger->logDebug("OS Code Name    : " + data->osCodename);
    logger->logDebug("OS Service Pack : " + data->servicePack);
    logger->logDebug("OS Build Number : " + data->buildNumber);
    logger->logDebug(" ");
    if (osVersion != nullptr) {
        logger->logDebug("OS Arch         : " + osVersion->getOsArch());
        logger->logDebug("OS Bit Depth    : " + osVersion->getBitDepth());
        logger->logDebug("OS Family       : " + osVersion->getFamily());
        logger->logDebug("Computer Manuf. : " + osVersion->getComputerManufacturer());
        logger->logDebug("Computer Model  : " + osVersion->getComputerModel());
    }
    logger->logDebug(" ----------  OS Information for this machine [ends] ----------");
}

// Walks a table of member functions, each paired with its log text, and stops at the first
// success. A failed download puts the path back, so the provided path can still be tried after the
// provided URL: a 404 answer for the URL restores the path, and the second source then tests that
// file.
bool StartupPhase::locateConfiguration()
{
    struct Source {
        bool (StartupPhase::*locate)();
        const char* found;
    };
    // Tried in this order; the first that succeeds wins.
    static const Source sources[] = {
        {&StartupPhase::locateConfigurationFromProvidedUrl,
         "The configuration file was located via URL, and can be found at : "},
        {&StartupPhase::locateConfigurationFromProvidedPath,
         "The configuration file was located via the provided path, and can be found at : "},
        {&StartupPhase::locateConfigurationFromOsSpecificUrl,
         "The configuration file was located via OS specific URL, and can be found at : "},
        {&StartupPhase::locateConfigurationFromOsSpecificPath,
         "The configuration file was located via OS specific path, and can be found at : "},
    };
    for (const Source& source : sources) {
        if ((this->*source.locate)()) {
            log()->logDebug(source.found + runtimeData->getConfigurationFilePath());
            return true;
        }
    }
    log()->logError("Unable to locate the configuration file!");
    return false;
}

bool StartupPhase::locateConfigurationFromProvidedUrl()
{
    if (StringTools::stringIsEmpty(runtimeData->getConfigurationFileUrl())) {
        log()->logDebug("No configuration URL was provided.  Will check other options...");
        return false;
    }
    return downloadConfigurationFile();
}

// Stores the absolute form, so that later steps find the file whatever the working directory is by
// then. If the conversion fails, the path is used as given. The absolute path stays in the runtime
// data even if no file is there, until a later source that succeeds replaces it.
bool StartupPhase::locateConfigurationFromProvidedPath()
{
    std::string path = runtimeData->getConfigurationFilePath();
    if (StringTools::stringIsEmpty(path)) {
        log()->logDebug("No configuration file path was provided.  Will attempt to load via other options...");
        return false;
    }
    OsFileSystemUtils fileSystem;
    std::string absolute = fileSystem.getAbsolutePath(path);
    if (absolute.empty()) {
        log()->logWarning("Unable to convert the configuration file path to an absolute path!  Will attempt to "
                          "use the path provided!");
    } else {
        path = absolute;
        runtimeData->setConfigurationFilePath(path);
    }
    bool exists = fileSystem.fileExists(path);
    if (!exists) {
        log()->logDebug("The configuration file doesn't exist at : " + path);
    }
    return exists;
}

// The URL is stored before the download because downloadConfigurationFile takes it from the
// runtime data. It is not put back if the download fails.
bool StartupPhase::locateConfigurationFromOsSpecificUrl()
{
    OsConfigurationBase* osConfiguration = runtimeData != nullptr ? runtimeData->getOsConfigurationObject() : nullptr;
    if (osConfiguration == nullptr) {
        log()->logError("The runtime data was invalid while attempting to search for our network_config.xml file!");
        return false;
    }
    std::string url = osConfiguration->getConfigurationUrl();
    if (url.empty()) {
        log()->logDebug("There was no OS specific URL to get the network configuration from.  Will try other "
                        "options...");
        return false;
    }
    runtimeData->setConfigurationFileUrl(url);
    return downloadConfigurationFile();
}

// Unlike the provided path, this one is stored only once the file is known to exist, so a failed
// search leaves the runtime data unchanged.
bool StartupPhase::locateConfigurationFromOsSpecificPath()
{
    OsConfigurationBase* osConfiguration = runtimeData != nullptr ? runtimeData->getOsConfigurationObject() : nullptr;
    if (osConfiguration == nullptr) {
        log()->logError("The runtime data was invalid while attempting to search for our network_config.xml file!");
        return false;
    }
    std::string path = osConfiguration->searchForNetworkConfigXmlPath();
    if (path.empty()) {
        log()->logDebug("The network_config.xml was not found while searching!");
        return false;
    }
    OsFileSystemUtils fileSystem;
    std::string absolute = fileSystem.getAbsolutePath(path);
    if (absolute.empty()) {
        log()->logWarning("Unable to determine the absolute path to the OS specific network_config.xml file!  Will "
                          "attempt to use the provided path!");
    } else {
        path = absolute;
    }
    if (!fileSystem.fileExists(path)) {
        log()->logDebug("Searching for a file returned a hit, but when checking the path, the file didn't appear "
                        "to exist!?");
        return false;
    }
    runtimeData->setConfigurationFilePath(path);
    return true;
}

// Turns the URL into a folder that a file name can be appended to, with a closing slash on
// success. A scheme, the empty piece after it, a server, a folder "cfg" and a file "a.xml" make 5
// pieces; the last has a dot, so the first 4 are joined again, each followed by a slash. A last
// piece "b" without a dot would count as a folder and be kept.
bool StartupPhase::convertConfigurationUrlToBaseUrl()
{
    std::string url = runtimeData->getConfigurationFileUrl();
    if (url.empty()) {
        log()->logError("There was no configuration file URL provided while trying to remove the file portion!");
        return false;
    }
    // "scheme:", "", server, then the path pieces.
    std::vector<std::string> pieces = StringTools::split(url, std::string("/"));
    if (pieces.size() > 3) {
        if (pieces.back().find('.') != std::string::npos) {
            url.clear();
            for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
                url += pieces[i] + "/";
            }
        }
        if (!StringTools::endsWith(url, "/")) {
            url += "/";
        }
        runtimeData->setConfigurationFileUrl(url);
        log()->logDebug("The stripped URL is : " + runtimeData->getConfigurationFileUrl());
        return true;
    }
    // A server alone gives 3 pieces. Its name is not tested for a dot, which would otherwise cut
    // the server off as if it were a file name.
    if (pieces.size() == 3) {
        if (!StringTools::endsWith(url, "/")) {
            url += "/";
            runtimeData->setConfigurationFileUrl(url);
        }
        log()->logDebug("The URL appears to just be a server.  URL : " + url);
        return true;
    }
    log()->logError("The URL provided doesn't appear to be valid!");
    return false;
}

// Needs a URL in the runtime data and shortens it there to its base as a side effect. The
// configuration path points to the download target while the transfer runs; success keeps it, and
// a failed transfer sets it back.
bool StartupPhase::downloadConfigurationFile()
{
    OsHttpHandler http(runtimeData->getAppName(), runtimeData->getAppVersion());
    OsFileSystemUtils fileSystem;

    if (!convertConfigurationUrlToBaseUrl()) {
        if (!runtimeData->getConfigurationFileUrl().empty()) {
            log()->logWarning("The URL provided to download the configuration file from was invalid!  Will attempt "
                              "to load the configuration from the file system..");
            return true;
        }
        log()->logError("The URL provided to download the configuration file from was invalid!");
        return false;
    }

    // The server always names the file network_config.xml, whatever file name
    // the given URL ended in.
    std::string fileName = runtimeData->getOsConfigurationObject()->getConfigurationFileName();
    std::string downloadUrl = runtimeData->getConfigurationFileUrl() + fileName;

    // The download goes into a directory of this run's own (mode 0700), never
    // to a fixed name in a shared directory where another user could plant or
    // swap the file.
    std::string directory = runtimeData->getPrivateDownloadDirectory();
    if (directory.empty()) {
        log()->logError("Unable to create a private directory to download the configuration file to!");
        return false;
    }
    std::string previousPath = runtimeData->getConfigurationFilePath();
    std::string target = StringTools::concatenateFileAndPath(directory, fileName);
    runtimeData->setConfigurationFilePath(target);
    log()->logDebug("Will download the configuration file to : " + target);

    // The flag has two meanings in turn. First it says that the target name is free, either
    // because no file was there or because the old one was deleted; after the request it says
    // whether the whole download succeeded.
    bool downloaded = false;
    if (fileSystem.fileExists(target)) {
        log()->logDebug("A configuration file already exists at the download path.  Will delete it..");
        if (!fileSystem.deleteFile(target)) {
            log()->logError("Unable to delete the old configuration file!  Will not download over it!");
        } else {
            downloaded = true;
        }
    } else {
        downloaded = true;
    }
    // Only a 200 answer carries the configuration: a redirect (which is not followed), an answer
    // without content or an error is a failed source, whatever its body.
    downloaded = downloaded && http.getFileFromWeb(downloadUrl, target, false) && http.getResponseCode() == 200;
    if (!downloaded) {
        log()->logDebug("Unable to download the network configuration from the URL : " + downloadUrl);
        // Nothing of a failed attempt may be taken for the configuration later:
        // no partial file, and the path goes back to what it was.
        if (fileSystem.fileExists(target)) {
            fileSystem.deleteFile(target);
        }
        runtimeData->setConfigurationFilePath(previousPath);
        return false;
    }
    // The checksum is made with a key every copy of the program holds: it tells damage from a
    // whole file, never who wrote it. Only the transport can, and a URL without "https://" goes
    // out as plain HTTP.
    if (!StringTools::startsWith(StringTools::stringToLower(downloadUrl), "https://")) {
        log()->logWarning("The configuration was fetched over plain HTTP: anyone on the network path can read or "
                          "replace it, and its checksum does not prove who wrote it.  Configurations should be "
                          "served over HTTPS only.");
    }
    return true;
}

// Success means a tree with a network in it, stored in the runtime data. The start is announced
// before parsing and success only after the tree is stored; a failure shows in the return value
// and the log.
bool StartupPhase::parseConfiguration()
{
    if (runtimeData == nullptr) {
        log()->logError("Invalid internal state while attempting to parse the configuration!");
        return false;
    }
    ConfigParser parser(runtimeData, runtimeData->getConfigurationFilePath(), "");
    sendNotification(STATUS_PARSING_CONFIGURATION);
    bool parsed = parser.parseConfiguration();
    // A file can parse well and still hold no network. The tree has not been handed to the session
    // yet, so it is deleted here, and the pointer is cleared so that it cannot be reached through
    // the parser.
    if (parsed && !parser.mConfigurationData->mHasNetwork) {
        log()->logError("Unable to use the configuration file '" + runtimeData->getConfigurationFilePath() +
                        "': it holds no <network> element, so it is empty or not a network configuration.  "
                        "Replace it with the network_config.xml file that your organization provides.");
        delete parser.mConfigurationData;
        parser.mConfigurationData = nullptr;
        return false;
    }
    if (parsed) {
        // The session owns the tree from here on. Stored before it is reported: the report starts
        // the branding thread, which reads the server address from it.
        runtimeData->setConfigurationData(parser.mConfigurationData);
        parser.mConfigurationData = nullptr;
        sendNotification(STATUS_PARSING_CONFIGURATION_SUCCESS);
    } else {
        log()->logError("Failed to parse the configuration file.");
    }
    return parsed;
}

// Returns true when the configuration is not valid. The checks must run before the result is asked
// for, and a result other than RESULT_VALID counts as a failure. The tree comes from
// parseConfiguration, which must have succeeded first.
bool StartupPhase::validateConfiguration()
{
    ValidateConfiguration validator(runtimeData, runtimeData->getConfigurationFilePath(), "",
                                    runtimeData->getConfigurationData());
    validator.runValidationChecks();
    if (validator.isConfigurationValid() != ValidateConfiguration::RESULT_VALID) {
        log()->logInfo("Configuration has been tampered with!!!  Sending event.");
        return true;
    }
    return false;
}

// False only reports a missing configuration object. The parse result just decides which line is
// logged, so the session settings stay optional.
bool StartupPhase::loadSessionProperties()
{
    OsConfigurationBase* osConfiguration = runtimeData != nullptr ? runtimeData->getOsConfigurationObject() : nullptr;
    if (osConfiguration == nullptr) {
        log()->logError("Invalid internal state while reading session properties!");
        return false;
    }
    ParseSessionProperties properties(runtimeData);
    if (properties.parse(osConfiguration->getOsSpecificSessionPropertiesPath(), false)) {
        log()->logDebug("The session.properties file was parsed properly.");
    } else {
        log()->logDebug("Unable to parse the session.properties file!  The connection attempt may fail!");
    }
    // A missing or unreadable file never stops the run.
    return true;
}

}  // namespace nrv
