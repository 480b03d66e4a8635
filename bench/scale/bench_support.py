"""What the batch benchmarks share: the sample's picture keys and a timed run that stops the
benchmark when the command fails, so that a failure is never timed as a fast run."""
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
