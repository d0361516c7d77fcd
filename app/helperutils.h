// What the QML scripts cannot do by themselves: file tests, the clipboard,
// the desktop path and the platform's start-up hook.
#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>

class HelperUtils : public QObject {
    Q_OBJECT
public:
    explicit HelperUtils(QObject* parent = nullptr);
    ~HelperUtils() override;

    Q_INVOKABLE bool fileExists(QString filename);
    Q_INVOKABLE bool directoryExists(QString path);
    Q_INVOKABLE bool copyTextToClipboard(QString text);
    // Linux has no start-up work: the callback gets 1 before this returns.
    Q_INVOKABLE bool executeOsSpecificStartup(QJSValue callback);
    Q_INVOKABLE QString desktopPath();

    void osSpecificStartupCompleted(int result);

private slots:
    void slotWorkerThreadDone(int success);

private:
    QJSValue startupCallback;
    QObject* backgroundJob = nullptr;  // a platform's start-up job; none on Linux
};
