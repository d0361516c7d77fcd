// One network interface, for QML.
#pragma once

#include <QObject>
#include <QString>

#include "os/interfacedata.h"

// Holds its own copy of the entry; the default entry has empty names and type -1.
class UiInterfaceData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FriendlyName READ getFriendlyName)
    Q_PROPERTY(QString OsName READ getOsName)
    Q_PROPERTY(int InterfaceType READ getInterfaceType)
public:
    explicit UiInterfaceData(QObject* parent = nullptr);
    UiInterfaceData(const nrv::InterfaceData& record, QObject* parent);
    ~UiInterfaceData() override = default;

    QString getFriendlyName() const;
    QString getOsName() const;
    int getInterfaceType() const { return record.interfaceType(); }

private:
    nrv::InterfaceData record;
};
