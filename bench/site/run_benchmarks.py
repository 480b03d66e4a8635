#!/usr/bin/env python3
"""Site generator benchmarks, each printed as a ratio to a reference measured in the same run. The
measured runs and their references alternate (A B A B ...), repeated; minimum and median are printed
and the ratio is that of the medians.

1. The pages of one listing written into a new folder (Google Benchmark, bench/domicra_site_bench)
   against writing the same bytes into new files of a new folder, one write per file. Goal: at most 2.0.
2. `domicra-site generate` of a listing with nine camera-sized photos, as a whole process, against
   `cp` of the same 20 files into a fresh folder. Goal: at most 1.2. Then the same again into the
   folder of an earlier run (the usual F9 after an edit), against `cp` over the earlier copies.
3. `domicra-site batch` of 1,000 listings with nine small camera-like photos each, against `cp -r`
   of the batch's own output; pages per second of the default jobs (one per core) against
   `--jobs 1`. Goals: at least 5,000 pages per second, default jobs at least 1.6x `--jobs 1`.

Usage: bench/site/run_benchmarks.py [--only=pages|generate|batch] [BUILD_DIR] [WORK_FOLDER]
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


def timed(argv, pin=True, **kwargs):
    start = time.perf_counter()
    subprocess.run((ONE_CORE if pin else []) + argv, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, **kwargs)
    return time.perf_counter() - start


def alternate(runs, repeats):
    """Calls each function of runs in turn, repeats times, the order rotating each round; returns
    the list of results of each."""
    results = [[] for _ in runs]
    for rep in range(repeats):
        order = list(range(len(runs)))
        order = order[rep % len(order):] + order[:rep % len(order)]
        for i in order:
            results[i].append(runs[i]())
    return results


def line(label, values, unit="ms", scale=1000.0):
    return f"{label}: min {min(values) * scale:.1f} {unit}, median {statistics.median(values) * scale:.1f} {unit}"


def photo(path, width, height, quality):
    """A camera-like JPEG: smooth colour noise, as a photo's texture compresses."""
    work = path + ".parts"
    os.makedirs(work, exist_ok=True)
    bands = []
    for seed in (1, 2, 3):
        band = os.path.join(work, f"{seed}.v")
        subprocess.run(["vips", "gaussnoise", band, str(width), str(height), "--sigma", "50", "--seed", str(seed)],
                       check=True)
        bands.append(band)
    rgb, blur, cast = (os.path.join(work, n) for n in ("rgb.v", "blur.v", "cast.v"))
    subprocess.run(["vips", "bandjoin", " ".join(bands), rgb], check=True)
    subprocess.run(["vips", "gaussblur", rgb, blur, "2.5"], check=True)
    subprocess.run(["vips", "cast", blur, cast, "uchar"], check=True)
    subprocess.run(["vips", "copy", cast, f"{path}[Q={quality}]"], check=True)
    shutil.rmtree(work)


def fresh(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    subprocess.run(["sync"], check=False)


def make_listing(tool, folder, width, height, quality):
    """Nine camera-like photos of the given size and a project that uses them; returns
    (project, picture paths)."""
    pics = os.path.join(folder, "pics")
    os.makedirs(pics, exist_ok=True)
    model = os.path.join(pics, "model.jpg")
    photo(model, width, height, quality)
    paths = []
    for field in PICTURES:
        path = os.path.join(pics, field.lower() + ".jpg")
        shutil.copyfile(model, path)
        paths.append(path)
    os.remove(model)
    project = os.path.join(folder, "listing.qvt")
    sets = [f"{field}={path}" for field, path in zip(PICTURES, paths)]
    sets += ["RE_AGENT_NAME=Jane Doe", "RE_OBJECT_PRICE=450000", "RE_OBJECT_INTERESTRATE=6",
             "RE_OBJECT_DOWNPAYMENT=20", "RE_OBJECT_COMMENTS=" + "A bright house. " * 40, "RE_VIRTUAL_TOUR=1"]
    for n in range(1, 6):
        sets += [f"RE_OBJECT_DOP_NAME{n}=Room {n}", f"RE_OBJECT_COM{n}=Comment on room {n}"]
    subprocess.run([tool, "set", project] + sets, check=True, stdout=subprocess.DEVNULL)
    return project, paths


def pages_benchmark(build, repeats=7):
    program = os.path.join(build, "bench", "domicra_site_bench")

    def one(name):
        def run():
            out = subprocess.run(ONE_CORE + [program, "--benchmark_format=json", f"--benchmark_filter=^{name}$",
                                              "--benchmark_min_time=0.2"],
                                 check=True, capture_output=True, text=True).stdout
            run = json.loads(out)["benchmarks"][0]
            if run.get("error_occurred"):
                raise RuntimeError(f"{name}: {run.get('error_message')}")
            return run["real_time"] / 1e9  # ns to s
        return run

    pages, same = alternate([one("BM_WriteSitePages"), one("BM_WriteSameBytes")], repeats)
    text = one("BM_PageTextOnly")()
    ratio = statistics.median(pages) / statistics.median(same)
    print("1. " + line("pages of one listing into a new folder", pages, "us", 1e6))
    print("   " + line("same bytes into new files, one write per file", same, "us", 1e6)
          + f"; text alone {text * 1e6:.1f} us")
    print(f"   ratio {ratio:.2f} (goal <= 2.0) {'ok' if ratio <= 2.0 else 'OVER'}")
    return ratio <= 2.0


def generate_benchmark(tool, data, work, repeats=11):
    project, paths = make_listing(tool, os.path.join(work, "big"), 4608, 3456, 95)
    sources = paths + [os.path.join(data, "Domicra_Images", name) for name in FIXED]
    site, copy = os.path.join(work, "big_site"), os.path.join(work, "big_copy")
    # The photos' digests are kept in the user's cache only once their times are two seconds old.
    time.sleep(2.1)
    known_cache, empty_cache = os.environ["XDG_CACHE_HOME"], os.path.join(work, "cache-empty")

    def generate_with(cache, empty):
        def run():
            fresh(site)
            if empty:
                fresh(cache)
            env = dict(os.environ, XDG_CACHE_HOME=cache)
            return timed([tool, "generate", "--data-folder", data, project, os.path.join(site, "index.html")], env=env)
        return run

    def cp():
        fresh(copy)
        return timed(["cp"] + sources + [copy])

    # Photos generated before (the usual F9 into a new folder): their copies' digests come from
    # the user's cache. Photos never seen: every copy is hashed.
    fresh(known_cache)
    generate_with(known_cache, False)()
    known, never, cp_times = alternate([generate_with(known_cache, False), generate_with(empty_cache, True), cp],
                                       repeats)
    ratio = statistics.median(known) / statistics.median(cp_times)
    ratio_never = statistics.median(never) / statistics.median(cp_times)
    size = os.path.getsize(paths[0]) / 1e6
    print("2. " + line(f"generate, nine {size:.1f} MB camera-sized photos generated before", known))
    print("   " + line("generate, the same photos never seen (every copy hashed)", never))
    print("   " + line("cp of the same 20 files", cp_times))
    print(f"   ratio {ratio:.2f} (goal <= 1.2) {'ok' if ratio <= 1.2 else 'OVER'}; photos never seen "
          f"{ratio_never:.2f}")

    # Again into the folder of an earlier run: the pictures are copied again, their digests come
    # from the earlier record.
    fresh(site)
    fresh(copy)
    generate_again = lambda: timed([tool, "generate", "--data-folder", data, project, os.path.join(site, "index.html")])
    cp_again = lambda: timed(["cp"] + sources + [copy])
    generate_again()
    cp_again()
    again, cp_over = alternate([generate_again, cp_again], repeats)
    ratio_again = statistics.median(again) / statistics.median(cp_over)
    print("   " + line("generate again into the same folder", again))
    print("   " + line("cp over the earlier copies", cp_over))
    print(f"   ratio {ratio_again:.2f} (goal <= 1.2) {'ok' if ratio_again <= 1.2 else 'OVER'}")
    return ratio <= 1.2 and ratio_again <= 1.2


def batch_benchmark(tool, data, work, count=1000, repeats=5):
    folder = os.path.join(work, "batch")
    project, paths = make_listing(tool, folder, 1024, 768, 85)
    projects = []
    for n in range(count):
        path = os.path.join(folder, f"listing_{n:04d}.qvt")
        shutil.copyfile(project, path)
        projects.append(path)
    out, copy = os.path.join(work, "batch_out"), os.path.join(work, "batch_copy")
    supports_jobs = "--jobs" in subprocess.run([tool, "--help"], capture_output=True, text=True).stdout
    pages = {}

    def batch(jobs):
        def run():
            fresh(out)
            argv = [tool, "batch", "--data-folder", data, "--out-dir", out] + (jobs or []) + projects
            start = time.perf_counter()
            result = subprocess.run(argv, check=True, capture_output=True, text=True)
            seconds = time.perf_counter() - start
            summary = result.stdout.strip().splitlines()[-1]
            pages[" ".join(jobs or ["default"])] = (int(summary.split(";")[1].split()[0]), summary)
            return seconds
        return run

    def cp():
        shutil.rmtree(copy, ignore_errors=True)
        subprocess.run(["sync"], check=False)
        return timed(["cp", "-r", out, copy], pin=False)

    # The copy copies what the batch just wrote, so it runs after a batch in each round.
    runs = [batch(None), cp] + ([batch(["--jobs", "1"])] if supports_jobs else [])
    results = [[] for _ in runs]
    for rep in range(repeats):
        if supports_jobs and rep % 2 == 1:
            results[2].append(runs[2]())
        results[0].append(runs[0]())
        results[1].append(runs[1]())
        if supports_jobs and rep % 2 == 0:
            results[2].append(runs[2]())
    default, copied = results[0], results[1]
    n_pages, summary = pages["default"]
    rate = n_pages / statistics.median(default)
    size = os.path.getsize(paths[0]) / 1e3
    print(f"3. batch of {count} listings, nine {size:.0f} KB camera-like photos each ({n_pages} pages):")
    print("   " + line("default jobs", default, "s", 1.0) + f"; {rate:.0f} pages/s")
    print("   " + line("cp -r of its output", copied, "s", 1.0)
          + f"; ratio {statistics.median(default) / statistics.median(copied):.2f}")
    print(f"   the tool's own summary: {summary}")
    ok = rate >= 5000
    print(f"   {rate:.0f} pages/s (goal >= 5000) {'ok' if ok else 'UNDER'}")
    if supports_jobs:
        one = results[2]
        one_rate = pages["--jobs 1"][0] / statistics.median(one)
        speedup = rate / one_rate
        print("   " + line("--jobs 1", one, "s", 1.0) + f"; {one_rate:.0f} pages/s")
        print(f"   default jobs against --jobs 1: {speedup:.2f}x pages per second by the medians, "
              f"{min(one) / min(default):.2f}x by the minima (goal >= 1.6) {'ok' if speedup >= 1.6 else 'UNDER'}")
        ok = ok and speedup >= 1.6
    return ok


def main():
    only = [a.split("=", 1)[1] for a in sys.argv[1:] if a.startswith("--only=")]
    argv = [sys.argv[0]] + [a for a in sys.argv[1:] if not a.startswith("--only=")]
    wanted = lambda name: not only or name in only
    build = os.path.abspath(argv[1] if len(argv) > 1 else "build")
    tool = os.path.join(build, "stage", "domicra-site")
    for needed in (tool, os.path.join(build, "bench", "domicra_site_bench")):
        if not os.path.exists(needed):
            print(f"{needed} is missing: build {build} first")
            return 2
    base = argv[2] if len(argv) > 2 else ("/dev/shm" if os.path.isdir("/dev/shm") else build)
    print(f"work folder: {base}")
    os.environ["TMPDIR"] = base  # the Google Benchmark program writes its pages there too
    ok = pages_benchmark(build) if wanted("pages") else True
    with tempfile.TemporaryDirectory(prefix="domicra-bench-", dir=base) as work:
        # The data folder in the work folder too, so the reference can link to its images.
        data = os.path.join(work, "data")
        shutil.copytree(os.path.join(build, "stage", "Domicra_Images"), os.path.join(data, "Domicra_Images"))
        shutil.copy(tool, data)
        # The runs keep their picture digests here, not in the user's own cache.
        os.environ["XDG_CACHE_HOME"] = os.path.join(work, "cache")
        if wanted("generate"):
            ok = generate_benchmark(tool, data, work) and ok
        if wanted("batch"):
            ok = batch_benchmark(tool, data, work) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
