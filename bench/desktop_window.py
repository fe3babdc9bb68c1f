#!/usr/bin/env python3
"""The desktop window's start and rest, on a virtual display (Xvfb), against the demo server.

Starts `kivora-sim --window` RUNS times without a script (the first-run guide on show) and prints
min / median / max of the time from the app's launch to the first frame on the window, and from
the simulator's start (the demo server's and the window's start-up in it), as it reports them; then, in the last run, the CPU the process uses over IDLE_SECONDS once the app is at
rest and nothing changes on the screen.

usage: bench/desktop_window.py [SIMULATOR]   (default: build/tools/kivora-sim)
"""

import os
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "window-test"))
from window_test import App, Display  # noqa: E402

RUNS = 7
IDLE_SECONDS = 10


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    simulator = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "tools", "kivora-sim")
    with tempfile.TemporaryDirectory() as work:
        display = Display(work, 800, 800)
        first_frames = []
        since_start = []
        idle_share = None
        try:
            for run in range(RUNS):
                app = App(simulator, display, work, None, 1)
                try:
                    status = app.wait("the first rest", lambda s: s["firstFrameMs"] >= 0, 120, newer=False)
                    first_frames.append(status["firstFrameMs"])
                    since_start.append(status["firstFrameSinceStartMs"])
                    if run == RUNS - 1:
                        before, frames = cpu_seconds(app.proc.pid), status["frames"]
                        time.sleep(IDLE_SECONDS)
                        used = cpu_seconds(app.proc.pid) - before
                        idle_share = 100 * used / IDLE_SECONDS
                        if app.status()["frames"] != frames:
                            print("note: the screen changed while at rest")
                    app.close()
                finally:
                    app.stop()
        finally:
            display.stop()
    for what, figures in (("the app's launch", first_frames), ("the simulator's start", since_start)):
        print(f"first frame after {what}: min {min(figures):.0f} / median {statistics.median(figures):.0f}"
              f" / max {max(figures):.0f} ms over {RUNS} runs")
    print(f"CPU at rest: {idle_share:.2f} % of one core over {IDLE_SECONDS} s")


if __name__ == "__main__":
    main()
