// The list of changes that configuration will make to the device, for QML.
#pragma once

#include <QObject>
#include <QVector>

#include "app/uiconfigurationchangeitem.h"

// A copy of the worker's list; without one count() is -1.
class UiGeneralConfigurationChanges : public QObject {
    Q_OBJECT
public:
    explicit UiGeneralConfigurationChanges(QObject* parent = nullptr);
    UiGeneralConfigurationChanges(const QVector<UiConfigurationChangeItem::Item>& items, QObject* parent);
    ~UiGeneralConfigurationChanges() override = default;

    Q_INVOKABLE int count();
    // Null without a list or for an index out of range.
    Q_INVOKABLE UiConfigurationChangeItem* itemAt(int idx);

private:
    bool hasRecord = false;
    QVector<UiConfigurationChangeItem::Item> items;
};
