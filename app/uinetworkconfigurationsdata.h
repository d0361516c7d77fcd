// The list of offered networks, for QML.
#pragma once

#include <QObject>
#include <QVector>

#include "app/uisinglenetworkdata.h"

// Copies the worker's list when it is made: the worker frees its list when it
// leaves network selection, while QML may still hold this object.
class UiNetworkConfigurationsData : public QObject {
    Q_OBJECT
public:
    explicit UiNetworkConfigurationsData(QObject* parent = nullptr);
    UiNetworkConfigurationsData(const QVector<UiSingleNetworkData::Entry>& entries, QObject* parent);
    ~UiNetworkConfigurationsData() override = default;

    // -1 without a record.
    Q_INVOKABLE int getNumNetworkConfigurations();
    // Null without a record; an object reading "" and false for an index out
    // of range. The object belongs to QML (no parent).
    Q_INVOKABLE UiSingleNetworkData* getNetworkConfigurationAt(int idx);

private:
    bool hasRecord = false;
    QVector<UiSingleNetworkData::Entry> entries;
};
