// Levelled output to standard output: the channel of last resort where the
// log itself cannot be used (the mutex and the logger report there).
#pragma once

#include <string>

namespace nrv {

// Levels as in the log: 1 information, 3 warning, 4 error, 5 debug.
// No prefix, no time stamp, no lock: lines of several threads may interleave.
class ConsoleOutput {
public:
    ConsoleOutput();

    static void out(int level, std::string text);
    static void infoOut(std::string text);
    static void warningOut(std::string text);
    static void errorOut(std::string text);
    static void debugOut(std::string text);
};

}  // namespace nrv
