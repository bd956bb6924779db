# Sourced on the host: Wine for running the Windows program and its tests.
# Debian 12's archive has Wine 8 (64-bit only is enough); the build root
# has none, so the runs happen on the host.

HALCYON_WINEPREFIX=${HALCYON_WINEPREFIX:-/var/cache/halcyon-wine}

ensure_wine() {
  if ! command -v wine >/dev/null 2>&1 || ! [ -x /usr/lib/wine/wine64 ]; then
    if [ "$(id -u)" != 0 ]; then
      printf '%s\n' "Wine is missing and the scripts are not running as root: install the packages wine and wine64." >&2
      return 1
    fi
    printf '%s\n' "Installing Wine on the host (once)..." >&2
    { apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends wine wine64; } >&2 ||
      return 1
  fi
  export WINEPREFIX=$HALCYON_WINEPREFIX WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    printf '%s\n' "Creating the Wine prefix $WINEPREFIX (once)..." >&2
    mkdir -p "$WINEPREFIX"
    wineboot --init >&2 2>&1 && wineserver --wait
  fi
}
