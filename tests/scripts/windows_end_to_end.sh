#!/usr/bin/env bash
# Headless installs by the Windows program under Wine against the loopback
# release server (and, for the test variant, the Fabric meta stand-in on its
# fixed port): a plain folder, the Minecraft Launcher (and its refusal while a
# process holds the launcher's named mutex), a Prism instance where a
# Windows-written prismlauncher.cfg points, and a CurseForge pack. The
# downloads go through WinHTTP, the files through the safe writer, the
# folders are given and echoed as Windows paths.
# Usage: windows_end_to_end.sh PROGRAM.exe TESTHOST.exe HOLD_MUTEX.exe SAMPLE.jar SOURCE_DIR META_PORT
set -u
exe=$1 testhost=$2 holder=$3 jar=$4 src=$5 meta_port=$6
work=$(mktemp -d /tmp/halcyon-wine-e2e.XXXXXX)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  printf 'FAILED: %s\n' "$*" >&2
  exit 1
}
# The Windows form of a folder here: drive Z: is the machine's root.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
# Starts a program that prints "PORT n" (or READY) on its first line; sets $started.
start() {
  local out=$1 ready=$2
  shift 2
  "$@" >"$out" 2>"$out.log" &
  pids+=($!)
  for _ in $(seq 300); do
    if tr -d '\r' <"$out" | grep -q "^$ready"; then
      started=$(tr -d '\r' <"$out" | sed -n "s/^$ready//p" | head -n 1)
      return 0
    fi
    sleep 0.1
  done
  fail "$* did not start: $(cat "$out.log")"
}
# Runs an install; its exit code in $code, stdout (LF lines) in $work/out, stderr in $work/err.
run_installer() {
  wine "$@" >"$work/out" 2>"$work/err"
  code=$?
  # The C runtime writes text-mode lines: CRLF.
  sed -i 's/\r$//' "$work/out" "$work/err"
}
# Every file under a folder with its digest, to show nothing changed.
snapshot() { (cd "$1" && find . -print0 | sort -z | xargs -0 sha256sum 2>/dev/null; find . | sort); }

start "$work/port" 'PORT ' python3 "$src/tests/servers/release_server.py" --port 0 --jar "$jar"
list="http://127.0.0.1:$started/v1/downloads.json"
start "$work/meta" 'PORT ' python3 "$src/tests/servers/fabric_meta.py" --port "$meta_port"
want=$(sha256sum "$jar" | cut -c1-64)
steps_done() { printf '  done: %s\n' "Read the release list" "Download HALCYON 1.0.3" "Check the file" "$@"; }

# Into a plain folder: the jar lands whole; the folder is echoed as given.
run_installer "$exe" --manifest-url "$list" --install-to folder --folder "Z:$work/mods"
[ "$code" = 0 ] || fail "folder install exited with $code: $(cat "$work/err")"
head -n 1 "$work/out" | grep -qxF "Installing HALCYON 1.0.3 (halcyon-1.0.3.jar) into Z:$work/mods" ||
  fail "folder install said: $(cat "$work/out")"
tail -n 1 "$work/out" | grep -qx 'Installed.' || fail "folder install ended with: $(tail -n 1 "$work/out")"
[ "$(sha256sum "$work/mods/halcyon-1.0.3.jar" | cut -c1-64)" = "$want" ] || fail "the installed jar differs"
echo "folder install: ok"

# The Minecraft Launcher: the loader's profile from the stand-in, the jar in
# the installation's own game folder, the entry added beside the player's.
mc=$work/minecraft
mkdir -p "$mc"
profiles='{
    "profiles": {
        "c01d": {"name": "Créatif 1.20.1", "type": "custom", "lastVersionId": "1.20.1"}
    },
    "settings": {"locale": "fr-fr"},
    "version": 3
}'
printf '%s' "$profiles" >"$mc/launcher_profiles.json"
id=fabric-loader-0.16.14-1.21.11
run_installer "$testhost" --manifest-url "$list" --install-to minecraft --folder "$(winpath "$mc")"
[ "$code" = 0 ] || fail "Minecraft Launcher install exited with $code: $(cat "$work/err")"
expected="Installing HALCYON 1.0.3 (halcyon-1.0.3.jar) into $(winpath "$mc")
$(steps_done "Set up Fabric Loader" "Add HALCYON to the mods folder" "Create the HALCYON installation")
Installed."
[ "$(cat "$work/out")" = "$expected" ] || fail "Minecraft Launcher install said: $(cat "$work/out")"
[ "$(sha256sum "$mc/halcyon/mods/halcyon-1.0.3.jar" | cut -c1-64)" = "$want" ] || fail "the jar in halcyon/mods differs"
curl -s "http://127.0.0.1:$meta_port/v2/versions/loader/1.21.11/0.16.14/profile/json" >"$work/profile.json"
cmp -s "$work/profile.json" "$mc/versions/$id/$id.json" || fail "the loader profile is not the stand-in's body"
[ "$(cat "$mc/launcher_profiles.json.halcyon-backup")" = "$profiles" ] || fail "the backup is not the player's list"
python3 - "$mc/launcher_profiles.json" "$(winpath "$mc")\\halcyon" "$id" <<'PY' || fail "launcher_profiles.json: see above"
import json, sys
document = json.load(open(sys.argv[1], encoding="utf-8"))
entry = document["profiles"]["halcyon"]
assert document["profiles"]["c01d"]["name"] == "Créatif 1.20.1", document
assert document["settings"] == {"locale": "fr-fr"}, document
assert entry["gameDir"] == sys.argv[2], entry["gameDir"]
assert entry["lastVersionId"] == sys.argv[3] and entry["name"] == "HALCYON", entry
PY
echo "Minecraft Launcher install: ok"

# While a process holds the launcher's named mutex the install refuses and
# changes nothing.
open=$work/minecraft-open
mkdir -p "$open"
printf '%s' "$profiles" >"$open/launcher_profiles.json"
start "$work/holder" HELD wine "$holder" MojangLauncher 60
before=$(snapshot "$open")
run_installer "$testhost" --manifest-url "$list" --install-to minecraft --folder "$(winpath "$open")"
[ "$code" = 1 ] || fail "the install beside an open launcher exited with $code"
[ "$(cat "$work/err")" = "Failed: The Minecraft Launcher is open. Close it, then install again: it rewrites its list of installations when it closes, which would remove HALCYON's." ] ||
  fail "the install beside an open launcher said: $(cat "$work/err")"
[ "$(snapshot "$open")" = "$before" ] || fail "the install beside an open launcher changed the folder"
echo "refused while the launcher's mutex is held: ok"

# Prism Launcher: prismlauncher.cfg as Prism writes it on Windows (the value
# quoted, its backslashes doubled, since it holds a space).
prism=$work/prism
instances="$work/My Games"
mkdir -p "$prism"
dir=$(winpath "$instances")
printf '[General]\r\nInstanceDir="%s"\r\nLanguage=fr\r\n' "${dir//\\/\\\\}" >"$prism/prismlauncher.cfg"
run_installer "$testhost" --manifest-url "$list" --install-to prism --folder "$(winpath "$prism")"
[ "$code" = 0 ] || fail "Prism install exited with $code: $(cat "$work/err")"
tail -n 1 "$work/out" | grep -qx 'Installed.' || fail "Prism install said: $(cat "$work/out")"
[ "$(cd "$instances" && find . -type f | sort | tr '\n' ' ')" = "./HALCYON/instance.cfg ./HALCYON/minecraft/mods/halcyon-1.0.3.jar ./HALCYON/mmc-pack.json " ] ||
  fail "the instance holds: $(cd "$instances" && find . | sort)"
[ "$(sha256sum "$instances/HALCYON/minecraft/mods/halcyon-1.0.3.jar" | cut -c1-64)" = "$want" ] || fail "the instance's jar differs"
python3 -c 'import json,sys; c={x["uid"]: x["version"] for x in json.load(open(sys.argv[1]))["components"]}; assert c["net.fabricmc.fabric-loader"]=="0.16.14" and c["net.minecraft"]=="1.21.11", c' \
  "$instances/HALCYON/mmc-pack.json" || fail "mmc-pack.json: see above"
echo "Prism instance: ok"

# A CurseForge pack in the downloads folder: a valid archive with the jar.
downloads=$work/downloads
mkdir -p "$downloads"
run_installer "$testhost" --manifest-url "$list" --install-to curseforge --folder "$(winpath "$downloads")"
[ "$code" = 0 ] || fail "pack install exited with $code: $(cat "$work/err")"
grep -qxF "Profile package: $(winpath "$downloads")\\HALCYON-1.0.3-curseforge.zip" "$work/out" ||
  fail "pack install said: $(cat "$work/out")"
python3 - "$downloads/HALCYON-1.0.3-curseforge.zip" "$want" <<'PY' || fail "the pack: see above"
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    assert z.namelist() == ["manifest.json", "overrides/mods/halcyon-1.0.3.jar"], z.namelist()
    assert json.loads(z.read("manifest.json"))["minecraft"]["version"] == "1.21.11"
    assert hashlib.sha256(z.read("overrides/mods/halcyon-1.0.3.jar")).hexdigest() == sys.argv[2]
PY
echo "CurseForge pack: ok"
