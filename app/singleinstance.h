// One running instance per user, and the wake-up message to it.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// The first instance holds a lock file and listens on a local socket that only its user can
// reach, both in a directory private to the user: $XDG_RUNTIME_DIR, or when that is not set, a
// directory of its own in the temporary directory. A later start finds the lock held by a live
// process and sends its message to the running one; it never runs beside a live one. A lock left
// by a process that is gone is taken over. Only a lock held by a live process proves that another
// instance runs: when the lock cannot be made at all (a read-only or full directory, a directory
// that another user owns or may write to), the program runs unguarded and says why.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key names the lock file and the socket; the default suits the program.
    explicit SingleInstance(const QString& key = QStringLiteral("Vantrel"), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another live process holds the lock.
    bool isRunning() const { return !primary && problem.isEmpty(); }
    // Why no lock guards this process, as a sentence ending without a full stop; "" when one
    // does or another instance runs.
    QString lockProblem() const { return problem; }
    // Sends message to the running instance and waits up to timeoutMs for it to
    // confirm; false when it did not.
    bool sendMessage(const QString& message, int timeoutMs);

    // When another instance runs: sends it the wake-up message, and while it does not answer,
    // looks again whether it has ended meanwhile, for up to timeoutMs in all. Answers this
    // process's exit code: 0 once the running one confirmed, 1 after a line on standard error
    // when a live instance still holds the lock and did not answer (two wizards would change the
    // same profiles). -1 when this process is to run: alone, after the other one ended, or
    // unguarded after a line on standard error saying why the lock could not be made.
    int exitCodeIfNotAlone(int timeoutMs);

    static const char* wakeUpMessage() { return "Wake up!"; }

signals:
    void messageReceived(const QString& message);

private slots:
    void slotNewConnection();

private:
    // One attempt at the lock: sets primary (and listens), or problem, or leaves both unset
    // while a live process holds it.
    void tryToTakeLock();

    QString lockPath;
    QString socketPath;
    std::unique_ptr<QLockFile> lock;
    QLocalServer* server = nullptr;
    bool primary = false;
    QString problem;
};
