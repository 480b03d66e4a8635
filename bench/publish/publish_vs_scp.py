#!/usr/bin/env python3
"""Publish against scp -r and rsync of the same files, in the same run, interleaved and repeated.

Builds nothing: give the build folder whose stage/ holds domicra-site (default: build).
Starts its own OpenSSH server on 127.0.0.1 (as the publish tests do) and makes two sites:
  classic  the sample listing with nine 5 MB pictures (JPEG-headed random bytes: nothing compresses)
  modern   the sample listing in the modern style (its 1200x800 pictures in four widths)
and times, for each:
  sftp first    publish to an empty folder   | scp -r       | rsync -a -e ssh       (goal <= 0.8x scp)
  sftp again    publish with nothing changed                                       (goal <= 0.3 s)
  sftp changed  one picture changed (classic) | rsync -a -e ssh of the same change  (goal <= 0.8x rsync)
  local first   publish to an empty folder on this disk | rsync -a                 (goal <= 1.0x rsync)
Every timed command starts after a `sync`, so no run pays for the previous one's dirty pages.
Prints min and median of each and the ratios min/min and median/median.

Usage: bench/publish/publish_vs_scp.py [BUILD_DIR]   (ROUNDS=N in the environment, default 5)
With AGAINST=OTHER_BUILD_DIR, that build's publish also runs in every SFTP round (before/after).
"""
import hashlib
import json
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

ROUNDS = int(os.environ.get("ROUNDS", "5"))
PICTURE_KEYS = ["RE_OBJECT_TITLEIMAGE", "RE_OBJECT_DOP1", "RE_OBJECT_DOP2", "RE_OBJECT_DOP3", "RE_OBJECT_DOP4",
                "RE_OBJECT_DOP5", "RE_OBJECT_AREA", "RE_OBJECT_PLAN", "RE_AGENT_PHOTO"]


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def timed(argv, **kw):
    subprocess.run(["sync"], check=True)
    start = time.perf_counter()
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"failed ({done.returncode}): {' '.join(argv)}\n{done.stderr.decode()}")
    return elapsed


def folder_bytes(folder):
    return sum(os.path.getsize(os.path.join(d, n)) for d, _, ns in os.walk(folder) for n in ns)


def folder_files(folder):
    return sum(len(ns) for _, _, ns in os.walk(folder))


def tree(folder):
    out = {}
    for d, _, ns in os.walk(folder):
        for n in ns:
            rel = os.path.relpath(os.path.join(d, n), folder)
            if not any(part.startswith(".") or part == "pictures.cache" for part in rel.split(os.sep)):
                with open(os.path.join(d, n), "rb") as f:
                    out[rel] = hashlib.sha256(f.read()).hexdigest()
    return out


def write_photo(path, seed):
    # A JPEG's first bytes and 5 MB that do not compress: the generator copies classic pictures as they are.
    with open(path, "wb") as f:
        f.write(b"\xff\xd8\xff\xe0" + os.urandom(5 * 1024 * 1024 - 4))


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    stage = os.path.join(build, "stage")
    cli = os.path.join(stage, "domicra-site")
    against = os.environ.get("AGAINST")
    other_cli = os.path.join(os.path.abspath(against), "stage", "domicra-site") if against else None
    if other_cli and not os.access(other_cli, os.X_OK):
        sys.exit(f"{other_cli} is missing")
    if not os.access(cli, os.X_OK):
        sys.exit(f"{cli} is missing: build the domicra-site target first")
    for tool in ("scp", "rsync", "ssh-keygen"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (scripts/apt-test-packages.txt)")
    work = tempfile.mkdtemp(prefix="domicra-publish-bench-", dir=os.environ.get("BENCH_DIR"))
    sshd = None
    try:
        keygen = lambda path: subprocess.run(
            ["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", path], check=True)
        keygen(f"{work}/host_key")
        keygen(f"{work}/user_key")
        shutil.copy(f"{work}/user_key.pub", f"{work}/authorized_keys")
        os.makedirs("/run/sshd", exist_ok=True) if os.geteuid() == 0 else None
        port = free_port()
        with open(f"{work}/sshd_config", "w") as f:
            f.write(f"Port {port}\nListenAddress 127.0.0.1\nHostKey {work}/host_key\nPidFile {work}/sshd.pid\n"
                    f"AuthorizedKeysFile {work}/authorized_keys\nStrictModes no\nUsePAM no\n"
                    "PasswordAuthentication no\nSubsystem sftp internal-sftp\nLogLevel ERROR\n")
        sshd = subprocess.Popen(["/usr/sbin/sshd", "-D", "-e", "-f", f"{work}/sshd_config"],
                                stderr=open(f"{work}/sshd.log", "w"))
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                time.sleep(0.05)
        with open(f"{work}/host_key.pub") as f:
            key = f.read()
        with open(f"{work}/known_hosts", "w") as f:
            f.write(f"[127.0.0.1]:{port} {key}")
        user = subprocess.run(["id", "-un"], stdout=subprocess.PIPE, text=True).stdout.strip()
        ssh_opts = ["-i", f"{work}/user_key", "-o", f"UserKnownHostsFile={work}/known_hosts",
                    "-o", "BatchMode=yes", "-o", "GlobalKnownHostsFile=/dev/null", "-F", "/dev/null"]
        rsh = " ".join(["ssh", "-p", str(port)] + ssh_opts)

        # The classic site: the sample listing with nine 5 MB pictures of its own.
        photos = [f"{work}/photo{i}.jpg" for i in range(9)]
        for i, p in enumerate(photos):
            write_photo(p, i)
        project = f"{work}/nine.qvt"
        subprocess.run([cli, "set", "examples/Sample.qvt", *[f"{k}={p}" for k, p in zip(PICTURE_KEYS, photos)],
                        "--output", project], cwd=stage, check=True, stdout=subprocess.DEVNULL)
        sites = {"classic": (f"{work}/classic", [cli, "generate", project, f"{work}/classic/index.html"]),
                 "modern": (f"{work}/modern", [cli, "generate", "--style", "modern", "examples/Sample.qvt",
                                                f"{work}/modern/index.html"])}
        for folder, command in sites.values():
            subprocess.run(command, cwd=stage, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def publish(site, dest, program=cli):
            if dest.startswith("/"):
                return timed([program, "publish", site, dest])
            return timed([program, "publish", site, f"sftp://{user}@127.0.0.1:{port}{dest[len('sftp:'):]}",
                          "--identity", f"{work}/user_key", "--known-hosts", f"{work}/known_hosts"])

        def scp(site, dest):
            os.makedirs(dest)
            return timed(["scp", "-q", "-r", "-P", str(port), *ssh_opts, *[f"{site}/{n}" for n in os.listdir(site)
                                                                             if not n.startswith(".")],
                          f"{user}@127.0.0.1:{dest}/"])

        # rsync sends what publish sends: the site's files without its private ones (hidden names and
        # the picture cache); scp -r sends the folder whole (the cache is 1 KB).
        def rsync_ssh(site, dest):
            return timed(["rsync", "-a", "--exclude=.*", "--exclude=pictures.cache", "-e", rsh, f"{site}/", f"{user}@127.0.0.1:{dest}/"])

        def rsync_local(site, dest):
            return timed(["rsync", "-a", "--exclude=.*", "--exclude=pictures.cache", f"{site}/", f"{dest}/"])

        # rsync -a leaves its files in the page cache; with `sync -f` after it, they are on disk as
        # publish's are when it ends (shown for comparison, not a goal).
        def rsync_local_synced(site, dest):
            return timed(["sh", "-c", 'rsync -a --exclude=".*" --exclude=pictures.cache "$1/" "$2/" && sync -f "$2"',
                          "sh", site, dest])

        results = {}

        def record(name, times):
            results[name] = times

        for label, (site, _) in sites.items():
            first = {"publish": [], "scp": [], "rsync": []}
            if other_cli:
                first["other"] = []
            local = {"publish": [], "rsync": [], "rsync+sync": []}
            for _ in range(ROUNDS):
                runs = [("publish", lambda s, d: publish(s, "sftp:" + d)), ("scp", scp), ("rsync", rsync_ssh)]
                if other_cli:
                    runs.insert(1, ("other", lambda s, d: publish(s, "sftp:" + d, other_cli)))
                for name, run in runs:
                    dest = f"{work}/dest-{label}-{name}"
                    shutil.rmtree(dest, ignore_errors=True)
                    first[name].append(run(site, dest))
                for name, run in (("publish", publish), ("rsync", rsync_local), ("rsync+sync", rsync_local_synced)):
                    dest = f"{work}/local-{label}-{name}"
                    shutil.rmtree(dest, ignore_errors=True)
                    local[name].append(run(site, dest))
            for name, d in (("publish", f"{work}/dest-{label}-publish"), ("rsync", f"{work}/dest-{label}-rsync"),
                            ("publish", f"{work}/local-{label}-publish"), ("rsync", f"{work}/local-{label}-rsync")):
                if tree(d) != tree(site):
                    a, b = tree(d), tree(site)
                    sys.exit(f"{d} is not the site {site}: {sorted(set(a.items()) ^ set(b.items()))[:5]}")
            record(f"{label}: sftp first, publish", first["publish"])
            record(f"{label}: sftp first, scp -r", first["scp"])
            record(f"{label}: sftp first, rsync -e ssh", first["rsync"])
            if other_cli:
                record(f"{label}: sftp first, other build", first["other"])
                again = {"publish": [], "other": []}
                for _ in range(ROUNDS):
                    again["publish"].append(publish(site, f"sftp:{work}/dest-{label}-publish"))
                    again["other"].append(publish(site, f"sftp:{work}/dest-{label}-other", other_cli))
                record(f"{label}: sftp unchanged, publish", again["publish"])
                record(f"{label}: sftp unchanged, other build", again["other"])
            else:
                record(f"{label}: sftp unchanged, publish",
                       [publish(site, f"sftp:{work}/dest-{label}-publish") for _ in range(ROUNDS)])
            record(f"{label}: local first, publish", local["publish"])
            record(f"{label}: local first, rsync -a", local["rsync"])
            record(f"{label}: local first, rsync -a; sync -f", local["rsync+sync"])
            print(f"{label}: {folder_bytes(site) / 1e6:.1f} MB in {folder_files(site)} files", flush=True)

        # One changed picture of the classic site, sent by publish and by rsync to their own copies.
        site, command = sites["classic"]
        changed = {"publish": [], "rsync": [], "other": []}
        for r in range(ROUNDS):
            write_photo(photos[3], 100 + r)
            subprocess.run(command, cwd=stage, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            changed["publish"].append(publish(site, f"sftp:{work}/dest-classic-publish"))
            if other_cli:
                changed["other"].append(publish(site, f"sftp:{work}/dest-classic-other", other_cli))
            changed["rsync"].append(rsync_ssh(site, f"{work}/dest-classic-rsync"))
        for d in (f"{work}/dest-classic-publish", f"{work}/dest-classic-rsync"):
            if tree(d) != tree(site):
                sys.exit(f"{d} is not the changed site")
        record("classic: sftp one changed picture, publish", changed["publish"])
        record("classic: sftp one changed picture, rsync -e ssh", changed["rsync"])
        if other_cli:
            record("classic: sftp one changed picture, other build", changed["other"])

        print(f"{ROUNDS} rounds, interleaved; wall seconds")
        for name, t in results.items():
            print(f"  {name:<48} min {min(t):6.3f}   median {statistics.median(t):6.3f}")

        def ratio(a, b, goal):
            ta, tb = results[a], results[b]
            print(f"  {a.split(', ')[0] + ': ' + a.split(', ')[1] + ' / ' + b.split(', ')[1]:<48} "
                  f"min {min(ta) / min(tb):5.2f}x median {statistics.median(ta) / statistics.median(tb):5.2f}x" +
                  (f"   (goal <= {goal}x)" if goal != "-" else ""))

        print("ratios")
        for label in sites:
            ratio(f"{label}: sftp first, publish", f"{label}: sftp first, scp -r", 0.8)
            ratio(f"{label}: sftp first, publish", f"{label}: sftp first, rsync -e ssh", "-")
            if other_cli:
                ratio(f"{label}: sftp first, publish", f"{label}: sftp first, other build", "-")
                ratio(f"{label}: sftp first, other build", f"{label}: sftp first, scp -r", "-")
                ratio(f"{label}: sftp unchanged, publish", f"{label}: sftp unchanged, other build", "-")
            print(f"  {label}: sftp unchanged, publish median {statistics.median(results[f'{label}: sftp unchanged, publish']):.3f} s"
                  "   (goal <= 0.3 s)")
            ratio(f"{label}: local first, publish", f"{label}: local first, rsync -a", 1.0)
            ratio(f"{label}: local first, publish", f"{label}: local first, rsync -a; sync -f", "-")
        ratio("classic: sftp one changed picture, publish", "classic: sftp one changed picture, rsync -e ssh", 0.8)
        if other_cli:
            ratio("classic: sftp one changed picture, publish", "classic: sftp one changed picture, other build", "-")
    finally:
        if sshd:
            sshd.terminate()
            sshd.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
