#!/usr/bin/env python3
"""From the start button to the painted main window, against a minimal Qt window of the same size.

Both are processes of their own (bench/domicra_startup_bench) that start Qt as the program does,
paint the program's start window and press its Start button; then the main window is built and
painted, or an empty Qt main window of the same size is painted, the reference. The figure is the
time from launching the process to the end of that paint (the process reports the moment on the
same monotonic clock); what the process does after the paint, such as closing its windows, is not
part of it. The runs alternate (A B A B ...), repeated; minimum and median are printed and the
ratio of the medians. Goal: at most 1.3. The whole process and the milliseconds the window itself
takes inside it are printed too.

Usage: bench/app/run_startup_bench.py [BUILD_DIR] [REPEATS]
"""
import os
import statistics
import subprocess
import sys
import time


def run(argv, env):
    launched = time.monotonic_ns()
    out = subprocess.run(argv, check=True, capture_output=True, text=True, env=env).stdout.split()
    ended = time.monotonic_ns()
    window_ms, size, painted = float(out[0]), out[1], int(out[2])
    return {"painted": (painted - launched) / 1e6, "whole": (ended - launched) / 1e6, "window": window_ms,
            "size": size}


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    program = os.path.join(build, "bench", "domicra_startup_bench")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    size = run([program], env)["size"]
    ours, minimal = [], []
    for rep in range(repeats):
        for which in ((0, 1) if rep % 2 == 0 else (1, 0)):
            if which == 0:
                ours.append(run([program], env))
            else:
                minimal.append(run([program, "--minimal", size], env))

    def show(label, results):
        print(label)
        for key, what in (("painted", "launch to painted window"), ("whole", "whole process"),
                          ("window", "the window itself")):
            values = [r[key] for r in results]
            print(f"  {what:<26} min {min(values):6.1f} ms, median {statistics.median(values):6.1f} ms")
        painted = [r["painted"] for r in results]
        return statistics.median(painted), min(painted)

    print(f"window {size}, {repeats} runs of each, alternating")
    a, amin = show("main window, built and painted", ours)
    b, bmin = show(f"minimal Qt main window of {size}, painted", minimal)
    ratio = a / b
    print(f"launch to painted window: ratio of medians {ratio:.2f}, of minima {amin / bmin:.2f} (goal <= 1.3) "
          f"{'ok' if ratio <= 1.3 else 'OVER'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
