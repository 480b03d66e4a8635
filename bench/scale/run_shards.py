#!/usr/bin/env python3
"""Sharded batch against one batch, on this machine: what splitting a brokerage's listings into
shards costs or gains before any second machine is added.

Reference: `domicra-site batch --jobs C` of all listings (C = cores). Measured, alternating with it
(A B A B ...), repeated: C shards side by side through GNU parallel, each `batch --jobs 1 --shard
I/C`, the way docs/scale/parallel-ssh.sh runs one shard per host. Minimum and median are printed and
the ratio is that of the medians; the output's size and file count are printed too.

Usage: bench/scale/run_shards.py [BUILD_DIR] [LISTINGS] [ROUNDS]   (defaults: build 1000 3)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from bench_support import KEYS, make_projects, timed



def tree_size(root):
    files = size = 0
    for folder, _, names in os.walk(root):
        for name in names:
            files += 1
            size += os.lstat(os.path.join(folder, name)).st_size
    return files, size


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    listings = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    tool = os.path.join(build, "stage", "domicra-site")
    if not shutil.which("parallel"):
        sys.exit("GNU parallel is missing (scripts/apt-test-packages.txt)")
    cores = os.cpu_count() or 2
    work = tempfile.mkdtemp(prefix="domicra-shards-", dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
    try:
        # Six pictures a listing, as the figures in docs/scale.md were made.
        keys = dict(list(KEYS.items())[:6])
        names = make_projects(tool, build, work, listings, keys)
        with open(os.path.join(work, "list.txt"), "w") as list_file:
            list_file.writelines(name + "\n" for name in names)
        whole, sharded = [], []
        for r in range(rounds):
            for out in ("whole", "sharded"):
                shutil.rmtree(os.path.join(work, out), ignore_errors=True)
            whole.append(timed([tool, "batch", "--jobs", str(cores), "--from", "list.txt", "--out-dir", "whole"], work))
            sharded.append(timed(["parallel", "-j", str(cores), tool, "batch", "--jobs", "1", "--from", "list.txt",
                                  "--shard", "{}/" + str(cores), "--out-dir", "sharded", ":::"] +
                                 [str(i) for i in range(1, cores + 1)], work))
        files, size = tree_size(os.path.join(work, "whole"))
        same = subprocess.run(["diff", "-rq", "whole", "sharded"], cwd=work, stdout=subprocess.DEVNULL).returncode == 0
        print(f"{listings} listings, {cores} cores, {rounds} rounds; output {files} files, {size / 1e6:.1f} MB; "
              f"shards' union {'identical to' if same else 'DIFFERENT from'} the whole batch")
        for name, times in (("batch --jobs %d (reference)" % cores, whole), ("%d shards via GNU parallel" % cores, sharded)):
            print(f"  {name:34s} min {min(times):.3f} s  median {statistics.median(times):.3f} s  "
                  f"({listings / statistics.median(times):.0f} listings/s)")
        print(f"  ratio shards/reference (medians): {statistics.median(sharded) / statistics.median(whole):.2f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
