// The one request that ends every wait of a running step.
#pragma once

#include <chrono>
#include <string>

namespace nrv {

// Raised once by whoever closes the program (the window, a signal) and read by
// every wait of a step: the sleeper's pauses wake on it, libcurl transfers end
// from their progress callback, long D-Bus waits are loops of short ones that
// look at it. Nothing is forced: each wait returns early and its caller
// unwinds as from a failure, so no thread is ever terminated.
class StopRequest {
public:
    static void raise();
    // Starts a new run (tests, a worker created again); a raise belongs to the
    // run it was made in.
    static void clear();
    static bool raised();
    // For whatever is about to start work of its own (a check, a fix, a transfer, a command): true,
    // with a log line saying that what (for example "the commit") is not started, once a stop is
    // raised; the caller then fails without starting it.
    static bool refuses(const std::string& what);
    // Waits up to duration; true as soon as a stop is (or already was) raised.
    static bool waitFor(std::chrono::milliseconds duration);
};

}  // namespace nrv
