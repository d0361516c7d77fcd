// The worker library's single entry object.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "os/interfacedata.h"
#include "os/interfacesdata.h"
#include "settings/generalconfigurationchangesfactory.h"
#include "worker/credentialformdata.h"
#include "worker/networkconfigurationsdata.h"
#include "worker/unsupportedosdata.h"

#include "util/platformmutex.h"
#include "worker/runtimedata.h"
#include "worker/screendata.h"
#include "worker/tofixdata.h"

namespace nrv {

class LibNrvWorkerCallbacks;
class ConfigurationPhase;
class MutexLocker;
class ContactElement;
class InterfacesData;
class UserInterventionActivity;
class UserInterventionData;
class Logger;
class PhaseBase;

// A process-wide singleton holding the session state, the "Library Access
// Mutex" and the current phase. The user interface calls execute() on its
// worker thread to advance the wizard by one step: the current phase runs until
// it returns something that is not a phase id, and that value goes back as a
// status or an error (see statuseventvalues.h).
//
// The mutex is not recursive: code that runs inside a step must never call an
// operation that takes it. The operations the user interface calls on its own
// thread never wait for it: what the screens read at any moment comes from a
// copy under a lock of its own (ScreenData), and the operations bound to the
// phase that waits for the user refuse, with a warning, while a step runs.
class LibNrvWorker {
public:
    // Null for ever once destroy() has run. Takes no lock: the first call must
    // come before any other thread can make one.
    static LibNrvWorker* getInstance();
    static void destroy();

    LibNrvWorker(const LibNrvWorker&) = delete;
    LibNrvWorker& operator=(const LibNrvWorker&) = delete;

    // One step of the wizard, under the library access mutex.
    int execute();
    bool phaseIs(unsigned long phaseId);
    // A move backwards requested by the user interface; false for a move the
    // current phase does not allow, and while a step runs.
    bool manualPhaseChange(unsigned long target);
    // Back to network selection with a fresh interface inventory, under the
    // library access mutex for the whole run; false while a step runs.
    bool startOver();

    // Set-up (before the first execute()).
    void setAppNameAndVersion(std::string name, std::string version);
    void setCallbackObject(LibNrvWorkerCallbacks* callbacks);

    // Where the configuration comes from. Neither setter takes the mutex: the first
    // execute() sets the default path while it holds it. Both refuse once a
    // configuration has been parsed; setting one clears the other. The getters
    // read the session while no step runs and the screens' copy while one does
    // (the branding thread asks during the start-up step).
    bool setConfigurationFilePath(std::string path);
    std::string getConfigurationFilePath();
    // A URL whose query carries enrollmentGuid, authorizationToken and dpsk has
    // them taken out and stored; the rest, up to the last "/" before the "?",
    // becomes the configuration URL. "nrv://" and "nrvs://" stand for
    // "http://" and "https://".
    bool setConfigurationFileUrl(std::string url);
    std::string getConfigurationFileUrl();

    // Enrolment values and the DPSK. The stored values are masked in every log line. The
    // getters refuse (a warning, then "") while a step runs.
    bool setEnrollmentSystemTokens(std::string guid, std::string token);
    std::string getEnrollmentGuid();
    std::string getAuthorizationToken();
    // text is the DPSK in the program's obfuscated hexadecimal form; false when
    // it is blank or does not decode.
    bool setDpskValue(std::string text);
    // On true the caller owns the new buffer and frees it with free().
    bool getDpskValue(char** buffer, unsigned int& length);

    // Logging through the process log; none of them takes the mutex.
    void log_info(std::string text);
    void log_warning(std::string text);
    void log_error(std::string text);
    void log_debug(std::string text);
    void log_debug_obfuscated(std::string text);

    // Data and choices for the screen of the current phase. Each takes the library access mutex
    // when no step holds it and answers only in its phase; elsewhere, or while a step runs, it
    // logs a warning and gives its fallback. Records are copies that belong to the caller: the
    // phases rebuild their own lists.
    std::unique_ptr<UnsupportedOsData> getOsNotSupportedData();
    std::unique_ptr<NetworkConfigurationsData> getAvailableNetworkConfigurations(bool includeHidden);
    // Outside network selection the name is kept as the pre-set network.
    bool setSelectedNetworkConfiguration(std::string name);
    // In interface selection, and in the configuration phase for its own interface question.
    std::unique_ptr<InterfacesData> getAvailableInterfaces(bool all);
    // Outside interface selection the name is kept as the pre-set interface.
    bool setSelectedInterface(std::string name);
    std::string getUserMessage();
    CredentialFormData getCredentialFormData();
    bool setCredentials(std::string username, std::string password, bool submitOnWindows);
    bool usernameIsValid(std::string username);
    // out is left as it is when the answer is false.
    bool getDecoratedUsername(std::string username, std::string& out);
    int getPreConfigUrlServerResultCode();
    std::unique_ptr<GeneralConfigurationChangesFactory> getDeviceChanges();
    InterfaceData getSelectedInterface();
    bool canChangeCredentials();
    std::string mapVariables(std::string text, bool urlEncode);
    bool sendLogToRemoteServer(std::string comment);

    // Readers of the session and the configuration for the user interface. The phase, the
    // names, the flags, the server URI and the contact texts come from the copy the worker keeps
    // for the screens and never wait. The selected network's name and domain flag and the
    // username are session values a step changes: read under the library access mutex, and
    // refused (a warning, then "" or false) while a step runs. getBaseOptionById waits for a step.
    unsigned int getCurrentPhase();
    bool deviceChangesAvailable();
    int getLoginStyle();
    int getGuiFlags();
    std::string getBaseOptionById(unsigned long id);
    std::string getNetworkName();
    std::string getNetworkWelcomeTitle();
    std::string getNetworkDescription();
    std::string getConfigurationServerAddress();
    std::string getServerUri();
    std::string getSelectedNetworkName();
    std::string getUsername();
    bool getShouldDisableDomainField();

    // The help-desk contact details of the configuration; "" when there are none.
    std::string getContactMessage();
    std::string getContactName();
    std::string getContactEmail();
    std::string getContactPhone();
    std::string getContactUrl();
    std::string getContactIm();

    // Set-up and logging.
    void setPathToExecutable(std::string directory);
    std::string getPathToExecutable();
    // A blank path means the default log file in the log directory.
    bool setLoggingPath(std::string path);
    std::string getLogFilePath();
    std::string getLibraryVersion();
    Logger* getLogger();
    void setDebugLogging(bool on);
    bool enableExcessiveLogging(bool on);
    std::vector<std::string> getLogLines();

    // The configuration phase's screens (phase 500); outside it each answers its fallback.
    // The settings still waiting for a manual fix, in list order.
    std::vector<ToFixData> getSettingsToBeFixed();
    // Re-checks the settings still waiting for a manual fix; true when all are fixed now.
    bool refreshSettingsToFixList();
    // The row's setting index (ToFixData::getSettingIndex), not its id: two settings may share one.
    bool skipOptionalSetting(unsigned settingIndex);
    // A new record owned by the caller, or null.
    UserInterventionData* getUserInterventionData();
    // The worker does not keep the activity.
    bool executeUserInterventionActivity(UserInterventionActivity* activity);

    // Actions. The support file's outcome reaches the user interface only through the callbacks.
    void generateSupportFile(std::string directory);
    // Opens the URL in the desktop's browser; the URL is one argument, never shell text. Neither
    // this nor executeBinary touches the session, so neither waits for a step, and neither waits
    // for what it starts: the window that calls them must stay responsive while a browser runs.
    bool launchBrowser(std::string url);
    // Starts a program (a help link's target from the configuration) as one argument, without a
    // shell, and does not wait for it: 0 once it runs, -1 when it could not be started.
    int executeBinary(std::string program);
    // On true the caller owns the new buffer and frees it with free().
    bool downloadData(std::string url, bool checkCertificate, char** buffer, unsigned int* length);

    // The session state, for the layers that talk to the worker directly.
    RuntimeData* getRuntimeData() { return &runtimeData; }

private:
    // Lets the worker's own tests put the loop into any phase.
    friend class LibNrvWorkerTestAccess;

    LibNrvWorker();
    virtual ~LibNrvWorker();

    bool configureObject();
    int needToMoveToNewPhase(int code);
    // Logs that the run ends here because the program is stopping; ERROR_STOPPED.
    int abandonedForStop();
    // Replaces the current phase by a new one of that id; false for an id
    // that names no phase.
    bool switchToPhase(unsigned long phaseId);

    // Copies what the screens read into screenData; the caller holds the library access mutex.
    // The list of device changes is built again only when a phase was entered.
    void publishScreenData(bool phaseEntered = false);
    // True (after a warning naming the operation) when lock could not be taken because a step
    // holds the library access mutex.
    bool refusedWhileStepRuns(const MutexLocker& lock, const char* operation);

    // The phase change itself; the caller holds the library access mutex.
    bool changePhaseLocked(unsigned long target);
    std::string contactText(std::string ScreenData::Values::*field, const std::string& name);

    bool handleManualChangeFromUserInformation(unsigned long target);
    bool handleManualChangeFromCredentialPhase(unsigned long target);
    bool handleManualChangeFromConfigurationPhase(unsigned long target);
    bool handleManualChangeFromConnectionPhase(unsigned long target);
    bool handleManualChangeFromPostConnectPhase(unsigned long target);

    // The current phase when it is the configuration phase; otherwise the line as a warning and null.
    ConfigurationPhase* configurationPhaseOrWarn(const char* line);

    bool parseConfigurationFileUrl(std::string url);
    bool getKeyValueFromString(std::string text, std::string& key, std::string& value);
    void storeVariableIfNeeded(std::string key, std::string value);

    RuntimeData runtimeData;
    bool initialised;
    PlatformMutex libraryAccessMutex;
    PhaseBase* currentPhase;
    ScreenData screenData;
};

}  // namespace nrv
