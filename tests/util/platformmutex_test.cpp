#include "util/platformmutex.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "util/mutexlocker.h"

namespace nrv {
namespace {

// The system's text for an error number, as the mutex prints it.
std::string systemText(int error) { return strerror(error); }

TEST(PlatformMutexTest, LockAndUnlock) {
    PlatformMutex mutex("Test Mutex");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(mutex.lock());
    EXPECT_TRUE(mutex.unlock());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Released: another thread takes it.
    bool took = false;
    std::thread([&] { took = mutex.lock() && mutex.unlock(); }).join();
    EXPECT_TRUE(took);
}

TEST(PlatformMutexTest, SecondLockBySameThreadFailsAndKeepsTheHold) {
    PlatformMutex mutex("Test Mutex");
    ASSERT_TRUE(mutex.lock());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mutex.lock());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unable to lock pthreads mutex!  Error : " + systemText(EDEADLK) + "\n");
    // One hold: one unlock releases it, a second one fails.
    EXPECT_TRUE(mutex.unlock());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mutex.unlock());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unable to unlock pthreads mutex!  Error : " + systemText(EPERM) + "\n");
}

TEST(PlatformMutexTest, UnlockByForeignThreadFails) {
    PlatformMutex mutex("Test Mutex");
    ASSERT_TRUE(mutex.lock());
    bool unlocked = true;
    testing::internal::CaptureStdout();
    std::thread([&] { unlocked = mutex.unlock(); }).join();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unable to unlock pthreads mutex!  Error : " + systemText(EPERM) + "\n");
    EXPECT_FALSE(unlocked);
    EXPECT_TRUE(mutex.unlock());
}

TEST(PlatformMutexTest, DestroyingAHeldMutexIsReported) {
    auto* mutex = new PlatformMutex("Held Mutex");
    ASSERT_TRUE(mutex->lock());
    testing::internal::CaptureStdout();
    delete mutex;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to destroy the Held Mutex mutex!  Error : " + systemText(EBUSY) + "\n");
}

TEST(PlatformMutexTest, GetThreadIdIsTheCaller) {
    PlatformMutex mutex("Test Mutex");
    EXPECT_TRUE(pthread_equal(mutex.getThreadId(), pthread_self()));
}

TEST(MutexLockerTest, ReleasesOnceAtScopeEnd) {
    PlatformMutex mutex("Test Mutex");
    testing::internal::CaptureStdout();
    {
        MutexLocker locker(&mutex);
        EXPECT_FALSE(mutex.lock());  // held by this scope
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Unable to lock pthreads mutex!  Error : " + systemText(EDEADLK) + "\n");
    // Released exactly once: a new lock succeeds at once (an error-checking
    // mutex still held by this thread would refuse instead of blocking).
    EXPECT_TRUE(mutex.lock());
    EXPECT_TRUE(mutex.unlock());
}

TEST(MutexLockerTest, NestedLockerDoesNotEndTheOuterHold) {
    PlatformMutex mutex("Test Mutex");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(mutex.lock());
    {
        MutexLocker inner(&mutex);  // fails: this thread already holds it
    }
    // Still held: the outer holder's own unlock succeeds, once.
    EXPECT_TRUE(mutex.unlock());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Unable to lock pthreads mutex!  Error : " + systemText(EDEADLK) + "\n");
}

// Taking the mutex only when it is free never waits and prints nothing: a held mutex is the
// expected answer, not a fault.
TEST(MutexLockerTest, OnlyIfFreeNeverWaitsForAnotherHolder) {
    PlatformMutex mutex("Test Mutex");
    testing::internal::CaptureStdout();
    {
        MutexLocker first(&mutex, MutexLocker::OnlyIfFree);
        EXPECT_TRUE(first.held());
        bool other = true;
        std::thread([&] { other = MutexLocker(&mutex, MutexLocker::OnlyIfFree).held(); }).join();
        EXPECT_FALSE(other);
    }
    bool afterRelease = false;
    std::thread([&] { afterRelease = MutexLocker(&mutex, MutexLocker::OnlyIfFree).held(); }).join();
    EXPECT_TRUE(afterRelease);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(MutexLockerTest, NullMutexIsHarmless) {
    MutexLocker locker(nullptr);
}

}  // namespace
}  // namespace nrv
