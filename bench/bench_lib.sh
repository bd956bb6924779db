# Sourced by the sections of scripts/bench: BENCH_DIR (the build directory),
# BENCH_RUNS and HALCYON_TOP come from scripts/bench.
. "$HALCYON_TOP/scripts/lib/buildroot.sh"

# Builds the given targets in the bench's build directory.
bench_build() {
  local args=() t
  for t in "$@"; do args+=(--target "$t"); done
  HALCYON_BUILD_DIR=$BENCH_DIR build_tree "${args[@]}" >/dev/null || { say "bench: building $* failed"; return 1; }
}

# Median of the numbers on stdin, one per line.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.6f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Wall seconds of one run of a command, its output thrown away.
seconds_of() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || { say "bench: failed: $*"; return 1; }
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }'
}

# ratio A B: A / B with three decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f\n", a / b }'; }

# Starts the loopback release server with the sample jar for the rest of the
# section, in the folder WORK (removed at exit); sets SAMPLE_JAR, SAMPLE_SHA,
# LIST_URL and JAR_URL.
start_release_server() {
  work=$1
  SAMPLE_JAR=$BENCH_DIR/sample/halcyon-1.0.3.jar
  SAMPLE_SHA=$(sha256sum "$SAMPLE_JAR" | cut -c1-64)
  python3 "$HALCYON_TOP/tests/servers/release_server.py" --port 0 --jar "$SAMPLE_JAR" >"$work/port" 2>/dev/null &
  bench_server=$!
  trap 'kill $bench_server 2>/dev/null; wait $bench_server 2>/dev/null; rm -rf "$work"' EXIT
  local port="" _
  for _ in $(seq 200); do
    port=$(awk '/^PORT/ { print $2 }' "$work/port")
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || { say "bench: the release server did not start"; return 1; }
  LIST_URL=http://127.0.0.1:$port/v1/downloads.json
  JAR_URL=http://127.0.0.1:$port/artifacts/sha256/$SAMPLE_SHA/halcyon-1.0.3.jar
}

# One headless folder install of the sample into a fresh FOLDER, with any
# command put before the program (such as /usr/bin/time -v).
install_sample() {
  local folder=$1
  shift
  rm -rf "$folder" && mkdir "$folder" &&
    "$@" "$BENCH_DIR/halcyon-installer" --manifest-url "$LIST_URL" --install-to folder --folder "$folder"
}
