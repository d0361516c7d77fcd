// Scope lock over a nrv::PlatformMutex.
#pragma once

namespace nrv {

class PlatformMutex;

class MutexLocker {
public:
    explicit MutexLocker(PlatformMutex* mutex);
    ~MutexLocker();

    MutexLocker(const MutexLocker&) = delete;
    MutexLocker& operator=(const MutexLocker&) = delete;

private:
    PlatformMutex* mutex;
    bool locked;
};

}  // namespace nrv
