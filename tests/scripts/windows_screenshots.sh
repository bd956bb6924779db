#!/usr/bin/env bash
# The Windows program's screenshot mode under Wine, one state per screen (and
# one at scale 2, one driven by keys), beside the Linux references: the same
# size, no more than a few per cent of the pixels different, and nearer to
# its own reference than to any other state's. SDL 3.2's
# software renderer blends the edges of the glyphs a little lighter than the
# 3.4 the Linux program draws with, and the folder texts are Windows paths, so
# the text differs; the artwork, boxes and lines match exactly, and a moved
# or missing block would change far more than the bound.
# Usage: windows_screenshots.sh PROGRAM.exe COMPARE_PICTURES.exe SOURCE_DIR
set -u
exe=$1 compare=$2 src=$3
work=$(mktemp -d /tmp/halcyon-wine-shots.XXXXXX)
trap 'rm -rf "$work"' EXIT
# A fixed home, so that the folder texts are the same on every run, with the
# Windows places of the launchers the references find: Minecraft Launcher and Prism Launcher.
mkdir -p /tmp/halcyon-wine-reference-home/AppData/Roaming/{.minecraft,PrismLauncher}
home='Z:\tmp\halcyon-wine-reference-home'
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
  # Against its own reference first, then every other one.
  # (those of its scale; pictures that several states share are its own).
  own=$src/tests/ui/reference/$name.png
  others=()
  for reference in "$src"/tests/ui/reference/*.png; do
    [[ "$reference" = *-scale2.png ]] && [[ "$name" = *-scale2 ]] || ! [[ "$reference" = *-scale2.png || "$name" = *-scale2 ]] ||
      continue
    cmp -s "$reference" "$own" || others+=("Z:$reference")
  done
  wine "$compare" "Z:$work/$name.png" "Z:$own" "${others[@]}" </dev/null |
    tr -d '\r' >"$work/compared"
  read -r size differing <"$work/compared"
  w=${size%x*} h=${size#*x}
  # Closer to its own reference than to any other state's picture: the text
  # differences are alike in every picture, the state's own content is not.
  nearest=$(tail -n +2 "$work/compared" | awk '$2 >= 0 {print $2}' | sort -n | head -n 1)
  if [ "${differing:--1}" -lt 0 ] || [ $((differing * 100)) -gt $((w * h * 7)) ] ||
    { [ -n "$nearest" ] && [ "$nearest" -le "$differing" ]; }; then
    printf '%s: %s pixels differ from its reference (%s), %s from the nearest other state\n' "$name" \
      "$differing" "$size" "${nearest:-none}"
    failed=1
  else
    printf '%s: %s, %s pixels differ; the nearest other state %s\n' "$name" "$size" "$differing" "${nearest:-none}"
  fi
done <<'STATES'
install --screen install
install-focused --keys tab,tab,tab,tab --expect install
done-prism --screen done --destination prism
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
