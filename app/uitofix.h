// One setting that still needs a manual fix, for QML.
#pragma once

#include <QObject>
#include <QString>

// A copy of the worker's row; the default row has setting id 0, empty texts
// and both flags false.
class UiToFix : public QObject {
    Q_OBJECT
    Q_PROPERTY(int SettingId READ getSettingId)
    Q_PROPERTY(QString IncorrectText READ getIncorrectText)
    Q_PROPERTY(QString WhenRepairedText READ getWhenRepairedText)
    Q_PROPERTY(bool IsRequired READ getIsRequired)
    Q_PROPERTY(QString HelpLink READ getHelpLink)
    Q_PROPERTY(bool CanBeAutoFixed READ getCanBeAutoFixed)
    Q_PROPERTY(int SettingIndex READ getSettingIndex)
public:
    struct Row {
        unsigned long settingId = 0;
        QString incorrectText;
        QString whenRepairedText;
        bool isRequired = false;
        QString helpLink;
        bool canBeAutoFixed = false;
        unsigned settingIndex = 0;
    };

    explicit UiToFix(QObject* parent = nullptr);
    UiToFix(const Row& row, QObject* parent);
    // The copy has no parent.
    UiToFix(const UiToFix& other);
    ~UiToFix() override = default;

    Row getWorkerData() const { return row; }

    int getSettingId() const { return static_cast<int>(row.settingId); }
    QString getIncorrectText() const { return row.incorrectText; }
    QString getWhenRepairedText() const { return row.whenRepairedText; }
    bool getIsRequired() const { return row.isRequired; }
    QString getHelpLink() const { return row.helpLink; }
    bool getCanBeAutoFixed() const { return row.canBeAutoFixed; }
    int getSettingIndex() const { return static_cast<int>(row.settingIndex); }

private:
    Row row;
};

Q_DECLARE_METATYPE(UiToFix*)
