#!/usr/bin/env bash
# Which window-system calls the program makes per tick at rest: tavlin.exe
# under Wine's relay and server traces on a virtual display, with 1 cat going
# about and with 6 cats asleep, SECS seconds each (default 30). Prints per
# tick (a tick reads the last-input time once) the calls the executable's
# own thread makes into user32, gdi32, dwmapi, shell32, shcore and winmm, and
# the requests that thread sends to wineserver. Calls of its other threads
# are counted apart: on the update check's thread, a minute after the start,
# crypt32 reads its names of object identifiers with LoadStringW (about 150
# calls, once). The traces slow the program down: the counts per
# tick are what they show, not the time. A benchmark to read, not a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-30}
[ -n "${TAVLIN_EXE:-}" ] || "$root/scripts/build.sh" windows >/dev/null
exe=${TAVLIN_EXE:-"$root/build/windows/app/tavlin.exe"}
probe=${TAVLIN_PROBE:-"$root/build/windows/tests/e2e/tavlin_probe.exe"}
export WINEPREFIX="$root/build/windows/calls-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
. "$root/scripts/wine-rest.sh"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  # The relay trace: only the calls the executable makes itself.
  wine reg add 'HKCU\Software\Wine\Debug' /v RelayFromInclude /t REG_SZ /d 'tavlin;tavlin.exe' /f >/dev/null 2>&1
  wineserver -w
fi

run() {  # label cats asleep settle
  local data="$work/data-$2-$3"
  mkdir -p "$data"
  adopt "$2" "$data" "$3"
  export TAVLIN_DATA="Z:${data//\//\\}"
  : > "$work/calls.txt"
  : > "$work/requests.txt"
  # The traces run for the whole run; the lines of the settling time are cut
  # off below. Kept: the executable's calls, and every request wineserver
  # is sent (a server started with -d1 prints them).
  wineserver -k 2>/dev/null || true
  wineserver -w
  wineserver -f -p0 -d1 >/dev/null 2> >(grep --line-buffered -aE '^[0-9a-f]{4}: [a-z_]+\( ' \
      > "$work/requests.txt") &
  local server=$!
  for _ in $(seq 50); do [ -s "$work/requests.txt" ] && break; sleep 0.1; done
  WINEDEBUG=+relay wine "$exe" 2> >(grep --line-buffered -aE \
      '^[0-9a-f]{4}:Call (user32|gdi32|dwmapi|shell32|shcore|winmm)\.' > "$work/calls.txt") >/dev/null &
  local runner=$!
  wine "$probe" wait-window TavlinHost 120000 >/dev/null
  sleep "$4"
  local from to rfrom rto
  from=$(wc -l < "$work/calls.txt"); rfrom=$(wc -l < "$work/requests.txt")
  sleep "$secs"
  to=$(wc -l < "$work/calls.txt"); rto=$(wc -l < "$work/requests.txt")
  wine "$probe" post-command 99 >/dev/null
  wait "$runner" || true
  wineserver -k 2>/dev/null || true
  wait "$server" || true
  { sed -n "$((from + 1)),${to}p" "$work/calls.txt"; sed -n "$((rfrom + 1)),${rto}p" "$work/requests.txt"; } \
    > "$work/window.txt"
  echo "== $1: over ${secs} s"
  awk -v secs="$secs" '
    # The program'"'"'s own thread is the one that reads the last-input time.
    / get_last_input_time\(/ { reads[substr($0, 1, 4)]++ }
    { lines[NR] = $0 }
    END {
      for (t in reads) if (reads[t] > best) { best = reads[t]; main = t }
      if (!best) { print "no ticks"; exit }
      for (i = 1; i <= NR; i++) {
        l = lines[i]; tid = substr(l, 1, 4)
        if (l ~ /^....:Call /) {
          f = l; sub(/^....:Call /, "", f); sub(/\(.*/, "", f)
          if (tid != main) { others++; continue }
          calls[f]++; ncalls++
          if (f == "user32.GetLastInputInfo") ticks++
        } else {
          r = l; sub(/^....: /, "", r); sub(/\(.*/, "", r)
          all++
          if (tid == main) { mine[r]++; nmine++ }
        }
      }
      printf "ticks %d (%.2f a second)\n", ticks, ticks / secs
      printf "calls of the program per tick: %.1f\n", ncalls / ticks
      for (f in calls) printf "  %7.2f %s\n", calls[f] / ticks, f | "sort -rn"
      close("sort -rn")
      printf "calls of its other threads: %d\n", others
      printf "requests to wineserver per tick from the program: %.1f (all processes: %.1f a second)\n", nmine / ticks, all / secs
      for (r in mine) if (mine[r] / ticks >= 0.05) printf "  %7.2f %s\n", mine[r] / ticks, r | "sort -rn"
      close("sort -rn")
    }' "$work/window.txt"
}

run "1 cat" 1 awake 20
run "6 cats asleep" 6 asleep 60
