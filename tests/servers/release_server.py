#!/usr/bin/env python3
"""A loopback release server for the tests, with fault and probe endpoints.

Listens on 127.0.0.1 only. Prints exactly one line "PORT <n>" on stdout once
it accepts connections; everything else (the request log) goes to stderr.

Paths:
  /v1/downloads.json            the release list (--list FILE, or one entry for the first --jar)
  /installer/latest.json        the installer update document (--update FILE, or a default)
  /artifacts/sha256/<hash>/<f>  a --jar whose SHA-256 is <hash>; 404 otherwise
  /slow/artifacts/sha256/...    the same, one 64 KiB chunk per ?interval= seconds (default 0.05)
  /bytes/<n>                    n deterministic bytes (byte i is i % 251)
      ?length=0                 no Content-Length; closing the connection ends the body
      ?announce=<m>             Content-Length m, then n bytes, then close
  /status/<code>                that status with a small body
  /stall                        headers, then nothing until the server stops
  /drip/<n>?interval=<s>&chunk=<k>  n bytes in chunks of k, one chunk per interval
  /close-early                  announces 100000 bytes, sends 1000, closes
  /agent                        the request's User-Agent as the body
  /garbage                      a reply that is not HTTP at all
  /redirect?to=<url>            302 to that address
  /log                          the paths this server has answered so far, one a line,
                                each added once its response is complete
With --connect-to HOST:PORT, a CONNECT request (a client using this server as
its proxy) is tunnelled to HOST:PORT whatever target it names.
"""
import argparse
import hashlib
import json
import os
import select
import signal
import socket
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

CHUNK = 65536
PATTERN = bytes(i % 251 for i in range(251 * 1024))


def pattern_bytes(start, count):
    """Bytes start..start+count of the repeating 0..250 pattern."""
    out = bytearray()
    offset = start % 251
    while count > 0:
        piece = PATTERN[offset:offset + count]
        out += piece
        count -= len(piece)
        offset = 0
    return bytes(out)


class Jar:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        self.sha256 = hashlib.sha256(self.data).hexdigest()
        self.name = os.path.basename(path)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    server_version = "HalcyonTestServer"

    def version_string(self):
        return self.server_version

    def log_message(self, fmt, *args):
        sys.stderr.write("release_server: " + (fmt % args) + "\n")

    # --- helpers ---------------------------------------------------------

    def query(self, name, default=None):
        values = parse_qs(urlsplit(self.path).query).get(name)
        return values[0] if values else default

    def head(self, status, length=None, content_type="application/octet-stream", extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if length is not None:
            self.send_header("Content-Length", str(length))
        for key, value in extra:
            self.send_header(key, value)
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.flush()

    def whole(self, status, body, content_type="application/octet-stream"):
        self.head(status, len(body), content_type)
        self.wfile.write(body)

    def drip(self, data, chunk, interval):
        for start in range(0, len(data), chunk):
            if start and self.server.stopping.wait(interval):
                return
            self.wfile.write(data[start:start + chunk])
            self.wfile.flush()

    def base(self):
        return self.server.public_base or "http://127.0.0.1:%d" % self.server.server_address[1]

    def default_list(self):
        downloads = []
        if self.server.jars:
            jar = self.server.jars[0]
            downloads.append({
                "profileId": "halcyon-default",
                "channel": "stable",
                "minecraft": "1.21.11",
                "loader": "fabric",
                "releaseId": "halcyon-default-stable-1",
                "version": "1.0.3",
                "fileName": "halcyon-1.0.3.jar",
                "url": "%s/artifacts/sha256/%s/halcyon-1.0.3.jar" % (self.base(), jar.sha256),
                "sizeBytes": len(jar.data),
                "sha256": jar.sha256,
                "sequence": 1,
                "requirements": {"fabricLoader": ">=0.16.5"},
                "changelog": {"en_us": "HALCYON 1.0.3 for Minecraft 1.21.11 with Fabric."},
            })
        return {"schemaVersion": 1, "downloads": downloads}

    def default_update(self):
        return {
            "version": "0.1.3",
            "files": {
                "windows": {"url": self.base() + "/installer/halcyon-installer-0.1.3.exe"},
                "linux": {"url": self.base() + "/installer/halcyon-installer-0.1.3"},
            },
        }

    def document(self, path, fallback):
        if path:
            with open(path, "rb") as f:
                body = f.read()
        else:
            body = (json.dumps(fallback(), indent=2) + "\n").encode()
        self.whole(200, body, "application/json")

    def artifact(self, rest, slow):
        parts = rest.split("/")
        jar = None
        if len(parts) == 2 and parts[1]:
            jar = next((j for j in self.server.jars if j.sha256 == parts[0]), None)
        if jar is None:
            self.whole(404, b"not found\n", "text/plain")
            return
        interval = float(self.query("interval", "0.05")) if slow else self.server.jar_delay
        self.head(200, len(jar.data), "application/java-archive")
        if interval > 0:
            self.drip(jar.data, CHUNK, interval)
        else:
            self.wfile.write(jar.data)

    # --- requests --------------------------------------------------------

    def do_GET(self):
        if self.path == "/log":
            with self.server.log_lock:
                body = "".join(line + "\n" for line in self.server.log).encode()
            self.whole(200, body, "text/plain")
            self.close_connection = True
            return
        try:
            self.route(urlsplit(self.path).path)
        except (ConnectionError, BrokenPipeError, socket.timeout):
            pass
        finally:
            with self.server.log_lock:
                self.server.log.append(self.path)
        self.close_connection = True

    def route(self, path):
        if path == "/v1/downloads.json":
            self.document(self.server.list_file, self.default_list)
        elif path == "/installer/latest.json":
            self.document(self.server.update_file, self.default_update)
        elif path.startswith("/artifacts/sha256/"):
            self.artifact(path[len("/artifacts/sha256/"):], False)
        elif path.startswith("/slow/artifacts/sha256/"):
            self.artifact(path[len("/slow/artifacts/sha256/"):], True)
        elif path.startswith("/bytes/") and path[7:].isdigit():
            n = int(path[7:])
            announce = self.query("announce")
            if self.query("length") == "0":
                self.head(200, None)
            else:
                self.head(200, int(announce) if announce is not None else n)
            for start in range(0, n, CHUNK):
                self.wfile.write(pattern_bytes(start, min(CHUNK, n - start)))
        elif path.startswith("/status/") and path[8:].isdigit():
            self.whole(int(path[8:]), b"status body\n", "text/plain")
        elif path == "/stall":
            self.head(200, 100)
            self.server.stopping.wait()
        elif path.startswith("/drip/") and path[6:].isdigit():
            n = int(path[6:])
            self.head(200, n)
            self.drip(pattern_bytes(0, n), int(self.query("chunk", "1000")), float(self.query("interval", "0.1")))
        elif path == "/close-early":
            self.head(200, 100000)
            self.wfile.write(pattern_bytes(0, 1000))
        elif path == "/garbage":
            self.wfile.write(b"this is not HTTP\r\n\r\n")
        elif path == "/agent":
            self.whole(200, self.headers.get("User-Agent", "").encode(), "text/plain")
        elif path == "/redirect":
            self.head(302, 0, "text/plain", [("Location", self.query("to", "/"))])
        else:
            self.whole(404, b"not found\n", "text/plain")

    def do_CONNECT(self):
        if not self.server.connect_to:
            self.whole(405, b"no tunnel here\n", "text/plain")
            self.close_connection = True
            return
        host, _, port = self.server.connect_to.rpartition(":")
        try:
            upstream = socket.create_connection((host, int(port)), timeout=10)
        except OSError:
            self.whole(502, b"tunnel target unreachable\n", "text/plain")
            self.close_connection = True
            return
        self.send_response(200, "Connection established")
        self.end_headers()
        self.wfile.flush()
        self.tunnel(self.connection, upstream)
        self.close_connection = True

    def tunnel(self, client, upstream):
        ends = [client, upstream]
        try:
            while not self.server.stopping.is_set():
                ready, _, _ = select.select(ends, [], [], 0.5)
                for end in ready:
                    data = end.recv(CHUNK)
                    if not data:
                        return
                    (upstream if end is client else client).sendall(data)
        except OSError:
            pass
        finally:
            upstream.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--jar", action="append", default=[], help="a release file to serve (repeatable)")
    parser.add_argument("--list", help="serve this file as the release list")
    parser.add_argument("--update", help="serve this file as the installer update document")
    parser.add_argument("--public-base", help="base address written into the default documents")
    parser.add_argument("--jar-delay", type=float, default=0.0, help="seconds between 64 KiB chunks of a jar")
    parser.add_argument("--connect-to", help="HOST:PORT that CONNECT requests are tunnelled to")
    args = parser.parse_args()

    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.jars = [Jar(path) for path in args.jar]
    server.list_file = args.list
    server.update_file = args.update
    server.public_base = args.public_base.rstrip("/") if args.public_base else None
    server.jar_delay = args.jar_delay
    server.connect_to = args.connect_to
    server.stopping = threading.Event()
    server.log = []
    server.log_lock = threading.Lock()

    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.flush()
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    finally:
        server.stopping.set()
        server.server_close()


def stop(*_):
    # The test fixture signals the process and its group: leave after the first.
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    raise KeyboardInterrupt


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, stop)
    main()
