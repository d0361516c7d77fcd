/*
 * Writes a text and a line end to standard output if its level is known; the named variants only
 * fix the level.
 */
#include "util/consoleoutput.h"

#include <cstdio>

#include "util/stringtools.h"

namespace nrv {

namespace {

constexpr int kKnownLevels[] = {1, 3, 4, 5};

bool isKnownLevel(int level) {
    for (int known : kKnownLevels) {
        if (known == level) return true;
    }
    return false;
}

}  // namespace

ConsoleOutput::ConsoleOutput() = default;

void ConsoleOutput::out(int level, std::string text) {
    if (!isKnownLevel(level)) {
        // Level 4 is in kKnownLevels, so this call goes no deeper. Only the complaint is printed;
        // the text itself is dropped.
        out(4, "Unknown logging level of '" + StringTools::fromInt(level) + "'!");
        return;
    }
    // fwrite keeps NUL bytes and needs no format string.
    fwrite(text.data(), 1, text.size(), stdout);
    fputc('\n', stdout);
}

void ConsoleOutput::infoOut(std::string text) { out(1, text); }

void ConsoleOutput::warningOut(std::string text) { out(3, text); }

void ConsoleOutput::errorOut(std::string text) { out(4, text); }

void ConsoleOutput::debugOut(std::string text) { out(5, text); }

}  // namespace nrv
