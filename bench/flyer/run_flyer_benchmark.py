#!/usr/bin/env python3
"""Flyer benchmark: `domicra-site flyer` of a listing with nine 24-megapixel photos, against
`vipsthumbnail` making the same downsampled photos in the same run.

The flyer prints six of the nine photos (the title photo, four more and the agent's photo), each
scaled to 300 dpi at its printed size. The reference makes those six photos at those sizes with
vipsthumbnail (three invocations, one per size, as a shell script would). Runs are interleaved
(flyer, reference, flyer, reference, ...) and repeated; the minimum and the median of each and
their ratio are printed, and the processor time of both, which a busy machine disturbs less than the
wall time. Goals: the PDF at most 3 MB, made in at most 1.5 s.

The photos (6000 x 4000, smooth gradients, blotches and fine grain, so they compress like camera
JPEGs) are made once with the vips command-line tool and kept in WORK_FOLDER/flyer-bench-photos.

Usage: bench/flyer/run_flyer_benchmark.py [BUILD_DIR] [WORK_FOLDER] [REPETITIONS]
  BUILD_DIR defaults to build; WORK_FOLDER to /dev/shm when it exists (else the temporary folder);
  REPETITIONS to 7.
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 6000, 4000
FIELDS = ["RE_AGENT_PHOTO", "RE_OBJECT_AREA", "RE_OBJECT_TITLEIMAGE", "RE_OBJECT_PLAN", "RE_OBJECT_DOP1",
          "RE_OBJECT_DOP2", "RE_OBJECT_DOP3", "RE_OBJECT_DOP4", "RE_OBJECT_DOP5"]
# Printed sizes on a letter page, in pixels at 300 dpi: the title photo, the four photos of the
# strip and the agent's photo (the flyer's layout: 540 pt wide content, a 227 pt high title photo,
# 129 x 86 pt strip photos, a 66 x 86 pt agent photo).
REFERENCE_JOBS = [(["RE_OBJECT_TITLEIMAGE"], "2250x946"),
                  (["RE_OBJECT_DOP1", "RE_OBJECT_DOP2", "RE_OBJECT_DOP3", "RE_OBJECT_DOP4"], "538x358"),
                  (["RE_AGENT_PHOTO"], "275x358")]
MAX_PDF_BYTES = 3 * 1000 * 1000
MAX_SECONDS = 1.5


def vips(*args):
    subprocess.run(["vips"] + [str(a) for a in args], check=True, stdout=subprocess.DEVNULL)


def make_photos(folder):
    """Nine different camera-like JPEGs; kept between runs."""
    os.makedirs(folder, exist_ok=True)
    paths = [os.path.join(folder, f"photo{n}.jpg") for n in range(1, 10)]
    if all(os.path.exists(p) and os.path.getsize(p) > 1_000_000 for p in paths):
        return paths
    print("making nine 6000 x 4000 photos (once) ...", flush=True)
    scratch = tempfile.mkdtemp(dir=folder)
    s = lambda name: os.path.join(scratch, name)
    try:
        vips("xyz", s("xy.v"), WIDTH, HEIGHT)
        vips("extract_band", s("xy.v"), s("x.v"), 0)
        vips("extract_band", s("xy.v"), s("y.v"), 1)
        vips("add", s("x.v"), s("y.v"), s("xplusy.v"))
        vips("linear", s("x.v"), s("r.v"), 0.025, 40)
        vips("linear", s("y.v"), s("g.v"), 0.03, 30)
        vips("linear", s("xplusy.v"), s("b.v"), 0.012, 60)
        vips("bandjoin", f"{s('r.v')} {s('g.v')} {s('b.v')}", s("gradient.v"))
        # Blotches: coarse noise blown up, like leaves, walls and sky.
        vips("gaussnoise", s("coarse.v"), WIDTH // 10, HEIGHT // 10, "--sigma", 60, "--mean", 0)
        vips("resize", s("coarse.v"), s("blotches.v"), 10, "--kernel", "linear")
        vips("gaussnoise", s("grain.v"), WIDTH, HEIGHT, "--sigma", 5, "--mean", 0)
        vips("add", s("gradient.v"), s("blotches.v"), s("sum1.v"))
        vips("add", s("sum1.v"), s("grain.v"), s("sum2.v"))
        vips("cast", s("sum2.v"), s("base.v"), "uchar")
        for n, path in enumerate(paths):
            # Each photo its own: turned or mirrored and tinted differently.
            step = s(f"v{n}.v")
            if n % 3 == 0:
                vips("flip", s("base.v"), step, "horizontal")
            elif n % 3 == 1:
                vips("flip", s("base.v"), step, "vertical")
            else:
                vips("copy", s("base.v"), step)
            a = f"{0.8 + 0.05 * n} {1.0 - 0.03 * n} {0.9 + 0.02 * n}"
            vips("linear", step, path + "[Q=92]", a, f"{n * 3} 0 {20 - n * 2}", "--uchar")
            os.remove(step)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return paths


def cpu_of_children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run(argv, cwd, cpu=None):
    """Wall time of one run; its processor time (user + system) is added to cpu[0] when given."""
    before = cpu_of_children()
    start = time.perf_counter()
    subprocess.run(argv, check=True, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    if cpu is not None:
        cpu[0] += cpu_of_children() - before
    return wall


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    work = sys.argv[2] if len(sys.argv) > 2 else ("/dev/shm" if os.path.isdir("/dev/shm") else tempfile.gettempdir())
    repetitions = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    tool = os.path.abspath(os.path.join(build, "stage", "domicra-site"))
    if not os.path.exists(tool):
        sys.exit(f"{tool} is missing: build first")
    if not shutil.which("vipsthumbnail") or not shutil.which("vips"):
        sys.exit("vips and vipsthumbnail are needed (Debian libvips-tools)")

    photos = make_photos(os.path.join(work, "flyer-bench-photos"))
    by_field = dict(zip(FIELDS, photos))
    folder = tempfile.mkdtemp(prefix="flyer-bench-", dir=work)
    try:
        project = os.path.join(folder, "listing.qvt")
        sets = [f"{field}={path}" for field, path in by_field.items()]
        sets += ["RE_AGENT_NAME=Jane Doe", "RE_COMPANY=Doe Homes", "RE_OBJECT_NAME=A house with nine photos",
                 "RE_OBJECT_PRICE=450,000", "RE_OBJECT_BEDROOMS=4", "RE_OBJECT_BATHROOMS=2",
                 "RE_OBJECT_COMMENTS=" + "A bright house with a garden. " * 30, "RE_HTML_COLOR=5"]
        for n in range(1, 6):
            sets.append(f"RE_OBJECT_DOP_NAME{n}=Room {n}")
        subprocess.run([tool, "set", project] + sets, check=True, stdout=subprocess.DEVNULL)
        pdf = os.path.join(folder, "flyer.pdf")
        flyer = [tool, "flyer", project, pdf, "--site-address", "https://example.com/listings/nine-photos"]
        thumbs = os.path.join(folder, "thumbs")
        os.makedirs(thumbs)
        reference = [["vipsthumbnail"] + [by_field[f] for f in fields] +
                     ["--size", size, "--smartcrop", "centre", "-o", os.path.join(thumbs, "%s.jpg[Q=88,strip]")]
                     for fields, size in REFERENCE_JOBS]

        # One untimed round of each warms the page cache and the dynamic loader alike.
        run(flyer, folder)
        for argv in reference:
            run(argv, folder)
        a, b, cpu_a, cpu_b = [], [], [], []
        for _ in range(repetitions):
            used = [0.0]
            a.append(run(flyer, folder, used))
            cpu_a.append(used[0])
            used = [0.0]
            b.append(sum(run(argv, folder, used) for argv in reference))
            cpu_b.append(used[0])

        size = os.path.getsize(pdf)
        made = len(os.listdir(thumbs))
        print(f"photos: 9 x {WIDTH} x {HEIGHT} JPEG, {sum(os.path.getsize(p) for p in photos) / 1e6:.1f} MB in all")
        print(f"flyer PDF: {size / 1e6:.2f} MB (goal <= {MAX_PDF_BYTES / 1e6:.0f} MB) "
              f"{'ok' if size <= MAX_PDF_BYTES else 'OVER'}")
        print(f"flyer:         min {min(a):.3f} s  median {statistics.median(a):.3f} s  ({repetitions} runs)")
        print(f"vipsthumbnail: min {min(b):.3f} s  median {statistics.median(b):.3f} s  ({made} photos per run)")
        print(f"ratio flyer / vipsthumbnail: min {min(a) / min(b):.2f}  median "
              f"{statistics.median(a) / statistics.median(b):.2f}")
        print(f"processor time (user + system): flyer median {statistics.median(cpu_a):.3f} s, vipsthumbnail "
              f"median {statistics.median(cpu_b):.3f} s, ratio {statistics.median(cpu_a) / statistics.median(cpu_b):.2f}")
        print(f"made in {min(a):.3f} s at best, {statistics.median(a):.3f} s median (goal <= {MAX_SECONDS} s) "
              f"{'ok' if min(a) <= MAX_SECONDS else 'OVER'}")
        load = os.getloadavg()[0] if hasattr(os, "getloadavg") else float("nan")
        print(f"load average over the last minute: {load:.1f} on {os.cpu_count()} cores")
        return 0 if size <= MAX_PDF_BYTES and min(a) <= MAX_SECONDS else 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
