// A named POSIX mutex of the error-checking kind. Its operations never throw
// and report their own failures on the console (the log may be the very
// thing the mutex guards).
#pragma once

#include <pthread.h>

#include <string>

namespace nrv {

class PlatformMutex {
public:
    explicit PlatformMutex(std::string name);
    ~PlatformMutex();

    PlatformMutex(const PlatformMutex&) = delete;
    PlatformMutex& operator=(const PlatformMutex&) = delete;

    // True once the calling thread holds the mutex. A thread that already
    // holds it gets false (deadlock error) and keeps its single hold.
    bool lock();
    // True when the calling thread took the mutex without waiting; false at
    // once when another thread (or this one) holds it.
    bool tryLock();
    // True once released; false when the calling thread does not hold it.
    bool unlock();
    pthread_t getThreadId();

private:
    std::string name;
    pthread_mutex_t mutex;
};

}  // namespace nrv
