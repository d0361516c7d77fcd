// The unsupported-OS message, for QML.
#pragma once

#include <QObject>
#include <QString>

// A copy of the worker's record; without one both texts read "".
class UiUnsupportedOsData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Message READ getMessage)
    Q_PROPERTY(QString Url READ getUrl)
public:
    explicit UiUnsupportedOsData(QObject* parent = nullptr);
    UiUnsupportedOsData(const QString& message, const QString& url, QObject* parent);
    ~UiUnsupportedOsData() override = default;

    QString getMessage() const { return message; }
    QString getUrl() const { return url; }

private:
    QString message;
    QString url;
};
