# Sourced inside the build root: fetch SDL 3, Dear ImGui and GoogleTest as
# Debian source packages and cross-build SDL and GoogleTest once for 64-bit
# Windows, into a cache outside the checkout. Prints nothing on stdout.
#
# The archive serves SDL's 3.2 source (trixie) but not 3.4's, so the Windows
# program builds against 3.2. Debian's SDL source lacks the prebuilt Direct3D
# shader headers: SDL is built without its Direct3D renderers and SDL_GPU.
# The program uses SDL's video, events, renderer and dialogs only: audio,
# haptics, cameras and sensors stay out (their calls still link, and answer
# that the subsystem is absent). Joysticks stay in: SDL 3.2's joystick core
# names the virtual joystick driver even when joysticks are off. -O1 keeps this one-off build
# short on a busy two-core machine; an installer's frames need no more.

HALCYON_WIN_CACHE=${HALCYON_WIN_CACHE:-/var/cache/halcyon-windows}
HALCYON_WIN_SOURCES=(libsdl3=3.2.10+ds-1 imgui=1.92.2b+ds-1 googletest=1.18.0-1)
# Bump when the way the libraries are built changes.
HALCYON_WIN_DEPS_SETUP=2

win_say() { printf '%s\n' "$*" >&2; }

win_apt() {
  local a=$HALCYON_WIN_CACHE/apt
  apt-get -q -o Dir::Etc::SourceList="$a/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
    -o Dir::State::Lists="$a/lists" -o Dir::Cache="$a/cache" -o APT::Sandbox::User=root "$@"
}

# The source folder dpkg-source unpacked for NAME=VERSION.
win_source_dir() {
  local name=${1%%=*} version=${1#*=}
  version=${version#*:}
  printf '%s\n' "$HALCYON_WIN_CACHE/src/$(printf '%s' "$name")-${version%-*}"
}

# The toolchain file's content counts, not where the checkout lies: every
# checkout on the machine shares one cache.
win_stamp() {
  printf '%s\n' "${HALCYON_WIN_SOURCES[@]}" "setup-$HALCYON_WIN_DEPS_SETUP" "$(sha256sum <"$1")" |
    sha256sum | cut -c1-16
}

# Sets HALCYON_WIN_PREFIX (SDL and GoogleTest installed) and HALCYON_WIN_IMGUI
# (the Dear ImGui source folder).
windows_deps() {
  local toolchain=$1
  mkdir -p "$HALCYON_WIN_CACHE/apt/lists/partial" "$HALCYON_WIN_CACHE/src"
  exec 8>"$HALCYON_WIN_CACHE/lock"
  flock 8
  local stamp
  stamp=$(win_stamp "$toolchain")
  HALCYON_WIN_PREFIX=$HALCYON_WIN_CACHE/prefix-$stamp
  HALCYON_WIN_IMGUI=$(win_source_dir "${HALCYON_WIN_SOURCES[1]}")
  if [ -f "$HALCYON_WIN_PREFIX/.done" ]; then
    flock -u 8
    return 0
  fi
  local s missing=()
  for s in "${HALCYON_WIN_SOURCES[@]}"; do
    [ -d "$(win_source_dir "$s")" ] || missing+=("$s")
  done
  if [ ${#missing[@]} != 0 ]; then
    win_say "Fetching the source packages ${missing[*]} from the archive..."
    # A private source list and package state: the root's own apt stays as it is.
    printf '%s\n' "deb-src http://deb.debian.org/debian trixie main" \
      "deb-src http://deb.debian.org/debian forky main" >"$HALCYON_WIN_CACHE/apt/sources.list"
    local mirror
    mirror=$(grep -h -o -E 'https?://[^ ]+/debian/?' /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null | head -n 1)
    [ -n "$mirror" ] && sed -i "s|http://deb.debian.org/debian|${mirror%/}|" "$HALCYON_WIN_CACHE/apt/sources.list"
    { win_apt update && (cd "$HALCYON_WIN_CACHE/src" && win_apt source "${missing[@]}"); } >&2 || {
      win_say "Fetching the source packages failed; see the lines above."
      flock -u 8
      return 1
    }
  fi
  # Kept afterwards: a build that was cut short, or a change of options, goes
  # on from what it has (its configure step alone is long).
  local build=$HALCYON_WIN_CACHE/build-$stamp
  rm -rf "$HALCYON_WIN_PREFIX"
  win_say "Cross-building SDL 3 for Windows (once, a few minutes)..."
  {
    cmake -S "$(win_source_dir "${HALCYON_WIN_SOURCES[0]}")" -B "$build/sdl" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$HALCYON_WIN_PREFIX" \
      -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST_LIBRARY=OFF -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF \
      -DSDL_RENDER_D3D=OFF -DSDL_RENDER_D3D11=OFF -DSDL_RENDER_D3D12=OFF -DSDL_GPU=OFF -DSDL_RENDER_GPU=OFF \
      -DSDL_VULKAN=OFF -DSDL_OPENGLES=OFF -DSDL_INSTALL_DOCS=OFF \
      -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF -DSDL_CAMERA=OFF -DSDL_SENSOR=OFF &&
      cmake --build "$build/sdl" && cmake --install "$build/sdl" &&
      cmake -S "$(win_source_dir "${HALCYON_WIN_SOURCES[2]}")" -B "$build/gtest" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$HALCYON_WIN_PREFIX" \
        -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF &&
      cmake --build "$build/gtest" && cmake --install "$build/gtest"
  } >&2 || {
    win_say "Cross-building SDL or GoogleTest failed; see the lines above."
    flock -u 8
    return 1
  }
  touch "$HALCYON_WIN_PREFIX/.done"
  flock -u 8
}
