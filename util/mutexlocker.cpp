#include "util/mutexlocker.h"

#include "util/platformmutex.h"

namespace nrv {

MutexLocker::MutexLocker(PlatformMutex* lockedMutex, Mode mode) : mutex(lockedMutex), locked(false) {
    if (mutex != nullptr) locked = mode == OnlyIfFree ? mutex->tryLock() : mutex->lock();
}

MutexLocker::~MutexLocker() {
    // Only a hold this locker took is released: when the lock failed because
    // the thread already held the mutex, unlocking here would end the outer
    // holder's protection early.
    if (mutex != nullptr && locked) mutex->unlock();
}

}  // namespace nrv
