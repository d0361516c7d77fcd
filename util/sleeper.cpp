/*
 * Builds real-time pauses on the stop request and on a flag that other threads raise. A plain
 * sleep is handed to StopRequest::waitFor, while an interruptible one alternates short waits on
 * the Wake with looks at the stop flag. Callers reach both through get(), which prefers the
 * installed pointer to its own static sleeper.
 */
#include "util/sleeper.h"

#include <algorithm>

#include "util/stoprequest.h"

namespace nrv {

std::atomic<Sleeper*> Sleeper::installed{nullptr};

void Sleeper::Wake::raise() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        raised = true;
    }
    condition.notify_all();
}

bool Sleeper::Wake::take() {
    std::lock_guard<std::mutex> lock(mutex);
    bool was = raised;
    raised = false;
    return was;
}

bool Sleeper::Wake::waitFor(std::chrono::milliseconds duration) {
    std::unique_lock<std::mutex> lock(mutex);
    bool was = condition.wait_for(lock, duration, [this] { return raised; });
    // Cleared under the lock that saw it, so a raise ends one wait and is not seen again by the
    // next.
    raised = false;
    return was;
}

void Sleeper::sleep(std::chrono::milliseconds duration) {
    if (duration.count() > 0) StopRequest::waitFor(duration);
}

std::chrono::milliseconds Sleeper::sleepUnlessWoken(std::chrono::milliseconds duration, Wake& wake) {
    // The wake has its own condition, so a stop is looked at between short
    // slices; a stop ends the sleep like a wake does.
    constexpr std::chrono::milliseconds slice(50);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [start] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    };
    while (!StopRequest::raised()) {
        auto left = duration - elapsed();
        if (left.count() <= 0) return duration;
        // The smaller value keeps the last wait within the duration: 120 ms is waited as about 50,
        // 50 and 20.
        if (wake.waitFor(std::min(left, slice))) break;
    }
    auto slept = elapsed();
    return slept < duration ? slept : duration;
}

Sleeper* Sleeper::get() {
    static Sleeper realTime;
    Sleeper* sleeper = installed.load();
    return sleeper != nullptr ? sleeper : &realTime;
}

Sleeper* Sleeper::install(Sleeper* sleeper) {
    Sleeper* before = installed.exchange(sleeper);
    return before;
}

}  // namespace nrv
