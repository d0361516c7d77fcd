// Scope lock over a nrv::PlatformMutex.
#pragma once

namespace nrv {

class PlatformMutex;

class MutexLocker {
public:
    enum Mode { Wait, OnlyIfFree };

    explicit MutexLocker(PlatformMutex* mutex, Mode mode = Wait);
    ~MutexLocker();

    // Whether this locker holds the mutex; with OnlyIfFree, false when
    // another thread held it.
    bool held() const { return locked; }

    MutexLocker(const MutexLocker&) = delete;
    MutexLocker& operator=(const MutexLocker&) = delete;

private:
    PlatformMutex* mutex;
    bool locked;
};

}  // namespace nrv
