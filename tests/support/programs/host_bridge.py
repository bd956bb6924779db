#!/usr/bin/env python3
"""Runs one program of the machine under Wine for a Windows test process.

Wine starts programs of the machine itself without a process handle and with
no pipes for their standard streams, so this bridge connects back to the test
over loopback TCP and carries the program's output there in frames: a letter
(P pid, O stdout, E stderr, R the rest of the ready line, X exit code), a
4-byte big-endian length, the bytes. When the test closes its end (or dies,
which closes it too) the program's whole process group is stopped.

Usage: host_bridge.py PORT [--ready PREFIX] [NAME=VALUE | NAME]... -- PROGRAM ARGS...
With --ready, the bridge watches stdout for a line starting with PREFIX, sends
only the rest of that line, and throws the rest of the output away.
"""
import os
import selectors
import signal
import socket
import struct
import subprocess
import sys


def main():
    args = sys.argv[1:]
    port = int(args.pop(0))
    ready = None
    if args and args[0] == "--ready":
        ready = args[1].encode()
        args = args[2:]
    env = dict(os.environ)
    env["PATH"] = "/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin"
    while args and args[0] != "--":
        entry = args.pop(0)
        name, sep, value = entry.partition("=")
        if sep:
            env[name] = value
        else:
            env.pop(name, None)
    argv = args[1:]

    link = socket.create_connection(("127.0.0.1", port), timeout=30)
    link.settimeout(None)

    def send(kind, data):
        link.sendall(kind + struct.pack(">I", len(data)) + data)

    try:
        child = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 env=env, start_new_session=True)
    except OSError as error:
        send(b"E", f"{argv[0] if argv else '?'}: {error}\n".encode())
        send(b"X", b"127")
        return

    def stop():
        for sig, wait in ((signal.SIGTERM, 2.0), (signal.SIGKILL, 10.0)):
            try:
                os.killpg(child.pid, sig)
            except ProcessLookupError:
                pass
            try:
                child.wait(wait)
                return
            except subprocess.TimeoutExpired:
                pass

    send(b"P", str(child.pid).encode())
    selector = selectors.DefaultSelector()
    selector.register(child.stdout, selectors.EVENT_READ, b"O")
    selector.register(child.stderr, selectors.EVENT_READ, b"E")
    selector.register(link, selectors.EVENT_READ, None)
    seen = b""
    open_streams = 2
    while open_streams > 0:
        for key, _ in selector.select():
            if key.data is None:
                # The test closed its end: it is done with the program, or gone.
                if not link.recv(4096):
                    stop()
                    return
                continue
            data = os.read(key.fd, 65536)
            if not data:
                selector.unregister(key.fileobj)
                open_streams -= 1
                continue
            if ready is None:
                send(key.data, data)
            elif key.data == b"O" and ready != b"":
                seen += data
                for line in seen.split(b"\n")[:-1]:
                    if line.startswith(ready):
                        send(b"R", line[len(ready):])
                        ready = b""
                        break
    code = child.wait()
    send(b"X", str(code if code >= 0 else -1).encode())
    # The test reads the exit code, then closes its end.
    link.settimeout(10)
    try:
        while link.recv(4096):
            pass
    except OSError:
        pass


if __name__ == "__main__":
    try:
        main()
    except (BrokenPipeError, ConnectionError):
        pass
    sys.exit(0)
