// Turns the worker library's reports into Qt signals.
#pragma once

#include <QObject>
#include <QString>

#include <string>

#include "worker/libnrvworkercallbacks.h"

namespace nrv {

// The worker calls this object on whatever thread is reporting (the worker
// thread during a step, the GUI thread inside a direct call, the branding
// thread); every report only builds QStrings and emits, so the bridge's
// automatic connections queue it to the GUI thread when needed.
class AppCallback : public QObject, public LibNrvWorkerCallbacks {
    Q_OBJECT
public:
    AppCallback();
    ~AppCallback() override = default;

    void statusUpdate(int statusId) override;
    void statusUpdate(int statusId, std::string text) override;
    void settingUpdate(unsigned long settingId, int status) override;
    void configuredSsidStateChanged(nrv::SsidData ssid, int state) override;
    void logLineAdded(std::string line) override;
    void supportFileGenerated(std::string path) override;
    void supportFileGenerationFailed() override;

    // The upper-case name of a status or error id, for diagnostics.
    QString statusIdToString(int id);

signals:
    void signalStatusUpdateShort(int newStatus);
    void signalStatusUpdateLong(int newStatus, QString statusMessage);
    void signalSettingUpdate(ulong settingId, int newStatus);
    void signalConfiguredSsidStateChanged(QString ssid, int actionPerformed);
    void signalLogLineAdded(QString logline);
    void signalSupportGenerationFailed();
    void signalSupportFileGenerated(QString supportFilePath);
};

}  // namespace nrv
