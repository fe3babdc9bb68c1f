#!/usr/bin/env python3
"""The desktop window's memory over a long use, on a virtual display (Xvfb), against the demo server.

Signs 陈志远 in (tools/window-test/home.txt), then for MINUTES uses the app as a person would, round
after round: every tab of the tab bar in turn, the wheel down and up the home page, the team page
opened from the home page's logo and left with Escape. Prints the process's resident memory at the
first rest, after each five minutes (--every) and at the end, and its peak. The process holds the demo server
too, so the figures are the app's and the server's together.

usage: bench/desktop_use.py [--minutes 20] [--every 5] [SIMULATOR]   (default: build/tools/kivora-sim)
"""

import argparse
import os
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "window-test"))
from window_test import START_LIMIT, App, Display  # noqa: E402

TAB_BAR_TOP = 618  # points: the tab bar's titles sit below this on the 375 x 667 screen


def memory_kib(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def resident(pid):
    """Resident memory and its parts: the heap and other private memory, mapped files, shared memory."""
    parts = [memory_kib(pid, key) / 1024 for key in ("VmRSS", "RssAnon", "RssFile", "RssShmem")]
    return f"{parts[0]:.1f} MiB resident ({parts[1]:.1f} anonymous, {parts[2]:.1f} files, {parts[3]:.1f} shared)"


def one_round(display, app):
    home = app.wait("a rest", lambda s: True, newer=False)
    tabs = sorted((t for t in home["texts"] if t["y"] > TAB_BAR_TOP), key=lambda t: t["x"])
    for tab in tabs[1:] + tabs[:1]:
        app.click(tab["x"] + tab["w"] / 2, tab["y"] + tab["h"] / 2)
        app.wait(f"the tab {tab['text']}", lambda s: True)
    window = str(app.last["x11Window"])
    display.xdotool("mousemove", "--window", window, "--sync", "187", "420")
    display.xdotool("click", "--repeat", "5", "--delay", "40", "5")
    app.wait("the page scrolled", lambda s: True)
    display.xdotool("click", "--repeat", "5", "--delay", "40", "4")
    app.wait("the page scrolled back", lambda s: True)
    screen = app.last["screen"]
    app.click(187, 45)
    app.wait("the team page", lambda s: s["screen"] != screen)
    display.xdotool("key", "Escape")
    app.wait("the home page again", lambda s: s["screen"] == screen)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--minutes", type=float, default=20)
    parser.add_argument("--every", type=float, default=5, help="minutes between the readings")
    parser.add_argument("simulator", nargs="?", default=os.path.join(ROOT, "build", "tools", "kivora-sim"))
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        display = Display(work, 800, 800)
        app = App(args.simulator, display, work, "home.txt", 1, time_limit=args.minutes * 60 + 600)
        try:
            app.wait("the home page", lambda s: len(s["texts"]) > 3, START_LIMIT, newer=False)
            pid = app.proc.pid
            start = time.monotonic()
            print(f"at the first rest: {resident(pid)}", flush=True)
            rounds = 0
            next_report = args.every
            while time.monotonic() - start < args.minutes * 60:
                one_round(display, app)
                rounds += 1
                minutes = (time.monotonic() - start) / 60
                if minutes >= next_report:
                    print(f"after {minutes:.1f} min ({rounds} rounds): "
                          f"{resident(pid)}", flush=True)
                    next_report += args.every
            print(f"at the end, {rounds} rounds: {resident(pid)}, "
                  f"peak {memory_kib(pid, 'VmHWM') / 1024:.1f} MiB")
            app.close()
        finally:
            app.stop()
            display.stop()


if __name__ == "__main__":
    main()
