/*
 * Wraps a pthread mutex so that each failure becomes a console line and a false result instead of
 * an exception. The constructor picks the error-checking type, on which the other operations rely:
 * a second lock by the holder, or an unlock by a thread that isn't the holder, comes back as an
 * error rather than a hang or silent damage. MutexLocker keeps the results of lock and tryLock to
 * decide whether it has anything to release.
 */
#include "util/platformmutex.h"

#include <cerrno>
#include <cstring>

#include "util/consoleoutput.h"

namespace nrv {

namespace {

// The text is copied into the returned string before the local buffer goes out of scope.
std::string errorText(int error) {
    char buffer[256];
    // The GNU strerror_r may return a static text instead of filling buffer.
    return strerror_r(error, buffer, sizeof(buffer));
}

// EAGAIN and EBUSY are passing conditions: try again at once.
bool isTransient(int result) { return result == EAGAIN || result == EBUSY; }

}  // namespace

PlatformMutex::PlatformMutex(std::string mutexName) : name(std::move(mutexName)) {
    memset(&mutex, 0, sizeof(mutex));
    pthread_mutexattr_t attributes;
    int result = pthread_mutexattr_init(&attributes);
    if (result != 0) {
        ConsoleOutput::errorOut("Unable to initialize the " + name + " pthreads attributes!  Error : " +
                                errorText(result));
    }
    result = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
    if (result != 0) {
        ConsoleOutput::errorOut("Unable to set the " + name + " pthreads attributes!  Error : " + errorText(result));
    }
    result = pthread_mutex_init(&mutex, &attributes);
    if (result != 0) {
        ConsoleOutput::errorOut("Unable to initialize " + name + " pthreads based mutex!  Error : " +
                                errorText(result));
    }
    // An initialized mutex no longer depends on its attributes, so they can go at once.
    pthread_mutexattr_destroy(&attributes);
}

PlatformMutex::~PlatformMutex() {
    int result = pthread_mutex_destroy(&mutex);
    if (result != 0) {
        ConsoleOutput::errorOut("Failed to destroy the " + name + " mutex!  Error : " + errorText(result));
    }
}

bool PlatformMutex::lock() {
    int result;
    // A deadlock error isn't transient, so a thread that already holds the mutex leaves this loop
    // instead of spinning forever.
    while (isTransient(result = pthread_mutex_lock(&mutex))) {
    }
    if (result == 0) return true;
    ConsoleOutput::errorOut("Unable to lock pthreads mutex!  Error : " + errorText(result));
    return false;
}

bool PlatformMutex::tryLock() {
    int result;
    // EBUSY must not be retried here, since that would turn the attempt into a wait. It is the
    // ordinary "taken" answer and is therefore not reported.
    while ((result = pthread_mutex_trylock(&mutex)) == EAGAIN) {
    }
    if (result == 0) return true;
    if (result != EBUSY) {
        ConsoleOutput::errorOut("Unable to lock pthreads mutex!  Error : " + errorText(result));
    }
    return false;
}

bool PlatformMutex::unlock() {
    int result;
    while (isTransient(result = pthread_mutex_unlock(&mutex))) {
    }
    if (result == 0) return true;
    ConsoleOutput::errorOut("Unable to unlock pthreads mutex!  Error : " + errorText(result));
    return false;
}

pthread_t PlatformMutex::getThreadId() { return pthread_self(); }

}  // namespace nrv
