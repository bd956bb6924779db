# Peak resident memory of a headless folder install of the sample jar, from
# /usr/bin/time -v, against the jar's size.
. "$HALCYON_TOP/bench/bench_lib.sh"
bench_build halcyon-installer halcyon-sample-jar || exit 1
start_release_server "$(mktemp -d "$BENCH_DIR/bench-memory.XXXXXX")" || exit 1

for _ in $(seq "$BENCH_RUNS"); do
  install_sample "$work/ours" /usr/bin/time -v 2>&1 >/dev/null | awk '/Maximum resident set size/ { print $NF }'
done >"$work/rss"
[ "$(wc -l <"$work/rss")" = "$BENCH_RUNS" ] || { echo "memory: an install failed"; exit 1; }
awk -v k="$(median <"$work/rss")" -v b="$(stat -c %s "$SAMPLE_JAR")" -v n="$BENCH_RUNS" 'BEGIN {
  printf "peak resident memory (median of %d runs): %.1f MiB for a %.1f MiB jar, jar + %.1f MiB  (goal <= jar + 12)\n",
    n, k / 1024, b / 1048576, k / 1024 - b / 1048576 }'
