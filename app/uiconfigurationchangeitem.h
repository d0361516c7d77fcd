// One change that configuration will make to the device, for QML.
#pragma once

#include <QObject>
#include <QString>

// A copy of the worker's item; the default item has setting id -1, an empty
// value and enable true. The property names begin in lower case.
class UiConfigurationChangeItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(int settingId READ settingId)
    Q_PROPERTY(QString additionalValue READ additionalValue)
    Q_PROPERTY(bool enable READ enable)
public:
    struct Item {
        int settingId = -1;
        QString additionalValue;
        bool enable = true;
    };

    explicit UiConfigurationChangeItem(QObject* parent = nullptr);
    UiConfigurationChangeItem(const Item& item, QObject* parent);
    ~UiConfigurationChangeItem() override = default;

    int settingId() const { return item.settingId; }
    QString additionalValue() const { return item.additionalValue; }
    bool enable() const { return item.enable; }

private:
    Item item;
};
