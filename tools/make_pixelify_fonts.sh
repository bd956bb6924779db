#!/usr/bin/env bash
# Remakes assets/PixelifySans-Regular.ttf and assets/PixelifySans-Medium.ttf
# from the npm package @fontsource/pixelify-sans 5.3.0 (SIL Open Font License
# 1.1, licence text in assets/PixelifySans-OFL.txt). The face is not in
# Debian, so its two weights are committed; this is how they were made.
#
#   tools/make_pixelify_fonts.sh
#
# npm installs the package into a temporary folder; fontTools (Debian's
# python3-fonttools, run inside the build root when this system lacks it)
# turns the package's Latin WOFF files into TrueType cut to the characters
# the window draws in its display faces.
set -eu
version=5.3.0
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/pixelify.XXXXXX)
trap 'rm -rf "$work"' EXIT

npm install --silent --no-save --ignore-scripts --prefix "$work" "@fontsource/pixelify-sans@$version"
package="$work/node_modules/@fontsource/pixelify-sans"

# Printable ASCII, Latin-1, Œ œ ı, typographic quotes, dashes, bullet,
# ellipsis, per mille, single guillemets, euro, trade mark, minus.
unicodes="U+0020-007E,U+00A0-00FF,U+0131,U+0152-0153,U+2013-2014,U+2018-201E,U+2022,U+2026,U+2030,U+2039-203A,U+20AC,U+2122,U+2212"

subset() {
  python3 -m fontTools.subset "$1" --unicodes="$unicodes" --flavor= --output-file="$2" \
    --layout-features='*' --name-IDs='*' --notdef-outline
}

if ! python3 -c 'import fontTools' 2>/dev/null; then
  . "$top/scripts/lib/buildroot.sh"
  ensure_root
  run() { run_in_root bash -c "$(declare -f subset); unicodes='$unicodes'; subset \"\$1\" \"\$2\"" subset "$@"; }
else
  run() { subset "$@"; }
fi
run "$package/files/pixelify-sans-latin-400-normal.woff" "$top/assets/PixelifySans-Regular.ttf"
run "$package/files/pixelify-sans-latin-500-normal.woff" "$top/assets/PixelifySans-Medium.ttf"
cp "$package/LICENSE" "$top/assets/PixelifySans-OFL.txt"
echo "Pixelify Sans $version: assets/PixelifySans-Regular.ttf, assets/PixelifySans-Medium.ttf"
