"""What the batch benchmarks share: the sample's picture keys, listings made from the sample's
pictures, and a timed run that stops the benchmark when the command fails, so that a failure is
never timed as a fast run."""
import os
import shutil
import subprocess
import sys
import time

KEYS = {"RE_AGENT_PHOTO": "agent.jpg", "RE_OBJECT_TITLEIMAGE": "title.jpg", "RE_OBJECT_AREA": "area.jpg",
        "RE_OBJECT_PLAN": "plan.jpg", "RE_OBJECT_DOP1": "kitchen.jpg", "RE_OBJECT_DOP2": "living.jpg",
        "RE_OBJECT_DOP3": "bedroom.jpg", "RE_OBJECT_DOP4": "bath.jpg", "RE_OBJECT_DOP5": "garden.jpg"}


def timed(argv, cwd):
    """Seconds the command took; exits with its last error lines when it fails."""
    start = time.perf_counter()
    done = subprocess.run(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"failed ({done.returncode}): {' '.join(argv[:6])}...\n{done.stderr.decode(errors='replace')[-2000:]}")
    return elapsed


def make_projects(tool, build, work, count, keys=KEYS):
    """COUNT identical projects p0.qvt... in WORK, their pictures (the sample's, in WORK/pics) named
    by KEYS relative to WORK; returns their names."""
    shutil.copytree(os.path.join(build, "stage", "examples", "Sample"), os.path.join(work, "pics"))
    first = os.path.join(work, "p0.qvt")
    subprocess.run([tool, "set", first] + [f"{k}=pics/{v}" for k, v in keys.items()], cwd=work, check=True,
                   stdout=subprocess.DEVNULL)
    data = open(first, "rb").read()
    for i in range(1, count):
        with open(os.path.join(work, f"p{i}.qvt"), "wb") as f:
            f.write(data)
    return [f"p{i}.qvt" for i in range(count)]
