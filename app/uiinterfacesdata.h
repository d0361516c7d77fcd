// The list of network interfaces, for QML.
#pragma once

#include <QObject>

#include <vector>

#include "os/interfacedata.h"

namespace nrv {
class InterfacesData;
}

class UiInterfaceData;

// Copies the worker's list when it is made: the worker deletes and rebuilds
// its list when the other kind of list is asked for.
class UiInterfacesData : public QObject {
    Q_OBJECT
public:
    explicit UiInterfacesData(QObject* parent = nullptr);
    UiInterfacesData(const nrv::InterfacesData* record, QObject* parent);
    ~UiInterfacesData() override = default;

    // -1 without a record.
    Q_INVOKABLE int getInterfaceCount();
    // Null without a record; an empty entry (type -1) for an index out of range.
    Q_INVOKABLE UiInterfaceData* getInterfaceAt(int idx);

private:
    bool hasRecord = false;
    std::vector<nrv::InterfaceData> entries;
};
