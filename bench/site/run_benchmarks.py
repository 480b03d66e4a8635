#!/usr/bin/env python3
"""Site generator benchmarks, each printed as a ratio to a reference measured in the same run.

1. The pages of one listing (Google Benchmark, bench/domicra_site_bench) against writing the same
   bytes to the same files with one write per file. Goal: at most 2.0.
2. `domicra-site generate` of a listing with nine 5 MB pictures, as a whole process, against `cp`
   of the same 20 files into a fresh folder. Goal: at most 1.2.
3. `domicra-site batch` of 1,000 listings with 50 KB pictures: listings and pages per second, and
   the ratio to `cp -r` of the same picture bytes. Goal: at least 5,000 pages per second.

Usage: bench/site/run_benchmarks.py [BUILD_DIR] [WORK_FOLDER]
  BUILD_DIR defaults to build (build it first). The files are written under WORK_FOLDER, by default
  /dev/shm when it exists: in memory the file system's own cost does not hide the program's. Pass a
  folder on disk to measure there (the ratios to cp then mostly compare the disk with itself).
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FIXED = ["m_gallery.gif", "m_calculator.gif", "m_realtor.gif", "m_virtual_tour.gif", "m_plan.gif", "m_area.gif",
         "qv_head.gif", "qv_calc.gif", "qv_home.gif", "qv_logo.gif", "qv_prop.gif"]
PICTURES = ["RE_AGENT_PHOTO", "RE_OBJECT_AREA", "RE_OBJECT_TITLEIMAGE", "RE_OBJECT_PLAN", "RE_OBJECT_DOP1",
            "RE_OBJECT_DOP2", "RE_OBJECT_DOP3", "RE_OBJECT_DOP4", "RE_OBJECT_DOP5"]
ONE_CORE = ["taskset", "-c", "0"] if shutil.which("taskset") else []


def timed(argv, **kwargs):
    start = time.perf_counter()
    subprocess.run(ONE_CORE + argv, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)
    return time.perf_counter() - start


def fresh(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    subprocess.run(["sync"], check=False)


def make_listing(tool, folder, picture_size):
    """Nine pictures of the given size and a project that uses them; returns (project, picture paths)."""
    pics = os.path.join(folder, "pics")
    os.makedirs(pics, exist_ok=True)
    paths = []
    for field in PICTURES:
        path = os.path.join(pics, field.lower() + ".jpg")
        with open(path, "wb") as f:
            # A JPEG's first bytes: only files that begin like a picture are taken.
            f.write(b"\xff\xd8\xff\xe0" + os.urandom(picture_size - 4))
        paths.append(path)
    project = os.path.join(folder, "listing.qvt")
    sets = [f"{field}={path}" for field, path in zip(PICTURES, paths)]
    sets += ["RE_AGENT_NAME=Jane Doe", "RE_OBJECT_PRICE=450000", "RE_OBJECT_INTERESTRATE=6",
             "RE_OBJECT_DOWNPAYMENT=20", "RE_OBJECT_COMMENTS=" + "A bright house. " * 40, "RE_VIRTUAL_TOUR=1"]
    for n in range(1, 6):
        sets += [f"RE_OBJECT_DOP_NAME{n}=Room {n}", f"RE_OBJECT_COM{n}=Comment on room {n}"]
    subprocess.run([tool, "set", project] + sets, check=True, stdout=subprocess.DEVNULL)
    return project, paths


def pages_benchmark(build):
    program = os.path.join(build, "bench", "domicra_site_bench")
    out = subprocess.run([program, "--benchmark_format=json", "--benchmark_repetitions=7",
                          "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.3"],
                         check=True, capture_output=True, text=True).stdout
    medians = {b["run_name"]: b["real_time"] for b in json.loads(out)["benchmarks"]
               if b.get("aggregate_name") == "median"}
    pages, same, text = medians["BM_WriteSitePages"], medians["BM_WriteSameBytes"], medians["BM_PageTextOnly"]
    ratio = pages / same
    print(f"1. pages of one listing: {pages / 1000:.1f} us; same bytes, one write per file: {same / 1000:.1f} us;"
          f" text alone {text / 1000:.1f} us")
    print(f"   ratio {ratio:.2f} (goal <= 2.0) {'ok' if ratio <= 2.0 else 'OVER'}")
    return ratio <= 2.0


def generate_benchmark(tool, data, work):
    project, paths = make_listing(tool, os.path.join(work, "big"), 5 * 1024 * 1024)
    sources = paths + [os.path.join(data, "Domicra_Images", name) for name in FIXED]
    gen_times, cp_times = [], []
    for rep in range(7):
        site, copy = os.path.join(work, "big_site"), os.path.join(work, "big_copy")
        for order in ((0, 1) if rep % 2 == 0 else (1, 0)):
            if order == 0:
                fresh(site)
                gen_times.append(timed([tool, "generate", "--data-folder", data, project,
                                        os.path.join(site, "index.html")]))
            else:
                fresh(copy)
                cp_times.append(timed(["cp"] + sources + [copy]))
    gen, cp = statistics.median(gen_times), statistics.median(cp_times)
    ratio = gen / cp
    print(f"2. generate, nine 5 MB pictures: {gen * 1000:.1f} ms; cp of the same 20 files: {cp * 1000:.1f} ms")
    print(f"   ratio {ratio:.2f} (goal <= 1.2) {'ok' if ratio <= 1.2 else 'OVER'}")
    return ratio <= 1.2


def batch_benchmark(tool, data, work, count=1000):
    folder = os.path.join(work, "batch")
    project, paths = make_listing(tool, folder, 50 * 1024)
    projects = []
    for n in range(count):
        path = os.path.join(folder, f"listing_{n:04d}.qvt")
        shutil.copyfile(project, path)
        projects.append(path)
    # The reference copies the same picture bytes: per listing its nine pictures and the eleven images.
    tree = os.path.join(work, "batch_tree")
    fresh(tree)
    sources = paths + [os.path.join(data, "Domicra_Images", name) for name in FIXED]
    for n in range(count):
        listing = os.path.join(tree, f"listing_{n:04d}")
        os.makedirs(listing)
        for s in sources:
            os.link(s, os.path.join(listing, os.path.basename(s)))
    batch_times, cp_times, pages = [], [], 0
    for rep in range(3):
        out, copy = os.path.join(work, "batch_out"), os.path.join(work, "batch_copy")
        fresh(out)
        start = time.perf_counter()
        run = subprocess.run(ONE_CORE + [tool, "batch", "--data-folder", data, "--out-dir", out] + projects,
                             check=True, capture_output=True, text=True)
        batch_times.append(time.perf_counter() - start)
        summary = run.stdout.strip().splitlines()[-1]
        pages = int(summary.split(";")[1].split()[0])
        shutil.rmtree(copy, ignore_errors=True)
        subprocess.run(["sync"], check=False)
        cp_times.append(timed(["cp", "-r", tree, copy]))
    batch, cp = statistics.median(batch_times), statistics.median(cp_times)
    print(f"3. batch of {count} listings with 50 KB pictures: {batch:.2f} s, {count / batch:.0f} listings/s,"
          f" {pages / batch:.0f} pages/s ({pages} pages); cp -r of the same pictures: {cp:.2f} s")
    print(f"   ratio to cp {batch / cp:.2f}; {pages / batch:.0f} pages/s (goal >= 5000)"
          f" {'ok' if pages / batch >= 5000 else 'UNDER'}")
    print(f"   the tool's own summary: {summary}")
    return pages / batch >= 5000


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    tool = os.path.join(build, "stage", "domicra-site")
    for needed in (tool, os.path.join(build, "bench", "domicra_site_bench")):
        if not os.path.exists(needed):
            print(f"{needed} is missing: build {build} first")
            return 2
    base = sys.argv[2] if len(sys.argv) > 2 else ("/dev/shm" if os.path.isdir("/dev/shm") else build)
    print(f"work folder: {base}")
    os.environ["TMPDIR"] = base  # the Google Benchmark program writes its pages there too
    ok = pages_benchmark(build)
    with tempfile.TemporaryDirectory(prefix="domicra-bench-", dir=base) as work:
        # The data folder in the work folder too, so the reference can link to its images.
        data = os.path.join(work, "data")
        shutil.copytree(os.path.join(build, "stage", "Domicra_Images"), os.path.join(data, "Domicra_Images"))
        shutil.copy(tool, data)
        ok = generate_benchmark(tool, data, work) and ok
        ok = batch_benchmark(tool, data, work) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
