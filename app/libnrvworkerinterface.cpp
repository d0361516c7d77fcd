/*
 * Connects the QML interface with the worker library. createWorkerThread builds the worker object,
 * wires the signals in both directions and starts its thread. Long steps are then emitted as
 * signals, run on that thread and are reported back through slotRequestDone, while getters and
 * setters call the library directly on the caller's thread. Reports from the library come in
 * through the callbacks object and are passed on as signals of this class. A count of pending
 * requests guards phase changes, and teardown ends the threads before it deletes what they use.
 */
#include "app/libnrvworkerinterface.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QPixmap>
#include <QQmlEngine>
#include <QScreen>

#include <cstdio>
#include <memory>

#include "app/brandingimageprovider.h"
#include "app/commandlineparameters.h"
#include "app/programarguments.h"
#include "app/qtstrings.h"
#include "app/screenmetrics.h"
#include "app/threadedworker.h"
#include "app/uicredentialformdata.h"
#include "app/uigeneralconfigurationchanges.h"
#include "app/uiinterfacedata.h"
#include "app/uiinterfacesdata.h"
#include "app/uinetworkconfigurationsdata.h"
#include "app/uitofix.h"
#include "app/uiunsupportedosdata.h"
#include "app/uiuserinterventionactivity.h"
#include "app/uiuserinterventiondata.h"
#include "app/workeruiapi.h"
#include "util/logger.h"
#include "util/stoprequest.h"
#include "worker/libnrvworker.h"

namespace {

// Converted with fromLatin1 wherever they are used, so both texts must stay within Latin-1. The
// worker and the product string getters share them and so report the same name and version.
const char kAppName[] = "Vantrel";
const char kAppVersion[] = "804";
// The warning text in stopWorkerThread says 10 seconds, so the two must be changed together.
const unsigned long kThreadStopWarningMs = 10000;

}  // namespace

LibNrvWorkerInterface* LibNrvWorkerInterface::getInstance()
{
    // Built on the first call, which C++ guards against concurrent callers, and destroyed after
    // main returns. The destructor then runs teardown if the program has not done so.
    static LibNrvWorkerInterface instance;
    return &instance;
}

QObject* LibNrvWorkerInterface::getQmlInstance(QQmlEngine* engine, QJSEngine* /*scriptEngine*/)
{
    LibNrvWorkerInterface* bridge = getInstance();
    // The object is a static, so the QML engine must not delete it. An engine takes over an object
    // handed out this way unless C++ ownership is set explicitly.
    QQmlEngine::setObjectOwnership(bridge, QQmlEngine::CppOwnership);
    // The check is made for each engine, so a second request from the same engine keeps the
    // provider already in place. The engine owns the provider it is given and deletes it.
    if (engine != nullptr && engine->imageProvider(QStringLiteral("branding")) == nullptr) {
        engine->addImageProvider(QStringLiteral("branding"), new BrandingImageProvider());
    }
    return bridge;
}

LibNrvWorkerInterface::LibNrvWorkerInterface() : QObject(nullptr)
{
}

LibNrvWorkerInterface::~LibNrvWorkerInterface()
{
    teardown();
}

// The order matters. The quit request is itself a signal, so the thread is stopped while the
// connections still stand; only then are they cut and the objects deleted. A second call finds the
// thread stopped and both pointers null.
void LibNrvWorkerInterface::teardown()
{
    stopWorkerThread();
    disconnectSignalsAndSlots();
    {
        // Taken because setBrandingImage and brandingImageCopy use the same pointer. Setting it to
        // null under the lock makes a later copy return an empty pixmap instead of reading freed
        // memory.
        QMutexLocker locker(&brandingImageMutex);
        delete brandingImage;
        brandingImage = nullptr;
    }
    // The thread has ended, so nothing else can touch the object any more; its
    // destructor releases the worker library if the thread did not.
    delete threadedWorker;
    threadedWorker = nullptr;
}

// Registers a thread that is going to call into the worker, so that stopWorkerThread waits for it
// before the worker goes away. On false the thread must not use the worker. The set holds a thread
// once, however often it is added, so a single removal is enough.
bool LibNrvWorkerInterface::addWorkerUser(QThread* thread)
{
    if (stopping || thread == nullptr) {
        return false;
    }
    workerUsers.insert(thread);
    return true;
}

// Must be called before the thread object is deleted, because stopWorkerThread calls wait on every
// pointer left in the set. Removing a thread that was not registered does nothing.
void LibNrvWorkerInterface::removeWorkerUser(QThread* thread)
{
    workerUsers.remove(thread);
}

// Blocks until the registered threads and the worker thread have ended. It must not run on one of
// them, since QThread::wait returns false when a thread waits for itself. The stopping flag is set
// first, so addWorkerUser refuses newcomers before the set is copied.
void LibNrvWorkerInterface::stopWorkerThread()
{
    // Every wait of a running step, and of a branding download, ends on this
    // request and unwinds as a failure, so the threads below end promptly.
    stopping = true;
    nrv::StopRequest::raise();
    // The worker is destroyed on its own thread below: whoever else calls into
    // it has ended before.
    const QSet<QThread*> users = workerUsers;
    // This wait has no time limit, so a registered thread that does not react to the stop request
    // holds up the shutdown. For a thread that has finished or was not started, wait returns at
    // once.
    for (QThread* user : users) {
        user->wait();
    }
    if (!workerThread.isRunning()) {
        return;
    }
    // Reaches slotTerminate through the worker thread's event queue, behind a step that may still
    // be running. That is why the stop request had to be raised before: it makes the step give
    // way.
    emit signalRequestThreadQuit();
    if (workerThread.wait(kThreadStopWarningMs)) {
        return;
    }
    // A thread is asked, never killed: a wait that does not hear the request
    // is a fault to be found in the log, not to be cut short.
    nrv::Logger::getInstance()->logWarning("The worker thread hasn't stopped within 10 seconds.  Still waiting for it.");
    // Without a limit this time, so the thread has ended when the function returns and teardown
    // may delete the worker object.
    workerThread.wait();
}

// Null has two causes: there is no threadedWorker, before creation or after teardown, or there is
// one that holds no library object. Callers fetch the pointer anew for each operation instead of
// keeping it.
nrv::LibNrvWorker* LibNrvWorkerInterface::worker()
{
    return threadedWorker != nullptr ? threadedWorker->getWorkerObject() : nullptr;
}

// Fetches the library for one operation and sends the caller's own error line when there is none.
// The caller still has to test the result for null. The line is read as UTF-8.
nrv::LibNrvWorker* LibNrvWorkerInterface::workerOrLog(const char* errorLine)
{
    nrv::LibNrvWorker* current = worker();
    if (current == nullptr) {
        logError(QString::fromUtf8(errorLine));
    }
    return current;
}

// ---------------------------------------------------------------------------
// The worker thread

bool LibNrvWorkerInterface::createWorkerThread()
{
    // workerCreated is not reset when teardown clears threadedWorker, so a worker can be created
    // once only. A later attempt would run under the stop request that teardown has raised.
    if (threadedWorker != nullptr || workerCreated) {
        logError(QStringLiteral("Attempted to create another worker object!  Ignoring!"));
        return false;
    }
    workerCreated = true;
    threadedWorker = new nrv::ThreadedWorker(QString::fromLatin1(kAppName), QString::fromLatin1(kAppVersion),
                                             &callbacks, nullptr);
    threadedWorker->setThreadObject(&workerThread);
    // Connected before the thread is started, so that the first log line, sent from
    // moveWorkerObjectToThread, already has a receiver.
    connectSignalsAndSlots();
    moveWorkerObjectToThread();

    nrv::LibNrvWorker* library = worker();
    // False here does not undo the steps above: the object exists and its thread may be running,
    // so teardown is still needed. The thread is already up when the logging path is set.
    if (library == nullptr || !library->setLoggingPath(toUtf8String(logFileForWorker))) {
        return false;
    }
    library->setPathToExecutable(toUtf8String(QCoreApplication::applicationDirPath()));
    qDebug("Starting up... (Lower level log verification.)");
    return true;
}

void LibNrvWorkerInterface::connectSignalsAndSlots()
{
    nrv::ThreadedWorker* tw = threadedWorker;
    nrv::AppCallback* cb = &callbacks;
    connect(this, &LibNrvWorkerInterface::signalLogLine, tw, &nrv::ThreadedWorker::slotLogLine);
    // The worker reports while it holds its library mutex or the logger's
    // mutex. A report made on the GUI thread (inside an operation QML called)
    // must not run QML handlers right there: they call back into the worker,
    // which would take a mutex this thread already holds. So every report
    // reaches QML from the event loop, in the order it was made.
    const Qt::ConnectionType report = Qt::QueuedConnection;
    connect(cb, &nrv::AppCallback::signalStatusUpdateShort, this, &LibNrvWorkerInterface::signalStatusUpdate, report);
    connect(cb, &nrv::AppCallback::signalStatusUpdateLong, this, &LibNrvWorkerInterface::signalStatusUpdateLong,
            report);
    connect(cb, &nrv::AppCallback::signalSettingUpdate, this, &LibNrvWorkerInterface::signalSettingUpdate, report);
    connect(cb, &nrv::AppCallback::signalConfiguredSsidStateChanged, this,
            &LibNrvWorkerInterface::signalConfiguredSsidStateChanged, report);
    connect(cb, &nrv::AppCallback::signalLogLineAdded, this, &LibNrvWorkerInterface::signalLogLineAdded, report);
    connect(cb, &nrv::AppCallback::signalSupportGenerationFailed, this,
            &LibNrvWorkerInterface::signalSupportGenerationFailed, report);
    connect(cb, &nrv::AppCallback::signalSupportFileGenerated, this,
            &LibNrvWorkerInterface::signalSupportFileGenerated, report);
    // These connections keep Qt's default type. What the worker thread emits is queued to the
    // thread this object lives in, so slotRequestDone changes pendingRequests there and needs no
    // lock.
    connect(tw, &nrv::ThreadedWorker::signalRequestDone, this, &LibNrvWorkerInterface::slotRequestDone);
    connect(tw, &nrv::ThreadedWorker::signalError, this, &LibNrvWorkerInterface::signalError);
    // The result of a step comes out of the same signal as the short status reports, so a QML
    // handler for signalStatusUpdate receives both kinds.
    connect(tw, &nrv::ThreadedWorker::signalExecuteResult, this, &LibNrvWorkerInterface::signalStatusUpdate);
    connect(tw, &nrv::ThreadedWorker::signalToFixRefreshed, this, &LibNrvWorkerInterface::signalToFixRefreshed);
    // The opposite direction: a request emitted by this object is queued to the worker thread once
    // the worker object lives there. The slots therefore run one after the other, in the order of
    // the calls.
    connect(this, &LibNrvWorkerInterface::signalExecute, tw, &nrv::ThreadedWorker::slotExecute);
    connect(this, &LibNrvWorkerInterface::signalEnableExcessiveLogging, tw,
            &nrv::ThreadedWorker::slotEnableExcessiveLogging);
    connect(this, &LibNrvWorkerInterface::signalRefreshSettingsToFix, tw,
            &nrv::ThreadedWorker::slotRefreshSettingsToFix);
    connect(this, &LibNrvWorkerInterface::signalGenerateSupportFile, tw,
            &nrv::ThreadedWorker::slotGenerateSupportFile);
}

void LibNrvWorkerInterface::moveWorkerObjectToThread()
{
    // A running thread means that the object was moved earlier. Returning here also keeps the two
    // connections below from being made twice, which would deliver their signals twice.
    if (workerThread.isRunning()) {
        return;
    }
    // The worker object still lives in the creating thread at this point, so this line is handled
    // directly. After the move, lines logged from here are queued to the worker thread.
    logInfo(QStringLiteral("Starting worker thread..."));
    connect(this, &LibNrvWorkerInterface::signalRequestThreadQuit, threadedWorker,
            &nrv::ThreadedWorker::slotTerminate);
    // finished is emitted by the ending thread, so signalWorkerTerminated is delivered by this
    // object's event loop. It cannot arrive while that same loop is blocked in stopWorkerThread.
    connect(&workerThread, &QThread::finished, this, &LibNrvWorkerInterface::signalWorkerTerminated);
    // moveToThread must be called from the thread the object lives in and refuses an object that
    // has a parent. The worker object therefore depends on teardown to delete it.
    threadedWorker->moveToThread(&workerThread);
    workerThread.start(QThread::InheritPriority);
}

// A null signal or slot matches any, so one call cuts a whole direction between two objects. This
// includes signalRequestThreadQuit, so calling it before the thread has stopped would leave the
// quit request without a receiver.
void LibNrvWorkerInterface::disconnectSignalsAndSlots()
{
    if (threadedWorker != nullptr) {
        disconnect(this, nullptr, threadedWorker, nullptr);
        disconnect(threadedWorker, nullptr, this, nullptr);
    }
    disconnect(&workerThread, &QThread::finished, this, &LibNrvWorkerInterface::signalWorkerTerminated);
    disconnect(&callbacks, nullptr, this, nullptr);
}

void LibNrvWorkerInterface::shutdownThread()
{
    // Written straight to the logger, because a line sent through logDebug would wait in the queue
    // of the very thread that is about to end.
    nrv::Logger::getInstance()->logDebug("Got a request to terminate the worker thread.");
    // With no worker thread running there is nothing to stop: the stop request is not raised and
    // registered threads are not waited for. Deleting the objects is left to teardown in either
    // case.
    if (!workerThread.isRunning()) {
        return;
    }
    stopWorkerThread();
}

// ---------------------------------------------------------------------------
// Logging

void LibNrvWorkerInterface::logInfo(QString line)
{
    // The log methods differ only in the number they pass to slotLogLine, which runs from 0 here
    // to 4 in the last of them. Without a threadedWorker there is no receiver, and the line is
    // dropped.
    if (threadedWorker != nullptr) {
        emit signalLogLine(0, line);
    }
}

void LibNrvWorkerInterface::logWarning(QString line)
{
    if (threadedWorker != nullptr) {
        emit signalLogLine(1, line);
    }
}

void LibNrvWorkerInterface::logError(QString line)
{
    if (threadedWorker != nullptr) {
        emit signalLogLine(2, line);
    }
}

void LibNrvWorkerInterface::logDebug(QString line)
{
    if (threadedWorker != nullptr) {
        emit signalLogLine(3, line);
    }
}

void LibNrvWorkerInterface::logDebugObfuscated(QString line)
{
    if (threadedWorker != nullptr) {
        emit signalLogLine(4, line);
    }
}

QStringList LibNrvWorkerInterface::getExistingLogLines()
{
    nrv::LibNrvWorker* library = worker();
    if (library == nullptr) {
        // Returned as the only line of the list, so that the log view has something to show.
        // logError would drop the message when there is no threadedWorker.
        return QStringList{tr("The worker object was not available while attempting to get the existing log lines!")};
    }
    QStringList lines;
    for (const std::string& line : library->getLogLines()) {
        lines.append(fromUtf8String(line));
    }
    return lines;
}

QVariantList LibNrvWorkerInterface::getSettingsToBeFixed()
{
    nrv::LibNrvWorker* library =
        workerOrLog("The worker object isn't bound while attempting to get the list of settings to fix!");
    if (library == nullptr) {
        return QVariantList();
    }
    // Makes the pointer type known to Qt under its name. Repeating this on later calls is
    // harmless, since Qt returns the id it has already assigned.
    qRegisterMetaType<UiToFix*>("UiToFix*");
    QVariantList result;
    for (const UiToFix::Row& row : workeruiapi::getSettingsToBeFixed(library)) {
        // The QVariant stores the pointer and neither copies nor owns the object, so the UiToFix
        // has to outlive the list returned here.
        result.append(QVariant::fromValue(new UiToFix(row, this)));
    }
    return result;
}

// ---------------------------------------------------------------------------
// The command line

bool LibNrvWorkerInterface::parseCommandLineParameters()
{
    return parseCommandLine(ProgramArguments::forProgram());
}

// Applies the options in a fixed order and stops at the first one that cannot be stored. False
// does not roll anything back: when the network name is refused, a debug switch set before it
// stays on. A line that fails to parse changes no setting of the library, because parsing is
// completed first.
bool LibNrvWorkerInterface::parseCommandLine(const QStringList& arguments)
{
    // Secrets are masked before the first line that could show them.
    CommandLineParameters::maskInLog(arguments);
    logDebug(QStringLiteral("Raw command line passed in : ") + CommandLineParameters::maskedCommandLine(arguments));

    CommandLineParameters params;
    if (!params.parse(arguments)) {
        logError(QStringLiteral("Error parsing command line arguments!  Error : ") + params.errorText());
        return false;
    }
    nrv::LibNrvWorker* library = workerOrLog("Unable to use the command line: the worker isn't running!");
    if (library == nullptr) {
        return false;
    }

    // An empty value counts as not given, here and in the tests below, so the command line cannot
    // be used to clear a setting.
    if (!params.configFile.isEmpty()) {
        library->setConfigurationFilePath(toUtf8String(params.configFile));
    }
    // A user name of this form carries an enrollment token, and the password goes with it as the
    // authorization token. For example, the user name Enrollment-12 with the password abc is
    // stored as the token pair Enrollment-12 and abc. An explicit GUID takes precedence and skips
    // this. The parameters are left as they are, so the same pair is also offered as preset
    // credentials below.
    if (params.enrollmentGuid.isEmpty() && params.username.startsWith(QLatin1String("Enrollment-"))) {
        logDebug(QStringLiteral("Swapping GUID token in to the proper location."));
        if (!library->setEnrollmentSystemTokens(toUtf8String(params.username), toUtf8String(params.password))) {
            logError(QStringLiteral("Unable to store the enrollment system tokens!"));
            return false;
        }
    }

    logInfo(QStringLiteral("\n\nCommand line parameters passed in : "));
    // Set by the tests below as they report an option. It selects the end of the block: an empty
    // line after reported options, or the sentence that there were none.
    bool anything = false;
    if (params.debug) {
        logInfo(QStringLiteral("\tDebug logging will be enabled."));
        library->setDebugLogging(true);
        anything = true;
    }
    if (params.excessive) {
        logInfo(QStringLiteral("\tExcessive logging will be enabled."));
        library->enableExcessiveLogging(true);
        anything = true;
    }
    if (!params.name.isEmpty()) {
        logInfo(QStringLiteral("\tSelected Network Name : ") + params.name);
        if (!workeruiapi::setSelectedNetworkConfiguration(library, toUtf8String(params.name))) {
            logError(QStringLiteral("Unable to use the command line provided network name!"));
            return false;
        }
        anything = true;
    }
    if (!params.username.isEmpty()) {
        // Personal and secret values are logged as provided, without the value itself. The network
        // name and the server URL are written out.
        logInfo(QStringLiteral("\tUsername : <provided>"));
        // The worker takes credentials only while its credential phase asks for
        // them, which is after the first steps: it keeps these until then and
        // offers them once in place of the form.
        library->getRuntimeData()->setPreSetCredentials(toUtf8String(params.username),
                                                        toUtf8String(params.password));
        anything = true;
    }
    // Only reported at this point: the password was handed to the worker together with the user
    // name above, when one was given.
    if (!params.password.isEmpty()) {
        logInfo(QStringLiteral("\tPassword : <provided>"));
        anything = true;
    }
    if (!params.enrollmentGuid.isEmpty()) {
        logInfo(QStringLiteral("\tEnrollment GUID : <provided>"));
        if (!library->setEnrollmentSystemTokens(toUtf8String(params.enrollmentGuid),
                                                toUtf8String(params.authorizationToken))) {
            logError(QStringLiteral("Unable to store the enrollment token and/or authorization token!"));
            return false;
        }
        anything = true;
    }
    // Only reported as well, since the token is stored in the same call as the GUID.
    if (!params.authorizationToken.isEmpty()) {
        logInfo(QStringLiteral("\tAuthorization Token : <provided>"));
        anything = true;
    }
    if (!params.url.isEmpty()) {
        logInfo(QStringLiteral("\tConfiguration server URL : ") + params.url);
        library->setConfigurationFileUrl(toUtf8String(params.url));
        anything = true;
    }
    if (!params.dpsk.isEmpty()) {
        logInfo(QStringLiteral("\tDPSK value : <provided>"));
        if (!library->setDpskValue(toUtf8String(params.dpsk))) {
            logError(QStringLiteral("Unable to store the DPSK value provided to this application!"));
            return false;
        }
        logInfo(QString());
    } else if (anything) {
        logInfo(QString());
    } else {
        logInfo(QStringLiteral("\tNo parameters were passed in from the command line.\n"));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Requests run on the worker thread

void LibNrvWorkerInterface::requestStarted()
{
    // Without a worker nothing runs the request, and nothing would end it.
    if (worker() == nullptr) {
        return;
    }
    // Only the change from 0 to 1 is announced. Two requests made in a row raise the count to 2
    // but emit the signal once, so QML sees one continuous busy period.
    if (++pendingRequests == 1) {
        emit stepRunningChanged();
    }
}

// Balances requestStarted: a counted request needs one signalRequestDone in return, or the count
// stays above 0 and the wizard remains busy.
void LibNrvWorkerInterface::slotRequestDone()
{
    // The first test keeps the count from falling below 0 when a signal arrives for a request that
    // was not counted. From 2, the first call leaves 1 and stays silent; the second leaves 0 and
    // emits.
    if (pendingRequests > 0 && --pendingRequests == 0) {
        emit stepRunningChanged();
    }
}

void LibNrvWorkerInterface::execute()
{
    // Counted before the signal goes out, so the time the request spends in the queue is covered
    // too. goBackToPhase and startOver depend on this; the two request methods below keep the same
    // order.
    requestStarted();
    emit signalExecute();
}

void LibNrvWorkerInterface::generateSupportFile(QString destPath)
{
    requestStarted();
    emit signalGenerateSupportFile(destPath);
}

void LibNrvWorkerInterface::refreshSettingsToFix()
{
    requestStarted();
    emit signalRefreshSettingsToFix();
}

void LibNrvWorkerInterface::setDebugLogging(bool enabled)
{
    // Applied here, under the logger's own lock, and not queued behind a
    // running step: the log view re-reads the lines right after this call and
    // must see the switch in force.
    nrv::LibNrvWorker* library = worker();
    if (library != nullptr) {
        library->setDebugLogging(enabled);
    }
}

// Unlike setDebugLogging, this is queued to the worker thread and takes effect only after a step
// that is already running. It is not counted as a request, so stepRunningChanged is not emitted
// for it.
void LibNrvWorkerInterface::setExcessiveLogging(bool enabled)
{
    emit signalEnableExcessiveLogging(enabled);
}

// ---------------------------------------------------------------------------
// Text getters

QString LibNrvWorkerInterface::getConfigurationFilePath()
{
    nrv::LibNrvWorker* library = workerOrLog(
        "Can't get the configuration file path!  One of the required objects hasn't been initialized!");
    if (library == nullptr) {
        return QString();
    }
    // Gives the directory of the file, not the file: a path /data/net/a.conf comes back as
    // /data/net/. A relative path is resolved against the current directory. The result is
    // therefore no substitute for the full path that setConfigurationFilePath takes.
    QString directory = QFileInfo(fromUtf8String(library->getConfigurationFilePath())).absolutePath();
    if (!directory.endsWith(QLatin1Char('/'))) {
        directory += QLatin1Char('/');
    }
    return directory;
}

QString LibNrvWorkerInterface::getConfigurationFileUrl()
{
    nrv::LibNrvWorker* library = workerOrLog(
        "Can't get the configuration file URL!  One of the required objects hasn't been initialized!");
    // A missing worker gives an empty string, which the caller cannot tell from an empty setting.
    // The one-line getters below behave the same way.
    return library != nullptr ? fromUtf8String(library->getConfigurationFileUrl()) : QString();
}

QString LibNrvWorkerInterface::getServerUri()
{
    nrv::LibNrvWorker* library = workerOrLog(
        "Can't get the URI for the remote server!  One of the required objects hasn't been initialized!");
    if (library == nullptr) {
        return QString();
    }
    QString address = fromUtf8String(library->getServerUri());
    // Callers can append a relative path directly: srv becomes srv/, and srv/ is kept. An empty
    // address comes back as a single slash, whereas a missing worker gives an empty string.
    if (!address.endsWith(QLatin1Char('/'))) {
        address += QLatin1Char('/');
    }
    return address;
}

QString LibNrvWorkerInterface::getSelectedNetworkName()
{
    nrv::LibNrvWorker* library = workerOrLog(
        "Can't get the network name that is being configured!  One of the required objects hasn't been initialized!");
    return library != nullptr ? fromUtf8String(library->getSelectedNetworkName()) : QString();
}

QString LibNrvWorkerInterface::getUsername()
{
    nrv::LibNrvWorker* library = workerOrLog(
        "Can't get the user name that is being configured!  One of the required objects hasn't been initialized!");
    return library != nullptr ? fromUtf8String(library->getUsername()) : QString();
}

QString LibNrvWorkerInterface::getEnrollmentGuid()
{
    nrv::LibNrvWorker* library =
        workerOrLog("Can't get the enrollment GUID!  One of the required objects hasn't been initialized!");
    return library != nullptr ? fromUtf8String(library->getEnrollmentGuid()) : QString();
}

QString LibNrvWorkerInterface::getAuthorizationToken()
{
    nrv::LibNrvWorker* library =
        workerOrLog("Can't get the authorization token!  One of the required objects hasn't been initialized!");
    return library != nullptr ? fromUtf8String(library->getAuthorizationToken()) : QString();
}

QString LibNrvWorkerInterface::getUserMessage()
{
    nrv::LibNrvWorker* library = workerOrLog("The worker object isn't bound while attempting to get the user message!");
    return library != nullptr ? fromUtf8String(workeruiapi::getUserMessage(library)) : QString();
}

QString LibNrvWorkerInterface::getHelpDeskPhone()
{
    nrv::LibNrvWorker* library =
        workerOrLog("The worker object isn't bound while attempting to get the help desk phone number!");
    return library != nullptr ? fromUtf8String(library->getContactPhone()) : QString();
}

QString LibNrvWorkerInterface::getHelpDeskMessage()
{
    nrv::LibNrvWorker* library =
        workerOrLog("The worker object isn't bound while attempting to get the help desk phone message!");
    return library != nullptr ? fromUtf8String(library->getContactMessage()) : QString();
}

QString LibNrvWorkerInterface::getHelpDeskName()
{
    nrv::LibNrvWorker* library =
        workerOrLog("The worker object isn't bound while attempting to get the help desk contact name!");
    return library != nullptr ? fromUtf8String(library->getContactName()) : QString();
}

QString LibNrvWorkerInterface::getHelpDeskEmail()
{
    nrv::LibNrvWorker* library =
        workerOrLog("The worker object isn't bound while attempting to get the help desk contact e-mail!");
    return library != nullptr ? fromUtf8String(library->getContactEmail()) : QString();
}

QString LibNrvWorkerInterface::getHelpDeskIM()
{
    nrv::LibNrvWorker* library =
        workerOrLog("The worker object isn't bound while attempting to get the help desk contact IM!");
    return library != nullptr ? fromUtf8String(library->getContactIm()) : QString();
}

QString LibNrvWorkerInterface::getHelpDeskUrl()
{
    nrv::LibNrvWorker* library =
        workerOrLog("The worker object isn't bound while attempting to get the help desk contact URL!");
    return library != nullptr ? fromUtf8String(library->getContactUrl()) : QString();
}

QString LibNrvWorkerInterface::getDecoratedUsername(QString username)
{
    nrv::LibNrvWorker* library = workerOrLog(
        "Can't get the decorated user name!  One of the required objects hasn't been initialized!");
    if (library == nullptr) {
        return QString();
    }
    std::string decorated;
    // The helper reports success separately from the text, so decorated is used only after true.
    // On failure QML gets an empty string and not the undecorated name.
    if (!workeruiapi::getDecoratedUsername(library, toUtf8String(username), decorated)) {
        logError(QStringLiteral("Unable to get the 'decorated' user name from the worker library!"));
        return QString();
    }
    return fromUtf8String(decorated);
}

QString LibNrvWorkerInterface::mapVariables(QString stringToMap)
{
    nrv::LibNrvWorker* library = workerOrLog("The worker object isn't bound while attempting to map string variables!");
    // Without a worker the result is empty, not the original text, so a caller that wants to show
    // the unmapped string must keep it.
    return library != nullptr ? fromUtf8String(workeruiapi::mapVariables(library, toUtf8String(stringToMap), false)) : QString();
}

// ---------------------------------------------------------------------------
// Setters and actions

void LibNrvWorkerInterface::setConfigurationFilePath(QString newpath)
{
    nrv::LibNrvWorker* library = workerOrLog(
        "Can't set the configuration file path!  One of the required objects hasn't been initialized!");
    if (library != nullptr) {
        library->setConfigurationFilePath(toUtf8String(newpath));
    }
}

void LibNrvWorkerInterface::setConfigurationFileUrl(QString newurl)
{
    nrv::LibNrvWorker* library = workerOrLog(
        "Can't set the configuration file URL!  One of the required objects hasn't been initialized!");
    if (library != nullptr) {
        library->setConfigurationFileUrl(toUtf8String(newurl));
    }
}

void LibNrvWorkerInterface::setDpskValue(QString newvalue)
{
    nrv::LibNrvWorker* library =
        workerOrLog("Can't set the DPSK value!  One of the required objects hasn't been initialized!");
    if (library != nullptr) {
        library->setDpskValue(toUtf8String(newvalue));
    }
}

void LibNrvWorkerInterface::setEnrollmentSystemTokens(QString enrollmentGuid, QString authorizationToken)
{
    nrv::LibNrvWorker* library = workerOrLog(
        "Can't set the enrollment system tokens!  One of the required objects hasn't been initialized!");
    if (library != nullptr) {
        library->setEnrollmentSystemTokens(toUtf8String(enrollmentGuid), toUtf8String(authorizationToken));
    }
}

bool LibNrvWorkerInterface::setSelectedNetworkName(QString netName)
{
    nrv::LibNrvWorker* library = workerOrLog(
        "Can't set the selected network name!  One of the required objects hasn't been initialized!");
    // The null test comes first and ends the expression, so the library is not called without a
    // worker. False can thus mean a missing worker or a name that was refused.
    return library != nullptr && workeruiapi::setSelectedNetworkConfiguration(library, toUtf8String(netName));
}

bool LibNrvWorkerInterface::setCredentials(QString username, QString password, bool submitOnWindows)
{
    nrv::LibNrvWorker* library =
        workerOrLog("Can't set the user credentials!  One of the required objects hasn't been initialized!");
    // Called directly on the caller's thread and not counted as a request, so QML has the answer
    // on return. Credentials known before the worker asks for them go through setPreSetCredentials
    // instead, as in parseCommandLine.
    return library != nullptr &&
           workeruiapi::setCredentials(library, toUtf8String(username), toUtf8String(password), submitOnWindows);
}

bool LibNrvWorkerInterface::setSelectedInterface(QString interfaceName)
{
    nrv::LibNrvWorker* library =
        workerOrLog("The worker object isn't bound while attempting to set the selected network interface!");
    if (library == nullptr) {
        return false;
    }
    logDebug(QStringLiteral("The user selected the interface : ") + interfaceName);
    // The byte array made by toUtf8 is a temporary that lives until the end of this statement,
    // long enough for qDebug to format it. Keeping the pointer in a variable would leave it
    // dangling.
    qDebug("The user selected the interface : %s", interfaceName.toUtf8().constData());
    return workeruiapi::setSelectedInterface(library, toUtf8String(interfaceName));
}

bool LibNrvWorkerInterface::goBackToPhase(int phaseToGoTo)
{
    nrv::LibNrvWorker* library = worker();
    if (library == nullptr) {
        // Built here and not through workerOrLog, because the message includes the phase number.
        logError(QStringLiteral("The worker object isn't bound while attempting to go back to phase ") +
                 QString::number(phaseToGoTo) + QLatin1Char('!'));
        return false;
    }
    // A queued step may not have taken the worker's lock yet: the change
    // would land under it.
    if (stepRunning()) {
        logWarning(QStringLiteral("Unable to go back while a step of the wizard is running!"));
        return false;
    }
    // The cast turns a negative number into a very large one, -1 into the largest unsigned long,
    // so callers must pass a phase of 0 or more.
    return library->manualPhaseChange(static_cast<unsigned long>(phaseToGoTo));
}

bool LibNrvWorkerInterface::startOver()
{
    nrv::LibNrvWorker* library = workerOrLog("The worker object isn't bound while attempting to start over!");
    if (library == nullptr) {
        return false;
    }
    // startOver runs on the calling thread, while a counted request may still be queued or running
    // on the worker thread. Refusing here keeps the two from overlapping.
    if (stepRunning()) {
        logWarning(QStringLiteral("Unable to start over while a step of the wizard is running!"));
        return false;
    }
    return library->startOver();
}

bool LibNrvWorkerInterface::skipOptionalSetting(int settingIndex)
{
    // Tested before the cast below, which would turn -1 into 4294967295 with a 32-bit unsigned and
    // pass it on as an index.
    if (settingIndex < 0) {
        logError(QStringLiteral("An invalid setting ID was provided to skip!  Won't skip it!"));
        return false;
    }
    nrv::LibNrvWorker* library =
        workerOrLog("The worker object isn't bound while attempting to skip a setting that needs to be fixed!");
    return library != nullptr && library->skipOptionalSetting(static_cast<unsigned>(settingIndex));
}

bool LibNrvWorkerInterface::launchBrowser(QString url)
{
    nrv::LibNrvWorker* library = workerOrLog(
        "The worker object isn't bound while attempting to launch a web browser to a specific page!");
    return library != nullptr && library->launchBrowser(toUtf8String(url));
}

int LibNrvWorkerInterface::executeBinary(QString exePath)
{
    nrv::LibNrvWorker* library = workerOrLog("The worker object isn't bound while attempting to execute a program!");
    // -1 reports a missing worker. Otherwise the library's own result is passed on unchanged, so
    // the caller finds both cases in the same number.
    return library != nullptr ? library->executeBinary(toUtf8String(exePath)) : -1;
}

bool LibNrvWorkerInterface::executeUserInterventionActivity(UiUserInterventionActivity* data)
{
    // QML can pass null for an object argument, and data is dereferenced further down.
    if (data == nullptr) {
        return false;
    }
    nrv::LibNrvWorker* library = workerOrLog(
        "The worker object isn't bound while attempting to send a user intervention activity to the worker object!");
    return library != nullptr && library->executeUserInterventionActivity(data->getWorkerObject());
}

bool LibNrvWorkerInterface::canChangeCredentials()
{
    nrv::LibNrvWorker* library = workerOrLog(
        "The worker object isn't bound while attempting to determine if the user can change their credentials!");
    return library != nullptr && workeruiapi::canChangeCredentials(library);
}

bool LibNrvWorkerInterface::deviceChangesAvailable()
{
    nrv::LibNrvWorker* library = workerOrLog(
        "Can't check if the device changes are available!  One of the required objects hasn't been initialized!");
    return library != nullptr && library->deviceChangesAvailable();
}

QString LibNrvWorkerInterface::getLogFileDirectory()
{
    nrv::LibNrvWorker* library =
        workerOrLog("Can't get the log file path!  One of the required objects hasn't been initialized!");
    // Passes on the library's log file path unchanged. Unlike getConfigurationFilePath, it splits
    // off no file name and adds no slash.
    return library != nullptr ? fromUtf8String(library->getLogFilePath()) : QString();
}

QString LibNrvWorkerInterface::getApplicationFilePath()
{
    return QCoreApplication::applicationFilePath();
}

// ---------------------------------------------------------------------------
// Worker records wrapped for QML

UiNetworkConfigurationsData* LibNrvWorkerInterface::getAvailableNetworkConfigurations(bool includeHidden)
{
    nrv::LibNrvWorker* library = workerOrLog(
        "The worker object isn't bound while attempting to get the list of available network configurations!");
    if (library == nullptr) {
        return nullptr;
    }
    QVector<UiSingleNetworkData::Entry> entries;
    // Null means that no list could be obtained. A successful call that finds nothing still yields
    // an object, so QML has to test for null before it looks at the entries.
    if (!workeruiapi::getAvailableNetworkConfigurations(library, includeHidden, entries)) {
        logError(QStringLiteral("No network configuration list was returned from the worker object!"));
        return nullptr;
    }
    return new UiNetworkConfigurationsData(entries, this);
}

UiInterfacesData* LibNrvWorkerInterface::getAvailableInterfaces(bool getAll)
{
    nrv::LibNrvWorker* library = workerOrLog(
        "The worker object isn't bound while attempting to get the list of available network interfaces!");
    if (library == nullptr) {
        return nullptr;
    }
    // The list is owned here and freed on return. UiInterfacesData gets a plain pointer to it, so
    // it has to take what it needs during construction and must not keep the pointer.
    std::unique_ptr<nrv::InterfacesData> list = library->getAvailableInterfaces(getAll);
    if (!list) {
        logError(QStringLiteral("No network interfaces list was returned from the worker object!"));
        return nullptr;
    }
    return new UiInterfacesData(list.get(), this);
}

UiInterfaceData* LibNrvWorkerInterface::getSelectedInterface()
{
    nrv::LibNrvWorker* library =
        workerOrLog("The worker object isn't bound while attempting to get the selected network interface!");
    if (library == nullptr) {
        return nullptr;
    }
    // There is no failure branch: with a worker the caller gets an object in any case, so null
    // means only that the worker is missing.
    return new UiInterfaceData(workeruiapi::getSelectedInterface(library), this);
}

UiCredentialFormData* LibNrvWorkerInterface::getCredentialFormData()
{
    nrv::LibNrvWorker* library =
        workerOrLog("The worker object isn't bound while attempting to get credential form data!");
    if (library == nullptr) {
        return nullptr;
    }
    const UiCredentialFormData::Form form = workeruiapi::getCredentialFormData(library);
    return new UiCredentialFormData(form, this);
}

UiUnsupportedOsData* LibNrvWorkerInterface::getUnsupportedOsData()
{
    nrv::LibNrvWorker* library =
        workerOrLog("The worker object isn't bound while attempting to get the unsupported OS data!");
    if (library == nullptr) {
        return nullptr;
    }
    QString message;
    QString url;
    // Both texts are used only after the call reports success. On failure they are discarded and
    // QML gets null instead of an object with empty fields.
    if (!workeruiapi::getOsNotSupportedData(library, message, url)) {
        logError(QStringLiteral("Unable to get the unsupported OS data from the worker object!"));
        return nullptr;
    }
    return new UiUnsupportedOsData(message, url, this);
}

UiUserInterventionData* LibNrvWorkerInterface::getUserInterventionData()
{
    nrv::LibNrvWorker* library =
        workerOrLog("The worker object isn't bound while attempting to get user intervention data!");
    if (library == nullptr) {
        return nullptr;
    }
    // record owns what the library returned and frees it at the end of this method. The wrapper
    // receives a reference, which it must not hold beyond its constructor.
    std::unique_ptr<nrv::UserInterventionData> record(library->getUserInterventionData());
    if (!record) {
        logWarning(QStringLiteral("The user intervention data returned was NULL!"));
        return nullptr;
    }
    return new UiUserInterventionData(*record, this);
}

UiGeneralConfigurationChanges* LibNrvWorkerInterface::getDeviceChanges()
{
    nrv::LibNrvWorker* library = workerOrLog(
        "Can't get the list of changes to be made to this device!  One of the required objects hasn't been initialized!");
    if (library == nullptr) {
        return nullptr;
    }
    QVector<UiConfigurationChangeItem::Item> items;
    // A failed query gives an object built without items, not null, and drops whatever was put
    // into the list. This differs from getAvailableNetworkConfigurations, where a failure does
    // give null.
    if (!workeruiapi::getDeviceChanges(library, items)) {
        return new UiGeneralConfigurationChanges(this);
    }
    return new UiGeneralConfigurationChanges(items, this);
}

// ---------------------------------------------------------------------------
// Product strings

QString LibNrvWorkerInterface::productName()
{
    return QString::fromLatin1(kAppName);
}

QString LibNrvWorkerInterface::versionString()
{
    return QString::fromLatin1(kAppVersion);
}

QString LibNrvWorkerInterface::buildBranchString()
{
    return QStringLiteral("current");
}

QString LibNrvWorkerInterface::websiteString()
{
    return QStringLiteral("https://vantrel.example.org");
}

QString LibNrvWorkerInterface::companyNameString()
{
    return QStringLiteral("The Vantrel developers");
}

QString LibNrvWorkerInterface::copyrightString()
{
    return QStringLiteral("Copyright (C) 2026 The Vantrel developers");
}

// ---------------------------------------------------------------------------
// Screen metrics

namespace {

// A zero measurement (or no screen at all) must never become a divisor.
double measured(double value, LibNrvWorkerInterface* bridge, const char* errorLine)
{
    // A positive value passes unchanged, so 2.5 stays 2.5, while 0.0 and -3.0 are logged and
    // become 1.0. Callers can divide by the result without a test of their own.
    if (value <= 0.0) {
        bridge->logError(QString::fromUtf8(errorLine));
        return 1.0;
    }
    return value;
}

}  // namespace

double LibNrvWorkerInterface::getScale()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the density is taken as 0.0 and still goes through
    // ScreenMetrics::scale. The check in measured is applied to the resulting scale, not to the
    // density.
    const double dpi = screen != nullptr ? screen->physicalDotsPerInch() : 0.0;
    return measured(ScreenMetrics::scale(dpi), this, "The scale value returned was NULL!");
}

double LibNrvWorkerInterface::getPhysicalWidth()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Qt reports physicalSize in millimetres, hence the conversion to inches before the check.
    const double mm = screen != nullptr ? screen->physicalSize().width() : 0.0;
    return measured(ScreenMetrics::inches(mm), this, "The screen's width of the device returned was NULL!");
}

double LibNrvWorkerInterface::getPhysicalHeight()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Width and height fall back separately. If only one of them is replaced by 1.0, the ratio of
    // the two no longer describes the screen.
    const double mm = screen != nullptr ? screen->physicalSize().height() : 0.0;
    return measured(ScreenMetrics::inches(mm), this, "The screen's height of the device returned was NULL!");
}

// ---------------------------------------------------------------------------
// Held values

QString LibNrvWorkerInterface::getSuccessText()
{
    QMutexLocker locker(&successTextMutex);
    // The returned copy is made before the locker is destroyed, so another thread cannot change
    // the text halfway through.
    return successText;
}

void LibNrvWorkerInterface::clearSuccessText()
{
    QMutexLocker locker(&successTextMutex);
    successText.clear();
}

void LibNrvWorkerInterface::setSuccessText(QString text)
{
    // Reading, clearing and setting take the same mutex, so they may be called from different
    // threads.
    QMutexLocker locker(&successTextMutex);
    successText = text;
}

void LibNrvWorkerInterface::setBrandingImage(QPixmap* image)
{
    QMutexLocker locker(&brandingImageMutex);
    // The bridge takes ownership, so the image must come from new and the caller must not delete
    // it. Passing the current pointer again changes nothing; without this test the image would be
    // freed and then kept. Passing null removes the image.
    if (image != brandingImage) {
        delete brandingImage;
        brandingImage = image;
    }
}

QPixmap* LibNrvWorkerInterface::getBrandingImage()
{
    QMutexLocker locker(&brandingImageMutex);
    // The lock covers reading the pointer, not the use of the pixmap afterwards. The pointer stays
    // valid until the next setBrandingImage with another image, or until teardown, and the caller
    // must not delete it.
    return brandingImage;
}

QPixmap LibNrvWorkerInterface::brandingImageCopy()
{
    QMutexLocker locker(&brandingImageMutex);
    // Copied while the lock is held, so the result stays valid when the image is replaced right
    // afterwards. QPixmap shares its data between copies, which keeps this cheap. Without an image
    // the caller gets a null pixmap, which isNull detects.
    return brandingImage != nullptr ? *brandingImage : QPixmap();
}
