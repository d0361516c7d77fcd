// Preloaded into a Qt Quick program (LD_PRELOAD) by the start-up benchmark: when
// NRV_FIRST_FRAME_FD names an open descriptor, the CLOCK_MONOTONIC time of the first
// frame any Quick window swaps is written there as "<nanoseconds>\n". The program
// itself is not changed, and without the variable nothing is hooked. NRV_FIRST_FRAME_EXIT=1
// also ends the program right there, for a profiler (valgrind --tool=callgrind) to write out
// the start-up alone.
#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>
#include <QSet>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

namespace {

int reportDescriptor()
{
    const char* value = std::getenv("NRV_FIRST_FRAME_FD");
    if (value == nullptr || *value == '\0') {
        return -1;
    }
    char* end = nullptr;
    const long fd = std::strtol(value, &end, 10);
    return (*end == '\0' && fd > 2 && fd < 1024) ? static_cast<int>(fd) : -1;
}

std::atomic<bool> reported{false};

// Called on the thread that swaps, which may be a render thread.
void reportFrame(int fd)
{
    if (reported.exchange(true)) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%lld\n",
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (n > 0 && write(fd, line, static_cast<size_t>(n)) != n) {
        // The reader went away: nothing left to tell.
    }
    close(fd);
    // For a profiler run that should cover the start-up only.
    const char* leave = std::getenv("NRV_FIRST_FRAME_EXIT");
    if (leave != nullptr && *leave == '1') {
        _exit(0);
    }
}

// Sees every event of the program; the first event a Quick window gets (before it
// is exposed, hence before its first frame) ties the report to its frames.
class WindowWatcher : public QObject {
public:
    explicit WindowWatcher(int descriptor) : fd(descriptor) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Q_UNUSED(event);
        if (!reported.load(std::memory_order_relaxed)) {
            auto* window = qobject_cast<QQuickWindow*>(watched);
            if (window != nullptr && !watchedWindows.contains(window)) {
                watchedWindows.insert(window);
                const int out = fd;
                QObject::connect(window, &QQuickWindow::frameSwapped, window, [out]() { reportFrame(out); },
                                 Qt::DirectConnection);
            }
        }
        return false;
    }

private:
    int fd;
    QSet<QObject*> watchedWindows;
};

void installWatcher()
{
    const int fd = reportDescriptor();
    if (fd < 0 || QCoreApplication::instance() == nullptr) {
        return;
    }
    QCoreApplication::instance()->installEventFilter(new WindowWatcher(fd));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installWatcher)
