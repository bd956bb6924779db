#!/usr/bin/env bash
# A headless install by the Windows program under Wine into a plain folder,
# against the loopback release server: the download through WinHTTP, the
# check and the safe writer, end to end.
# Usage: windows_end_to_end.sh PROGRAM.exe SAMPLE.jar SOURCE_DIR
set -u
exe=$1 jar=$2 src=$3
work=$(mktemp -d /tmp/halcyon-wine-e2e.XXXXXX)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  printf 'FAILED: %s\n' "$*" >&2
  exit 1
}

python3 "$src/tests/servers/release_server.py" --port 0 --jar "$jar" >"$work/port" 2>"$work/server.log" &
server=$!
for _ in $(seq 100); do
  grep -q '^PORT ' "$work/port" && break
  sleep 0.1
done
port=$(sed -n 's/^PORT //p' "$work/port")
[ -n "$port" ] || fail "the release server did not start"
list="http://127.0.0.1:$port/v1/downloads.json"
want=$(sha256sum "$jar" | cut -c1-64)

# Into a plain folder: the jar lands whole; the folder is echoed as given.
wine "$exe" --manifest-url "$list" --install-to folder --folder "Z:$work/mods" >"$work/out" 2>"$work/err"
code=$?
# The C runtime writes text-mode lines: CRLF.
tr -d '\r' <"$work/out" >"$work/out.lf" && mv "$work/out.lf" "$work/out"
[ "$code" = 0 ] || fail "folder install exited with $code: $(cat "$work/err")"
head -n 1 "$work/out" | grep -qxF "Installing HALCYON 1.0.3 (halcyon-1.0.3.jar) into Z:$work/mods" ||
  fail "folder install said: $(cat "$work/out")"
tail -n 1 "$work/out" | grep -qx 'Installed.' || fail "folder install ended with: $(tail -n 1 "$work/out")"
[ "$(sha256sum "$work/mods/halcyon-1.0.3.jar" | cut -c1-64)" = "$want" ] || fail "the installed jar differs"
echo "folder install: ok"

