#!/usr/bin/env bash
# Checks scripts/run from the host side of the build root: the installer's
# output and exit code pass through, and the program sees this machine as an
# installed one would: a headless install lands in the host's /tmp, and one
# into a folder the root has no copy of (given relative to a working folder
# there) lands where it was asked to; the window hands a Modrinth pack to the
# program of a desktop entry in the host's /usr/share/applications, or else
# to the host's opener.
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
background=()
entry=/usr/share/applications/halcyon-scripts-test-$$.desktop
made_applications=""
cleanup() {
  local pid
  for pid in "${background[@]}" $server; do kill -- "-$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  rm -f "$entry"
  [ -n "$made_applications" ] && rmdir /usr/share/applications 2>/dev/null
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

# The window's Modrinth hand-off, in a build whose Fabric meta address is the
# loopback stand-in, on a virtual display, driven by keys through the X server.
. "$top/scripts/lib/buildroot.sh"
meta_port=18937
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
in_root() { (cd "$top" && run_in_root "$@"); }
setsid bash -c "$(declare -f in_root); . '$top/scripts/lib/buildroot.sh'; in_root Xvfb :$display -screen 0 1280x1024x24 -nolisten tcp" \
  >"$work/xvfb.log" 2>&1 &
background+=($!)
setsid bash -c "$(declare -f in_root); . '$top/scripts/lib/buildroot.sh'; in_root python3 '$top/tests/servers/fabric_meta.py' --port $meta_port" \
  >/dev/null 2>"$work/meta.log" &
background+=($!)
for _ in $(seq 1 300); do
  [ -e "/tmp/.X11-unix/X$display" ] && (exec 3<>"/dev/tcp/127.0.0.1/$meta_port") 2>/dev/null && break
  sleep 0.2
done

[ -d /usr/share/applications ] || { mkdir -p /usr/share/applications && made_applications=1; }
mkdir -p "$outside/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/modrinth-app.args"\n' "$outside" >"$outside/bin/modrinth-app"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/xdg-open.args"\n' "$outside" >"$outside/bin/xdg-open"
chmod +x "$outside/bin/modrinth-app" "$outside/bin/xdg-open"
printf '[Desktop Entry]\nType=Application\nName=Modrinth App stand-in\nExec=%s/bin/modrinth-app %%u\nMimeType=x-scheme-handler/modrinth;\n' \
  "$outside" >"$entry"

# handoff NAME REGISTERED: installs into the Modrinth App through the window
# and leaves what the stand-ins were given in $outside/*.args.
handoff() {
  local name=$1 registered=$2 home="$work/home-$1" pid requests
  rm -f "$outside"/*.args
  mkdir -p "$home/.local/share/ModrinthApp" "$home/Downloads" "$home/.config"
  printf 'XDG_DOWNLOAD_DIR="%s/Downloads"\n' "$home" >"$home/.config/user-dirs.dirs"
  [ "$registered" = yes ] &&
    printf '[Default Applications]\nx-scheme-handler/modrinth=%s\n' "${entry##*/}" >"$home/.config/mimeapps.list"
  requests=$(grep -c downloads.json "$work/server.log")
  env -u HALCYON_BUILD_DIR -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CONFIG_DIRS -u XDG_DATA_DIRS \
    -u XDG_CURRENT_DESKTOP -u WAYLAND_DISPLAY HOME="$home" DISPLAY=":$display" PATH="$outside/bin:$PATH" \
    HALCYON_CMAKE_ARGS="-DHALCYON_FABRIC_META=http://127.0.0.1:$meta_port" \
    setsid "$top/scripts/run" --home "$home" --screen choose --destination modrinth \
    --manifest-url "http://127.0.0.1:$port/v1/downloads.json" >"$work/window-$name.log" 2>&1 &
  pid=$!
  background+=("$pid")
  # Install here is the eighth control once the release is known.
  for _ in $(seq 1 900); do
    [ "$(grep -c downloads.json "$work/server.log")" -gt "$requests" ] && break
    sleep 0.2
  done
  sleep 1
  DISPLAY=":$display" in_root sh -c 'w=$(xdotool search --sync --onlyvisible --name "^HALCYON Installer\$" | head -n 1) &&
    xdotool windowfocus --sync "$w" key --delay 100 Tab Tab Tab Tab Tab Tab Tab Tab Return' >>"$work/window-$name.log" 2>&1
  for _ in $(seq 1 600); do
    ls "$outside"/*.args >/dev/null 2>&1 && break
    sleep 0.2
  done
  sleep 0.5
  kill -- "-$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pack="$home/Downloads/HALCYON-1.0.3.mrpack"
}

handoff registered yes
check "pack written" [ -s "$pack" ]
check "registered app started with the pack" [ "$(cat "$outside/modrinth-app.args" 2>/dev/null)" = "$pack" ]
check "opener not called" [ ! -e "$outside/xdg-open.args" ]
handoff unregistered no
check "pack opened by the host's opener" [ "$(cat "$outside/xdg-open.args" 2>/dev/null)" = "file://$pack" ]
check "no app started" [ ! -e "$outside/modrinth-app.args" ]

printf 'scripts: %d passed, %d failed\n' "$passed" "$failed" >&2
[ "$failed" = 0 ]
