// A pending user intervention, for QML.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "settings/userinterventiondata.h"

// A copy of the worker's record; without one the ids read -1, the texts ""
// and the flags false.
class UiUserInterventionData : public QObject {
    Q_OBJECT
    Q_PROPERTY(int SettingId READ getSettingId)
    Q_PROPERTY(QString ActivityRequiredDisplayText READ getActivityRequiredDisplayText)
    Q_PROPERTY(QString PostActivityDisplayText READ getPostActivityDisplayText)
    Q_PROPERTY(QString HelpLink READ getHelpLink)
    Q_PROPERTY(bool CanBeInstalled READ getCanBeInstalled)
    Q_PROPERTY(int SimpleRequestId READ getSimpleRequestId)
    Q_PROPERTY(bool IsRequired READ getIsRequired)
    Q_PROPERTY(QString SettingSpecificData READ getSettingSpecificData)
public:
    // Leaves record null, so the getters give their fallbacks for the object's whole life.
    explicit UiUserInterventionData(QObject* parent = nullptr);
    // Copies the record during the call; the caller keeps its own object and remains responsible
    // for it.
    UiUserInterventionData(const nrv::UserInterventionData& record, QObject* parent);
    ~UiUserInterventionData() override = default;

    // Test for a missing record with -1, not 0, since 0 is passed on as an ordinary id.
    int getSettingId() const;
    QString getActivityRequiredDisplayText() const;
    QString getPostActivityDisplayText() const;
    QString getHelpLink() const;
    bool getCanBeInstalled() const;
    int getSimpleRequestId() const;
    bool getIsRequired() const;
    QString getSettingSpecificData() const;

private:
    // Set in the initialiser list or left null, with no later assignment; the copy is freed
    // together with this object.
    std::unique_ptr<nrv::UserInterventionData> record;
};
