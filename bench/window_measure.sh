#!/usr/bin/env bash
# Measures the installer's window side by side with its anchors, in one run on
# one Xvfb screen: a minimal Java Swing window and a bare SDL3 + Dear ImGui
# program (bench/bare_window.cpp). For each: the median time from start to the
# first presented frame, the CPU use while idle and the peak memory; then the
# screenshot mode against a bare offscreen one-frame run, and the window's
# peak memory while it installs the 21 MB sample from the loopback release
# server. Prints the figures and their ratios to the anchors.
#
#   bench/window_measure.sh [RUNS]        (default 5 runs of each start-up)
#
# Builds what it needs (in HALCYON_BUILD_DIR like scripts/test). Where the
# program runs in the build root, the Swing window runs with this machine's
# own JDK (java and javac on PATH) on the Xvfb the root started: the root
# shares /tmp, and with it the X server's socket. Without a JDK the Swing row
# is left out.
set -u
. "$(dirname "$0")/../scripts/lib/buildroot.sh"
runs=${1:-5}
top=$HALCYON_TOP

# Runs a command where the program runs.
where_it_runs() {
  if build_here; then "$@"; else run_in_root "$@"; fi
}

build_here || ensure_root || exit 1
cd "$top" || exit 1
where_it_runs bash -c '. scripts/lib/buildroot.sh && build_tree --target halcyon-installer halcyon-bare-window halcyon-sample-jar' ||
  exit 1
dir=$(build_dir)

work=$(mktemp -d /tmp/halcyon-window-measure.XXXXXX)
where_it_runs sh -c 'Xvfb -displayfd 1 -screen 0 1280x1024x24 -fbdir "$1" -nolisten tcp >"$1/display" 2>/dev/null &
  echo $! >"$1/xvfb.pid"; wait' xvfb "$work" &
cleanup() {
  [ -s "$work/xvfb.pid" ] && kill "$(cat "$work/xvfb.pid")" 2>/dev/null
  wait
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 200); do [ -s "$work/display" ] && [ -s "$work/Xvfb_screen0" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { say "Xvfb did not start"; exit 1; }
display=:$(head -n 1 "$work/display")

common=(--work "$work" --display "$display" --framebuffer "$work/Xvfb_screen0" --runs "$runs")
results=()
if command -v java >/dev/null && command -v javac >/dev/null; then
  javac -d "$work" "$top/bench/SwingWindow.java" || exit 1
  say "Measuring the Swing window with $(command -v java)..."
  python3 "$top/bench/window_measure.py" measure "${common[@]}" --what swing --out "$work/swing.json" || exit 1
  results+=("$work/swing.json")
else
  say "No java and javac on PATH here: the Swing window is left out."
fi

say "Measuring the SDL windows, the installer and the screenshot mode..."
where_it_runs python3 "$top/bench/window_measure.py" measure "${common[@]}" \
  --what bare-default,bare-software,installer,installer-gl,bare-offscreen,bare-offscreen-accelerated,screenshot,install \
  --installer "$dir/halcyon-installer" --bare "$dir/bench/halcyon-bare-window" \
  --jar "$dir/sample/halcyon-1.0.3.jar" --release-server "$top/tests/servers/release_server.py" \
  --out "$work/sdl.json" || exit 1
results+=("$work/sdl.json")

python3 "$top/bench/window_measure.py" report "${results[@]}"
