#include "linux/osexecutecommand.h"

#include "linux/osfilesystemutils.h"
#include "util/logger.h"
#include "util/stoprequest.h"
#include "util/stringtools.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nrv {

namespace {

Logger* log() {
    return Logger::getInstance();
}

std::string errnoText(int error) {
    return strerror(error);
}

// An anonymous file in memory that catches a command's output: nothing is written to the temporary
// directory, so a full one cannot cut the output short, and nothing is left behind. -1 on failure.
int createCaptureFile(const char* name) {
    return memfd_create(name, MFD_CLOEXEC);
}

// Everything written to a capture file; "" when it cannot be read.
std::string readCaptureFile(int fd) {
    std::string text;
    if (lseek(fd, 0, SEEK_SET) != 0) {
        return text;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return text;
        }
    }
}

// Starts argv[0] (looked up in PATH) in a process group of its own, so that a stop can reach
// everything it started, with its standard output and error on the given descriptors (the
// program's own where -1); its pid, or -1 with the spawn error in error.
pid_t spawnInOwnGroup(char* const argv[], int& error, int stdoutFd = -1, int stderrFd = -1) {
    posix_spawnattr_t attributes;
    error = posix_spawnattr_init(&attributes);
    if (error != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    error = posix_spawn_file_actions_init(&actions);
    if (error != 0) {
        posix_spawnattr_destroy(&attributes);
        return -1;
    }
    pid_t pid = -1;
    error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    if (error == 0) {
        error = posix_spawnattr_setpgroup(&attributes, 0);
    }
    if (error == 0 && stdoutFd >= 0) {
        error = posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    }
    if (error == 0 && stderrFd >= 0) {
        error = posix_spawn_file_actions_adddup2(&actions, stderrFd, STDERR_FILENO);
    }
    if (error == 0) {
        error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv, environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : -1;
}

// Waits for a child started by spawnInOwnGroup and answers its wait status, or -1 when it could
// not be waited for or a stop was requested before it ended. On a stop its process group is asked to
// end (SIGTERM), killed when it has not after a short grace, and reaped.
int waitForChild(pid_t pid) {
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kLongestPoll(50);
    constexpr std::chrono::milliseconds kGrace(500);
    // Short commands end within milliseconds: the polls start short and grow.
    std::chrono::milliseconds poll(1);
    bool stopped = false;
    bool killed = false;
    Clock::time_point killAt;
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            // A command that ended while the program is stopping counts as stopped too, however
            // quickly it ended: the step it belongs to is being abandoned.
            return stopped || StopRequest::raised() ? -1 : status;
        }
        if (ended < 0 && errno != EINTR) {
            return -1;
        }
        if (!stopped && StopRequest::raised()) {
            stopped = true;
            log()->logWarning("A stop was requested: ending the command that is still running.");
            kill(-pid, SIGTERM);
            killAt = Clock::now() + kGrace;
        } else if (stopped && !killed && Clock::now() >= killAt) {
            killed = true;
            kill(-pid, SIGKILL);
        }
        if (stopped) {
            std::this_thread::sleep_for(poll);
        } else {
            StopRequest::waitFor(poll);
        }
        poll = std::min(poll * 2, kLongestPoll);
    }
}

// Starts arguments[0] (looked up in PATH) in a session of its own through an intermediate child
// that ends at once, so the program is never this process's child: nothing waits for it and it
// is reaped by the system. Only async-signal-safe calls run between the forks and the exec. True
// once the program runs; false with the reason in error when it could not be started.
bool spawnDetached(const std::vector<std::string>& arguments, int& error) {
    std::vector<std::string> copies(arguments);
    std::vector<char*> argv;
    for (std::string& argument : copies) {
        argv.push_back(&argument[0]);
    }
    argv.push_back(nullptr);

    // The program's start is reported through a pipe that the exec closes: an end of file
    // without data means it runs, an errno value that it could not be started.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = errno;
        return false;
    }
    const pid_t intermediate = fork();
    if (intermediate < 0) {
        error = errno;
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (intermediate == 0) {
        close(report[0]);
        // A session of its own: a signal to this program's group or terminal never reaches it.
        setsid();
        const pid_t program = fork();
        if (program == 0) {
            // Signals this process blocks or ignores (it may take them through a descriptor)
            // are the program's to handle as it likes.
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            const int reset[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGCHLD};
            for (int signalNumber : reset) {
                signal(signalNumber, SIG_DFL);
            }
            const int devNull = open("/dev/null", O_RDONLY);
            if (devNull >= 0) {
                dup2(devNull, STDIN_FILENO);
                if (devNull != STDIN_FILENO) {
                    close(devNull);
                }
            }
            // Nothing this process holds open (its lock, sockets, the log) goes with the program.
            close_range(3U, ~0U, CLOSE_RANGE_CLOEXEC);
            execvp(argv[0], argv.data());
            const int failure = errno;
            (void)!write(report[1], &failure, sizeof(failure));
            _exit(127);
        }
        if (program < 0) {
            const int failure = errno;
            (void)!write(report[1], &failure, sizeof(failure));
        }
        _exit(0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
    }
    int failure = 0;
    ssize_t got = 0;
    do {
        got = read(report[0], &failure, sizeof(failure));
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof(failure))) {
        error = failure;
        return false;
    }
    if (got < 0) {
        error = errno;
        return false;
    }
    return true;
}

struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};

// The whole file, byte for byte; "" when it cannot be read.
std::string readCapture(const std::string& path) {
    std::unique_ptr<FILE, FileCloser> file(fopen(path.c_str(), "rb"));
    if (!file) {
        return "";
    }
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof(buffer), file.get())) > 0) {
        text.append(buffer, n);
    }
    return text;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// A wait status as one number: the exit status, or 128 + the signal that
// ended the process (as shells report it); -1 for anything else.
int exitCodeOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

struct ProcessEntry {
    pid_t pid;
    uid_t realUid;
    char state;  // 'Z' for a process that has ended but was not reaped yet
};

// The processes whose command name is name, from /proc. The name is what
// stands between the first "(" and the last ")" of the stat line, as the
// name itself may hold blanks and parentheses; an entry that cannot be read
// or parsed (a process that just ended) is skipped.
bool findProcesses(const std::string& name, std::vector<ProcessEntry>& found) {
    std::unique_ptr<DIR, DirCloser> proc(opendir("/proc"));
    if (!proc) {
        return false;
    }
    while (struct dirent* entry = readdir(proc.get())) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid < 1 || end == nullptr || *end != '\0') {
            continue;
        }
        const std::string base = std::string("/proc/") + entry->d_name;
        const std::string stat = readCapture(base + "/stat");
        const std::size_t open = stat.find('(');
        const std::size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) {
            log()->logDebug("Unable to parse the process information of '" + base + "'.  Skipping it.");
            continue;
        }
        if (stat.compare(open + 1, close - open - 1, name) != 0) {
            continue;
        }
        // The real user id is the first number of the status file's "Uid:" line.
        const std::string status = readCapture(base + "/status");
        const std::size_t uidLine = status.find("\nUid:");
        if (uidLine == std::string::npos) {
            continue;
        }
        const char state = close + 2 < stat.size() ? stat[close + 2] : '?';
        found.push_back({static_cast<pid_t>(pid),
                         static_cast<uid_t>(std::strtoul(status.c_str() + uidLine + 5, nullptr, 10)), state});
    }
    return true;
}

// findProcesses with the failure and the system's reason logged as errors.
bool readProcessTable(const std::string& name, std::vector<ProcessEntry>& found, const std::string& failure) {
    if (findProcesses(name, found)) {
        return true;
    }
    const int error = errno;
    log()->logError(failure);
    log()->logError("    OS error " + StringTools::fromInt(error) + " : " + errnoText(error));
    return false;
}

} // namespace

OsExecuteCommand::OsExecuteCommand(RuntimeData* runtimeData) : mRuntimeData(runtimeData), mLastReturnCode(-1) {}

std::string OsExecuteCommand::shellQuote(const std::string& value) {
    std::string quoted = "'";
    for (char c : value) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += "'";
    return quoted;
}

bool OsExecuteCommand::executeWithShell(std::string commandLine) {
    mLastReturnCode = -1;
    if (StopRequest::refuses("a command")) {
        mStdOut.clear();
        mStdErr.clear();
        return false;
    }
    const int stdoutFd = createCaptureFile("cmdstdout");
    const int stderrFd = stdoutFd < 0 ? -1 : createCaptureFile("cmdstderr");
    if (stdoutFd < 0 || stderrFd < 0) {
        const int error = errno;
        log()->logError("Unable to create the files to capture the output of a command!  Error : " +
                        StringTools::fromInt(error));
        log()->logError("   Error string : " + errnoText(error));
        if (stdoutFd >= 0) {
            close(stdoutFd);
        }
        mStdOut.clear();
        mStdErr.clear();
        return false;
    }

    // The shell's own output goes where the command's does, so the whole line's output is
    // captured, also when the line holds several commands.
    log()->logDebugEncoded("Executing : " + commandLine);

    std::string shellPath = "/bin/sh";
    std::string shellOption = "-c";
    std::vector<char> lineText(commandLine.begin(), commandLine.end());
    lineText.push_back('\0');
    char* argv[] = {&shellPath[0], &shellOption[0], lineText.data(), nullptr};
    int spawnError = 0;
    const pid_t shell = spawnInOwnGroup(argv, spawnError, stdoutFd, stderrFd);
    if (shell < 0) {
        log()->logError("Unable to start the shell for a command.  (" + errnoText(spawnError) + ")");
    }
    const int status = shell < 0 ? -1 : waitForChild(shell);
    mLastReturnCode = status;

    mStdOut = readCaptureFile(stdoutFd);
    close(stdoutFd);
    log()->logDebugEncoded("STDOUT : " + mStdOut);

    mStdErr = readCaptureFile(stderrFd);
    close(stderrFd);
    log()->logDebugEncoded("STDERR : " + mStdErr);

    if (status < 0) {
        log()->logDebug("Unable to execute the command '" + commandLine + "'.");
        mLastReturnCode = -1;
        return false;
    }
    mLastReturnCode = exitCodeOf(status);
    // A shell that did not end by itself did not run the line through.
    if (!WIFEXITED(status)) {
        log()->logDebug("The shell running the command '" + commandLine + "' was ended by signal " +
                        StringTools::fromInt(WIFSIGNALED(status) ? WTERMSIG(status) : -1) + ".");
        return false;
    }
    return true;
}

std::string OsExecuteCommand::executeBinary(std::string commandLine, bool /*asAdmin*/) {
    if (!executeWithShell(commandLine)) {
        log()->logError("Unable to execute '" + commandLine + "'.");
        return "";
    }
    return mStdOut;
}

std::string OsExecuteCommand::executeScript(std::string scriptPath, bool asAdmin) {
    return executeBinary(scriptPath, asAdmin);
}

bool OsExecuteCommand::openBrowserForUrl(std::string url) {
    return startDetached({"xdg-open", url});
}

bool OsExecuteCommand::startDetached(const std::vector<std::string>& arguments) {
    mLastReturnCode = -1;
    if (arguments.empty() || StringTools::stringIsEmpty(arguments[0])) {
        log()->logError("Unable to start a program: no program was named!");
        return false;
    }
    const std::string& program = arguments[0];
    if (StopRequest::refuses("the program '" + program + "'")) {
        return false;
    }
    int error = 0;
    if (!spawnDetached(arguments, error)) {
        log()->logError("Unable to start the program '" + program + "'.  (" + errnoText(error) + ")");
        return false;
    }
    log()->logDebug("Started '" + program + "' on its own.");
    return true;
}

bool OsExecuteCommand::executeBinaryNoWait(std::string programPath, bool /*asAdmin*/) {
    if (StopRequest::refuses("the program '" + programPath + "'")) {
        return false;
    }
    OsFileSystemUtils fileSystem;
    if (StringTools::stringIsEmpty(programPath) || !fileSystem.fileExists(programPath)) {
        log()->logDebug("Unable to execute an app without waiting.  The file '" + programPath + "' doesn't exist.");
        return false;
    }
    const std::string line = shellQuote(programPath) + " > /dev/null 2>&1 &";
    const int status = system(line.c_str());
    if (status < 0) {
        const int error = errno;
        log()->logDebug("Unable to execute the command '" + programPath + "'.  Error : " + StringTools::fromInt(status));
        log()->logDebug("   Error string : " + errnoText(error));
        return false;
    }
    return true;
}

std::string OsExecuteCommand::createExecutableScript(std::string scriptText) {
    OsFileSystemUtils fileSystem;
    // A fresh name in the first usable of the temporary, home and current
    // directories, executable by its owner only.
    const std::string path = fileSystem.writeStringToTempFile("tempscript.sh", scriptText, S_IRWXU);
    if (path.empty()) {
        log()->logError("The attempt to create a script in a temporary location failed!");
        return "";
    }
    log()->logDebugEncoded("A temporary script file was created at '" + path + "' and given execute permissions.");
    return path;
}

bool OsExecuteCommand::deleteExecutableScript(std::string scriptPath) {
    if (unlink(scriptPath.c_str()) != 0) {
        const int error = errno;
        log()->logError("Unable to delete the script at '" + scriptPath + "'.  Error : " + StringTools::fromInt(error));
        log()->logError("   Error string : " + errnoText(error));
        return false;
    }
    log()->logDebug("The script at '" + scriptPath + "' was deleted.");
    return true;
}

bool OsExecuteCommand::isProcessRunning(std::string processName) {
    log()->logDebug("Searching the process table to see if '" + processName + "' is running...");
    std::vector<ProcessEntry> found;
    if (!readProcessTable(processName, found,
                          "Unable to open /proc.  Cannot determine if the process '" + processName + "' is running!")) {
        return false;
    }
    if (!found.empty()) {
        log()->logDebug("The process '" + processName + "' appears to be running...");
        return true;
    }
    log()->logDebug("The process '" + processName + "' does *NOT* appear to be running!");
    return false;
}

bool OsExecuteCommand::isOwnProcessRunning(std::string processName) {
    std::vector<ProcessEntry> found;
    if (!readProcessTable(processName, found,
                          "Unable to open /proc.  Cannot determine if the process '" + processName + "' is running!")) {
        return false;
    }
    const uid_t self = getuid();
    for (const ProcessEntry& process : found) {
        if (process.realUid == self && process.pid != getpid() && process.state != 'Z') {
            return true;
        }
    }
    return false;
}

bool OsExecuteCommand::killProcessByName(std::string processName, bool asAdmin) {
    if (asAdmin) {
        log()->logError("Killing processes as admin is not currently supported!");
        return false;
    }
    if (StopRequest::refuses("signalling the process '" + processName + "'")) {
        return false;
    }
    // Only the calling user's own processes, signalled by pid: run with more
    // rights, a stop by name must still never reach another user's programs.
    std::vector<ProcessEntry> found;
    if (!readProcessTable(processName, found, "Unable to open /proc.  Cannot stop the process '" + processName + "'!")) {
        return false;
    }
    const uid_t self = getuid();
    int signalled = 0;
    bool failed = false;
    for (const ProcessEntry& process : found) {
        if (process.realUid != self || process.pid == getpid()) {
            continue;
        }
        if (kill(process.pid, SIGTERM) == 0) {
            ++signalled;
        } else if (errno != ESRCH) {
            failed = true;
            log()->logDebug("Unable to stop the process " + StringTools::fromInt(process.pid) + " named '" +
                            processName + "'.  (" + errnoText(errno) + ")");
        }
    }
    if (signalled > 0 && !failed) {
        log()->logInfo("All copies of '" + processName + "' have been killed!");
        return true;
    }
    log()->logError("Either the process '" + processName +
                    "' wasn't running, or not all copies of the process have been killed.");
    return false;
}

int OsExecuteCommand::getLastReturnCode() {
    return mLastReturnCode;
}

std::string OsExecuteCommand::getStdErrOutput() {
    return mStdErr;
}

} // namespace nrv
