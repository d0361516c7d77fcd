// The worker operations that the screens need and the worker does not offer
// yet, answered from what it does offer; each gives way to the worker's own
// operation of the same name as that arrives.
#pragma once

#include <QString>
#include <QVector>

#include <string>
#include <vector>

#include "app/uicredentialformdata.h"
#include "app/uiconfigurationchangeitem.h"
#include "app/uisinglenetworkdata.h"
#include "app/uitofix.h"
#include "os/interfacedata.h"
#include "os/interfacesdata.h"
#include "settings/userinterventionactivity.h"
#include "settings/userinterventiondata.h"
#include "util/logger.h"
#include "worker/libnrvworker.h"
#include "worker/runtimedata.h"

namespace workeruiapi {

inline bool setLoggingPath(nrv::LibNrvWorker* w, const std::string& path)
{
    nrv::RuntimeData* session = w->getRuntimeData();
    std::string target = path;
    if (target.find_first_not_of(" \t\r\n") == std::string::npos) {
        target = "/tmp/" + session->getAppName() + ".log";
    }
    nrv::Logger::getInstance()->logDebug("Logging to : " + target);
    session->setLoggerPathAndFilename(target);
    return session->createLogger();
}
inline void setPathToExecutable(nrv::LibNrvWorker* w, const std::string& dir)
{
    w->getRuntimeData()->setPathToExecutable(dir);
}
inline std::string getLogFilePath(nrv::LibNrvWorker*) { return nrv::Logger::getInstance()->getLogPath(); }
inline std::vector<std::string> getLogLines(nrv::LibNrvWorker*) { return nrv::Logger::getInstance()->getLogLines(); }
inline void setDebugLogging(nrv::LibNrvWorker*, bool on) { nrv::Logger::getInstance()->setDebugLogging(on); }
inline bool enableExcessiveLogging(nrv::LibNrvWorker*, bool on)
{
    nrv::Logger::getInstance()->setExcessiveLogging(on);
    return true;
}
inline std::string getUsername(nrv::LibNrvWorker* w) { return w->getRuntimeData()->getUsername(); }

inline void generateSupportFile(nrv::LibNrvWorker*, const std::string&) {}
inline bool refreshSettingsToFixList(nrv::LibNrvWorker*) { return false; }
inline QVector<UiToFix::Row> getSettingsToBeFixed(nrv::LibNrvWorker*) { return {}; }
inline std::string getServerUri(nrv::LibNrvWorker*) { return std::string(); }
inline bool downloadData(nrv::LibNrvWorker*, const std::string&, bool, char**, unsigned int*) { return false; }
inline std::string getSelectedNetworkName(nrv::LibNrvWorker*) { return std::string(); }
inline std::string getUserMessage(nrv::LibNrvWorker*) { return std::string(); }
inline std::string getContactPhone(nrv::LibNrvWorker*) { return std::string(); }
inline std::string getContactMessage(nrv::LibNrvWorker*) { return std::string(); }
inline std::string getContactName(nrv::LibNrvWorker*) { return std::string(); }
inline std::string getContactEmail(nrv::LibNrvWorker*) { return std::string(); }
inline std::string getContactIm(nrv::LibNrvWorker*) { return std::string(); }
inline std::string getContactUrl(nrv::LibNrvWorker*) { return std::string(); }
inline bool getDecoratedUsername(nrv::LibNrvWorker*, const std::string&, std::string&) { return false; }
inline std::string mapVariables(nrv::LibNrvWorker*, const std::string& text, bool) { return text; }
inline bool setSelectedNetworkConfiguration(nrv::LibNrvWorker*, const std::string&) { return true; }
inline bool setCredentials(nrv::LibNrvWorker*, const std::string&, const std::string&, bool) { return false; }
inline bool setSelectedInterface(nrv::LibNrvWorker*, const std::string&) { return true; }
inline bool skipOptionalSetting(nrv::LibNrvWorker*, unsigned long) { return false; }
inline bool launchBrowser(nrv::LibNrvWorker*, const std::string&) { return false; }
inline int executeBinary(nrv::LibNrvWorker*, const std::string&) { return -1; }
inline bool executeUserInterventionActivity(nrv::LibNrvWorker*, nrv::UserInterventionActivity*) { return false; }
inline bool canChangeCredentials(nrv::LibNrvWorker*) { return false; }
inline bool deviceChangesAvailable(nrv::LibNrvWorker*) { return false; }
inline bool getAvailableNetworkConfigurations(nrv::LibNrvWorker*, bool, QVector<UiSingleNetworkData::Entry>&)
{
    return false;
}
inline nrv::InterfacesData* getAvailableInterfaces(nrv::LibNrvWorker*, bool) { return nullptr; }
inline nrv::InterfaceData getSelectedInterface(nrv::LibNrvWorker*) { return nrv::InterfaceData(); }
inline UiCredentialFormData::Form getCredentialFormData(nrv::LibNrvWorker*) { return {}; }
inline bool getOsNotSupportedData(nrv::LibNrvWorker*, QString&, QString&) { return false; }
inline nrv::UserInterventionData* getUserInterventionData(nrv::LibNrvWorker*) { return nullptr; }
inline bool getDeviceChanges(nrv::LibNrvWorker*, QVector<UiConfigurationChangeItem::Item>&) { return false; }

}  // namespace workeruiapi
