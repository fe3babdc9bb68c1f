#!/usr/bin/env python3
"""Start-up of the whole program: runs `kivora-app --seconds 0 --first-frame` on a used home (the
guide and the first launch already behind it) and prints min / median / max of wall time, CPU
time (user+sys) and peak memory over the runs. Each run must reach the tab bar and draw its first
frame. Beside it runs `kivora-bare-frame`, which loads the same shared libraries and draws one
frame of one window with the same drawing: the least a start to a first frame costs. The runs of
the two alternate, so both see the same machine; the ratio of their median CPU times is held:

    ratio app launch to first frame / bare program (at most 1.5): X cpu, Y real  (...)

    bench/app_startup.py [--app build/tools/kivora-app] [--bare build/tools/kivora-bare-frame] [--runs 10]
"""
import argparse
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
BOUND = 1.5


def run_once(command, env):
    """Wall seconds, CPU seconds, peak RSS in MiB and the output of one run."""
    start = time.perf_counter()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"{command[0]} exited with {proc.returncode}:\n{out.decode(errors='replace')}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024, out.decode(errors="replace")


def spread(values, unit, scale=1.0):
    values = sorted(v * scale for v in values)
    return f"{values[0]:.1f} / {statistics.median(values):.1f} / {values[-1]:.1f} {unit}"


def report(name, runs):
    print(f"{name}, {len(runs)} runs (min / median / max)")
    print("wall", spread([r[0] for r in runs], "ms", 1000))
    print("cpu ", spread([r[1] for r in runs], "ms", 1000))
    print("peak", spread([r[2] for r in runs], "MiB"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", default=str(ROOT / "build/tools/kivora-app"))
    parser.add_argument("--bare", default=str(ROOT / "build/tools/kivora-bare-frame"))
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    app = [args.app, "--seconds", "0", "--first-frame"]

    with tempfile.TemporaryDirectory(prefix="kivora-startup-") as home:
        # The server's address is one where nothing answers, so no start depends on what else the
        # machine runs: the app asks as it starts and is refused.
        env = dict(os.environ, KIVORA_HOME=home, KIVORA_ASSETS_DIR=str(ROOT / "assets"),
                   KIVORA_API_BASE_URL="http://127.0.0.1:1/vantor_api/", KIVORA_IMAGE_HOST="http://127.0.0.1:1/")
        # The first starts show the guide and write the launch's records; later ones reach the tab bar.
        for _ in range(3):
            if "tab bar:" in run_once(app, env)[3]:
                break
        else:
            sys.exit("the app never reached the tab bar")
        run_once([args.bare], env)
        apps, bares = [], []
        for _ in range(args.runs):
            wall, cpu, rss, out = run_once(app, env)
            if "tab bar:" not in out or "first frame:" not in out:
                sys.exit(f"a run did not reach the tab bar and its first frame:\n{out}")
            apps.append((wall, cpu, rss))
            wall, cpu, rss, out = run_once([args.bare], env)
            if "first frame:" not in out:
                sys.exit(f"the bare program drew no frame:\n{out}")
            bares.append((wall, cpu, rss))

    report("kivora-app --seconds 0 --first-frame", apps)
    report("kivora-bare-frame", bares)
    print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    median = lambda runs, i: statistics.median(r[i] for r in runs)
    print(f"ratio app launch to first frame / bare program (at most {BOUND:g}): "
          f"{median(apps, 1) / median(bares, 1):.3f} cpu, {median(apps, 0) / median(bares, 0):.3f} real  "
          f"(kivora-app {median(apps, 1) * 1000:.1f} ms / kivora-bare-frame {median(bares, 1) * 1000:.1f} ms)")


if __name__ == "__main__":
    main()
