# SHA-256 throughput on the sample jar: the installer's hasher (fastest path
# and the portable one) beside sha256sum and openssl dgst -sha256. Each tool
# hashes the jar several times in one process, from the page cache, so that
# start-up costs little against the hashing.
. "$HALCYON_TOP/bench/bench_lib.sh"
bench_build halcyon-hash-files halcyon-sample-jar || exit 1
jar=$BENCH_DIR/sample/halcyon-1.0.3.jar
copies=8
files=()
for _ in $(seq $copies); do files+=("$jar"); done
bytes=$(( $(stat -c %s "$jar") * copies ))
cat "$jar" >/dev/null

# The digest must be the same on every path.
want=$(sha256sum "$jar" | cut -c1-64)
for portable in 0 1; do
  got=$(HALCYON_SHA256_PORTABLE=$portable "$BENCH_DIR/bench/halcyon-hash-files" "$jar" | cut -c1-64)
  [ "$got" = "$want" ] || { echo "hash: HALCYON_SHA256_PORTABLE=$portable gives $got, sha256sum $want"; exit 1; }
done

throughput() {  # prints MiB/s, the median of BENCH_RUNS runs
  local t
  t=$(for _ in $(seq "$BENCH_RUNS"); do seconds_of "$@" || exit 1; done | median)
  awk -v b="$bytes" -v t="$t" 'BEGIN { printf "%.1f\n", b / t / 1048576 }'
}
ours=$(throughput "$BENCH_DIR/bench/halcyon-hash-files" "${files[@]}")
portable=$(throughput env HALCYON_SHA256_PORTABLE=1 "$BENCH_DIR/bench/halcyon-hash-files" "${files[@]}")
sum=$(throughput sha256sum "${files[@]}")
ssl=$(throughput openssl dgst -sha256 "${files[@]}")
printf 'MiB/s (median of %s runs, %s x %s bytes):\n' "$BENCH_RUNS" "$copies" "$(stat -c %s "$jar")"
printf '  ours %s  ours-portable %s  sha256sum %s  openssl %s\n' "$ours" "$portable" "$sum" "$ssl"
printf '  ours / sha256sum  %s  (goal >= 1.0)\n' "$(ratio "$ours" "$sum")"
printf '  ours / openssl    %s  (goal >= 0.8)\n' "$(ratio "$ours" "$ssl")"
