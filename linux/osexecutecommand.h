#pragma once

#include <string>
#include <vector>

namespace nrv {

class RuntimeData;

// Runs other programs: a command line through /bin/sh with its standard output, standard
// error and exit status kept, temporary scripts, background and detached starts, process look-up
// by name, stopping the user's own processes by name, and xdg-open.
class OsExecuteCommand {
public:
    explicit OsExecuteCommand(RuntimeData* runtimeData);

    // True when the shell ran and ended by itself, whatever the command's exit status (see
    // getLastReturnCode). A shell ended by a signal is a failure, its code 128 + the signal.
    bool executeWithShell(std::string commandLine);
    // The captured standard output; "" when the shell cannot be started.
    std::string executeBinary(std::string commandLine, bool asAdmin);
    std::string executeScript(std::string scriptPath, bool asAdmin);
    // Starts xdg-open with the URL as its one argument, detached (see startDetached): xdg-open may
    // run the browser itself and last as long as it does.
    bool openBrowserForUrl(std::string url);
    bool executeBinaryNoWait(std::string programPath, bool asAdmin);
    // Path of a new private script file (0700) holding the text; "" on failure.
    std::string createExecutableScript(std::string scriptText);
    bool deleteExecutableScript(std::string scriptPath);
    // Starts arguments[0] (a path, or a name looked up in PATH) with the other arguments, without
    // a shell, in a session of its own, and returns as soon as it runs: true then, false when it
    // could not be started. Nothing waits for it and nothing is left to reap: a short-lived
    // intermediate process starts it, so the program outlives this one if it must (a browser).
    // Nothing is started while a stop is requested.
    bool startDetached(const std::vector<std::string>& arguments);
    bool isProcessRunning(std::string processName);
    // True while one of the calling user's own processes of that command name is alive (this
    // process aside; one that has ended and only waits to be reaped does not count).
    bool isOwnProcessRunning(std::string processName);
    // Sends SIGTERM to the calling user's processes of that command name (never this one).
    // True when at least one was there and every one was signalled.
    bool killProcessByName(std::string processName, bool asAdmin);

    int getLastReturnCode();
    std::string getStdErrOutput();

    // The value as one single-quoted shell word: the shell hands it to the program byte for
    // byte, whatever it holds. Every value from outside goes into a command line this way.
    static std::string shellQuote(const std::string& value);

private:
    [[maybe_unused]] RuntimeData* mRuntimeData;
    std::string mStdErr;
    std::string mStdOut;
    int mLastReturnCode;
};

} // namespace nrv
