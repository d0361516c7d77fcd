#include "util/stoprequest.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "util/logger.h"

namespace nrv {

namespace {

struct StopState {
    std::mutex mutex;
    std::condition_variable condition;
    std::atomic<bool> raised{false};
};

// Never destroyed: objects that stop their threads in their own destructors at process exit (the
// user interface's bridge) still raise it after the function-local statics are gone.
StopState& state() {
    static StopState* instance = new StopState;
    return *instance;
}

}  // namespace

void StopRequest::raise() {
    StopState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.raised = true;
    }
    s.condition.notify_all();
}

void StopRequest::clear() {
    StopState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.raised = false;
}

bool StopRequest::raised() {
    return state().raised.load();
}

bool StopRequest::refuses(const std::string& what)
{
    if (!raised()) {
        return false;
    }
    Logger::getInstance()->logInfo("The program is stopping: " + what + " is not started.");
    return true;
}

bool StopRequest::waitFor(std::chrono::milliseconds duration) {
    StopState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    return s.condition.wait_for(lock, duration, [&s] { return s.raised.load(); });
}

}  // namespace nrv
