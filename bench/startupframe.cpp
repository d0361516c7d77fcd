// Start-up to the first rendered frame: the wizard against a bare Qt Quick Controls 1 window
// that imports the same QML modules, in one run, as a ratio of medians. The same bare window
// linked against every shared library the wizard loads splits the difference into the loading
// of those libraries and the wizard's own work. Each program runs in
// a private mount namespace with a fresh home and a signed configuration, on the offscreen
// platform with the software renderer unless QT_QPA_PLATFORM is set (for example under
// xvfb-run), and is ended at its first swapped frame.
//   startupframe [--runs N] [--machine-os] [--keep] [--timeout SECONDS] [--app PATH] [--bare PATH]
// --machine-os lets the wizard see this machine's os-release instead of an Ubuntu one.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/benchsandbox.h"

namespace {

struct Program {
    std::string label;
    std::string path;
    std::vector<std::string> arguments;
    std::vector<double> milliseconds;
    std::string lastScreenEvent;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The screen the wizard had asked for when its first frame was swapped: the last screen
// event in its log, which its user interface writes as it pushes a screen.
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

// One start to the first frame; milliseconds, or a negative value on failure.
double measureOnce(BenchSandbox& sandbox, Program& program, int timeoutMs)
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
    if (pid > 0 && frame > 0) {
        program.lastScreenEvent = lastScreenEvent(sandbox.logPath());
    }
    BenchSandbox::stop(pid, nullptr);
    if (frame < 0) {
        std::fprintf(stderr, "Failed to see a first frame of %s; its output is in %s\n", program.label.c_str(),
                     sandbox.outputPath(program.label).c_str());
        sandbox.keepScratch();
        return -1;
    }
    return static_cast<double>(frame - sandbox.startedAt()) / 1e6;
}

}  // namespace

int main(int argc, char* argv[])
{
    int runs = 7;
    int timeoutMs = 60000;
    bool machineOs = false;
    bool keepScratch = false;
    Program app{"vantrel", NRV_APP_PATH, {"-configFile", BenchSandbox::configurationPath()}, {}, {}};
    Program bare{"barewindow", NRV_BARE_PATH, {}, {}, {}};
    Program linked{"barelinked", NRV_BARE_LINKED_PATH, {}, {}, {}};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--runs" && hasValue) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--timeout" && hasValue) {
            timeoutMs = std::max(1, std::atoi(argv[++i])) * 1000;
        } else if (arg == "--app" && hasValue) {
            app.path = argv[++i];
        } else if (arg == "--bare" && hasValue) {
            bare.path = argv[++i];
        } else if (arg == "--machine-os") {
            machineOs = true;
        } else if (arg == "--keep") {
            keepScratch = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--runs N] [--machine-os] [--keep] [--timeout SECONDS] [--app PATH] [--bare PATH]\n",
                         argv[0]);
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

    // One start of each warms the page cache and the font cache; it is not counted.
    for (Program* p : {&app, &bare, &linked}) {
        if (measureOnce(sandbox, *p, timeoutMs) < 0) {
            return 1;
        }
    }
    // A rotating order, so that a change in the machine's load falls on all of them alike.
    for (int run = 0; run < runs; ++run) {
        Program* order[3] = {&app, &bare, &linked};
        std::rotate(order, order + run % 3, order + 3);
        for (Program* p : order) {
            const double ms = measureOnce(sandbox, *p, timeoutMs);
            if (ms < 0) {
                return 1;
            }
            p->milliseconds.push_back(ms);
        }
    }

    std::printf("%-12s %10s %10s %10s   runs (ms)\n", "program", "median ms", "min ms", "max ms");
    for (const Program* p : {&app, &bare, &linked}) {
        const auto [lo, hi] = std::minmax_element(p->milliseconds.begin(), p->milliseconds.end());
        std::printf("%-12s %10.1f %10.1f %10.1f  ", p->label.c_str(), median(p->milliseconds), *lo, *hi);
        for (double ms : p->milliseconds) {
            std::printf(" %.1f", ms);
        }
        std::printf("\n");
    }
    std::printf("wizard screen asked for by the first frame: %s (%s os-release)\n",
                app.lastScreenEvent.empty() ? "none yet" : app.lastScreenEvent.c_str(),
                machineOs ? "the machine's" : "an Ubuntu");
    const double wizard = median(app.milliseconds);
    std::printf("ratio of medians (wizard / bare window): %.2f (goal: at most 1.20)\n", wizard / median(bare.milliseconds));
    std::printf("  of which loading the wizard's libraries (bare linked / bare): %.2f\n",
                median(linked.milliseconds) / median(bare.milliseconds));
    std::printf("  and the wizard's own work (wizard / bare linked): %.2f\n", wizard / median(linked.milliseconds));
    return 0;
}
