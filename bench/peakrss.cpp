// Peak resident memory of the wizard against a bare Qt Quick Controls 1 window, in one run.
// Each program runs in the start-up benchmark's private mount namespace (an Ubuntu
// os-release, a signed configuration) until its first frame and then until its log has been
// still for the settle time: for the wizard, the walk as far as it goes without a user (the
// network selection). The peak is the kernel's high-water mark of the process, read when it
// is reaped.
//   peakrss [--runs N] [--machine-os] [--keep] [--settle MS] [--timeout SECONDS]
//   peakrss [--report FILE] -- COMMAND [ARGUMENTS...]
//       the peak of any process of COMMAND's tree that was reaped (bench/walk-peakrss runs the
//       end-to-end walk this way); the line goes to FILE when given, else to stdout.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/benchsandbox.h"

namespace {

struct Program {
    std::string label;
    std::string path;
    std::vector<std::string> arguments;
    std::vector<long> peaksKib;
    std::string lastScreenEvent;
};

long median(std::vector<long> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long long fileSize(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

std::string lastScreenEvent(const std::string& logPath)
{
    static const std::string kMarker = "Adding new bubble of event ";
    std::ifstream in(logPath);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        const size_t at = line.find(kMarker);
        if (at != std::string::npos) {
            last = line.substr(at + kMarker.size());
        }
    }
    return last;
}

// Waits until the log has not grown for settleMs (a program without a log: settleMs).
void settle(const std::string& logPath, int settleMs, long long deadline)
{
    long long size = fileSize(logPath);
    long long stillSince = BenchSandbox::now();
    while (BenchSandbox::now() < deadline) {
        usleep(20000);
        const long long now = BenchSandbox::now();
        const long long current = fileSize(logPath);
        if (current != size) {
            size = current;
            stillSince = now;
        } else if (now - stillSince >= static_cast<long long>(settleMs) * 1000000LL) {
            return;
        }
    }
}

long measureOnce(BenchSandbox& sandbox, Program& program, int settleMs, int timeoutMs)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        std::perror("Unable to make a pipe");
        return -1;
    }
    const pid_t pid = sandbox.start(program.label, program.path, program.arguments, fds[1]);
    close(fds[1]);
    const long long frame = pid > 0 ? BenchSandbox::readFirstFrame(fds[0], timeoutMs) : -1;
    close(fds[0]);
    if (frame > 0) {
        settle(sandbox.logPath(), settleMs, sandbox.startedAt() + static_cast<long long>(timeoutMs) * 1000000LL);
        program.lastScreenEvent = lastScreenEvent(sandbox.logPath());
    }
    long peak = -1;
    if (!BenchSandbox::stop(pid, &peak) || frame < 0) {
        std::fprintf(stderr, "Failed to see %s come up; its output is in %s\n", program.label.c_str(),
                     sandbox.outputPath(program.label).c_str());
        sandbox.keepScratch();
        return -1;
    }
    return peak;
}

int runCommand(char* argv[], const std::string& reportPath)
{
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("Unable to fork");
        return 1;
    }
    if (pid == 0) {
        execvp(argv[0], argv);
        std::perror("Unable to start the command");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("Unable to reap the command");
            return 1;
        }
    }
    FILE* out = reportPath.empty() ? stdout : std::fopen(reportPath.c_str(), "a");
    if (out == nullptr) {
        std::perror("Unable to open the report file");
        out = stdout;
    }
    std::fprintf(out, "peak resident set of %s (largest process of its tree): %.1f MiB (exit status %d)\n", argv[0],
                 usage.ru_maxrss / 1024.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    if (out != stdout) {
        std::fclose(out);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    int runs = 3;
    int settleMs = 1000;
    int timeoutMs = 60000;
    bool machineOs = false;
    bool keepScratch = false;
    std::string reportPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--" && hasValue) {
            return runCommand(argv + i + 1, reportPath);
        }
        if (arg == "--report" && hasValue) {
            reportPath = argv[++i];
            continue;
        }
        if (arg == "--runs" && hasValue) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--settle" && hasValue) {
            settleMs = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--timeout" && hasValue) {
            timeoutMs = std::max(1, std::atoi(argv[++i])) * 1000;
        } else if (arg == "--machine-os") {
            machineOs = true;
        } else if (arg == "--keep") {
            keepScratch = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--runs N] [--machine-os] [--keep] [--settle MS] [--timeout SECONDS]\n"
                         "       %s [--report FILE] -- COMMAND [ARGUMENTS...]\n",
                         argv[0], argv[0]);
            return 2;
        }
    }

    BenchSandbox sandbox;
    if (!sandbox.ready()) {
        return 1;
    }
    sandbox.setPreload(NRV_FIRST_FRAME_LIBRARY);
    sandbox.setUseMachineOs(machineOs);
    if (keepScratch) {
        sandbox.keepScratch();
        std::printf("programs' output and logs: %s\n", sandbox.directory().c_str());
    }
    Program app{"vantrel", NRV_APP_PATH, {"-configFile", BenchSandbox::configurationPath()}, {}, {}};
    Program bare{"barewindow", NRV_BARE_PATH, {}, {}, {}};
    for (int run = 0; run < runs; ++run) {
        for (Program* p : {&app, &bare}) {
            const long peak = measureOnce(sandbox, *p, settleMs, timeoutMs);
            if (peak < 0) {
                return 1;
            }
            p->peaksKib.push_back(peak);
        }
    }
    std::printf("%-12s %14s   runs (MiB)\n", "program", "median MiB");
    for (const Program* p : {&app, &bare}) {
        std::printf("%-12s %14.1f  ", p->label.c_str(), median(p->peaksKib) / 1024.0);
        for (long kib : p->peaksKib) {
            std::printf(" %.1f", kib / 1024.0);
        }
        std::printf("\n");
    }
    std::printf("wizard's last screen event: %s (%s os-release)\n",
                app.lastScreenEvent.empty() ? "none" : app.lastScreenEvent.c_str(),
                machineOs ? "the machine's" : "an Ubuntu");
    std::printf("ratio of medians (wizard / bare window): %.2f\n",
                static_cast<double>(median(app.peaksKib)) / static_cast<double>(median(bare.peaksKib)));
    return 0;
}
