#!/usr/bin/env python3
"""Preview benchmarks, each a whole process against a like-for-like reference in the same run.

For each format one preview as the image slot dialog makes it (bench/domicra_preview_once: read the
file, decode it to fill the pane) is timed against a program that does the same job for that
format: `djpeg -scale 1/8` for JPEG, `vipsthumbnail` to the pane's size for GIF, PNG and BMP. The
runs alternate (A B A B ...), repeated; minimum and median are printed with the ratio of medians.
For the GIF also the way it was decoded before (whole frame, then scaled: --full) against the
row-by-row reduction, in time and in the peak memory that the decode adds.

Usage: bench/images/run_preview_bench.py [BUILD_DIR] [WORK_FOLDER] [REPEATS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def timed(argv):
    start = time.perf_counter()
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def alternate(a, b, repeats):
    """Times a and b alternately, starting with a and b in turn; returns the two lists of seconds."""
    ta, tb = [], []
    for rep in range(repeats):
        for which in ((0, 1) if rep % 2 == 0 else (1, 0)):
            (ta if which == 0 else tb).append(timed(a if which == 0 else b))
    return ta, tb


def report(label, ta, ref_label, tb, goal=None):
    ma, mb = statistics.median(ta), statistics.median(tb)
    ratio = ma / mb
    verdict = "" if goal is None else (" ok" if ratio <= goal else " OVER")
    print(f"{label:<34} min {min(ta) * 1000:7.1f} ms  median {ma * 1000:7.1f} ms")
    print(f"  {ref_label:<32} min {min(tb) * 1000:7.1f} ms  median {mb * 1000:7.1f} ms")
    print(f"  ratio of medians {ratio:.2f}, of minima {min(ta) / min(tb):.2f}"
          + ("" if goal is None else f" (goal <= {goal}){verdict}"))
    return ratio


def memory(once, fill, path, full):
    out = subprocess.run([once] + (["--full"] if full else []) + ["--memory", "--fill", fill, path],
                         check=True, capture_output=True, text=True).stdout.split()
    return int(out[0]), out[1]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    base = sys.argv[2] if len(sys.argv) > 2 else ("/dev/shm" if os.path.isdir("/dev/shm") else build)
    repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 9
    once = os.path.join(build, "bench", "domicra_preview_once")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    fill = subprocess.run([once, "--pane-size"], check=True, capture_output=True, text=True, env=env).stdout.strip()
    print(f"pane {fill}; {repeats} runs of each, alternating; work folder {base}")
    with tempfile.TemporaryDirectory(prefix="domicra-preview-", dir=base) as work:
        subprocess.run([once, "--make-pictures", work], check=True)
        thumb = os.path.join(work, "thumb.v")
        w, h = fill.split("x")
        cases = [
            ("photo6000.jpg", ["djpeg", "-scale", "1/8", "-outfile", "/dev/null"], "djpeg -scale 1/8"),
            ("photo4000.jpg", ["djpeg", "-scale", "1/8", "-outfile", "/dev/null"], "djpeg -scale 1/8"),
            ("photo4000.gif", ["vipsthumbnail", "--size", f"{w}x{h}", "-o", thumb], "vipsthumbnail"),
            ("photo4000.png", ["vipsthumbnail", "--size", f"{w}x{h}", "-o", thumb], "vipsthumbnail"),
            ("photo4000.bmp", ["vipsthumbnail", "--size", f"{w}x{h}", "-o", thumb], "vipsthumbnail"),
        ]
        for name, ref, ref_label in cases:
            path = os.path.join(work, name)
            print(f"\n{name} ({os.path.getsize(path) / 1e6:.1f} MB)")
            ta, tb = alternate([once, "--fill", fill, path], ref + [path], repeats)
            report("preview, whole process", ta, ref_label, tb)

        gif = os.path.join(work, "photo4000.gif")
        print("\nphoto4000.gif: row-by-row reduction against the whole frame scaled afterwards")
        ta, tb = alternate([once, "--fill", fill, gif], [once, "--full", "--fill", fill, gif], repeats)
        report("row by row", ta, "whole frame, then scaled", tb, goal=1.0)
        new_kb, new_buffer = memory(once, fill, gif, False)
        old_kb, old_buffer = memory(once, fill, gif, True)
        print(f"  peak memory added by the decode: {new_kb / 1024:.1f} MB (buffer {new_buffer}) against"
              f" {old_kb / 1024:.1f} MB (buffer {old_buffer}); goal <= 8 MB"
              f" {'ok' if new_kb <= 8 * 1024 else 'OVER'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
