/*
 * Prepares a scratch directory once, then starts programs that see it as their /tmp. start()
 * renames the previous log, recreates the home and runtime directories, builds the environment and
 * the mount list in the parent, and forks a child that arranges its mounts before execve. The runs
 * share that one directory, so a program should be ended with stop() before the next start().
 * startedAt() and readFirstFrame() both deal in CLOCK_MONOTONIC nanoseconds, so the difference
 * between them is a duration even across processes.
 */
#include "bench/benchsandbox.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "tools/configchecksum.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Two wired networks whose profiles fit Ubuntu 16.04 or later, and a configuration server
// on a loopback port that refuses at once (the branding download gives up without waiting).
std::string configurationText()
{
    const std::string profiles =
        "<profiles><profile><name>Linux</name><conditions>"
        "<condition key=\"OS\" operator=\"EQ\">ubuntu</condition>"
        "<condition key=\"VERSION\" operator=\"GE\">16.04</condition>"
        "<condition key=\"TYPE\" operator=\"EQ\">1</condition>"
        "</conditions><sections></sections></profile></profiles>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<contents><content><network version=\"1\">"
           "<name>Example University</name>"
           "<server_address>http://127.0.0.1:9/pipe/postData.php</server_address><network_items>"
           "<network_item><name>Campus Wired</name><description>Staff and students</description>" +
           profiles +
           "</network_item>"
           "<network_item><name>Guest</name><description>Visitors</description>" +
           profiles + "</network_item></network_items></network></content><checksum>0</checksum></contents>\n";
}

const char kUbuntuOsRelease[] =
    "PRETTY_NAME=\"Ubuntu 22.04.3 LTS\"\nNAME=\"Ubuntu\"\nVERSION_ID=\"22.04\"\n"
    "VERSION=\"22.04.3 LTS (Jammy Jellyfish)\"\nID=ubuntu\nID_LIKE=debian\n";

bool writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a full disk shows in the stream state tested next; a test
    // before the close could miss it.
    out.close();
    if (!out) {
        std::fprintf(stderr, "Unable to write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Directories under /tmp that the program must still reach once the scratch directory covers
// /tmp: those of the D-Bus sockets the caller hands down (a test bed's private system bus).
std::vector<std::string> keptTmpDirectories()
{
    std::vector<std::string> out;
    for (const char* variable : {"DBUS_SYSTEM_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"}) {
        const char* value = std::getenv(variable);
        const std::string address = value != nullptr ? value : "";
        const size_t at = address.find("path=/tmp/");
        if (at == std::string::npos) {
            continue;
        }
        // at + 5 skips "path=". For "unix:path=/tmp/bed/bus,guid=1" at is 5 and the comma is at
        // 22, so 12 characters from 10 give /tmp/bed/bus, and the next line cuts that to /tmp/bed.
        // Without a separator the count is huge and substr takes the rest.
        std::string path = address.substr(at + 5, address.find_first_of(",;", at) - (at + 5));
        path = path.substr(0, path.rfind('/'));
        // A socket directly in /tmp leaves just "/tmp", 4 characters, and is dropped because there
        // is no subdirectory to bind. A path with "/.." is dropped because its target could land
        // outside the scratch directory.
        if (path.size() > 5 && path.find("/..") == std::string::npos) {
            out.push_back(path);
        }
    }
    return out;
}

// Only async-signal-safe calls from here on: the child of fork.
[[noreturn]] void childFails(const char* what)
{
    // Saved first, because the calls that follow may change errno.
    const int saved = errno;
    const char* reason = std::strerror(saved);
    if (write(2, what, std::strlen(what)) < 0 || write(2, ": ", 2) < 0 || write(2, reason, std::strlen(reason)) < 0 ||
        write(2, "\n", 1) < 0) {
        // Nothing else can report it.
    }
    // _exit skips the exit handlers and stdio buffers inherited from the parent, which exit would
    // run and flush a second time. 127 is the status shells use for a command that could not be
    // found.
    _exit(127);
}

}  // namespace

BenchSandbox::BenchSandbox()
{
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/nrvbench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("Unable to make a scratch directory");
        return;
    }
    const std::string dir = pattern;
    std::string signedText;
    if (!nrv::ConfigChecksum::sign(configurationText(), signedText) ||
        !writeFile(dir + "/network_config.xml", signedText) || !writeFile(dir + "/os-release", kUbuntuOsRelease)) {
        std::fprintf(stderr, "Unable to prepare the configuration in %s\n", dir.c_str());
        // Removed here because scratch is still empty, and the destructor then removes nothing.
        fs::remove_all(dir);
        return;
    }
    // Set last: ready() tests this string, so an early return above leaves the object not ready.
    scratch = dir;
}

BenchSandbox::~BenchSandbox()
{
    if (!scratch.empty() && !keep) {
        // With an error_code a failed removal is not thrown; an exception leaving a destructor
        // would end the process.
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
}

bool BenchSandbox::resetRunFiles()
{
    std::error_code error;
    if (!lastLabel.empty()) {
        // Done before the loop below deletes the log. A failed rename is ignored, for instance
        // when the last program wrote no log.
        fs::rename(logPath(), scratch + "/" + lastLabel + ".log", error);
    }
    for (const char* name : {"home", "run", "Vantrel.log"}) {
        fs::remove_all(scratch + "/" + name, error);
    }
    // The removal errors above go unchecked, but a directory that stayed behind makes mkdir fail
    // here with EEXIST.
    if (mkdir((scratch + "/home").c_str(), 0700) != 0 || mkdir((scratch + "/run").c_str(), 0700) != 0) {
        std::perror("Unable to make the run's home and runtime directories");
        return false;
    }
    return true;
}

std::vector<std::string> BenchSandbox::childEnvironment() const
{
    std::vector<std::string> out;
    std::string preloads = preload;
    std::string xauthority;
    bool platformGiven = false;
    bool backendGiven = false;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string item = *entry;
        const std::string key = item.substr(0, item.find('='));
        const std::string value = item.size() > key.size() ? item.substr(key.size() + 1) : std::string();
        // Left out of the copy because fresh values are added below; otherwise the child would get
        // the names twice.
        if (key == "HOME" || key == "XDG_RUNTIME_DIR" || key == "NRV_FIRST_FRAME_FD") {
            continue;
        }
        if (key == "LD_PRELOAD") {
            // Our library stays in front: preload /a.so with an inherited /b.so gives /a.so:/b.so.
            preloads += (preloads.empty() ? "" : ":") + value;
            continue;
        }
        if (key == "XAUTHORITY") {
            xauthority = value;
            continue;
        }
        platformGiven = platformGiven || key == "QT_QPA_PLATFORM";
        backendGiven = backendGiven || key == "QT_QUICK_BACKEND";
        out.push_back(item);
    }
    out.push_back("HOME=/tmp/home");
    out.push_back("XDG_RUNTIME_DIR=/tmp/run");
    out.push_back("NRV_FIRST_FRAME_FD=3");
    if (!preloads.empty()) {
        out.push_back("LD_PRELOAD=" + preloads);
    }
    // The X authority file may live under the /tmp that the child no longer sees.
    if (!xauthority.empty()) {
        std::error_code error;
        fs::copy_file(xauthority, scratch + "/Xauthority", fs::copy_options::overwrite_existing, error);
        // The copy is named as the child will see it. If copying failed, the original path is
        // passed on, which can still work when it lies outside /tmp.
        out.push_back(error ? "XAUTHORITY=" + xauthority : std::string("XAUTHORITY=/tmp/Xauthority"));
    }
    // Without a display of the caller's choosing: no display and the software renderer.
    if (!platformGiven) {
        out.push_back("QT_QPA_PLATFORM=offscreen");
        if (!backendGiven) {
            out.push_back("QT_QUICK_BACKEND=software");
        }
    }
    return out;
}

pid_t BenchSandbox::start(const std::string& label, const std::string& program,
                          const std::vector<std::string>& arguments, int firstFrameFd)
{
    if (!ready() || !resetRunFiles()) {
        return -1;
    }
    // Changed after resetRunFiles(), which needed the previous label to name the old log.
    lastLabel = label;
    // Appending without truncation means that a repeated label adds to its earlier output. The
    // descriptor itself closes at execve, while its duplicates on 1 and 2 stay open.
    const int output = open(outputPath(label).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (output < 0) {
        std::perror("Unable to open the program's output file");
        return -1;
    }
    // Everything the child needs, made before fork: it only makes system calls.
    std::vector<std::string> environment = childEnvironment();
    std::vector<char*> envp;
    for (std::string& item : environment) {
        // These pointers lead into the strings' own buffers, so environment must not be altered
        // before execve; the same goes for argumentCopy.
        envp.push_back(item.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> argumentCopy;
    argumentCopy.push_back(program);
    argumentCopy.insert(argumentCopy.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& item : argumentCopy) {
        argv.push_back(item.data());
    }
    argv.push_back(nullptr);
    // Each is bound into the scratch directory at its own path below /tmp, so that it is still
    // there once the scratch directory covers /tmp.
    std::vector<std::pair<std::string, std::string>> kept;
    for (const std::string& dir : keptTmpDirectories()) {
        // Dropping the 4 characters of "/tmp" turns /tmp/bed into the scratch directory's /bed,
        // which the child later sees at /tmp/bed again.
        const std::string target = scratch + dir.substr(4);
        std::error_code error;
        fs::create_directories(target, error);
        if (!error) {
            kept.emplace_back(dir, target);
        }
    }
    const std::string osRelease = scratch + "/os-release";
    const bool bindOsRelease = !useMachineOs;

    // Taken before fork, so the child's mount work counts in a time measured from here.
    startNs = now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("Unable to fork");
        close(output);
        return -1;
    }
    if (pid == 0) {
        setpgid(0, 0);
        if (dup2(output, 1) < 0 || dup2(output, 2) < 0) {
            childFails("Unable to redirect the output");
        }
        // Comes after the output redirection because output may itself be descriptor 3, which this
        // replaces.
        if (firstFrameFd >= 0 && dup2(firstFrameFd, 3) < 0) {
            childFails("Unable to pass the first-frame descriptor");
        }
        if (unshare(CLONE_NEWNS) != 0) {
            childFails("Unable to enter a mount namespace of its own (run as root)");
        }
        // The new namespace's mounts can still be in a sharing group with the machine's; without
        // this the mounts below could propagate back to it.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            childFails("Unable to make the mounts private");
        }
        if (bindOsRelease && mount(osRelease.c_str(), "/etc/os-release", nullptr, MS_BIND, nullptr) != 0) {
            childFails("Unable to put the Ubuntu os-release in place");
        }
        // Has to precede the mount on /tmp, which hides the source directories.
        for (const auto& entry : kept) {
            if (mount(entry.first.c_str(), entry.second.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                childFails("Unable to keep a D-Bus socket directory");
            }
        }
        // MS_REC carries the socket directories bound just above along; without it they would
        // appear as empty directories.
        if (mount(scratch.c_str(), "/tmp", nullptr, MS_BIND | MS_REC, nullptr) != 0) {
            childFails("Unable to put the scratch directory on /tmp");
        }
        // A desktop session's runtime directory is a tmpfs of the user's, where syncing the
        // single-instance lock costs nothing.
        if (mount("tmpfs", "/tmp/run", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0700") != 0) {
            childFails("Unable to mount the runtime directory");
        }
        // The program reads a session.properties from its working directory.
        if (chdir("/tmp/home") != 0) {
            childFails("Unable to enter the run's home");
        }
        // Looked up after the mounts and the chdir, and without a PATH search: the program must be
        // given as a path that is valid in the child's view, not one under the machine's /tmp.
        execve(argv[0], argv.data(), envp.data());
        childFails("Unable to start the program");
    }
    // Done on both sides of the fork, so the group exists whichever runs first and an immediate
    // stop() can reach it. This call may fail once the child has passed execve, but the child has
    // then made the group itself.
    setpgid(pid, pid);
    close(output);
    return pid;
}

bool BenchSandbox::stop(pid_t pid, long* peakKib)
{
    // Also protects kill below: start()'s -1 would become process 1, and 0 would mean the caller's
    // own group.
    if (pid <= 0) {
        return false;
    }
    // The negative id reaches helpers the program started too. The result is ignored because a
    // program that has already ended still has to be reaped.
    kill(-pid, SIGKILL);
    int status = 0;
    rusage usage{};
    // A signal can interrupt the wait, which is then simply repeated.
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("Unable to reap the program");
            return false;
        }
    }
    if (peakKib != nullptr) {
        *peakKib = usage.ru_maxrss;
    }
    return true;
}

long long BenchSandbox::now()
{
    // Seconds are widened before multiplying: 2 s and 5 ns give 2000000005.
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long long BenchSandbox::readFirstFrame(int fd, int timeoutMs)
{
    const long long deadline = now() + static_cast<long long>(timeoutMs) * 1000000LL;
    std::string line;
    while (line.find('\n') == std::string::npos) {
        // Worked out afresh on each pass, so interruptions and partial lines do not extend the
        // timeout. It rounds down: 900000 ns left counts as 0 and ends the wait.
        const long long left = (deadline - now()) / 1000000LL;
        if (left <= 0) {
            return -1;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return -1;
        }
        char buffer[64];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // End of file arrives once no process holds the write end, so the caller must close its
        // own copy or an early exit is noticed only at the timeout.
        if (n <= 0) {
            return -1;  // every writer is gone: the program ended without a frame
        }
        line.append(buffer, static_cast<size_t>(n));
    }
    char* end = nullptr;
    const long long stamp = std::strtoll(line.c_str(), &end, 10);
    // The number must run right up to the newline: "1234\n" gives 1234, while "12x\n" and a bare
    // "\n" give -1.
    return (end != line.c_str() && *end == '\n') ? stamp : -1;
}
