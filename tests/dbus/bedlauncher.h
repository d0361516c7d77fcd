// Runs a test executable inside its D-Bus test bed when it was started
// outside one (for example by ctest on a CMake that cannot wrap discovered
// tests). Each process brings up its own bed, so ctest -j stays isolated.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nrvtest {

inline bool alreadyInsideBed(const std::string& mode) {
    if (getenv("NRV_IN_BED") != nullptr) return true;
    if (mode != "session") return getenv("NMTB_MODE") != nullptr;
    const char* home = getenv("HOME");
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (home == nullptr || runtime == nullptr || getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) return false;
    std::string h = home;
    return h.size() > 5 && h.compare(h.size() - 5, 5, "/home") == 0 && std::string(runtime) == h.substr(0, h.size() - 5) + "/run";
}

// mode: "session", "mock" or "real". Returns only when no re-execution took
// place (already inside, test listing, or the wrapper could not be started).
inline bool reexecInsideBed(const std::string& mode) {
    if (alreadyInsideBed(mode)) return false;
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    std::string current;
    for (char c : raw) {
        if (c == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    for (const std::string& arg : args) {
        if (arg.rfind("--gtest_list_tests", 0) == 0) return false;
    }
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0 || args.empty()) return false;
    self[length] = '\0';
    const std::string bed = NRV_TESTBED_DIR;
    std::vector<std::string> command;
    if (mode == "session") {
        command = {bed + "/run-with-session-bus", "--"};
    } else if (mode == "mock") {
        command = {bed + "/run-with-nm", "--mock", "--"};
    } else {
        command = {bed + "/run-with-nm", "--"};
    }
    command.push_back(self);
    command.insert(command.end(), args.begin() + 1, args.end());
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(&part[0]);
    argv.push_back(nullptr);
    setenv("NRV_IN_BED", "1", 1);
    execv(argv[0], argv.data());
    unsetenv("NRV_IN_BED");
    return false;
}

}  // namespace nrvtest
