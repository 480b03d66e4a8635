#!/usr/bin/env python3
"""batch --style modern again over listings that did not change, against rsync checking the same
sites for changes.

Makes one modern site of the sample listing (its nine 1200x800 pictures), copies it to LISTINGS
listings (each a project of its own and a site folder of its own), runs the batch once so that every
site's record is its own, then times, alternating and repeated:
  rerun   batch --style modern --from LIST over the unchanged listings (should write nothing)
  rsync   rsync -a --dry-run of the sites onto an identical copy: the size and time of every file
          looked at, nothing read or written -- what "nothing changed" costs a tool that only looks
Prints min and median, the ratio rerun/rsync, the time per listing and what 100,000 listings take at
that rate, and checks that the rerun wrote no file.

Usage: bench/scale/rerun_speed.py [BUILD_DIR] [LISTINGS] [ROUNDS]   (defaults: build 2000 5)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from bench_support import make_projects, timed




def stamps(root):
    """(inode, modification time) of every file under root: equal means nothing was written."""
    out = {}
    for folder, _, names in os.walk(root):
        for name in names:
            st = os.lstat(os.path.join(folder, name))
            out[os.path.join(folder, name)] = (st.st_ino, st.st_mtime_ns)
    return out


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    listings = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    tool = os.path.join(build, "stage", "domicra-site")
    if not shutil.which("rsync"):
        sys.exit("rsync is missing (scripts/apt-test-packages.txt)")
    work = tempfile.mkdtemp(prefix="domicra-rerun-", dir=os.environ.get("BENCH_DIR"))
    try:
        names = make_projects(tool, build, work, listings)
        timed([tool, "batch", "--style", "modern", "--out-dir", "m", names[0]], work)
        for i in range(1, listings):
            shutil.copytree(os.path.join(work, "m", "p0"), os.path.join(work, "m", f"p{i}"), symlinks=True)
        with open(os.path.join(work, "list.txt"), "w") as f:
            f.writelines(name + "\n" for name in names)
        rerun_argv = [tool, "batch", "--style", "modern", "--out-dir", "m", "--from", "list.txt"]
        # The copies' records name other inodes and times: one run makes each record the site's own.
        timed(rerun_argv, work)
        subprocess.run(["cp", "-a", os.path.join(work, "m"), os.path.join(work, "copy")], check=True)
        rsync_argv = ["rsync", "-a", "--dry-run", "--delete", "m/", "copy/"]
        before = stamps(os.path.join(work, "m"))
        t = {"rerun": [], "rsync": []}
        for r in range(rounds):
            order = [("rerun", rerun_argv), ("rsync", rsync_argv)]
            if r % 2:
                order.reverse()
            for name, argv in order:
                t[name].append(timed(argv, work))
            print(f"round {r + 1}: rerun {t['rerun'][-1]:.3f} s, rsync {t['rsync'][-1]:.3f} s", flush=True)
        written = sum(1 for path, stamp in stamps(os.path.join(work, "m")).items() if before.get(path) != stamp)
        files = len(before)
        print(f"{listings} unchanged modern listings ({files} files); {rounds} rounds, alternating; "
              f"{os.cpu_count()} cores; load average {os.getloadavg()[0]:.1f}")
        for name, label in (("rerun", "batch --style modern, unchanged"), ("rsync", "rsync -a --dry-run, same sites")):
            print(f"  {label:<34} min {min(t[name]):7.3f} s   median {statistics.median(t[name]):7.3f} s")
        med = statistics.median(t["rerun"])
        print(f"  rerun / rsync                      min {min(t['rerun']) / min(t['rsync']):5.2f}x   median "
              f"{med / statistics.median(t['rsync']):5.2f}x")
        print(f"  rerun per listing                  min {min(t['rerun']) / listings * 1000:.2f} ms   median "
              f"{med / listings * 1000:.2f} ms   (100,000 listings: {med / listings * 1e5 / 60:.1f} min)")
        print(f"  files the reruns wrote or replaced: {written}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
