// A clock for tests that does not wait.
#pragma once

#include <chrono>

#include "util/sleeper.h"

namespace nrvtest {

// Adds up the pauses asked for and returns at once.
class CountingSleeper : public nrv::Sleeper {
public:
    CountingSleeper() { previous = nrv::Sleeper::install(this); }
    ~CountingSleeper() override { nrv::Sleeper::install(previous); }
    void sleep(std::chrono::milliseconds duration) override
    {
        ++count;
        total += duration;
    }
    long seconds() const { return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(total).count()); }

    int count = 0;
    std::chrono::milliseconds total{0};

private:
    nrv::Sleeper* previous = nullptr;
};

}  // namespace nrvtest
