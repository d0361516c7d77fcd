// The one object through which the QML screens reach the worker library.
#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantList>

#include "app/appcallback.h"

class QJSEngine;
class QPixmap;
class QQmlEngine;
class UiCredentialFormData;
class UiGeneralConfigurationChanges;
class UiInterfaceData;
class UiInterfacesData;
class UiNetworkConfigurationsData;
class UiUnsupportedOsData;
class UiUserInterventionActivity;
class UiUserInterventionData;

namespace nrv {
class LibNrvWorker;
class ThreadedWorker;
}  // namespace nrv

// A process-wide singleton published to QML as LibNrvWorkerApi. It owns the
// worker thread, the object living on it and the callback object, and relays
// every report of the worker as one of its own signals, so QML only ever
// connects here. Everything but setSuccessText runs on the GUI thread.
class LibNrvWorkerInterface : public QObject {
    Q_OBJECT
    // True from a request that runs a step (or writes the support file, or
    // re-checks the settings to fix) until the worker thread hands control
    // back; the screens offer Start Over and Back only while it is false.
    Q_PROPERTY(bool stepRunning READ stepRunning NOTIFY stepRunningChanged)
public:
    static LibNrvWorkerInterface* getInstance();
    // The QML singleton factory; also installs the "branding" image provider.
    static QObject* getQmlInstance(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Stops the worker thread and releases the worker objects and the branding
    // pixmap while the application object still exists (at aboutToQuit).
    void teardown();

    // Another thread that calls into the worker library (a branding load)
    // while it runs: it is joined before the worker is destroyed. False once
    // the worker is being stopped; the thread must not start then.
    bool addWorkerUser(QThread* thread);
    void removeWorkerUser(QThread* thread);

    // Where createWorkerThread opens the log; empty (the default) chooses the
    // worker's default log file.
    void setLogFileForWorker(const QString& path) { logFileForWorker = path; }

    // Reads these arguments (the program path first) as the command line.
    bool parseCommandLine(const QStringList& arguments);

    nrv::ThreadedWorker* workerObject() { return threadedWorker; }
    QThread* workerThreadObject() { return &workerThread; }

    // Worker thread and logging.
    Q_INVOKABLE bool createWorkerThread();
    Q_INVOKABLE void shutdownThread();
    Q_INVOKABLE void logInfo(QString line);
    Q_INVOKABLE void logWarning(QString line);
    Q_INVOKABLE void logError(QString line);
    Q_INVOKABLE void logDebug(QString line);
    Q_INVOKABLE void logDebugObfuscated(QString line);
    Q_INVOKABLE QStringList getExistingLogLines();
    Q_INVOKABLE QVariantList getSettingsToBeFixed();
    Q_INVOKABLE bool parseCommandLineParameters();

    bool stepRunning() const { return pendingRequests > 0; }

    // Requests run on the worker thread.
    Q_INVOKABLE void execute();
    Q_INVOKABLE void generateSupportFile(QString destPath);
    Q_INVOKABLE void refreshSettingsToFix();
    Q_INVOKABLE void setDebugLogging(bool enabled);
    Q_INVOKABLE void setExcessiveLogging(bool enabled);

    // Text getters.
    Q_INVOKABLE QString getConfigurationFilePath();
    Q_INVOKABLE QString getConfigurationFileUrl();
    Q_INVOKABLE QString getServerUri();
    Q_INVOKABLE QString getSelectedNetworkName();
    Q_INVOKABLE QString getUsername();
    Q_INVOKABLE QString getEnrollmentGuid();
    Q_INVOKABLE QString getAuthorizationToken();
    Q_INVOKABLE QString getUserMessage();
    Q_INVOKABLE QString getHelpDeskPhone();
    Q_INVOKABLE QString getHelpDeskMessage();
    Q_INVOKABLE QString getHelpDeskName();
    Q_INVOKABLE QString getHelpDeskEmail();
    Q_INVOKABLE QString getHelpDeskIM();
    Q_INVOKABLE QString getHelpDeskUrl();
    Q_INVOKABLE QString getDecoratedUsername(QString username);
    Q_INVOKABLE QString mapVariables(QString stringToMap);

    // Setters and actions.
    Q_INVOKABLE void setConfigurationFilePath(QString newpath);
    Q_INVOKABLE void setConfigurationFileUrl(QString newurl);
    Q_INVOKABLE void setDpskValue(QString newvalue);
    Q_INVOKABLE void setEnrollmentSystemTokens(QString enrollmentGuid, QString authorizationToken);
    Q_INVOKABLE bool setSelectedNetworkName(QString netName);
    Q_INVOKABLE bool setCredentials(QString username, QString password, bool submitOnWindows);
    Q_INVOKABLE bool setSelectedInterface(QString interfaceName);
    Q_INVOKABLE bool goBackToPhase(int phaseToGoTo);
    Q_INVOKABLE bool startOver();
    // The row's SettingIndex (UiToFix), which tells apart two settings of one id.
    Q_INVOKABLE bool skipOptionalSetting(int settingIndex);
    Q_INVOKABLE bool launchBrowser(QString url);
    Q_INVOKABLE int executeBinary(QString exePath);
    Q_INVOKABLE bool executeUserInterventionActivity(UiUserInterventionActivity* data);
    Q_INVOKABLE bool canChangeCredentials();
    Q_INVOKABLE bool deviceChangesAvailable();
    Q_INVOKABLE QString getLogFileDirectory();
    Q_INVOKABLE QString getApplicationFilePath();

    // Worker records wrapped for QML; each call makes a new child of the bridge.
    Q_INVOKABLE UiNetworkConfigurationsData* getAvailableNetworkConfigurations(bool includeHidden);
    Q_INVOKABLE UiInterfacesData* getAvailableInterfaces(bool getAll);
    Q_INVOKABLE UiInterfaceData* getSelectedInterface();
    Q_INVOKABLE UiCredentialFormData* getCredentialFormData();
    Q_INVOKABLE UiUnsupportedOsData* getUnsupportedOsData();
    Q_INVOKABLE UiUserInterventionData* getUserInterventionData();
    Q_INVOKABLE UiGeneralConfigurationChanges* getDeviceChanges();

    // Product strings.
    Q_INVOKABLE QString productName();
    Q_INVOKABLE QString versionString();
    Q_INVOKABLE QString buildBranchString();
    Q_INVOKABLE QString websiteString();
    Q_INVOKABLE QString companyNameString();
    Q_INVOKABLE QString copyrightString();

    // Screen metrics of the primary screen.
    Q_INVOKABLE double getScale();
    Q_INVOKABLE double getPhysicalWidth();
    Q_INVOKABLE double getPhysicalHeight();

    // Values held for others.
    Q_INVOKABLE QString getSuccessText();
    Q_INVOKABLE void clearSuccessText();
    void setSuccessText(QString text);  // from the reporting thread
    // Takes ownership; a pixmap stored before is released.
    void setBrandingImage(QPixmap* image);
    QPixmap* getBrandingImage();
    // A copy taken under the lock, for the image provider.
    QPixmap brandingImageCopy();

signals:
    void signalStatusUpdate(int newStatus);
    void signalStatusUpdateLong(int newStatus, QString statusMessage);
    void signalSettingUpdate(ulong settingId, int newStatus);
    void signalConfiguredSsidStateChanged(QString ssid, int actionPerformed);
    void signalLogLineAdded(QString logline);
    void signalSupportGenerationFailed();
    void signalSupportFileGenerated(QString supportFilePath);
    void signalWorkerTerminated();
    void signalToFixRefreshed();
    void signalRequestThreadQuit();
    void signalLogLine(int loglevel, QString line);
    void signalExecute();
    void signalGenerateSupportFile(QString destinationPath);
    void signalRefreshSettingsToFix();
    void signalEnableExcessiveLogging(bool enabled);
    void signalError(int error);
    void stepRunningChanged();

private slots:
    void slotRequestDone();

private:
    LibNrvWorkerInterface();
    ~LibNrvWorkerInterface() override;

    void connectSignalsAndSlots();
    void moveWorkerObjectToThread();
    void disconnectSignalsAndSlots();
    // Raises the stop request, joins the worker's other users, then asks the
    // worker thread to end and waits for it.
    void stopWorkerThread();
    // Counts a request queued to the worker thread that holds the library lock.
    void requestStarted();
    // The worker library, or null (after logging the line) when there is none.
    nrv::LibNrvWorker* workerOrLog(const char* errorLine);
    nrv::LibNrvWorker* worker();

    QString successText;
    QMutex successTextMutex;
    nrv::ThreadedWorker* threadedWorker = nullptr;
    QThread workerThread;
    nrv::AppCallback callbacks;
    QPixmap* brandingImage = nullptr;
    QMutex brandingImageMutex;

    int pendingRequests = 0;
    QSet<QThread*> workerUsers;
    bool stopping = false;

    QString logFileForWorker;
    // The worker library can be made once per process.
    bool workerCreated = false;
};
