// The program's command line as it was given, read before Qt sees it.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <vector>

// Made once, first thing in main, from main's argc and argv. Qt's platform
// layer takes options of its own out of the command line (the X11 plugin's
// "-name" names the window class there), so the program takes its own
// options out first and hands Qt only the rest. Every secret the command line
// carries is masked in the log before anything is logged, and overwritten in
// argv, which every local user can read in /proc/PID/cmdline, together with
// every value the program cannot place (after an unknown option, after "--");
// the program keeps its own copy.
class ProgramArguments {
public:
    ProgramArguments(int argc, char** argv);

    ProgramArguments(const ProgramArguments&) = delete;
    ProgramArguments& operator=(const ProgramArguments&) = delete;

    // What Qt is given: the program path and every argument that is not the
    // program's own, as copies (the secrets in them intact).
    int& qtArgc() { return qtCount; }
    char** qtArgv() { return qtPointers.data(); }

    // The program path and its own options with their values, as given, then
    // whatever Qt left of its share (an option neither knows is the program's
    // to refuse). Without a ProgramArguments made, Qt's arguments.
    static QStringList forProgram();

private:
    std::vector<QByteArray> qtCopies;
    std::vector<char*> qtPointers;
    int qtCount = 0;
};
