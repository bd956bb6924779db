# Shared by scripts/run and scripts/test: decide where to build, and run a
# command inside a Debian testing build root when this system lacks the
# libraries (SDL >= 3.4, Dear ImGui 1.92) that the installer needs.
#
# Sourced, not executed. Everything the scripts themselves say goes to stderr,
# so that the installer's own output stays untouched on stdout.

HALCYON_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
HALCYON_ROOT_BASE=${HALCYON_BUILDROOT:-/var/cache/halcyon-buildroot}
HALCYON_ROOT="$HALCYON_ROOT_BASE/root"

# Everything the build, the program and the tests need inside the root.
HALCYON_PACKAGES=(
  libsdl3-dev libimgui-dev nlohmann-json3-dev libstb-dev libcurl4-openssl-dev
  libfontconfig-dev libgtest-dev libgmock-dev libbenchmark-dev
  cmake ninja-build g++ pkgconf
  python3 nginx-light openssl ca-certificates unzip time curl procps
  xvfb xauth xdotool x11-apps fonts-noto-core fonts-noto-extra python3-fonttools fontconfig
  clang libclang-rt-dev llvm linux-perf desktop-file-utils appstream
  g++-mingw-w64-ucrt64 dpkg-dev ccache
)

# Host folders the installer must see at their real paths, so that it finds
# launchers and writes files in the user's world, not inside the root.
HALCYON_SHARED_DIRS=(/home /root /tmp /var/tmp /run /media /mnt /srv /opt)

say() { printf '%s\n' "$*" >&2; }

host_has_deps() {
  command -v cmake >/dev/null 2>&1 && command -v ninja >/dev/null 2>&1 &&
    command -v pkg-config >/dev/null 2>&1 &&
    pkg-config --atleast-version=3.4 sdl3 2>/dev/null &&
    pkg-config --atleast-version=1.92 imgui 2>/dev/null &&
    [ -f /usr/share/doc/libimgui-dev/examples/backends/imgui_impl_sdl3.cpp ] &&
    [ -f /usr/include/nlohmann/json.hpp ] && [ -f /usr/include/gtest/gtest.h ] &&
    [ -f /usr/include/curl/curl.h ]
}

# Build directory for the current HALCYON_CMAKE_ARGS: each distinct variant
# gets its own, so switching variants never rebuilds anything twice.
build_dir() {
  if [ -n "${HALCYON_BUILD_DIR:-}" ]; then
    printf '%s\n' "$HALCYON_BUILD_DIR"
  elif [ -z "${HALCYON_CMAKE_ARGS:-}" ]; then
    printf '%s\n' "$HALCYON_TOP/build/default"
  else
    printf '%s\n' "$HALCYON_TOP/build/variant-$(printf '%s' "$HALCYON_CMAKE_ARGS" | sha256sum | cut -c1-12)"
  fi
}

# Configure (once) and build what is out of date (everything, or the given
# cmake --build arguments such as --target NAME), going on past a failed target
# so that everything else still gets built. Progress goes to stderr.
build_tree() {
  local dir
  dir=$(build_dir)
  # One compiler cache for every checkout beside this one: paths are hashed
  # relative to the build directory, so worktrees share their objects.
  local launcher=()
  if [ -z "${HALCYON_NO_CCACHE:-}" ] && command -v ccache >/dev/null 2>&1; then
    export CCACHE_DIR=${CCACHE_DIR:-/var/cache/ccache} CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$HALCYON_TOP")}
    export CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  if [ ! -f "$dir/build.ninja" ]; then
    # shellcheck disable=SC2086
    cmake -S "$HALCYON_TOP" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "${launcher[@]}" ${HALCYON_CMAKE_ARGS:-} >&2 || return 1
  fi
  cmake --build "$dir" "$@" -- -k 0 >&2
}

# Bump when the root's own set-up (below the packages) changes.
HALCYON_ROOT_SETUP=1

root_stamp() {
  printf '%s\n' "${HALCYON_PACKAGES[@]}" "setup-$HALCYON_ROOT_SETUP" | sha256sum | cut -c1-64
}

# Inside the root only: a certificate authority for the tests' HTTPS servers,
# trusted by the root's system store, and the test release host on loopback.
HALCYON_ROOT_SETUP_SCRIPT='
set -e
ca=/etc/halcyon-test-ca
if [ ! -f $ca/ca.key ]; then
  mkdir -p $ca
  openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 3650 -subj "/CN=HALCYON test CA" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
    -keyout $ca/ca.key -out $ca/ca.crt 2>/dev/null
fi
cp $ca/ca.crt /usr/local/share/ca-certificates/halcyon-test-ca.crt
update-ca-certificates >/dev/null
grep -q "releases.halcyon.test" /etc/hosts || echo "127.0.0.1 releases.halcyon.test" >>/etc/hosts
'


# Create or refresh the build root. Serialised with a lock, so that parallel
# invocations never bootstrap twice.
ensure_root() {
  if [ "$(id -u)" != 0 ]; then
    say "This system lacks SDL >= 3.4 or Dear ImGui 1.92 and the scripts are not running as root,"
    say "so they cannot create a Debian testing build root. Either run them as root, or install:"
    say "  ${HALCYON_PACKAGES[*]}"
    say "from Debian testing (or any distribution with SDL 3.4 and Dear ImGui 1.92)."
    return 1
  fi
  mkdir -p "$HALCYON_ROOT_BASE"
  exec 9>"$HALCYON_ROOT_BASE/lock"
  flock 9
  local want
  want=$(root_stamp)
  if [ -f "$HALCYON_ROOT/.halcyon-stamp" ] && [ "$(cat "$HALCYON_ROOT/.halcyon-stamp")" = "$want" ]; then
    flock -u 9
    return 0
  fi
  if [ ! -x "$HALCYON_ROOT/usr/bin/apt-get" ] || [ ! -f "$HALCYON_ROOT/.halcyon-bootstrapped" ]; then
    command -v debootstrap >/dev/null 2>&1 || {
      say "Installing debootstrap on the host..."
      { apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap; } >&2 || return 1
    }
    local mirror
    mirror=$(grep -h -E '^(URIs:|deb )' /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null |
      grep -o -E 'https?://[^ ]+/debian/?' | grep -v security | head -n 1)
    mirror=${mirror:-http://deb.debian.org/debian}
    say "Creating a Debian testing build root in $HALCYON_ROOT from $mirror (once)..."
    rm -rf "$HALCYON_ROOT"
    debootstrap --variant=minbase forky "$HALCYON_ROOT" "$mirror" /usr/share/debootstrap/scripts/sid >&2 || {
      say "debootstrap failed; see the lines above."
      return 1
    }
    echo 'Acquire::Check-Valid-Until "false";' >"$HALCYON_ROOT/etc/apt/apt.conf.d/99halcyon-snapshot"
    touch "$HALCYON_ROOT/.halcyon-bootstrapped"
  fi
  say "Installing the build packages into the build root..."
  cp /etc/resolv.conf "$HALCYON_ROOT/etc/resolv.conf"
  run_in_root_raw / env DEBIAN_FRONTEND=noninteractive sh -c \
    "apt-get update -q && apt-get install -y -q --no-install-recommends ${HALCYON_PACKAGES[*]}" >&2 || {
    say "Installing the build packages failed; see the lines above."
    return 1
  }
  run_in_root_raw / sh -c "$HALCYON_ROOT_SETUP_SCRIPT" >&2 || {
    say "Setting up the test certificate authority in the build root failed."
    return 1
  }
  printf '%s\n' "$want" >"$HALCYON_ROOT/.halcyon-stamp"
  flock -u 9
}

# Run a command inside the root in a private mount namespace: the binds
# disappear with the command, even when it is killed, and parallel runs never
# unmount each other's folders.
run_in_root_raw() {
  local cwd=$1
  shift
  cp /etc/resolv.conf "$HALCYON_ROOT/etc/resolv.conf" 2>/dev/null
  local dirs=() d
  for d in "${HALCYON_SHARED_DIRS[@]}"; do
    [ -d "$d" ] && dirs+=("$d")
  done
  HALCYON_ROOT="$HALCYON_ROOT" HALCYON_TOP="$HALCYON_TOP" HALCYON_CWD="$cwd" \
    HALCYON_DIRS="${dirs[*]}" unshare --mount --propagation private -- bash -c '
    set -e
    r=$HALCYON_ROOT
    for d in proc dev sys; do mount --rbind "/$d" "$r/$d"; done
    for d in $HALCYON_DIRS; do mkdir -p "$r$d"; mount --rbind "$d" "$r$d"; done
    if [ ! -d "$r$HALCYON_TOP/.git" ] && [ ! -f "$r$HALCYON_TOP/CMakeLists.txt" ]; then
      mkdir -p "$r$HALCYON_TOP"; mount --rbind "$HALCYON_TOP" "$r$HALCYON_TOP"
    fi
    exec chroot "$r" /bin/sh -c "cd \"\$0\" && exec \"\$@\"" "$HALCYON_CWD" "$@"
  ' halcyon-root "$@"
}

# Run a command inside the root with the user's environment passed through.
run_in_root() {
  local envs=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HALCYON_IN_BUILDROOT=1) v
  for v in HOME USER LOGNAME DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR XAUTHORITY LANG LC_ALL TERM \
    CI HALCYON_CMAKE_ARGS HALCYON_BUILD_DIR CTEST_PARALLEL_LEVEL HALCYON_UPDATE_REFERENCES HALCYON_NO_FUZZ_SMOKE \
    XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_DATA_DIRS XDG_CONFIG_DIRS \
    XDG_DOWNLOAD_DIR XDG_DESKTOP_DIR; do
    [ -n "${!v+x}" ] && envs+=("$v=${!v}")
  done
  run_in_root_raw "$PWD" env -i "${envs[@]}" "$@"
}

# Inside the root: the program's dynamic loader on the first line, then the
# folders its libraries come from (those it links and the system's, for the
# ones it opens later), one a line.
program_loader() {
  local out
  out=$(ldd "$1") || return 1
  # Resolved here: a link in the root may point at an absolute path.
  readlink -f "$(printf '%s\n' "$out" | awk '$1 ~ /^\// { print $1; exit }')" || return 1
  {
    printf '%s\n' "$out" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' | xargs -r -n 1 dirname
    cat /etc/ld.so.conf /etc/ld.so.conf.d/*.conf 2>/dev/null | grep '^/'
  } | while read -r d; do [ -d "$d" ] && readlink -f "$d"; done | awk '!seen[$0]++'
}

# Runs a program built inside the root on this machine, through the root's
# own dynamic loader and libraries (LAUNCH is program_loader's output). The
# loader's library path is not an environment variable, so whatever the
# program starts (the opener, a launcher, a dialog) runs with this machine's
# libraries as usual.
exec_from_root() {
  local launch=$1 program=$2
  shift 2
  local loader libs
  loader=$(printf '%s\n' "$launch" | head -n 1)
  libs=$(printf '%s\n' "$launch" | tail -n +2 | sed "s|^|$HALCYON_ROOT|" | paste -sd:)
  [ -n "$loader" ] || return 125
  exec "$HALCYON_ROOT$loader" --library-path "$libs" --argv0 "$program" "$program" "$@"
}

# True when the scripts should build right here instead of inside the root.
build_here() {
  [ -n "${HALCYON_IN_BUILDROOT:-}" ] || host_has_deps
}
