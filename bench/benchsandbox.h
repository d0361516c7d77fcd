// Runs a Qt program for a measurement in a private mount namespace: its /tmp is a scratch
// directory of the run (so the log, the single-instance lock and the home never meet the
// machine's), and it may see an os-release of our choosing in place of the machine's. The
// directories of the D-Bus sockets it is handed stay reachable (a test bed's private system
// bus under /tmp). Needs root (or CAP_SYS_ADMIN) for the namespace.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class BenchSandbox {
public:
    // Makes the scratch directory with a signed configuration of two wired networks whose
    // profiles fit Ubuntu, and an Ubuntu os-release; check ready() afterwards.
    BenchSandbox();
    ~BenchSandbox();
    BenchSandbox(const BenchSandbox&) = delete;
    BenchSandbox& operator=(const BenchSandbox&) = delete;

    bool ready() const { return !scratch.empty(); }
    // Leaves the scratch directory (the programs' output and logs) in place for a look.
    void keepScratch() { keep = true; }
    // Whether the program sees the Ubuntu os-release (the default) or the machine's own.
    void setUseMachineOs(bool use) { useMachineOs = use; }
    // Shared library preloaded into every program started (the first-frame report).
    void setPreload(const std::string& path) { preload = path; }

    // The configuration's path as the started program sees it.
    static std::string configurationPath() { return "/tmp/network_config.xml"; }
    // The program's log as this process sees it, and the program's own output.
    std::string logPath() const { return scratch + "/Vantrel.log"; }
    std::string outputPath(const std::string& label) const { return scratch + "/" + label + ".out"; }
    std::string directory() const { return scratch; }

    // Starts the program in a process group of its own with a fresh home, runtime directory
    // and log (the previous program's log is kept as <its label>.log). A first frame is reported on firstFrameFd (made descriptor 3 in the child).
    // Returns the process id, or -1 after a line on stderr.
    pid_t start(const std::string& label, const std::string& program, const std::vector<std::string>& arguments,
                int firstFrameFd);

    // CLOCK_MONOTONIC nanoseconds just before the last start forked.
    long long startedAt() const { return startNs; }
    // Waits for the first-frame report on fd: its CLOCK_MONOTONIC nanoseconds, or -1 when the
    // program ended or timeoutMs passed first.
    static long long readFirstFrame(int fd, int timeoutMs);
    // Nanoseconds on CLOCK_MONOTONIC.
    static long long now();

    // Ends the program's whole process group and reaps it; the child's peak resident set in
    // KiB goes to peakKib when it is not null. False when it could not be reaped.
    static bool stop(pid_t pid, long* peakKib);

private:
    bool resetRunFiles();
    std::vector<std::string> childEnvironment() const;

    std::string scratch;
    std::string preload;
    bool useMachineOs = false;
    bool keep = false;
    std::string lastLabel;
    long long startNs = 0;
};
