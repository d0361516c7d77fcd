// Placeholder thread class: threading of this kind is not available, and
// every operation says so in the log. The system's threads are made by the
// user-interface shell and the D-Bus listener.
#pragma once

#include <string>

namespace nrv {

class PlatformThread {
public:
    PlatformThread();
    explicit PlatformThread(std::string name);
    virtual ~PlatformThread();

    std::string name();

    bool start();
    bool terminate();
    bool isRunning();
    bool wait(unsigned int time);

protected:
    // The thread's body, which a subclass would supply.
    virtual void run() = 0;

private:
    std::string threadName;
};

}  // namespace nrv
