#!/usr/bin/env bash
# Checks scripts/run from the host side of the build root: the installer's
# output and exit code pass through, and the program sees this machine as an
# installed one would: a headless install lands in the host's /tmp, and one
# into a folder the root has no copy of (given relative to a working folder
# there) lands where it was asked to.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
passed=0
failed=0
check() {  # check NAME CONDITION...
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED: %s\n' "$name" >&2
  fi
}

work=$(mktemp -d /tmp/halcyon-scripts-XXXXXX)
# Outside every folder the build root binds from this machine.
outside=$(mktemp -d /var/lib/halcyon-scripts-XXXXXX)
server=""
cleanup() {
  [ -n "$server" ] && kill -- "-$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work" "$outside"
}
trap cleanup EXIT

# Refusals pass through untouched: one line on stderr, nothing on stdout, exit 2.
"$top/scripts/run" --size 859x580 >"$work/out" 2>"$work/err"
code=$?
check "refusal exit code" [ "$code" = 2 ]
check "refusal on stderr" [ "$(tail -n 1 "$work/err")" = "--size expects WIDTHxHEIGHT, at least 860x580" ]
check "nothing on stdout" [ ! -s "$work/out" ]

# A headless install through the root lands in the host's /tmp.
port=$((20000 + RANDOM % 20000))
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((20000 + RANDOM % 20000)); done
# Its own process group, so that stopping it reaches the server inside the root.
setsid "$top/scripts/serve-sample" "$port" 2>"$work/server.log" &
server=$!
for _ in $(seq 1 600); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.2
done
"$top/scripts/run" --manifest-url "http://127.0.0.1:$port/v1/downloads.json" --install-to folder \
  --folder "$work/mods" >"$work/out" 2>"$work/err"
check "install exit code" [ $? = 0 ]
check "install output" [ "$(tail -n 1 "$work/out")" = "Installed." ]
check "jar on the host" [ "$(sha256sum <"$work/mods/halcyon-1.0.3.jar" | cut -c1-64)" = \
  "$(sed -n 's/.*HALCYON_BUILTIN_SHA256 "\([0-9a-f]*\)".*/\1/p' "$top/CMakeLists.txt")" ]

# The same through a folder that exists only on this machine, named relative
# to the working folder.
(cd "$outside" && "$top/scripts/run" --manifest-url "http://127.0.0.1:$port/v1/downloads.json" --install-to folder \
  --folder "mods" >"$work/out" 2>"$work/err")
check "install outside exit code" [ $? = 0 ]
check "jar outside the shared folders" cmp -s "$work/mods/halcyon-1.0.3.jar" "$outside/mods/halcyon-1.0.3.jar"
check "nothing inside the root" [ ! -e "${HALCYON_BUILDROOT:-/var/cache/halcyon-buildroot}/root$outside" ]

printf 'scripts: %d passed, %d failed\n' "$passed" "$failed" >&2
[ "$failed" = 0 ]
