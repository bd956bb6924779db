#!/usr/bin/env python3
"""Write the sample HALCYON jar: a valid, deterministic jar of exactly 21044144 bytes.

No real jar of that size exists, so the project makes its own: a manifest, a
fabric.mod.json and a stored padding entry sized to hit the exact length.
Fixed timestamps and content make it byte-identical on every run.
"""
import hashlib
import io
import os
import json
import sys
import zipfile

SIZE = 21044144
STAMP = (1980, 1, 1, 0, 0, 0)

MANIFEST = "Manifest-Version: 1.0\r\nCreated-By: HALCYON sample builder\r\n\r\n"
MOD = {
    "schemaVersion": 1,
    "id": "halcyon",
    "version": "1.0.3",
    "name": "HALCYON",
    "description": "Sample build of HALCYON for installer tests.",
    "license": "All-Rights-Reserved",
    "environment": "client",
    "depends": {"fabricloader": ">=0.16.5", "minecraft": "1.21.11"},
}


def build(padding_size):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as jar:
        for name, data in (
            ("META-INF/MANIFEST.MF", MANIFEST.encode()),
            ("fabric.mod.json", (json.dumps(MOD, indent=2) + "\n").encode()),
            ("assets/halcyon/sample.bin", hashlib.shake_256(b"halcyon-sample").digest(padding_size)),
        ):
            info = zipfile.ZipInfo(name, date_time=STAMP)
            info.external_attr = 0o644 << 16
            info.create_system = 3
            jar.writestr(info, data)
    return out.getvalue()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_sample_jar.py OUTPUT")
    overhead = len(build(0))
    data = build(SIZE - overhead)
    assert len(data) == SIZE, len(data)
    with open(sys.argv[1] + ".tmp", "wb") as f:
        f.write(data)
    os.replace(sys.argv[1] + ".tmp", sys.argv[1])


if __name__ == "__main__":
    main()
