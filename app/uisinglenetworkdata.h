// One offered network, for QML.
#pragma once

#include <QObject>
#include <QString>

// Holds a copy of the entry, or none (every property then reads "" or false).
class UiSingleNetworkData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString NetworkName READ getNetworkName)
    Q_PROPERTY(QString NetworkDescription READ getNetworkDescription)
    Q_PROPERTY(bool IsDefault READ getIsDefault)
    Q_PROPERTY(bool IsHidden READ getIsHidden)
public:
    struct Entry {
        QString name;
        QString description;
        bool isDefault = false;
        bool isHidden = false;
    };

    explicit UiSingleNetworkData(QObject* parent = nullptr);
    // A null entry gives an object without a record.
    UiSingleNetworkData(const Entry* entry, QObject* parent);
    ~UiSingleNetworkData() override = default;

    QString getNetworkName() const { return entry.name; }
    QString getNetworkDescription() const { return entry.description; }
    bool getIsDefault() const { return entry.isDefault; }
    bool getIsHidden() const { return entry.isHidden; }

private:
    Entry entry;  // all empty without a record
};
