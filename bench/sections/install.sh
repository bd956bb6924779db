# A headless folder install of the sample jar from the loopback release
# server, beside the shell doing the same work: read the list, download the
# jar, hash it, copy it into the folder, sync it.
. "$HALCYON_TOP/bench/bench_lib.sh"
bench_build halcyon-installer halcyon-sample-jar || exit 1
start_release_server "$(mktemp -d "$BENCH_DIR/bench-install.XXXXXX")" || exit 1

ours() { install_sample "$work/ours"; }
# sync FILE, like the installer, flushes that one file; a bare sync would
# also wait for everything else being written on the machine.
shell() {
  rm -rf "$work/shell" "$work/download" && mkdir "$work/shell" &&
    curl -sSf -o /dev/null "$LIST_URL" && curl -sSf -o "$work/download" "$JAR_URL" &&
    [ "$(sha256sum "$work/download" | cut -c1-64)" = "$SAMPLE_SHA" ] &&
    cp "$work/download" "$work/shell/halcyon-1.0.3.jar" && sync "$work/shell/halcyon-1.0.3.jar"
}
{ ours && shell; } >/dev/null || { echo "install: a first run failed"; exit 1; }
cmp -s "$SAMPLE_JAR" "$work/ours/halcyon-1.0.3.jar" || { echo "install: the installed jar differs"; exit 1; }

# Alternate the two so that a busy moment on the machine hits both alike.
for _ in $(seq "$BENCH_RUNS"); do
  seconds_of ours >>"$work/ours.t" || exit 1
  seconds_of shell >>"$work/shell.t" || exit 1
done
o=$(median <"$work/ours.t")
s=$(median <"$work/shell.t")
printf 'wall seconds (median of %s runs): ours %s  shell %s\n' "$BENCH_RUNS" "$o" "$s"
printf '  ours / shell  %s  (goal <= 1.05)\n' "$(ratio "$o" "$s")"
