// Fixed pauses and polling ticks, on a clock that tests can replace.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace nrv {

// Every fixed pause and every polling tick of the program goes through the
// process's installed sleeper, so that a test can put a fast, scripted clock
// in place of real seconds. The default sleeper sleeps real time and wakes at
// once when a stop is requested (StopRequest), so callers that loop must look
// at StopRequest::raised() after each sleep.
class Sleeper {
public:
    // A flag another thread raises to end an interruptible sleep early (a
    // signal callback telling a waiting thread that something changed). A
    // raise that comes while nobody sleeps is kept until the next sleep.
    class Wake {
    public:
        void raise();
        // True when raised since the last call; clears the flag.
        bool take();
        // Waits up to duration for a raise; true (flag cleared) when raised.
        bool waitFor(std::chrono::milliseconds duration);

    private:
        std::mutex mutex;
        std::condition_variable condition;
        bool raised = false;
    };

    virtual ~Sleeper() = default;

    virtual void sleep(std::chrono::milliseconds duration);
    // Sleeps up to duration, less when wake is raised meanwhile (or was
    // raised before); returns the time actually slept.
    virtual std::chrono::milliseconds sleepUnlessWoken(std::chrono::milliseconds duration, Wake& wake);

    // The installed sleeper; the real-time one unless a test installed another.
    static Sleeper* get();
    // Installs a sleeper (not owned; null goes back to real time) and returns
    // the one installed before.
    static Sleeper* install(Sleeper* sleeper);

private:
    static std::atomic<Sleeper*> installed;
};

}  // namespace nrv
