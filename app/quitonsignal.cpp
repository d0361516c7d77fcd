#include "app/quitonsignal.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "util/logger.h"

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's write end, for the handler; -1 while no object is installed. Lock-free, so that
// the handler may read it.
std::atomic<int> handlerPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the pipe lock-free");

extern "C" void writeSignalToPipe(int signalNumber)
{
    const int savedErrno = errno;
    const int fd = handlerPipe.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a request to quit: nothing is lost when this write fails.
        const ssize_t written = write(fd, &byte, 1);
        static_cast<void>(written);
    }
    errno = savedErrno;
}

const char* signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

}  // namespace

QuitOnSignal::QuitOnSignal(QObject* parent) : QObject(parent)
{
}

QuitOnSignal::~QuitOnSignal()
{
    restoreDefaults();
    delete notifier;
    if (readEnd >= 0) {
        close(readEnd);
    }
    if (writeEnd >= 0) {
        close(writeEnd);
    }
}

bool QuitOnSignal::install()
{
    if (installed || handlerPipe.load() >= 0) {
        std::fprintf(stderr, "Signals already end the program through another object.\n");
        return false;
    }
    int ends[2];
    // Non-blocking on both sides: the handler must never wait, and the reader drains until empty.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::fprintf(stderr, "Unable to make the pipe for ending on a signal: %s.\n", std::strerror(errno));
        return false;
    }
    readEnd = ends[0];
    writeEnd = ends[1];
    notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitOnSignal::slotReadPipe);
    handlerPipe.store(writeEnd);
    installed = true;

    struct sigaction action = {};
    action.sa_handler = writeSignalToPipe;
    sigemptyset(&action.sa_mask);
    // Other threads' system calls go on where they can; the handler's write is all that runs.
    action.sa_flags = SA_RESTART;
    for (int number : kSignals) {
        if (sigaction(number, &action, nullptr) != 0) {
            std::fprintf(stderr, "Unable to handle %s: %s.\n", signalName(number), std::strerror(errno));
            restoreDefaults();
            return false;
        }
    }
    return true;
}

void QuitOnSignal::restoreDefaults()
{
    if (!installed) {
        return;
    }
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : kSignals) {
        sigaction(number, &action, nullptr);
    }
    handlerPipe.store(-1);
    installed = false;
}

void QuitOnSignal::slotReadPipe()
{
    unsigned char bytes[16];
    ssize_t count;
    while ((count = read(readEnd, bytes, sizeof bytes)) > 0 || (count < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < count; ++i) {
            const int number = bytes[i];
            if (receivedSignal == 0) {
                receivedSignal = number;
                nrv::Logger::getInstance()->logInfo(std::string("Received ") + signalName(number)
                                                    + ".  Closing as when the window is closed.");
            }
            emit signalReceived(number);
        }
    }
}
