#include "app/singleinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cstdio>

#include <unistd.h>

namespace {

// The running instance answers with this once it has read a whole message.
const char kAcknowledgement = '\x06';

QString runtimeDirectory()
{
    // Private to the user (mode 0700); Qt falls back to a private temporary
    // directory when XDG_RUNTIME_DIR is missing or unsafe.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
    }
    return dir;
}

}  // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent)
{
    const QString base = runtimeDirectory() + QLatin1Char('/') + key + QLatin1Char('-') +
                         QString::number(static_cast<qulonglong>(getuid()));
    socketPath = base + QStringLiteral(".socket");
    lock.reset(new QLockFile(base + QStringLiteral(".lock")));
    // Never stale by age (a long-running first instance keeps its lock); Qt
    // still takes over a lock whose owner process is gone.
    lock->setStaleLockTime(0);
    primary = lock->tryLock(0);
    if (!primary) {
        return;
    }
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file left here belongs to a dead instance.
    QLocalServer::removeServer(socketPath);
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::slotNewConnection);
    server->listen(socketPath);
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
    if (!isRunning()) {
        return -1;
    }
    if (sendMessage(QString::fromLatin1(wakeUpMessage()), timeoutMs)) {
        return 0;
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
