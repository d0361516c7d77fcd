/*
 * Starts no thread and never calls run(): apart from name(), each operation logs an error and
 * returns a fixed answer at once.
 */
#include "util/platformthread.h"

#include "util/logger.h"

namespace nrv {

namespace {

void reportMissingThreading() {
    Logger::getInstance()->logError("Threading is not implemented for this platform!");
}

}  // namespace

PlatformThread::PlatformThread() = default;

PlatformThread::PlatformThread(std::string name) : threadName(std::move(name)) {}

PlatformThread::~PlatformThread() { threadName.clear(); }

std::string PlatformThread::name() { return threadName; }

bool PlatformThread::start() {
    reportMissingThreading();
    return false;
}

// True although nothing was stopped, so callers can't take it as proof that a thread had existed.
bool PlatformThread::terminate() {
    reportMissingThreading();
    return true;
}

bool PlatformThread::isRunning() {
    reportMissingThreading();
    return false;
}

// Returns immediately, whatever time is given.
bool PlatformThread::wait(unsigned int) {
    reportMissingThreading();
    return true;
}

}  // namespace nrv
