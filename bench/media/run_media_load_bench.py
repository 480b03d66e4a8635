#!/usr/bin/env python3
"""What loading the media module (libvips, cairo, pango, libssh: src/media) at start would cost.

domicra-site runs `show` and a classic `generate` of a small listing (nine pictures from three small photos) twice
each way, alternating (A B A B ...), repeated: as built, where the module is loaded only when a
picture, a flyer or an SFTP upload is made, and with the module preloaded (LD_PRELOAD), which
costs what linking those libraries into the program would. Minimum and median are printed, and
the difference of the medians: under 5 ms would make linking directly the simpler choice.

Usage: bench/media/run_media_load_bench.py [BUILD_DIR] [REPEATS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def timed(argv, env):
    start = time.perf_counter()
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    return time.perf_counter() - start


def line(label, values):
    return f"{label:<34} min {min(values) * 1e3:6.1f} ms, median {statistics.median(values) * 1e3:6.1f} ms"


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    stage = os.path.join(build, "stage")
    tool = os.path.join(stage, "domicra-site")
    module = os.path.join(stage, "libdomicra-media.so")
    data = stage
    work = tempfile.mkdtemp(prefix="domicra-media-bench-")
    try:
        pics = os.path.join(work, "pics")
        os.makedirs(pics)
        photos = []
        for n in range(3):
            path = os.path.join(pics, f"p{n}.jpg")
            subprocess.run(["vips", "black", path + "[Q=85]", "640", "480", "--bands", "3"], check=True)
            photos.append(path)
        project = os.path.join(work, "listing.qvt")
        fields = ["RE_AGENT_PHOTO", "RE_OBJECT_AREA", "RE_OBJECT_TITLEIMAGE", "RE_OBJECT_PLAN", "RE_OBJECT_DOP1",
                  "RE_OBJECT_DOP2", "RE_OBJECT_DOP3", "RE_OBJECT_DOP4", "RE_OBJECT_DOP5"]
        subprocess.run([tool, "set", project, "RE_AGENT_NAME=Jane Doe", "RE_OBJECT_PRICE=450000"]
                       + [f"{f}={photos[n % len(photos)]}" for n, f in enumerate(fields)],
                       check=True, stdout=subprocess.DEVNULL)
        site = os.path.join(work, "site")
        plain = dict(os.environ)
        preloaded = dict(os.environ, LD_PRELOAD=module)

        def generate(env):
            shutil.rmtree(site, ignore_errors=True)
            os.makedirs(site)
            return timed([tool, "generate", "--data-folder", data, project, os.path.join(site, "index.html")], env)

        def show(env):
            return timed([tool, "show", project], env)

        results = {k: [] for k in ("show", "show+", "gen", "gen+")}
        for _ in range(2):  # warm the caches
            show(plain), show(preloaded), generate(plain), generate(preloaded)
        for rep in range(repeats):
            order = [(False, "show+"), (True, "show")] if rep % 2 else [(True, "show"), (False, "show+")]
            for plain_run, key in order:
                results[key].append(show(plain if plain_run else preloaded))
            order = [(False, "gen+"), (True, "gen")] if rep % 2 else [(True, "gen"), (False, "gen+")]
            for plain_run, key in order:
                results[key].append(generate(plain if plain_run else preloaded))
        print(f"{repeats} runs of each, alternating")
        for key, label in (("show", "show, module loaded on demand"), ("show+", "show, module preloaded"),
                           ("gen", "classic generate, on demand"), ("gen+", "classic generate, preloaded")):
            print(line(label, results[key]))
        for a, b, what in (("show", "show+", "show"), ("gen", "gen+", "generate")):
            cost = (statistics.median(results[b]) - statistics.median(results[a])) * 1e3
            print(f"loading the module at start costs {what} {cost:.1f} ms (median), "
                  f"{'under' if cost < 5 else 'over'} 5 ms")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
