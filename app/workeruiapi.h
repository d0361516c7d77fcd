// The worker operations the screens need, turned into the data objects' own
// records. The worker hands out copies, so nothing here points into its lists.
#pragma once

#include <QString>
#include <QVector>

#include <memory>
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

namespace detail {
// Reads the bytes as UTF-8; invalid sequences become replacement characters instead of raising an
// error.
inline QString text(const std::string& value)
{
    return QString::fromStdString(value);
}
}  // namespace detail

// Converts the worker's list row by row, in its order. An empty list gives an empty vector, which
// is not reported as a failure.
inline QVector<UiToFix::Row> getSettingsToBeFixed(nrv::LibNrvWorker* worker)
{
    QVector<UiToFix::Row> rows;
    for (const nrv::ToFixData& record : worker->getSettingsToBeFixed()) {
        UiToFix::Row row;
        row.settingId = record.getSettingId();
        row.incorrectText = detail::text(record.getIncorrectText());
        row.whenRepairedText = detail::text(record.getWhenRepairedText());
        row.isRequired = record.getIsRequired();
        row.helpLink = detail::text(record.getHelpLink());
        row.canBeAutoFixed = record.canBeAutoFixed();
        // Taken from the record, not from the loop, so it need not equal the row's position in
        // rows.
        row.settingIndex = record.getSettingIndex();
        rows.append(row);
    }
    return rows;
}

inline std::string getUserMessage(nrv::LibNrvWorker* worker) { return worker->getUserMessage(); }
// out goes straight to the worker, so what it holds after a false return is decided there.
inline bool getDecoratedUsername(nrv::LibNrvWorker* worker, const std::string& name, std::string& out)
{
    return worker->getDecoratedUsername(name, out);
}
inline std::string mapVariables(nrv::LibNrvWorker* worker, const std::string& text, bool urlEncode)
{
    return worker->mapVariables(text, urlEncode);
}
inline bool setSelectedNetworkConfiguration(nrv::LibNrvWorker* worker, const std::string& name)
{
    return worker->setSelectedNetworkConfiguration(name);
}
inline bool setCredentials(nrv::LibNrvWorker* worker, const std::string& name, const std::string& password,
                           bool submitOnWindows)
{
    return worker->setCredentials(name, password, submitOnWindows);
}
inline bool setSelectedInterface(nrv::LibNrvWorker* worker, const std::string& name)
{
    return worker->setSelectedInterface(name);
}
inline bool canChangeCredentials(nrv::LibNrvWorker* worker) { return worker->canChangeCredentials(); }

// Appends to entries without clearing it, so a vector used twice holds both results. False means
// that the worker gave no list at all; a list with no networks returns true and adds nothing.
inline bool getAvailableNetworkConfigurations(nrv::LibNrvWorker* worker, bool includeHidden,
                                              QVector<UiSingleNetworkData::Entry>& entries)
{
    std::unique_ptr<nrv::NetworkConfigurationsData> list = worker->getAvailableNetworkConfigurations(includeHidden);
    if (!list) {
        return false;
    }
    for (int i = 0; i < list->getNumNetworkConfigurations(); ++i) {
        const nrv::SingleNetworkData* network = list->getNetworkConfigurationAt(static_cast<unsigned int>(i));
        // Empty slots are skipped, so positions can shift: with slots A, null, B, the network B
        // has index 2 in list but 1 in entries.
        if (network != nullptr) {
            // Filled by position in the order of Entry's fields. The two flags have the same type,
            // so swapping them would compile without complaint.
            entries.push_back({detail::text(network->networkName), detail::text(network->description),
                               network->isDefault, network->isHidden});
        }
    }
    return true;
}

inline nrv::InterfaceData getSelectedInterface(nrv::LibNrvWorker* worker) { return worker->getSelectedInterface(); }

// Copies the form whether or not it is valid. isValid is passed along untested, so a caller has to
// look at it before relying on the other fields.
inline UiCredentialFormData::Form getCredentialFormData(nrv::LibNrvWorker* worker)
{
    const nrv::CredentialFormData data = worker->getCredentialFormData();
    UiCredentialFormData::Form form;
    form.instructions = detail::text(data.getInstructions());
    form.usernameLabel = detail::text(data.getUsernameLabel());
    form.passwordLabel = detail::text(data.getPasswordLabel());
    form.defaultUsername = detail::text(data.getDefaultUsername());
    form.defaultPassword = detail::text(data.getDefaultPassword());
    form.helpLinkText = detail::text(data.getHelpLinkText());
    form.helpLinkUrl = detail::text(data.getHelpLinkUrl());
    form.loginDirections = detail::text(data.getLoginDirections());
    form.usesNtDomain = data.getUsesNtDomain();
    form.defaultNtDomain = detail::text(data.getDefaultNtDomain());
    form.isValid = data.getIsValid();
    form.windowsCredentialSubmission = data.getWindowsCredentialSubmission();
    return form;
}

// On false, message and url keep what the caller had in them; on true both are overwritten.
inline bool getOsNotSupportedData(nrv::LibNrvWorker* worker, QString& message, QString& url)
{
    std::unique_ptr<nrv::UnsupportedOsData> data = worker->getOsNotSupportedData();
    if (!data) {
        return false;
    }
    message = detail::text(data->getMessage());
    url = detail::text(data->getUrl());
    return true;
}

// Like the network list, this appends to items and returns false just for a missing result; a
// result without changes gives true.
inline bool getDeviceChanges(nrv::LibNrvWorker* worker, QVector<UiConfigurationChangeItem::Item>& items)
{
    std::unique_ptr<nrv::GeneralConfigurationChangesFactory> changes = worker->getDeviceChanges();
    if (!changes) {
        return false;
    }
    for (const nrv::ConfigurationChangeItem& change : changes->configurationChanges) {
        // Braces refuse an implicit narrowing conversion, so the id is cast to int explicitly. The
        // values go in by position: id, additional value, enable flag.
        items.push_back({static_cast<int>(change.settingId()), detail::text(change.additionalValue()), change.enable()});
    }
    return true;
}

}  // namespace workeruiapi
