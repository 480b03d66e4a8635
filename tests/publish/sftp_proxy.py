#!/usr/bin/env python3
"""An SFTP server for the publish tests: OpenSSH's sftp-server behind a relay that logs what each
session asks for and can slow or refuse the flushes (fsync@openssh.com).

The test's sshd runs it for every session through a key's command= option:
  sftp_proxy.py LOG MODE [DELAY]
LOG gets one line per event, "<session> <event> <path> [<path>]", appended whole:
  write PATH            a write to the file opened at PATH
  fsync-sent PATH       a flush of the file opened at PATH arrived
  fsync-answered PATH   its answer goes back (after DELAY seconds in mode slow-fsync)
  rename FROM TO        a rename (plain or posix-rename@openssh.com) arrived
MODE: log (only log), slow-fsync, refuse-fsync (answered "permission denied"), one-session (a
second session of the same connection ends at once, before it says a word).
"""
import os
import struct
import subprocess
import sys
import threading
import time

SFTP_SERVER = "/usr/lib/openssh/sftp-server"
OPEN, CLOSE, WRITE, RENAME, STATUS, HANDLE, EXTENDED = 3, 4, 6, 18, 101, 102, 200
PERMISSION_DENIED = 3


def read_exactly(stream, n):
    data = b""
    while len(data) < n:
        more = stream.read(n - len(data))
        if not more:
            return None
        data += more
    return data


def read_packet(stream):
    head = read_exactly(stream, 4)
    if head is None:
        return None
    return read_exactly(stream, struct.unpack(">I", head)[0])


def get_string(body, at):
    n = struct.unpack(">I", body[at:at + 4])[0]
    return body[at + 4:at + 4 + n], at + 4 + n


def main():
    log_path, mode = sys.argv[1], sys.argv[2]
    delay = float(sys.argv[3]) if len(sys.argv) > 3 else 0.0
    session = str(os.getpid())
    if mode == "one-session":
        # The first session of a connection takes a mark; another one of the same connection ends.
        connection = os.environ.get("SSH_CONNECTION", "").replace(" ", "_")
        try:
            os.close(os.open(f"{log_path}.{connection}", os.O_CREAT | os.O_EXCL | os.O_WRONLY))
        except FileExistsError:
            return

    def log(*words):
        line = " ".join([session] + [w.decode("utf-8", "replace") if isinstance(w, bytes) else w for w in words])
        fd = os.open(log_path, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o644)
        os.write(fd, (line + "\n").encode())
        os.close(fd)

    server = subprocess.Popen([SFTP_SERVER], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    to_client = sys.stdout.buffer
    out_lock = threading.Lock()
    state_lock = threading.Lock()
    opening, handles, fsyncs = {}, {}, {}

    def send_client(packet):
        with out_lock:
            to_client.write(struct.pack(">I", len(packet)) + packet)
            to_client.flush()

    def replies():
        while True:
            packet = read_packet(server.stdout)
            if packet is None:
                break
            kind, rid = packet[0], struct.unpack(">I", packet[1:5])[0]
            with state_lock:
                if kind == HANDLE and rid in opening:
                    handles[get_string(packet, 5)[0]] = opening.pop(rid)
                path = fsyncs.pop(rid, None) if kind == STATUS else None
            if path is not None:
                if mode == "slow-fsync":
                    time.sleep(delay)
                log("fsync-answered", path)
            send_client(packet)
        os._exit(0)

    threading.Thread(target=replies, daemon=True).start()
    source = sys.stdin.buffer
    while True:
        packet = read_packet(source)
        if packet is None:
            break
        kind = packet[0]
        rid = struct.unpack(">I", packet[1:5])[0] if len(packet) >= 5 else 0
        if kind == OPEN:
            with state_lock:
                opening[rid] = get_string(packet, 5)[0]
        elif kind == WRITE:
            with state_lock:
                path = handles.get(get_string(packet, 5)[0], b"?")
            log("write", path)
        elif kind == CLOSE:
            pass
        elif kind == RENAME:
            source_path, at = get_string(packet, 5)
            log("rename", source_path, get_string(packet, at)[0])
        elif kind == EXTENDED:
            name, at = get_string(packet, 5)
            if name == b"posix-rename@openssh.com":
                source_path, at = get_string(packet, at)
                log("rename", source_path, get_string(packet, at)[0])
            elif name == b"fsync@openssh.com":
                with state_lock:
                    path = handles.get(get_string(packet, at)[0], b"?")
                log("fsync-sent", path)
                if mode == "refuse-fsync":
                    log("fsync-answered", path)
                    send_client(bytes([STATUS]) + struct.pack(">II", rid, PERMISSION_DENIED) +
                                struct.pack(">I", 0) + struct.pack(">I", 0))
                    continue
                with state_lock:
                    fsyncs[rid] = path
        server.stdin.write(struct.pack(">I", len(packet)) + packet)
        server.stdin.flush()
    server.stdin.close()
    server.wait()


if __name__ == "__main__":
    main()
