#!/usr/bin/env python3
"""A loopback stand-in for the Fabric meta service, for the tests.

Listens on 127.0.0.1 only. Prints exactly one line "PORT <n>" on stdout once
it accepts connections; the request log goes to stderr.

Paths:
  /v2/versions/loader/<minecraft>                       the loader list (--list FILE, or a default)
  /v2/versions/loader/<minecraft>/<loader>/profile/json the launcher profile (--profile FILE, or a default)
  /requests                                             {"list": n, "profile": m, "paths": [...]}
Anything else is a 404. The default list is newest first like the real
service and carries odd elements a careful reader must skip. The default
profile is compact JSON with escaped characters and no final newline, so a
copy that was parsed and written again does not match it byte for byte.
"""
import argparse
import json
import re
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlsplit

LIST_PATH = re.compile(r"^/v2/versions/loader/([^/]+)$")
PROFILE_PATH = re.compile(r"^/v2/versions/loader/([^/]+)/([^/]+)/profile/json$")

# (version, stable), newest first.
LOADERS = [
    ("0.17.2", False),
    ("0.17.1", False),
    ("0.16.14", True),
    ("0.16.13", True),
    ("0.16.12", True),
    ("0.16.10", True),
    ("0.16.9", True),
    ("0.16.5", True),
    ("0.15.11", True),
    ("0.14.25", True),
]


def default_list(minecraft):
    elements = []
    for build, (version, stable) in enumerate(LOADERS):
        elements.append({
            "loader": {
                "separator": ".",
                "build": len(LOADERS) - build,
                "maven": "net.fabricmc:fabric-loader:" + version,
                "version": version,
                "stable": stable,
            },
            "intermediary": {
                "maven": "net.fabricmc:intermediary:" + minecraft,
                "version": minecraft,
                "stable": True,
            },
            "launcherMeta": {
                "version": 2,
                "min_java_version": 8,
                "libraries": {"client": [], "common": [], "server": []},
                "mainClass": {"client": "net.fabricmc.loader.impl.launch.knot.KnotClient"},
            },
        })
    # Odd elements: none may be chosen. The string "true" is not a boolean,
    # so 0.99.0 is newest but unstable, and a stable 0.16.14 still wins.
    elements.insert(1, {"loader": {"version": "0.99.0", "stable": "true", "build": 99}})
    elements.insert(3, 42)
    elements.insert(4, "0.98.0")
    elements.insert(5, {"intermediary": {"version": minecraft}})
    elements.insert(6, {"loader": "0.97.0"})
    elements.insert(7, {"loader": {"version": 960, "stable": True}})
    elements.insert(8, {"loader": {"stable": True}})
    elements.append(None)
    return json.dumps(elements, separators=(",", ":")).encode()


def default_profile(minecraft, loader):
    profile_id = "fabric-loader-%s-%s" % (loader, minecraft)
    maven = "https://maven.fabricmc.net/"
    libraries = [
        {"name": "org.ow2.asm:asm:9.8", "url": maven,
         "sha1": "dc19ecb3f7889b7860697215cae99c0f9b6f6b4b", "size": 126113},
        {"name": "net.fabricmc:sponge-mixin:0.15.5+mixin.0.8.7", "url": maven},
        {"name": "net.fabricmc:intermediary:" + minecraft, "url": maven},
        {"name": "net.fabricmc:fabric-loader:" + loader, "url": maven},
    ]
    body = {
        "id": profile_id,
        "inheritsFrom": minecraft,
        "releaseTime": "2025-06-24T17:44:18+0000",
        "time": "2025-06-24T17:44:18+0000",
        "type": "release",
        "mainClass": "net.fabricmc.loader.impl.launch.knot.KnotClient",
        "arguments": {"game": [], "jvm": ["-DFabricMcEmu= net.minecraft.client.main.Main "]},
        "libraries": libraries,
        "note": "caf\u00e9 \u2192 <fabric>",
    }
    # ensure_ascii keeps the \u escapes that a re-serialised copy would lose.
    return json.dumps(body, separators=(",", ":"), ensure_ascii=True).encode()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    server_version = "FabricMetaStandIn"

    def version_string(self):
        return self.server_version

    def log_message(self, fmt, *args):
        sys.stderr.write("fabric_meta: " + (fmt % args) + "\n")

    def send(self, status, body, content_type="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = urlsplit(self.path).path
        if path == "/requests":
            with self.server.counts_lock:
                counts = dict(self.server.counts, paths=list(self.server.paths))
            self.send(200, json.dumps(counts).encode())
            return
        with self.server.counts_lock:
            self.server.paths.append(path)
        match = PROFILE_PATH.match(path)
        if match:
            with self.server.counts_lock:
                self.server.counts["profile"] += 1
            minecraft, loader = unquote(match.group(1)), unquote(match.group(2))
            body = self.server.profile if self.server.profile is not None else default_profile(minecraft, loader)
            self.send(200, body)
            return
        match = LIST_PATH.match(path)
        if match:
            with self.server.counts_lock:
                self.server.counts["list"] += 1
            body = self.server.list if self.server.list is not None else default_list(unquote(match.group(1)))
            self.send(200, body)
            return
        self.send(404, b'{"error":"not found"}')


def read(path):
    if path is None:
        return None
    with open(path, "rb") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--list", help="file served as every loader list")
    parser.add_argument("--profile", help="file served as every launcher profile")
    args = parser.parse_args()

    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.list = read(args.list)
    server.profile = read(args.profile)
    server.counts = {"list": 0, "profile": 0}
    server.paths = []
    server.counts_lock = threading.Lock()
    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.flush()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
