#!/usr/bin/env python3
"""Side-by-side measurement of the installer's window against two anchors.

Run by bench/window_measure.sh, which starts Xvfb and says where everything
is. Every program runs on the same virtual screen, one at a time:

  first frame  start of the process to the first presented frame: a pixel
               near the bottom-left corner of the centred 1000 x 640 window
               (20, 632), where every program here shows its background
               #171615, turns to that colour in Xvfb's frame buffer
  idle CPU     user + system time over a quiet stretch after start-up
  peak memory  the process's VmHWM (window programs) or ru_maxrss (one-frame runs)

  measure --what LIST --out FILE.json   measures, keeps the figures in a file
  report FILE.json...                   prints them with the ratios to the anchors

The figures are noisy on a shared machine: compare the ratios of one run.
"""
import argparse
import json
import mmap
import os
import shutil
import statistics
import struct
import subprocess
import sys
import time

BACKGROUND = 0x171615
TIMEOUT = 60  # seconds for anything to show up


class Screen:
    """One pixel of the centred window in Xvfb's frame buffer file (XWD), read in place."""

    def __init__(self, path, window=(1000, 640), probe=(20, 632)):
        self.file = open(path, "rb")
        self.map = mmap.mmap(self.file.fileno(), 0, prot=mmap.PROT_READ)
        h = struct.unpack(">25I", self.map[:100])
        header, width, height, line, colours = h[0], h[4], h[5], h[12], h[19]
        x = (width - window[0]) // 2 + probe[0]
        y = (height - window[1]) // 2 + probe[1]
        self.offset = header + colours * 12 + y * line + x * 4

    def probe(self):
        d = self.map[self.offset:self.offset + 3]
        return d[2] << 16 | d[1] << 8 | d[0]

    def wait(self, showing, process=None, timeout=TIMEOUT):
        """Seconds until the probe shows (or stops showing) the background; None on time-out or exit."""
        start = time.monotonic()
        while (self.probe() == BACKGROUND) != showing:
            if process is not None and process.poll() is not None:
                return None
            if time.monotonic() - start > timeout:
                return None
            time.sleep(0.001)
        return time.monotonic() - start


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime + stime


def peak_kib(pid):
    for line in open("/proc/%d/status" % pid):
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    return 0


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def window_runs(screen, command, runs, idle, env=None):
    """Median first-frame time over the runs; idle CPU and peak memory of the first run."""
    times, figures = [], {}
    for i in range(runs):
        if screen.wait(False) is None:
            sys.exit("a window still shows before " + command[0])
        start = time.monotonic()
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shown = screen.wait(True, process)
        if shown is None:
            stop(process)
            sys.exit("no frame from %s (exit %s)" % (" ".join(command), process.returncode))
        times.append((time.monotonic() - start) * 1000)
        if i == 0 and idle:
            time.sleep(2)  # let the start settle
            before = cpu_seconds(process.pid)
            time.sleep(idle)
            figures["idle_cpu_percent"] = (cpu_seconds(process.pid) - before) / idle * 100
        if i == 0:
            figures["peak_mib"] = peak_kib(process.pid) / 1024
        stop(process)
    figures["first_frame_ms"] = statistics.median(times)
    figures["first_frame_all_ms"] = [round(t) for t in times]
    return figures


def one_frame_runs(command, runs):
    """Median wall time of a run that draws one frame and exits; its peak memory."""
    times, peaks = [], []
    for _ in range(runs):
        start = time.monotonic()
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        times.append((time.monotonic() - start) * 1000)
        process.returncode = os.waitstatus_to_exitcode(status)
        if process.returncode != 0:
            sys.exit("%s ended with %d" % (" ".join(command), process.returncode))
        peaks.append(usage.ru_maxrss / 1024)
    return {"run_ms": statistics.median(times), "run_all_ms": [round(t) for t in times], "peak_mib": max(peaks)}


def line_of(process, prefix):
    line = process.stdout.readline().decode()
    if not line.startswith(prefix):
        sys.exit("expected %r from the server, got %r" % (prefix, line))
    return line[len(prefix):].strip()


def install_run(screen, args, env):
    """Peak memory of the window while it installs the sample into a folder, driven by keys through X."""
    work = os.path.join(args.work, "install")
    home, mods, tools = (os.path.join(work, d) for d in ("home", "mods", "bin"))
    for d in (home, mods, tools):
        os.makedirs(d, exist_ok=True)
    # SDL's folder dialog falls back to zenity without a desktop portal: this one answers at once.
    zenity = os.path.join(tools, "zenity")
    with open(zenity, "w") as f:
        f.write("#!/bin/sh\ncase \"$*\" in *--version*) echo 3.44.0 ;; *) printf '%%s\\n' '%s' ;; esac\n" % mods)
    os.chmod(zenity, 0o755)
    server = subprocess.Popen([sys.executable, args.release_server, "--port", "0", "--jar", args.jar],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        port = line_of(server, "PORT ")
        env = dict(env, PATH=tools + ":" + env.get("PATH", "/usr/bin:/bin"))
        command = [args.installer, "--home", home, "--manifest-url", "http://127.0.0.1:%s/v1/downloads.json" % port,
                   "--screen", "choose", "--destination", "folder"]
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if screen.wait(True, process) is None:
                sys.exit("the installer's window did not show")
            before = peak_kib(process.pid) / 1024
            xdotool = ["xdotool"]
            window = subprocess.run(xdotool + ["search", "--sync", "--name", "^HALCYON Installer$"], env=env,
                                    capture_output=True, text=True, timeout=TIMEOUT).stdout.split()[0]
            subprocess.run(xdotool + ["windowfocus", "--sync", window], env=env, check=True, timeout=TIMEOUT)
            time.sleep(3)  # the release check on loopback
            # In the chooser on Another folder: its Choose link, then Install here.
            for keys in (args.keys_to_folder, args.keys_to_install):
                subprocess.run(xdotool + ["key", "--delay", "120"] + keys.split(","), env=env, check=True,
                               timeout=TIMEOUT)
                time.sleep(2)
            jar = os.path.join(mods, os.path.basename(args.jar))
            deadline = time.monotonic() + TIMEOUT
            while not (os.path.exists(jar) and os.path.getsize(jar) == os.path.getsize(args.jar)):
                if time.monotonic() > deadline or process.poll() is not None:
                    picture = os.path.join(os.path.dirname(args.work.rstrip("/")), "halcyon-window-install-failed.xwd")
                    shutil.copyfile(args.framebuffer, picture)
                    return {"error": "the install did not finish (the screen is in %s)" % picture}
                time.sleep(0.05)
            time.sleep(1)  # the done screen
            return {"peak_mib": peak_kib(process.pid) / 1024, "peak_before_install_mib": before}
        finally:
            stop(process)
    finally:
        stop(server)


def measure(args):
    env = dict(os.environ, DISPLAY=args.display)
    env.pop("WAYLAND_DISPLAY", None)
    screen = Screen(args.framebuffer)
    runs, idle = args.runs, args.idle
    shot = os.path.join(args.work, "shot.png")
    results = {}
    for what in args.what.split(","):
        if what == "swing":
            results[what] = window_runs(screen, args.java + ["-cp", args.work, "SwingWindow"], runs, idle, env)
        elif what == "bare-default":
            results[what] = window_runs(screen, [args.bare], runs, idle, env)
        elif what == "bare-software":
            results[what] = window_runs(screen, [args.bare, "--software"], runs, idle, env)
        elif what == "installer":
            results[what] = window_runs(screen, [args.installer], runs, idle, env)
        elif what == "installer-gl":
            results[what] = window_runs(screen, [args.installer], runs, 0, dict(env, SDL_RENDER_DRIVER="opengl"))
        elif what == "bare-offscreen":
            results[what] = one_frame_runs([args.bare, "--offscreen", shot], runs)
        elif what == "bare-offscreen-accelerated":
            results[what] = one_frame_runs([args.bare, "--offscreen", shot, "--accelerated-framebuffer"], runs)
        elif what == "screenshot":
            results[what] = one_frame_runs([args.installer, "--screenshot", shot], runs)
        elif what == "install":
            results[what] = install_run(screen, args, env)
        else:
            sys.exit("unknown measurement " + what)
        print("  %-28s %s" % (what, json.dumps(results[what])), file=sys.stderr)
    with open(args.out, "w") as f:
        json.dump(results, f)


def report(files):
    r = {}
    for path in files:
        with open(path) as f:
            r.update(json.load(f))

    def get(name, key):
        return r.get(name, {}).get(key)

    def cell(value, unit):
        return "%7.1f %-3s" % (value, unit) if value is not None else "%11s" % "-"

    def ratio(value, anchor):
        return "%6.2fx" % (value / anchor) if value is not None and anchor else "%7s" % "-"

    print("window side by side (medians of the runs; ratios against the anchors of this run)")
    print("%-40s %11s %11s %11s" % ("", "first frame", "idle CPU", "peak mem"))
    names = [("swing", "Swing window"), ("bare-default", "bare SDL+ImGui, default renderer"),
             ("bare-software", "bare SDL+ImGui, software"), ("installer", "installer window"),
             ("installer-gl", "installer window, SDL_RENDER_DRIVER=opengl")]
    for name, label in names:
        if name in r:
            print("%-40s %s %s %s" % (label, cell(get(name, "first_frame_ms"), "ms"),
                                      cell(get(name, "idle_cpu_percent"), "%"), cell(get(name, "peak_mib"), "MiB")))
    for name, label in [("bare-offscreen", "bare offscreen one frame"),
                        ("bare-offscreen-accelerated", "bare offscreen, accelerated framebuffer"),
                        ("screenshot", "installer screenshot mode")]:
        if name in r:
            print("%-40s %s %11s %s" % (label, cell(get(name, "run_ms"), "ms"), "", cell(get(name, "peak_mib"), "MiB")))
    if get("install", "error"):
        print("installer window installing the sample: " + get("install", "error"))
    elif "install" in r:
        print("%-40s %11s %11s %s" % ("installer window installing the sample", "", "", cell(get("install", "peak_mib"), "MiB")))
    print()
    swing_ms = get("swing", "first_frame_ms")
    inst_ms = get("installer", "first_frame_ms")
    print("installer first frame / Swing:            %s  (goal at most 0.33x)" % ratio(inst_ms, swing_ms))
    print("installer first frame / bare software:    %s" % ratio(inst_ms, get("bare-software", "first_frame_ms")))
    print("installer idle CPU:                       %s  (goal at most 1 %% of one core)"
          % cell(get("installer", "idle_cpu_percent"), "%"))
    print("screenshot mode / bare offscreen:         %s  (goal at most 2x)"
          % ratio(get("screenshot", "run_ms"), get("bare-offscreen", "run_ms")))
    print("screenshot mode peak memory:              %s  (goal at most 40 MiB)" % cell(get("screenshot", "peak_mib"), "MiB"))
    print("install peak memory / Swing peak memory:  %s  (%s against %s)"
          % (ratio(get("install", "peak_mib"), get("swing", "peak_mib")), cell(get("install", "peak_mib"), "MiB").strip(),
             cell(get("swing", "peak_mib"), "MiB").strip()))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    m = sub.add_parser("measure")
    m.add_argument("--what", required=True, help="comma-separated: swing, bare-default, bare-software, installer, "
                   "installer-gl, bare-offscreen, bare-offscreen-accelerated, screenshot, install")
    m.add_argument("--out", required=True)
    m.add_argument("--work", required=True, help="a scratch folder (holds SwingWindow.class for swing)")
    m.add_argument("--display", required=True)
    m.add_argument("--framebuffer", required=True, help="Xvfb's screen file under its -fbdir")
    m.add_argument("--runs", type=int, default=5)
    m.add_argument("--idle", type=float, default=10, help="seconds of idle CPU measurement")
    m.add_argument("--installer")
    m.add_argument("--bare")
    m.add_argument("--java", nargs="+", default=["java"])
    m.add_argument("--jar", help="the sample release jar")
    m.add_argument("--release-server")
    m.add_argument("--keys-to-folder", default="Tab,Tab,Tab,Tab,Tab,Tab,Return")
    m.add_argument("--keys-to-install", default="Tab,Tab,Return")
    r = sub.add_parser("report")
    r.add_argument("files", nargs="+")
    args = parser.parse_args()
    if args.command == "measure":
        measure(args)
    else:
        report(args.files)


if __name__ == "__main__":
    main()
