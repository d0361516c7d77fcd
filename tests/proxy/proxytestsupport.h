// Shared by the proxy tests: command output, a Firefox profile tree in a private home, and a
// stand-in process named like Firefox that the test itself starts and ends.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/scratchdir.h"

namespace nrvtest {

// Standard output of a shell command line the test builds itself.
inline std::string run(const std::string& commandLine) {
    std::string out;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

inline std::string shellWord(const std::string& value) {
    std::string text = "'";
    for (char c : value) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// A home directory of the test's own with ~/.mozilla/firefox/ in it; HOME points at it for the
// life of the object.
class FirefoxHome {
public:
    FirefoxHome() {
        firefox = dir.path() + "/.mozilla/firefox/";
        run("mkdir -p " + shellWord(firefox));
        const char* old = getenv("HOME");
        if (old != nullptr) oldHome = old, hadHome = true;
        setenv("HOME", dir.path().c_str(), 1);
    }
    ~FirefoxHome() {
        if (hadHome) {
            setenv("HOME", oldHome.c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }
    void profilesIni(const std::string& text) const { dir.write(".mozilla/firefox/profiles.ini", text); }
    // Makes the profile directory (relative to the Firefox directory unless absolute).
    std::string profile(const std::string& path) const {
        const std::string full = path[0] == '/' ? path : firefox + path;
        run("mkdir -p " + shellWord(full));
        return full + "/";
    }
    std::string prefs(const std::string& path, const std::string& text) const {
        const std::string file = profile(path) + "prefs.js";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    ScratchHome dir;
    std::string firefox;

private:
    std::string oldHome;
    bool hadHome = false;
};

// A process of this test named like Firefox (sleep started through a link of that name). Only this pid
// is ever signalled by the test. A thread of its own reaps it the moment it ends, as a session
// would reap a real browser: an unreaped child would linger in /proc as a zombie.
class DummyProcess {
public:
    // owner: the real user id to run it as (root only); -1 keeps the test's own.
    DummyProcess(const ScratchDir& where, const std::string& name, bool ignoreTerm, int owner = -1) {
        // The kernel names a process after the file it was started from, a link included.
        const std::string program = where.file(name);
        if (symlink("/bin/sleep", program.c_str()) != 0 && errno != EEXIST) return;
        pid = fork();
        if (pid == 0) {
            if (ignoreTerm) signal(SIGTERM, SIG_IGN);
            if (owner >= 0 && setuid(static_cast<uid_t>(owner)) != 0) _exit(126);
            execl(program.c_str(), name.c_str(), "60", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid < 0) return;
        reaper = std::thread([this] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            ended = true;
        });
        // Until the exec, /proc shows the test's own name: wait for the new one.
        for (int i = 0; i < 400 && !ended && comm() != name.substr(0, 15); ++i) usleep(5000);
    }
    ~DummyProcess() {
        if (pid > 0 && !ended) kill(pid, SIGKILL);
        if (reaper.joinable()) reaper.join();
    }
    DummyProcess(const DummyProcess&) = delete;
    DummyProcess& operator=(const DummyProcess&) = delete;

    std::string comm() const { return run("cat /proc/" + std::to_string(pid) + "/comm 2>/dev/null | tr -d '\\n'"); }
    bool alive() const { return pid > 0 && !ended; }
    // Waits up to the given time for the process to end.
    bool endsWithin(int milliseconds) const {
        for (int waited = 0; waited < milliseconds && alive(); waited += 10) usleep(10000);
        return !alive();
    }

    pid_t pid = -1;

private:
    std::atomic<bool> ended{false};
    std::thread reaper;
};

}  // namespace nrvtest
