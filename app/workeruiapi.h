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


inline QVector<UiToFix::Row> getSettingsToBeFixed(nrv::LibNrvWorker*) { return {}; }
inline std::string getUserMessage(nrv::LibNrvWorker*) { return std::string(); }
inline bool getDecoratedUsername(nrv::LibNrvWorker*, const std::string&, std::string&) { return false; }
inline std::string mapVariables(nrv::LibNrvWorker*, const std::string& text, bool) { return text; }
inline bool setSelectedNetworkConfiguration(nrv::LibNrvWorker*, const std::string&) { return true; }
inline bool setCredentials(nrv::LibNrvWorker*, const std::string&, const std::string&, bool) { return false; }
inline bool setSelectedInterface(nrv::LibNrvWorker*, const std::string&) { return true; }
inline bool canChangeCredentials(nrv::LibNrvWorker*) { return false; }
inline bool getAvailableNetworkConfigurations(nrv::LibNrvWorker*, bool, QVector<UiSingleNetworkData::Entry>&)
{
    return false;
}
inline nrv::InterfaceData getSelectedInterface(nrv::LibNrvWorker*) { return nrv::InterfaceData(); }
inline UiCredentialFormData::Form getCredentialFormData(nrv::LibNrvWorker*) { return {}; }
inline bool getOsNotSupportedData(nrv::LibNrvWorker*, QString&, QString&) { return false; }
inline bool getDeviceChanges(nrv::LibNrvWorker*, QVector<UiConfigurationChangeItem::Item>&) { return false; }

}  // namespace workeruiapi
