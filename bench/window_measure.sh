#!/usr/bin/env bash
# Measures the window: time from start to the first presented frame (window
# mode under Xvfb, and screenshot mode), and the CPU use of an idle window
# over 10 s from /proc/PID/stat. Run where the program runs (inside the build
# root through scripts/lib/buildroot.sh's run_in_root), with its path:
#
#   bench/window_measure.sh build/default/halcyon-installer
#
# A frame counts as presented when the window's centre pixel on Xvfb's frame
# buffer (an XWD file under -fbdir) shows the background colour #171615.
set -eu
bin=$(realpath "$1")
work=$(mktemp -d /tmp/halcyon-measure.XXXXXX)
Xvfb -displayfd 1 -screen 0 1280x1024x24 -fbdir "$work" -nolisten tcp >"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done

DISPLAY=:$(head -n 1 "$work/display") python3 - "$bin" "$work" <<'PY'
import os, struct, subprocess, sys, time
binary, work = sys.argv[1], sys.argv[2]

def centre():
    with open(os.path.join(work, 'Xvfb_screen0'), 'rb') as f:
        d = f.read()
    h = struct.unpack('>25I', d[:100])
    o = h[0] + h[19] * 12 + 512 * h[12] + 640 * 4  # header, colour map, row 512, column 640
    return d[o + 2] << 16 | d[o + 1] << 8 | d[o]

start = time.monotonic()
window = subprocess.Popen([binary], stderr=subprocess.DEVNULL)
while centre() != 0x171615:
    time.sleep(0.001)
print('window mode, start to first presented frame: %.0f ms' % ((time.monotonic() - start) * 1000))

def cpu():
    fields = open('/proc/%d/stat' % window.pid).read().rsplit(')', 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime, in clock ticks
time.sleep(2)  # let the start settle
before = cpu()
time.sleep(10)
used = (cpu() - before) / os.sysconf('SC_CLK_TCK')
print('idle window over 10 s: %.2f %% of one core' % (used / 10 * 100))
window.terminate()
window.wait()

start = time.monotonic()
subprocess.run([binary, '--screenshot', os.path.join(work, 'shot.png')], check=True)
print('screenshot mode, start to saved frame and exit: %.0f ms' % ((time.monotonic() - start) * 1000))
PY
