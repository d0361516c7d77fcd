// One running instance per user, and the wake-up message to it.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// The first instance holds a lock file and listens on a local socket that only
// its user can reach, both in the user's runtime directory. A later start
// finds the lock taken and sends its message to the running one; it never
// runs beside a live one. A lock left by a process that is gone is taken over.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key names the lock file and the socket; the default suits the program.
    explicit SingleInstance(const QString& key = QStringLiteral("Vantrel"), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another instance holds the lock.
    bool isRunning() const { return !primary; }
    // Sends message to the running instance and waits up to timeoutMs for it to
    // confirm; false when it did not.
    bool sendMessage(const QString& message, int timeoutMs);

    // When another instance runs: sends it the wake-up message and answers
    // this process's exit code, 0 once it confirmed, 1 after a line on
    // standard error when it did not (a live instance holds the lock, and two
    // wizards would change the same profiles). -1 when this process is alone.
    int exitCodeIfNotAlone(int timeoutMs);

    static const char* wakeUpMessage() { return "Wake up!"; }

signals:
    void messageReceived(const QString& message);

private slots:
    void slotNewConnection();

private:
    QString socketPath;
    std::unique_ptr<QLockFile> lock;
    QLocalServer* server = nullptr;
    bool primary = false;
};
