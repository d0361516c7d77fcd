/*
 * Holds the state that the phases of one run share, and owns the platform objects, key material
 * and configuration trees behind it. Text is copied in and out, while owned pointers are lent to
 * callers. The configuration object is the root of the platform side: the interface layer, the
 * client id and the session id are all obtained through it. Selecting another network item first
 * tells that object to leave the old network and then drops the enrolment, and replacing the
 * configuration tree sets off the same steps. Destruction follows a fixed order, because the owned
 * objects refer to one another.
 */
#include "worker/runtimedata.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>

#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "config/networkelement.h"
#include "linux/osconfiguration.h"
#include "linux/osfilesystemutils.h"
#include "linux/osversion.h"
#include "util/blobobject.h"
#include "os/networkinterfacedata.h"
#include "os/osinterfacesbase.h"
#include "os/osversiondata.h"
#include "util/logger.h"
#include "util/stringtools.h"

namespace nrv {

namespace {

// Markers that stand in the log for the per-session secrets.
const char* const kEnrollmentGuidMarker = "[EnrollmentGuid]";
const char* const kAuthorizationTokenMarker = "[AuthorizationToken]";
const char* const kDpskMarker = "[DPSK]";

// Overwrites a secret before its memory is given back.
void wipe(std::string& secret)
{
    if (!secret.empty()) {
        // A plain fill of memory that is about to be given up may be dropped as a dead store;
        // OPENSSL_cleanse is made to stay. It has to run before clear(), which sets the size to
        // zero.
        OPENSSL_cleanse(&secret[0], secret.size());
    }
    secret.clear();
}

// Removes the run's private download directory with the files in it. Only
// entries that are not directories are unlinked, and links are never followed.
void removePrivateDirectory(const std::string& path)
{
    if (path.empty()) {
        return;
    }
    // If the directory cannot be opened, the loop is skipped but rmdir is still tried, and its
    // failure is logged.
    if (DIR* directory = opendir(path.c_str())) {
        while (struct dirent* entry = readdir(directory)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            struct stat info;
            // Both calls work relative to the open directory, so the entry tested and the entry
            // removed are looked up in the same place even if the path is renamed meanwhile. A
            // symbolic link counts as a non-directory here and is itself unlinked, leaving its
            // target alone.
            if (fstatat(dirfd(directory), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(info.st_mode)) {
                unlinkat(dirfd(directory), name.c_str(), 0);
            }
        }
        closedir(directory);
    }
    // rmdir accepts only an empty directory, so a subdirectory passed over by the loop makes it
    // fail: the directory then stays and a warning is logged.
    if (rmdir(path.c_str()) != 0) {
        Logger::getInstance()->logWarning("Unable to remove the download directory '" + path + "'.");
    }
}

}  // namespace

// The member initialisers have run before this body starts, so the platform object, which is given
// a pointer to this session, finds initialised members.
RuntimeData::RuntimeData()
{
    resetSessionData();
    // The platform configuration object exists from construction on.
    getOsConfigurationObject();
}

RuntimeData::~RuntimeData()
{
    // A session that never called createLogger must not unhook whichever session the process-wide
    // logger currently holds.
    if (registeredWithLogger) {
        // Nothing may reach this session through the logger once it starts
        // going; this waits for a line being handed to it.
        Logger::getInstance()->setRuntimeData(nullptr);
    }
    delete dpsk;
    dpsk = nullptr;
    wipe(userPrivateKeyPassword);
    // The buffer comes from malloc, so it goes back through free and not delete. A null pointer is
    // fine here.
    std::free(userPrivateKey);
    userPrivateKey = nullptr;
    // Null makes the setter pass the held key to its release function. A key stored without such a
    // function is only forgotten.
    setUserOpenSslPrivateKey(nullptr);
    delete selectedInterface;
    selectedInterface = nullptr;
    delete osVersionData;
    osVersionData = nullptr;
    delete osVersion;
    osVersion = nullptr;
    // The interface layer holds the proxies that subscribed to the listener the
    // configuration object owns: it goes first.
    delete osInterfaces;
    osInterfaces = nullptr;
    delete osConfiguration;
    osConfiguration = nullptr;
    // The platform objects (their setting handlers) went first: they may point into the trees.
    selectedNetworkItem = nullptr;
    selectedProfile = nullptr;
    delete configurationData;
    configurationData = nullptr;
    // These are the trees that setConfigurationData replaced during the run. They wait until here
    // because the platform objects deleted above could still point into them.
    for (NetworkElement* superseded : supersededConfigurations) {
        delete superseded;
    }
    supersededConfigurations.clear();
    callbacks = nullptr;
    // Does nothing when no download directory was ever made, as the path is then empty.
    removePrivateDirectory(privateDownloadDirectory);
}

// Covers plain values only. The owned pointers, enrolment id, authorization token and pre-set
// credentials are left as they are, so calling this on a used session would not turn it into a
// fresh one.
void RuntimeData::resetSessionData()
{
    submitOnWindows = true;
    onChainedNetwork = false;
    username.clear();
    password.clear();
    domain.clear();
    pemFormattedUserCert.clear();
    userCertChain.clear();
    userCertIdentity.clear();
    userCertThumbprint.clear();
    configurationFilePath.clear();
    preConfigUrlValidated = false;
    userCertInstallPath.clear();
    userPrivateKeyInstallPath.clear();
    suggestedCertName.clear();
    configurationFileUrl.clear();
    clientId.clear();
    sessionId.clear();
}

bool RuntimeData::createLogger()
{
    Logger* logger = Logger::getInstance();
    bool created = logger->create(loggerPathAndFilename, appName, appVersion);
    // Registration happens even if create() failed, because the log then goes on in memory and its
    // lines can still reach the callbacks. The flag tells the destructor to undo it.
    logger->setRuntimeData(this);
    registeredWithLogger = true;
    return created;
}

void RuntimeData::setLoggerPathAndFilename(std::string path)
{
    loggerPathAndFilename = StringTools::normalizeSlashes(path);
}

std::string RuntimeData::getLoggerPathAndFilename()
{
    return loggerPathAndFilename;
}

void RuntimeData::setCallbacks(LibNrvWorkerCallbacks* newCallbacks)
{
    // The logger hands lines to the callbacks under its lock, on any thread:
    // swapping them under that lock waits for a line being handed out.
    Logger::getInstance()->changeCallbacks([&] { callbacks = newCallbacks; });
}

LibNrvWorkerCallbacks* RuntimeData::getCallbacks()
{
    return callbacks;
}

void RuntimeData::setAppNameAndVersion(std::string name, std::string version)
{
    appName = name;
    appVersion = version;
}

std::string RuntimeData::getAppName()
{
    return appName;
}

std::string RuntimeData::getAppVersion()
{
    return appVersion;
}

std::string RuntimeData::getLibraryVersion()
{
    return libraryVersion;
}

void RuntimeData::setUsername(std::string value)
{
    username = value;
}

std::string RuntimeData::getUsername()
{
    return username;
}

void RuntimeData::setPassword(std::string value)
{
    password = value;
}

std::string RuntimeData::getPassword()
{
    return password;
}

void RuntimeData::setPreSetCredentials(std::string name, std::string secret)
{
    // Masks are registered before the values are stored. An empty name or secret registers no mask
    // but is still stored, so one of the two can be given alone and replaces whatever was held
    // before.
    if (!StringTools::stringIsEmpty(name)) {
        Logger::getInstance()->banishLogin(name);
    }
    if (!StringTools::stringIsEmpty(secret)) {
        Logger::getInstance()->banish(secret, "[Removed]");
    }
    preSetUsername = name;
    preSetPassword = secret;
}

std::string RuntimeData::getPreSetUsername()
{
    return preSetUsername;
}

std::string RuntimeData::getPreSetPassword()
{
    return preSetPassword;
}

// Drops the values so that they are not offered a second time. The masks registered with the
// logger are not withdrawn here.
void RuntimeData::clearPreSetCredentials()
{
    preSetUsername.clear();
    preSetPassword.clear();
}

void RuntimeData::setDomain(std::string value)
{
    domain = value;
}

std::string RuntimeData::getDomain()
{
    return domain;
}

void RuntimeData::setEnrollmentId(std::string value)
{
    enrollmentId = value;
    // Masked from the moment it is held, in plain and URL-encoded form.
    if (!StringTools::stringIsEmpty(value)) {
        Logger::getInstance()->banish(value, kEnrollmentGuidMarker);
    }
}

std::string RuntimeData::getEnrollmentId()
{
    return enrollmentId;
}

// A later token adds a mask of its own; the mask for the earlier token is not withdrawn here.
void RuntimeData::setAuthorizationToken(std::string value)
{
    authorizationToken = value;
    if (!StringTools::stringIsEmpty(value)) {
        Logger::getInstance()->banish(value, kAuthorizationTokenMarker);
    }
}

std::string RuntimeData::getAuthorizationToken()
{
    return authorizationToken;
}

void RuntimeData::setSubmitOnWindows(bool value)
{
    submitOnWindows = value;
}

bool RuntimeData::getSubmitOnWindows()
{
    return submitOnWindows;
}

void RuntimeData::setOnChainedNetwork(bool value)
{
    onChainedNetwork = value;
}

bool RuntimeData::getOnChainedNetwork()
{
    return onChainedNetwork;
}

void RuntimeData::setPemFormattedUserCert(std::string value)
{
    pemFormattedUserCert = value;
}

std::string RuntimeData::getPemFormattedUserCert()
{
    return pemFormattedUserCert;
}

void RuntimeData::setUserCertIdentity(std::string identity)
{
    userCertIdentity = identity;
    Logger::getInstance()->banishName(identity, "[UserCertIdentity]");
}

std::string RuntimeData::getUserCertIdentity()
{
    return userCertIdentity;
}

void RuntimeData::setUserCertThumbprint(std::string value)
{
    userCertThumbprint = value;
}

std::string RuntimeData::getUserCertThumbprint()
{
    return userCertThumbprint;
}

void RuntimeData::setUserCertChain(std::string value)
{
    userCertChain = value;
}

std::string RuntimeData::getUserCertChain()
{
    return userCertChain;
}

void RuntimeData::setCaCertInstallPath(std::string value)
{
    // Not among the values forgetEnrolment clears, so this path survives a change of network item.
    caCertInstallPath = value;
}

std::string RuntimeData::getCaCertInstallPath()
{
    return caCertInstallPath;
}

void RuntimeData::setUserCertInstallPath(std::string value)
{
    userCertInstallPath = value;
}

std::string RuntimeData::getUserCertInstallPath()
{
    return userCertInstallPath;
}

void RuntimeData::setUserPrivateKeyInstallPath(std::string value)
{
    userPrivateKeyInstallPath = value;
}

std::string RuntimeData::getUserPrivateKeyInstallPath()
{
    return userPrivateKeyInstallPath;
}

void RuntimeData::setSuggestedCertName(std::string value)
{
    suggestedCertName = value;
}

std::string RuntimeData::getSuggestedCertName()
{
    return suggestedCertName;
}

void RuntimeData::setUserPrivateKeyPassword(std::string value)
{
    // The old password is overwritten first, because assigning a new one could release its buffer
    // with the text still in it. Passing an empty string is therefore the way to erase the
    // password, as forgetEnrolment does.
    wipe(userPrivateKeyPassword);
    // Moved, not copied: no second copy of the secret is freed unwiped.
    userPrivateKeyPassword = std::move(value);
}

std::string RuntimeData::getUserPrivateKeyPassword()
{
    return userPrivateKeyPassword;
}

void RuntimeData::forgetEnrolment()
{
    // Only the log line depends on this test. The clearing below is unconditional, so a partly
    // stored enrolment, such as an install path without a certificate, is dropped as well.
    if (!StringTools::stringIsEmpty(pemFormattedUserCert) || userPrivateKey != nullptr) {
        Logger::getInstance()->logDebug("Forgetting the client certificate enrolled for the network before.");
    }
    pemFormattedUserCert.clear();
    // Cleared directly and not through setUserCertIdentity, which would hand an empty name to the
    // logger for masking.
    userCertIdentity.clear();
    userCertThumbprint.clear();
    userCertChain.clear();
    userCertInstallPath.clear();
    userPrivateKeyInstallPath.clear();
    // The store choice belongs to the enrolment too; left at true, it would carry over to the next
    // network's certificate.
    installToMachineStore = false;
    setUserPrivateKeyPassword(std::string());
    // Given null, both key setters let go of what they hold: the buffer through free, the OpenSSL
    // key through the release function stored with it, if there is one.
    setUserPrivateKey(nullptr);
    setUserOpenSslPrivateKey(nullptr);
}

void RuntimeData::setConfigurationFilePath(std::string path)
{
    configurationFilePath = path;
}

std::string RuntimeData::getConfigurationFilePath()
{
    return configurationFilePath;
}

OsVersionBase* RuntimeData::getOsVersionObject()
{
    // Creation on first use has no guard of its own and relies on the worker's library access
    // mutex.
    if (osVersion == nullptr) {
        osVersion = new OsVersion(this);
    }
    return osVersion;
}

OsInterfacesBase* RuntimeData::getOsInterfacesObject()
{
    // The platform makes it; until then it is whatever setOsInterfacesObject handed in.
    if (osInterfaces == nullptr) {
        // Going through the configuration object lets the platform choose the type of the
        // interface layer. A null result is not final, as the next call asks again.
        OsConfigurationBase* configuration = getOsConfigurationObject();
        osInterfaces = configuration != nullptr ? configuration->createOsInterfacesObject() : nullptr;
    }
    return osInterfaces;
}

void RuntimeData::setOsInterfacesObject(OsInterfacesBase* interfaces)
{
    // Without this test, handing in the object already held would delete it and then keep a
    // dangling pointer.
    if (interfaces == osInterfaces) {
        return;
    }
    delete osInterfaces;
    // Null is accepted: the next getOsInterfacesObject then makes the platform's own layer.
    osInterfaces = interfaces;
}

void RuntimeData::clearOsInterfacesObject()
{
    if (osInterfaces == nullptr) {
        return;
    }
    Logger::getInstance()->logDebug("Clearing our OS interfaces object.");
    delete osInterfaces;
    osInterfaces = nullptr;
}

OsVersionData* RuntimeData::getOsVersionData()
{
    if (osVersionData != nullptr) {
        return osVersionData;
    }
    Logger::getInstance()->logDebug("No OS version data has been cached.  Will gather data and cache it.");
    // The record returned here becomes the session's, and the destructor deletes it.
    osVersionData = getOsVersionObject()->getVersionData();
    if (osVersionData == nullptr) {
        Logger::getInstance()->logError("No OS data was returned from the OS specific driver!");
    }
    return osVersionData;
}

void RuntimeData::setSelectedInterface(NetworkInterfaceData* record)
{
    // The record is copied, so the caller may free or change its own afterwards. The pointer is
    // simply overwritten: a caller that replaces a selection has to fetch the old copy with
    // getSelectedInterface beforehand in order to release it.
    selectedInterface = record != nullptr ? new NetworkInterfaceData(*record) : nullptr;
}

NetworkInterfaceData* RuntimeData::getSelectedInterface()
{
    return selectedInterface;
}

void RuntimeData::setDpsk(BlobObject* value)
{
    // Setting the blob already held must not delete it, as the session would go on using freed
    // memory.
    if (value != dpsk) {
        // A DPSK from session.properties replaces one from the command line or
        // the URL; the earlier blob is released rather than lost.
        delete dpsk;
        dpsk = value;
    }
    // Also reached when the same blob is set again, so a blob whose content has changed can be
    // masked anew that way. A null or empty one registers nothing.
    if (dpsk != nullptr && !StringTools::stringIsEmpty(dpsk->toString())) {
        Logger::getInstance()->banish(dpsk->toString(), kDpskMarker);
    }
}

BlobObject* RuntimeData::getDpsk()
{
    return dpsk;
}

void RuntimeData::setUserPrivateKey(void* key)
{
    // The pointer is typed void* but must come from malloc, since it ends in free. Passing the
    // buffer already held changes nothing; freeing it would leave the session with a dead pointer.
    if (key != userPrivateKey) {
        std::free(userPrivateKey);
        userPrivateKey = static_cast<char*>(key);
    }
}

char* RuntimeData::getUserPrivateKey()
{
    return userPrivateKey;
}

void RuntimeData::setUserOpenSslPrivateKey(void* key, void (*release)(void*))
{
    // A key is released only if it is really being replaced and came with a release function. For
    // example, with key A held together with function f, storing key B without a function calls
    // f(A); B is then only borrowed and will not be released here.
    if (key != userOpenSslPrivateKey && userOpenSslPrivateKeyRelease != nullptr && userOpenSslPrivateKey != nullptr) {
        userOpenSslPrivateKeyRelease(userOpenSslPrivateKey);
    }
    userOpenSslPrivateKey = key;
    // The function always belongs to the key just stored, even when the key itself is unchanged.
    // Storing the held key again without a function thus hands ownership back to the caller.
    userOpenSslPrivateKeyRelease = release;
}

void* RuntimeData::getUserOpenSslPrivateKey()
{
    return userOpenSslPrivateKey;
}

void RuntimeData::setPathToExecutable(std::string path)
{
    pathToExecutable = path;
    // The slash is added before backslashes are converted: "bin\tools" becomes "bin\tools/" and
    // then "bin/tools/". A path already ending in "/" gets no second one.
    if (!StringTools::endsWith(pathToExecutable, "/")) {
        pathToExecutable += "/";
    }
    pathToExecutable = StringTools::normalizeSlashes(pathToExecutable);
}

std::string RuntimeData::getPathToExecutable()
{
    return pathToExecutable;
}

void RuntimeData::setConfigurationFileUrl(std::string url)
{
    configurationFileUrl = url;
    Logger::getInstance()->logDebug("URL passed in : " + url);
    if (StringTools::startsWith(configurationFileUrl, "nrv")) {
        configurationFileUrl = StringTools::replaceInString(configurationFileUrl, "nrv://", "http://", false, true);
        configurationFileUrl = StringTools::replaceInString(configurationFileUrl, "nrvs://", "https://", false, true);
    }
    Logger::getInstance()->logDebug("URL after processing : " + configurationFileUrl);
}

std::string RuntimeData::getConfigurationFileUrl()
{
    return configurationFileUrl;
}

void RuntimeData::setConfigurationData(NetworkElement* root)
{
    // Storing the current tree again must not put it on the superseded list, or the destructor
    // would delete it twice. The listener is not called in this case either.
    if (root == configurationData) {
        return;
    }
    if (configurationData != nullptr) {
        // Cached setting handlers and the selection may still point into the
        // old tree: keep it alive, and make the next network selection start
        // from nothing.
        supersededConfigurations.push_back(configurationData);
        // Uses the setter and not a plain assignment, so that the platform leaves the old network
        // and the enrolment is forgotten. The flag keeps its default of false, which means no
        // chain goes on across a change of tree.
        setSelectedNetworkItem(nullptr);
        selectedProfile = nullptr;
    }
    configurationData = root;
    // Runs after the new tree is in place, so a listener that asks for the configuration gets the
    // new one. Calling an empty std::function would throw, hence the test.
    if (configurationStoredListener) {
        configurationStoredListener();
    }
}

NetworkElement* RuntimeData::getConfigurationData()
{
    return configurationData;
}

void RuntimeData::setConfigurationStoredListener(std::function<void()> listener)
{
    configurationStoredListener = std::move(listener);
}

void RuntimeData::setSelectedNetworkItem(NetworkItemElement* item, bool chainGoesOn)
{
    // Selecting the same item again keeps its enrolment and whatever the platform has put off for
    // it.
    if (item != selectedNetworkItem) {
        // First, while the enrolment still names the files installed for the network left.
        if (osConfiguration != nullptr) {
            osConfiguration->leaveNetwork(chainGoesOn);
        }
        // A client certificate enrolled for one network must never reach another network's
        // profile (whose authentication would then fail).
        forgetEnrolment();
    }
    // Assigned last, so getSelectedNetworkItem still returns the network being left while
    // leaveNetwork runs.
    selectedNetworkItem = item;
}

NetworkItemElement* RuntimeData::getSelectedNetworkItem()
{
    return selectedNetworkItem;
}

void RuntimeData::setSelectedProfile(ProfileElement* profile)
{
    // A change of profile alone leaves the enrolment in place; only a change of network item drops
    // it.
    selectedProfile = profile;
}

ProfileElement* RuntimeData::getSelectedProfile()
{
    return selectedProfile;
}

OsConfigurationBase* RuntimeData::getOsConfigurationObject()
{
    // The constructor's call takes this branch; later calls normally find the object already
    // there.
    if (osConfiguration == nullptr) {
        osConfiguration = new OsConfiguration(this);
    }
    return osConfiguration;
}

void RuntimeData::setOsConfigurationObject(OsConfigurationBase* configuration)
{
    // Ignoring null keeps the rule that the session always has a configuration object. Ignoring
    // the object already held avoids deleting what is about to be stored.
    if (configuration == nullptr || configuration == osConfiguration) {
        return;
    }
    delete osConfiguration;
    osConfiguration = configuration;
}

std::string RuntimeData::getClientId()
{
    // Only a non-empty answer counts as cached: as long as the platform returns "", each call asks
    // it again.
    if (StringTools::stringIsEmpty(clientId)) {
        OsConfigurationBase* configuration = getOsConfigurationObject();
        if (configuration == nullptr) {
            return "";
        }
        clientId = configuration->getClientId();
    }
    return clientId;
}

std::string RuntimeData::getSessionId()
{
    // The id has to be kept once made, since the fallback below depends on the current time and
    // would give a different id at a later call.
    if (StringTools::stringIsEmpty(sessionId)) {
        OsConfigurationBase* configuration = getOsConfigurationObject();
        if (configuration == nullptr) {
            return "";
        }
        if (configuration->useOsSpecificSessionId()) {
            sessionId = configuration->getOsSpecificSessionId();
        } else {
            // The fallback joins the time in seconds and a random number as text. A time of 1000
            // and a random number of 42, for instance, give "100042".
            time_t now = time(nullptr);
            srand(static_cast<unsigned int>(now));
            sessionId = StringTools::stringFromLonglong(static_cast<long long>(now)) + StringTools::fromInt(rand());
        }
    }
    return sessionId;
}

std::string RuntimeData::getPrivateDownloadDirectory()
{
    if (!privateDownloadDirectory.empty()) {
        return privateDownloadDirectory;
    }
    OsFileSystemUtils fileSystem;
    std::string name = OsFileSystemUtilsBase::makeSafeFileName(appName);
    // Happens when the application name is unset or has no usable characters left. Without a
    // fallback the directory name would begin with the dash of the pattern.
    if (name.empty()) {
        name = "Vantrel";
    }
    std::string pattern = StringTools::concatenateFileAndPath(fileSystem.getTemporaryDirectory(), name + "-XXXXXX");
    // mkdtemp replaces the six X characters in place, so it needs a writable, terminated buffer.
    // With a name of "App", the pattern ending in "App-XXXXXX" might come back ending in
    // "App-a1B2c3".
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the directory with mode 0700 under a fresh name.
    if (mkdtemp(buffer.data()) == nullptr) {
        Logger::getInstance()->logError("Unable to create a private download directory from '" + pattern + "'.");
        return "";
    }
    // Stored only on success: after a failure the next call tries again, and the destructor has
    // nothing to remove.
    privateDownloadDirectory = buffer.data();
    return privateDownloadDirectory;
}

}  // namespace nrv
