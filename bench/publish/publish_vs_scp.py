#!/usr/bin/env python3
"""Publish over loopback SFTP against scp of the same files, in the same run.

Builds nothing: give the build folder whose stage/ holds domicra-site (default: build).
Starts its own OpenSSH server on 127.0.0.1 (as the publish tests do), makes the sample site with
nine 5 MB pictures, then times, interleaved and repeated: a full publish to an empty folder and
scp -r of the same files to another; then an unchanged re-publish. Prints min and median and
the ratio publish/scp (target <= 1.3) and the unchanged time (target <= 0.5 s).
"""
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

ROUNDS = int(os.environ.get("ROUNDS", "5"))


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def timed(argv):
    start = time.perf_counter()
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"failed ({done.returncode}): {' '.join(argv)}\n{done.stderr.decode()}")
    return elapsed


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    stage = os.path.join(build, "stage")
    cli = os.path.join(stage, "domicra-site")
    if not os.access(cli, os.X_OK):
        sys.exit(f"{cli} is missing: build the domicra-site target first")
    work = tempfile.mkdtemp(prefix="domicra-publish-bench-")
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

        site = f"{work}/site"
        subprocess.run([cli, "generate", "examples/Sample.qvt", f"{site}/index.html"], cwd=stage, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pictures = sorted(p for p in os.listdir(f"{site}/ImagexOut") if p.endswith(".jpg"))
        if len(pictures) != 9:
            sys.exit(f"expected nine pictures in the sample site, found {pictures}")
        for p in pictures:
            with open(f"{site}/ImagexOut/{p}", "wb") as f:
                f.write(os.urandom(5 * 1024 * 1024))
        total = sum(os.path.getsize(os.path.join(d, n)) for d, _, ns in os.walk(site) for n in ns)
        user = subprocess.run(["id", "-un"], stdout=subprocess.PIPE, text=True).stdout.strip()
        ssh_opts = ["-i", f"{work}/user_key", "-o", f"UserKnownHostsFile={work}/known_hosts",
                    "-o", "BatchMode=yes", "-o", "GlobalKnownHostsFile=/dev/null", "-F", "/dev/null"]

        def publish(dest):
            return timed([cli, "publish", site, f"sftp://{user}@127.0.0.1:{port}{dest}",
                          "--identity", f"{work}/user_key", "--known-hosts", f"{work}/known_hosts"])

        def scp(dest):
            os.makedirs(dest)
            return timed(["scp", "-q", "-r", "-P", str(port), *ssh_opts, *[f"{site}/{n}" for n in os.listdir(site)],
                          f"{user}@127.0.0.1:{dest}/"])

        pub, ref = [], []
        for r in range(ROUNDS):
            for name, run, times in (("publish", publish, pub), ("scp", scp, ref)):
                dest = f"{work}/dest-{name}"
                shutil.rmtree(dest, ignore_errors=True)
                times.append(run(dest))
        unchanged = [publish(f"{work}/dest-publish") for _ in range(ROUNDS)]

        def line(name, t):
            return f"{name:<22} min {min(t):6.3f} s   median {statistics.median(t):6.3f} s"

        print(f"site: {total / 1e6:.1f} MB in {sum(len(ns) for _, _, ns in os.walk(site))} files; {ROUNDS} rounds, "
              "interleaved")
        print(line("publish (full)", pub))
        print(line("scp -r (reference)", ref))
        print(f"ratio publish/scp      min {min(pub) / min(ref):.2f}x   median "
              f"{statistics.median(pub) / statistics.median(ref):.2f}x   (target <= 1.3x)")
        print(line("publish (unchanged)", unchanged) + "   (target <= 0.5 s)")
    finally:
        if sshd:
            sshd.terminate()
            sshd.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
