#include "app/singleinstance.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The running instance answers with this once it has read a whole message.
const char kAcknowledgement = '\x06';

// A lock file that names no process was left by a writer that ended half-way through, or is
// being written at this moment; after this long it is the former.
constexpr qint64 kUnfinishedLockMs = 2000;

// How often a start whose message went unanswered looks whether the lock has become free.
constexpr int kLockPollMs = 100;

QString uidText()
{
    return QString::number(static_cast<qulonglong>(getuid()));
}

// The directory for the lock and the socket; "" with the reason in problem when it may not be
// used. It must be a directory (not a link to one) that this user owns and no one else may write
// to: in a directory that another user may change, that user could hold or replace the lock.
// Without XDG_RUNTIME_DIR it is a directory of our own in the temporary directory, made here.
QString privateDirectory(const QString& key, QString& problem)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString dir = runtime.isEmpty() ? QDir::tempPath() + QLatin1Char('/') + key.toLower() +
                                                QStringLiteral("-runtime-") + uidText()
                                          : QFile::decodeName(runtime);
    const QByteArray path = QFile::encodeName(dir);
    if (runtime.isEmpty() && mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        const QString reason = QString::fromLocal8Bit(strerror(errno));
        problem = QStringLiteral("the directory '%1' cannot be made (%2)").arg(dir, reason);
        return QString();
    }
    struct stat info {};
    if (lstat(path.constData(), &info) != 0) {
        const QString reason = QString::fromLocal8Bit(strerror(errno));
        problem = QStringLiteral("the directory '%1' cannot be used (%2)").arg(dir, reason);
    } else if (!S_ISDIR(info.st_mode)) {
        problem = QStringLiteral("'%1' is not a directory").arg(dir);
    } else if (info.st_uid != getuid()) {
        problem = QStringLiteral("the directory '%1' belongs to another user").arg(dir);
    } else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        problem = QStringLiteral("other users may write to the directory '%1'").arg(dir);
    }
    return problem.isEmpty() ? dir : QString();
}

}  // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent)
{
    const QString dir = privateDirectory(key, problem);
    if (dir.isEmpty()) {
        return;
    }
    const QString base = dir + QLatin1Char('/') + key + QLatin1Char('-') + uidText();
    lockPath = base + QStringLiteral(".lock");
    socketPath = base + QStringLiteral(".socket");
    lock.reset(new QLockFile(lockPath));
    // Never stale by age (a long-running first instance keeps its lock); Qt
    // still takes over a lock whose owner process is gone.
    lock->setStaleLockTime(0);
    tryToTakeLock();
}

SingleInstance::~SingleInstance()
{
    if (server != nullptr) {
        server->close();
    }
    if (primary) {
        lock->unlock();
    }
}

void SingleInstance::tryToTakeLock()
{
    bool taken = lock->tryLock(0);
    if (!taken && lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString application;
        if (lock->getLockInfo(&pid, &host, &application)) {
            return;  // a live process holds it: Qt has already taken over one whose owner is gone
        }
        // A lock that names no process proves nothing once its writer has had the time to finish.
        const QFileInfo info(lockPath);
        if (info.exists() && info.lastModified().msecsTo(QDateTime::currentDateTime()) > kUnfinishedLockMs &&
            lock->removeStaleLockFile()) {
            taken = lock->tryLock(0);
        }
    }
    if (taken) {
        primary = true;
        server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        // We hold the lock, so a socket file left here belongs to a dead instance.
        QLocalServer::removeServer(socketPath);
        connect(server, &QLocalServer::newConnection, this, &SingleInstance::slotNewConnection);
        server->listen(socketPath);
        return;
    }
    switch (lock->error()) {
    case QLockFile::LockFailedError:
        break;
    case QLockFile::PermissionError:
        problem = QStringLiteral("the lock file '%1' cannot be made (no permission, or a read-only file system)")
                      .arg(lockPath);
        break;
    default:
        problem = QStringLiteral("the lock file '%1' cannot be written (the file system may be full)").arg(lockPath);
        break;
    }
}

bool SingleInstance::sendMessage(const QString& message, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    auto remaining = [&]() { return static_cast<int>(qMax<qint64>(0, timeoutMs - timer.elapsed())); };

    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(remaining())) {
        return false;
    }
    QByteArray data = message.toUtf8();
    data.append('\n');
    socket.write(data);
    if (!socket.waitForBytesWritten(remaining())) {
        return false;
    }
    while (socket.bytesAvailable() == 0) {
        if (remaining() == 0 || !socket.waitForReadyRead(remaining())) {
            return false;
        }
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kAcknowledgement;
}

int SingleInstance::exitCodeIfNotAlone(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    auto remaining = [&]() { return static_cast<int>(qMax<qint64>(0, timeoutMs - timer.elapsed())); };
    bool unanswered = false;
    while (isRunning()) {
        if (sendMessage(QString::fromLatin1(wakeUpMessage()), remaining())) {
            return 0;
        }
        unanswered = true;
        // The running one may be on its way out (its socket closes before its lock goes), or
        // stalled until it ends: the lock is looked at again until the time is up.
        tryToTakeLock();
        if (!isRunning() || remaining() == 0) {
            break;
        }
        QThread::msleep(static_cast<unsigned long>(qMin(kLockPollMs, remaining())));
    }
    if (!problem.isEmpty()) {
        const QString line = QStringLiteral("Vantrel cannot make sure that it runs only once for this user: ") +
                             problem + QStringLiteral(".  Starting anyway.\n");
        std::fputs(line.toLocal8Bit().constData(), stderr);
        return -1;
    }
    if (primary) {
        if (unanswered) {
            std::fputs("The Vantrel that was running for this user did not answer, and has ended since.  "
                       "Starting a new one.\n",
                       stderr);
        }
        return -1;
    }
    std::fputs("Vantrel is already running for this user, but it did not answer.  Not starting a second one.\n",
               stderr);
    return 1;
}

void SingleInstance::slotNewConnection()
{
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
            // One short line per connection; anything longer is not ours.
            if (socket->bytesAvailable() > 4096) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine()) {
                return;
            }
            const QString message = QString::fromUtf8(socket->readLine()).trimmed();
            socket->putChar(kAcknowledgement);
            socket->flush();
            emit messageReceived(message);
        });
    }
}
