#!/usr/bin/env python3
"""Web pictures of the modern site style against vipsthumbnail and sharp making the same files.

Makes nine camera-like 6000x4000 JPEGs once (kept in the work folder), a project that uses them
(title, five additional pictures, area, plan and the agent's photo), then runs, interleaved and
repeated:
  A: domicra-site generate --style modern (every picture made anew: the images/ folder is removed)
  B: vipsthumbnail writing the same files (same widths, WebP and JPEG, stripped)
  C: sharp, each photo decoded once, every width made from it (sharp_decode_once.js; sharp brings
     its own libvips: `npm ci` in bench/modern installs it from the lockfile, for this benchmark only)
and reports min and median wall time and CPU time (user+sys), the ratios A/B and A/C, the cores
used (user+sys over wall), the peak memory of each (and of A under /usr/bin/time -v), and a second run of A with
unchanged photos (the cache).

Usage: bench/modern/run.py BUILD_DIR [--reps N] [--work DIR]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

WIDTHS = [480, 960, 1600, 2400]


def run(cmd, cwd=None):
    """Runs a command; returns wall seconds, user+sys seconds and peak memory in MB."""
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {' '.join(cmd)}\n{err}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def make_photos(work):
    photos = [os.path.join(work, f"photo{i}.jpg") for i in range(1, 10)]
    if all(os.path.exists(p) for p in photos):
        return photos
    base = os.path.join(work, "base.v")
    tmp = os.path.join(work, "tmp")
    os.makedirs(tmp, exist_ok=True)
    print("making nine 6000x4000 camera-like photos (once)...", flush=True)
    steps = [
        ["vips", "perlin", f"{tmp}/a.v", "6000", "4000", "--cell-size", "300"],
        ["vips", "perlin", f"{tmp}/b.v", "6000", "4000", "--cell-size", "37"],
        ["vips", "perlin", f"{tmp}/c.v", "6000", "4000", "--cell-size", "111"],
        ["vips", "bandjoin", f"{tmp}/a.v {tmp}/b.v {tmp}/c.v", f"{tmp}/abc.v"],
        ["vips", "linear", f"{tmp}/abc.v", base, "90 70 80", "128 120 110", "--uchar"],
    ]
    for s in steps:
        subprocess.run(s, check=True)
    for i, p in enumerate(photos, 1):
        # Each photo its own sensor noise and a different framing, saved as a camera would (Q92).
        subprocess.run(["vips", "gaussnoise", f"{tmp}/n.v", "6000", "4000", "--sigma", str(5 + i), "--mean", "0"],
                       check=True)
        subprocess.run(["vips", "add", base, f"{tmp}/n.v", f"{tmp}/s.v"], check=True)
        flipped = f"{tmp}/s.v" if i % 2 else f"{tmp}/f.v"
        if i % 2 == 0:
            subprocess.run(["vips", "flip", f"{tmp}/s.v", flipped, "horizontal"], check=True)
        subprocess.run(["vips", "cast", flipped, f"{p}[Q=92]", "uchar"], check=True)
    shutil.rmtree(tmp)
    os.remove(base)
    return photos


def write_project(work, photos):
    keys = ["RE_OBJECT_TITLEIMAGE", "RE_OBJECT_DOP1", "RE_OBJECT_DOP2", "RE_OBJECT_DOP3", "RE_OBJECT_DOP4",
            "RE_OBJECT_DOP5", "RE_OBJECT_AREA", "RE_OBJECT_PLAN", "RE_AGENT_PHOTO"]
    return keys


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--reps", type=int, default=3)
    ap.add_argument("--work", default="/tmp/domicra-bench-modern")
    a = ap.parse_args()
    tool = os.path.abspath(os.path.join(a.build, "stage", "domicra-site"))
    os.makedirs(a.work, exist_ok=True)
    photos = make_photos(a.work)
    keys = write_project(a.work, photos)

    project = os.path.join(a.work, "nine.qvt")
    if os.path.exists(project):
        os.remove(project)
    settings = [f"{k}={p}" for k, p in zip(keys, photos)]
    settings += ["RE_OBJECT_NAME=Bench house", "RE_OBJECT_PRICE=$500,000", "RE_AGENT_NAME=Ann Agent"]
    subprocess.run([tool, "set", project] + settings + ["--output", project], check=True,
                   stdout=subprocess.DEVNULL)

    site = os.path.join(a.work, "site")
    ref = os.path.join(a.work, "reference")
    agent = photos[-1]
    others = photos[:-1]

    def ours():
        shutil.rmtree(site, ignore_errors=True)
        return run([tool, "generate", "--style", "modern", project, os.path.join(site, "index.html")])

    def reference():
        shutil.rmtree(ref, ignore_errors=True)
        os.makedirs(ref)
        total = [0.0, 0.0, 0.0]
        # The same files as ours: four widths of eight photos and the agent's photo at 480, WebP and JPEG.
        for w in WIDTHS:
            inputs = others + ([agent] if w == 480 else [])
            for fmt in ("webp[Q=78,strip]", "jpg[Q=82,strip,optimize_coding]"):
                wall, cpu, mem = run(["vipsthumbnail", "-s", f"{w}x", "-o", f"{ref}/%s-{w}.{fmt}"] + inputs)
                total[0] += wall
                total[1] += cpu
                total[2] = max(total[2], mem)
        return tuple(total)

    here = os.path.dirname(os.path.abspath(__file__))
    script = os.path.join(here, "sharp_decode_once.js")
    if not os.path.isdir(os.path.join(here, "node_modules", "sharp")):
        sys.exit(f"sharp is missing: run `npm ci` in {here}")
    shp = os.path.join(a.work, "sharp")

    def sharp():
        shutil.rmtree(shp, ignore_errors=True)
        os.makedirs(shp)
        return run(["node", script, shp] + [f"2400:{p}" for p in others] + [f"480:{agent}"])

    load_start = os.getloadavg()[0]
    ours()  # warm the page cache for all
    sharp()
    a_runs, b_runs, c_runs = [], [], []
    for r in range(a.reps):
        a_runs.append(ours())
        b_runs.append(reference())
        c_runs.append(sharp())
        print(f"rep {r + 1}: ours {a_runs[-1][0]:.2f} s, vipsthumbnail {b_runs[-1][0]:.2f} s, "
              f"sharp {c_runs[-1][0]:.2f} s", flush=True)
    shutil.rmtree(site, ignore_errors=True)
    timev = subprocess.run(["/usr/bin/time", "-v", tool, "generate", "--style", "modern", project,
                            os.path.join(site, "index.html")], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           text=True).stderr
    peak = [ln.split(":")[1].strip() for ln in timev.splitlines() if "Maximum resident set size" in ln]
    print(f"ours under /usr/bin/time -v: peak {int(peak[0]) / 1024:.1f} MB" if peak else timev)

    made = sorted(f for f in os.listdir(os.path.join(site, "images")) if not f.endswith(".cache"))
    refmade = sorted(os.listdir(ref))
    print(f"files: ours {len(made)}, vipsthumbnail {len(refmade)}, sharp {len(os.listdir(shp))}")

    cached = []
    for _ in range(a.reps * 2):
        cached.append(run([tool, "generate", "--style", "modern", project, os.path.join(site, "index.html")]))

    def line(name, runs):
        walls = [x[0] for x in runs]
        cpus = [x[1] / x[0] for x in runs]
        mems = [x[2] for x in runs]
        work = [x[1] for x in runs]
        return (f"{name:<22} wall min {min(walls):6.2f} s  median {statistics.median(walls):6.2f} s  "
                f"CPU min {min(work):6.2f} s  median {statistics.median(work):6.2f} s  "
                f"cores used {statistics.median(cpus):4.2f}  peak memory {max(mems):6.1f} MB")

    print(line("ours (web pictures)", a_runs))
    print(line("vipsthumbnail", b_runs))
    print(f"ratio ours/vipsthumbnail: min {min(x[0] for x in a_runs) / min(x[0] for x in b_runs):.2f}x  "
          f"median {statistics.median(x[0] for x in a_runs) / statistics.median(x[0] for x in b_runs):.2f}x")
    print(line("sharp decode-once", c_runs))
    print(f"ratio ours/sharp decode-once: min {min(x[0] for x in a_runs) / min(x[0] for x in c_runs):.2f}x  "
          f"median {statistics.median(x[0] for x in a_runs) / statistics.median(x[0] for x in c_runs):.2f}x"
          "   (goal <= 1.0x, peak memory <= 250 MB)")
    # CPU (user+sys) depends less on what else the machine runs than wall time does.
    print(f"CPU ours/sharp decode-once: min {min(x[1] for x in a_runs) / min(x[1] for x in c_runs):.2f}x  "
          f"median {statistics.median(x[1] for x in a_runs) / statistics.median(x[1] for x in c_runs):.2f}x")
    print(f"load average at the start {load_start:.2f}, at the end {os.getloadavg()[0]:.2f}")
    print(line("ours, unchanged photos", cached))


if __name__ == "__main__":
    main()
