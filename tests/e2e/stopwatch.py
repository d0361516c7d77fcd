#!/usr/bin/env python3
"""Stops a program the way a person or the desktop session does, and times how long it lives on.

Usage: stopwatch.py (TERM | INT | HUP | close) PID [WAIT_S]

TERM, INT and HUP send that signal (logout, shutdown, `kill`, Ctrl-C in a terminal); close
presses the window's close button (xwindow.py). Prints one line: the wall-clock time of the stop
(seconds since the epoch) and the milliseconds from the stop to the program's end, or "never"
when it still runs after WAIT_S seconds (default 30). The end is the process's exit, seen through
a pidfd, not its reaping by the parent. Exit status 0 when it ended, 1 when not, 2 on a wrong call.
"""
import os
import select
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xwindow  # noqa: E402


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in ("TERM", "INT", "HUP", "close"):
        print(next(l for l in __doc__.splitlines() if l.startswith("Usage:")), file=sys.stderr)
        return 2
    how, pid = sys.argv[1], int(sys.argv[2])
    wait_s = float(sys.argv[3]) if len(sys.argv) == 4 else 30.0
    pidfd = os.pidfd_open(pid)
    wall = time.time()
    start = time.monotonic()
    if how == "close":
        if xwindow.act("close", pid) != 0:
            print("stopwatch.py: the program shows no window to close", file=sys.stderr)
            return 2
    else:
        signal.pidfd_send_signal(pidfd, getattr(signal, "SIG" + how))
    poller = select.poll()
    poller.register(pidfd, select.POLLIN)
    ended = bool(poller.poll(int(wait_s * 1000)))
    elapsed_ms = (time.monotonic() - start) * 1000
    print(f"{wall:.3f} {elapsed_ms:.0f}" if ended else f"{wall:.3f} never")
    return 0 if ended else 1


if __name__ == "__main__":
    sys.exit(main())
