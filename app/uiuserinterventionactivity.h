// The user's answer to an intervention, filled in by QML.
#pragma once

#include <QObject>
#include <QString>

#include "settings/userinterventionactivity.h"

// Owns the answer record (response -1, empty texts at first); the bridge lends
// it to the worker for one call.
class UiUserInterventionActivity : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ActivityResponse READ getActivityResponse WRITE setActivityResponse)
    Q_PROPERTY(QString AdditionalValue READ getAdditionalValue WRITE setAdditionalValue)
    Q_PROPERTY(QString RestartAppCommandLine READ getRestartAppCommandLine WRITE setRestartAppCommandLine)
    Q_PROPERTY(QString ShortAppName READ getShortAppName WRITE setShortAppName)
public:
    explicit UiUserInterventionActivity(QObject* parent = nullptr);
    ~UiUserInterventionActivity() override = default;

    int getActivityResponse() const { return record.getActivityResponse(); }
    void setActivityResponse(int response) { record.setActivityResponse(response); }
    QString getAdditionalValue() const;
    void setAdditionalValue(const QString& value);
    QString getRestartAppCommandLine() const;
    void setRestartAppCommandLine(const QString& commandLine);
    QString getShortAppName() const;
    void setShortAppName(const QString& name);

    nrv::UserInterventionActivity* getWorkerObject() { return &record; }

private:
    nrv::UserInterventionActivity record;
};
