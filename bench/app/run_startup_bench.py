#!/usr/bin/env python3
"""From the start button to the painted main window, against a minimal Qt window of the same size.

Both are whole processes (bench/domicra_startup_bench): Qt's start-up as the program does it, then
the main window built and painted, or an empty Qt main window of the same size painted. The runs
alternate (A B A B ...), repeated; minimum and median are printed and the ratio of the medians.
Goal: at most 1.3. The milliseconds that the window itself takes inside each process are printed too.

Usage: bench/app/run_startup_bench.py [BUILD_DIR] [REPEATS]
"""
import os
import statistics
import subprocess
import sys
import time


def run(argv, env):
    start = time.perf_counter()
    out = subprocess.run(argv, check=True, capture_output=True, text=True, env=env).stdout.split()
    return time.perf_counter() - start, float(out[0]), out[1]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    program = os.path.join(build, "bench", "domicra_startup_bench")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    _, _, size = run([program], env)
    ours, minimal = [], []
    for rep in range(repeats):
        for which in ((0, 1) if rep % 2 == 0 else (1, 0)):
            if which == 0:
                ours.append(run([program], env))
            else:
                minimal.append(run([program, "--minimal", size], env))

    def show(label, results):
        wall = [r[0] * 1000 for r in results]
        inside = [r[1] for r in results]
        print(f"{label:<44} whole process: min {min(wall):6.1f} ms, median {statistics.median(wall):6.1f} ms;"
              f" the window itself: min {min(inside):6.1f} ms, median {statistics.median(inside):6.1f} ms")
        return statistics.median(wall), min(wall)

    print(f"window {size}, {repeats} runs of each, alternating")
    a, amin = show("main window, built and painted", ours)
    b, bmin = show(f"minimal Qt main window of {size}, painted", minimal)
    ratio = a / b
    print(f"ratio of medians {ratio:.2f}, of minima {amin / bmin:.2f} (goal <= 1.3) {'ok' if ratio <= 1.3 else 'OVER'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
