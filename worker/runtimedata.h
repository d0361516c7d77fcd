// The one session state of the worker library.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace nrv {

class BlobObject;
class LibNrvWorkerCallbacks;
class NetworkElement;
class NetworkItemElement;
class OsConfigurationBase;
class ProfileElement;
class NetworkInterfaceData;
class OsInterfacesBase;
class OsVersionBase;
class OsVersionData;

// Owned by value by the worker; every phase, handler, helper and platform
// object gets a non-owning pointer to it. No lock of its own: the worker's
// library access mutex serialises its users, except that the logger reads the
// callback pointer and the application name from whatever thread logs.
//
// Texts are copied in and out by value. Owned pointers handed to a setter pass
// into the session's ownership; getters lend them out.
class RuntimeData {
public:
    RuntimeData();
    ~RuntimeData();

    RuntimeData(const RuntimeData&) = delete;
    RuntimeData& operator=(const RuntimeData&) = delete;

    // Opens the process log at the logger path with this session's application
    // name and version, then lets the logger reach this session (callbacks).
    // False when no log file could be opened; the log goes on in memory.
    bool createLogger();

    void setLoggerPathAndFilename(std::string path);  // backslashes become "/"
    std::string getLoggerPathAndFilename();

    void setCallbacks(LibNrvWorkerCallbacks* callbacks);
    LibNrvWorkerCallbacks* getCallbacks();  // null while no user interface registered

    void setAppNameAndVersion(std::string name, std::string version);
    std::string getAppName();
    std::string getAppVersion();
    std::string getLibraryVersion();

    void setUsername(std::string username);
    std::string getUsername();
    void setPassword(std::string password);
    std::string getPassword();
    void setDomain(std::string domain);
    std::string getDomain();

    void setEnrollmentId(std::string id);
    std::string getEnrollmentId();
    void setAuthorizationToken(std::string token);
    std::string getAuthorizationToken();

    void setSubmitOnWindows(bool submit);
    bool getSubmitOnWindows();
    void setOnChainedNetwork(bool chained);
    bool getOnChainedNetwork();

    void setPemFormattedUserCert(std::string pem);
    std::string getPemFormattedUserCert();
    // Also masks the identity in every later log line as "[UserCertIdentity]".
    void setUserCertIdentity(std::string identity);
    std::string getUserCertIdentity();
    void setUserCertThumbprint(std::string thumbprint);
    std::string getUserCertThumbprint();
    void setUserCertChain(std::string chain);
    std::string getUserCertChain();
    void setCaCertInstallPath(std::string path);
    std::string getCaCertInstallPath();
    void setUserCertInstallPath(std::string path);
    std::string getUserCertInstallPath();
    void setUserPrivateKeyInstallPath(std::string path);
    std::string getUserPrivateKeyInstallPath();
    void setSuggestedCertName(std::string name);
    std::string getSuggestedCertName();
    // The password the enrolled private key is encrypted with: a slot of its own, since the
    // user's password still serves every profile that is not EAP-TLS.
    void setUserPrivateKeyPassword(std::string password);
    std::string getUserPrivateKeyPassword();
    // Forgets everything an enrolment stored (certificate, chain, identity, thumbprint, key, key
    // password, installed paths, store choice): it belongs to the network it was made for. The
    // installed files stay, since that network's profile names them.
    void forgetEnrolment();

    // Platform objects, made on first use and owned here; never null.
    OsVersionBase* getOsVersionObject();
    OsInterfacesBase* getOsInterfacesObject();
    // Drops the interface object so that the next use makes a fresh one.
    void clearOsInterfacesObject();
    // Hands in an interface object (owned from now on) in place of the platform's own, releasing
    // the one kept before; for platforms whose interface layer is made elsewhere, and for tests.
    void setOsInterfacesObject(OsInterfacesBase* interfaces);
    // The cached OS facts, gathered on the first call; null (and asked again next time) when the
    // platform has none.
    OsVersionData* getOsVersionData();

    // Keeps its own copy of the record; a copy stored before is released by the caller that
    // replaces or clears the selection.
    void setSelectedInterface(NetworkInterfaceData* record);
    NetworkInterfaceData* getSelectedInterface();  // may be null

    void setConfigurationFilePath(std::string path);
    std::string getConfigurationFilePath();

    // The DPSK bytes; the session takes ownership and releases a DPSK stored
    // before. The value is masked in every later log line.
    void setDpsk(BlobObject* dpsk);
    BlobObject* getDpsk();  // may be null

    // A malloc'ed key buffer; the session frees it.
    void setUserPrivateKey(void* key);
    char* getUserPrivateKey();
    // An OpenSSL EVP_PKEY of the platform's certificate code. With a release function the session
    // owns it: a key replaced by another and the key held at the end are passed to that function.
    void setUserOpenSslPrivateKey(void* key, void (*release)(void*) = nullptr);
    void* getUserOpenSslPrivateKey();

    // Always ends in "/", with backslashes turned into "/".
    void setPathToExecutable(std::string path);
    std::string getPathToExecutable();

    // A URL beginning with "nrv" has "nrv://" and "nrvs://" turned into
    // "http://" and "https://".
    void setConfigurationFileUrl(std::string url);
    std::string getConfigurationFileUrl();

    // The session owns the tree. A tree replaced by a newer one (a restart
    // parses the configuration again) is kept until the session ends, since
    // cached setting handlers may still point into it; the selected network
    // item and profile are cleared with the replacement.
    void setConfigurationData(NetworkElement* root);
    NetworkElement* getConfigurationData();  // null before parsing
    // Called on the storing thread each time a tree is stored, before the storer reports it: the
    // worker refreshes what the screens read from other threads.
    void setConfigurationStoredListener(std::function<void()> listener);
    // Selecting another network item, or none, leaves the one before: what the platform put off
    // for it until it connected is dropped (or, when a chain goes on to its next network, waits
    // for the chain's last one), and its enrolment is forgotten.
    void setSelectedNetworkItem(NetworkItemElement* item, bool chainGoesOn = false);
    NetworkItemElement* getSelectedNetworkItem();
    void setSelectedProfile(ProfileElement* profile);
    ProfileElement* getSelectedProfile();

    // Made by the constructor, owned here; never null.
    OsConfigurationBase* getOsConfigurationObject();
    // Hands in a configuration object (owned from now on) in place of the platform's own, releasing
    // the one kept before; for tests. The interface layer held at that moment must not hold
    // subscriptions on the released object's signal listener.
    void setOsConfigurationObject(OsConfigurationBase* configuration);

    // Made once and then fixed; "" while the platform cannot answer.
    std::string getClientId();
    std::string getSessionId();

    // A directory of this run's own (mode 0700, made on first use under the
    // temporary directory) for downloaded files; removed with its files when
    // the session ends. "" when it cannot be made.
    std::string getPrivateDownloadDirectory();

    // Public flags written and read directly by the phases that own them.
    bool clockCheckDone = false;
    bool preConfigUrlValidated = false;
    bool installToMachineStore = false;
    std::string preSetNetworkName;
    std::string preSetInterfaceName;

    // Credentials given before the credential phase (the command line); the credential phase
    // offers them once in place of the form. Both are masked in every later log line as
    // "[Removed]" from the moment they are held.
    void setPreSetCredentials(std::string username, std::string password);
    std::string getPreSetUsername();
    std::string getPreSetPassword();
    void clearPreSetCredentials();

    // The default user name and password of each network item as the configuration wrote them,
    // kept when interface selection first fills their variables in, so that a later selection
    // (the user went back and chose another interface) maps them afresh.
    std::map<NetworkItemElement*, std::pair<std::string, std::string>> unmappedDefaultCredentials;

private:
    // Called by the constructor: puts the per-session values to their start.
    void resetSessionData();

    std::string username;
    std::string password;
    std::string preSetUsername;
    std::string preSetPassword;
    std::string domain;
    std::string enrollmentId;
    std::string authorizationToken;
    std::string loggerPathAndFilename = "/tmp/Vantrel.log";
    std::atomic<LibNrvWorkerCallbacks*> callbacks{nullptr};  // not owned; set under the logger's lock
    std::string appName;
    std::string appVersion;
    std::string libraryVersion = "804";
    bool submitOnWindows = true;
    bool onChainedNetwork = false;
    std::string pemFormattedUserCert;
    std::string userCertIdentity;
    std::string userCertThumbprint;
    std::string userCertChain;
    std::string caCertInstallPath;
    std::string userCertInstallPath;
    std::string userPrivateKeyInstallPath;
    std::string suggestedCertName;
    std::string userPrivateKeyPassword;
    std::string configurationFilePath;
    NetworkInterfaceData* selectedInterface = nullptr;  // owned copy
    OsVersionData* osVersionData = nullptr;             // owned
    OsVersionBase* osVersion = nullptr;                 // owned, made on first use
    OsInterfacesBase* osInterfaces = nullptr;           // owned, made on first use
    BlobObject* dpsk = nullptr;                         // owned
    OsConfigurationBase* osConfiguration = nullptr;     // owned
    std::string clientId;
    std::string sessionId;
    char* userPrivateKey = nullptr;                     // owned, malloc'ed
    void* userOpenSslPrivateKey = nullptr;              // owned when a release function is set
    void (*userOpenSslPrivateKeyRelease)(void*) = nullptr;
    NetworkElement* configurationData = nullptr;        // owned
    std::vector<NetworkElement*> supersededConfigurations;  // owned, see setConfigurationData
    std::function<void()> configurationStoredListener;
    NetworkItemElement* selectedNetworkItem = nullptr;  // points into one of the trees above
    ProfileElement* selectedProfile = nullptr;          // points into one of the trees above
    std::string configurationFileUrl;
    std::string pathToExecutable = "./";
    std::string privateDownloadDirectory;
    bool registeredWithLogger = false;  // createLogger handed this session to the logger
};

}  // namespace nrv
