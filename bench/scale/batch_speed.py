#!/usr/bin/env python3
"""batch in the modern style against its references, and batch on all cores against one job.

Makes LISTINGS projects with the sample listing's nine 1200x800 pictures, then times, interleaved
and repeated (every run into a fresh folder unless said otherwise):
  modern     batch --style modern (default jobs)
  sharp      the same pictures made by sharp decoding each photo once (bench/modern/sharp_decode_once.js,
             one process for all listings; `npm ci` in bench/modern installs it)
  classic    batch of the same listings in the classic style (default jobs)
  rerun      batch --style modern again into the same folder, nothing changed
and, for the two-core figure, classic batch of CLASSIC_LISTINGS listings with default jobs against
--jobs 1 (and the modern batch likewise). Prints min and median and the ratios
modern / (sharp + classic) (goal <= 1.0) and jobs-default speed-up over --jobs 1 (goal >= 1.8), and
the size of a classic batch's output with the fixed images linked and with --copy-fixed-images.

Usage: bench/scale/batch_speed.py [BUILD_DIR] [LISTINGS] [ROUNDS] [CLASSIC_LISTINGS]
       (defaults: build 100 3 2000)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from bench_support import KEYS, make_projects, timed




def disk_usage(root):
    """Files, bytes of their sizes, and bytes on disk counting each inode once."""
    files = size = blocks = 0
    seen = set()
    for folder, _, names in os.walk(root):
        for name in names:
            st = os.lstat(os.path.join(folder, name))
            files += 1
            size += st.st_size
            if (st.st_dev, st.st_ino) not in seen:
                seen.add((st.st_dev, st.st_ino))
                blocks += st.st_blocks * 512
    return files, size, blocks


def line(name, t):
    return f"  {name:<34} min {min(t):8.3f} s   median {statistics.median(t):8.3f} s"


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    listings = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    classic_listings = int(sys.argv[4]) if len(sys.argv) > 4 else 2000
    tool = os.path.join(build, "stage", "domicra-site")
    here = os.path.dirname(os.path.abspath(__file__))
    sharp_script = os.path.join(here, "..", "modern", "sharp_decode_once.js")
    if not os.path.isdir(os.path.join(here, "..", "modern", "node_modules", "sharp")):
        sys.exit("sharp is missing: run `npm ci` in bench/modern")
    work = tempfile.mkdtemp(prefix="domicra-batch-speed-", dir=os.environ.get("BENCH_DIR"))
    try:
        make_projects(tool, build, work, max(listings, classic_listings))
        for name, n in (("modern.txt", listings), ("classic.txt", classic_listings)):
            with open(os.path.join(work, name), "w") as f:
                f.writelines(f"p{i}.qvt\n" for i in range(n))
        with open(os.path.join(work, "sharp.txt"), "w") as f:
            for i in range(listings):
                for key, pic in KEYS.items():
                    f.write(f"{work}/sharp/p{i}\t{480 if key == 'RE_AGENT_PHOTO' else 2400}\t{work}/pics/{pic}\n")

        def batch(out, listing_file, *extra, fresh=True):
            if fresh:
                shutil.rmtree(os.path.join(work, out), ignore_errors=True)
            return timed([tool, "batch", *extra, "--out-dir", out, "--from", listing_file], work)

        def sharp():
            shutil.rmtree(os.path.join(work, "sharp"), ignore_errors=True)
            for i in range(listings):
                os.makedirs(os.path.join(work, "sharp", f"p{i}"))
            return timed(["node", sharp_script, "--list", os.path.join(work, "sharp.txt")], work)

        t = {k: [] for k in ("modern", "sharp", "classic", "rerun", "modern1", "classicN", "classicN1")}
        for r in range(rounds):
            t["modern"].append(batch("m", "modern.txt", "--style", "modern"))
            t["rerun"].append(batch("m", "modern.txt", "--style", "modern", fresh=False))
            t["sharp"].append(sharp())
            t["classic"].append(batch("c", "modern.txt"))
            t["modern1"].append(batch("m1", "modern.txt", "--style", "modern", "--jobs", "1"))
            t["classicN"].append(batch("cn", "classic.txt"))
            t["classicN1"].append(batch("cn1", "classic.txt", "--jobs", "1"))
            print(f"round {r + 1}: modern {t['modern'][-1]:.2f} s, sharp {t['sharp'][-1]:.2f} s, "
                  f"classic {t['classic'][-1]:.3f} s", flush=True)
        made = sum(len(n) for _, _, n in os.walk(os.path.join(work, "m")))
        print(f"{listings} listings of nine 1200x800 pictures ({made} files in the modern output); "
              f"{rounds} rounds, interleaved; {os.cpu_count()} cores")
        names = {"modern": "batch --style modern", "sharp": "sharp decode-once (same pictures)",
                 "classic": "batch (classic)", "rerun": "batch --style modern, unchanged",
                 "modern1": "batch --style modern --jobs 1", "classicN": f"classic, {classic_listings} listings",
                 "classicN1": f"classic, {classic_listings}, --jobs 1"}
        for k, name in names.items():
            print(line(name, t[k]))
        ref = [s + c for s, c in zip(t["sharp"], t["classic"])]
        print(f"  modern / (sharp + classic)         min {min(t['modern']) / min(ref):5.2f}x   median "
              f"{statistics.median(t['modern']) / statistics.median(ref):5.2f}x   (goal <= 1.0x)")
        print(f"  rerun per listing                  median {statistics.median(t['rerun']) / listings * 1000:.2f} ms"
              f"   (100,000 listings: {statistics.median(t['rerun']) / listings * 1e5 / 60:.1f} min)")
        for one, many, label in (("classicN1", "classicN", "classic"), ("modern1", "modern", "modern")):
            print(f"  {label} --jobs 1 / default jobs    min {min(t[one]) / min(t[many]):5.2f}x   median "
                  f"{statistics.median(t[one]) / statistics.median(t[many]):5.2f}x   (goal >= 1.8x)")

        # Output size of a classic batch, fixed images linked (default) and copied.
        for label, extra in (("linked", ()), ("copied", ("--copy-fixed-images",))):
            batch("size", "modern.txt", *extra)
            files, size, on_disk = disk_usage(os.path.join(work, "size"))
            print(f"  classic output, fixed images {label}: {files} files, {size / 1e6:.1f} MB of file sizes, "
                  f"{on_disk / 1e6:.1f} MB on disk")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
