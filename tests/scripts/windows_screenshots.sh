#!/usr/bin/env bash
# The Windows program's screenshot mode under Wine, one state per screen (and
# one at scale 2, one driven by keys), beside the Linux references: the same
# size, and no more than a few per cent of the pixels different. SDL 3.2's
# software renderer blends the edges of the glyphs a little lighter than the
# 3.4 the Linux program draws with, and the folder texts are Windows paths, so
# the text differs; the artwork, boxes and lines match exactly, and a moved
# or missing block would change far more than the bound.
# Usage: windows_screenshots.sh PROGRAM.exe COMPARE_PICTURES.exe SOURCE_DIR
set -u
exe=$1 compare=$2 src=$3
work=$(mktemp -d /tmp/halcyon-wine-shots.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The Windows places of the launchers the references find: Minecraft Launcher and Prism Launcher.
mkdir -p "$work/home/AppData/Roaming/.minecraft" "$work/home/AppData/Roaming/PrismLauncher"
home="Z:${work//\//\\}\\home"
failed=0
while read -r name options; do
  [ -n "$name" ] || continue
  # shellcheck disable=SC2086 # the options are words
  wine "$exe" --screenshot "Z:$work/$name.png" --size 1000x640 --home "$home" $options </dev/null >/dev/null 2>"$work/err"
  code=$?
  if [ "$code" != 0 ]; then
    printf '%s: exit %s: %s\n' "$name" "$code" "$(tr -d '\r' <"$work/err")"
    failed=1
    continue
  fi
  read -r want got differing _ < <(wine "$compare" "Z:$src/tests/ui/reference/$name.png" "Z:$work/$name.png" </dev/null | tr -d '\r')
  w=${want%x*} h=${want#*x}
  # At most 7 in every 100 pixels.
  if [ "$want" != "$got" ] || [ "${differing:--1}" -lt 0 ] || [ $((differing * 100)) -gt $((w * h * 7)) ]; then
    printf '%s: %s against the reference %s, %s pixels differ\n' "$name" "$got" "$want" "$differing"
    failed=1
  else
    printf '%s: %s, %s pixels differ\n' "$name" "$got" "$differing"
  fi
done <<'STATES'
install --screen install
choose-minecraft --screen choose --destination minecraft
choose-folder --screen choose --destination folder
installing-prism --screen installing --destination prism
done-modrinth --screen done --destination modrinth
failed-minecraft --screen failed --destination minecraft
notes --screen notes
options --screen options
options-scale2 --screen options --scale 2
notes-copied --screen notes --keys tab,tab,tab,tab,enter --expect notes
STATES
exit "$failed"
