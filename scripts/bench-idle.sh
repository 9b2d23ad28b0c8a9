#!/usr/bin/env bash
# How much the program costs the machine at rest, against a floor: under Wine
# on a virtual display, for SECS seconds each (default 120),
#  - the floor: a bare layered 64 x 64 window moved and sent its picture 30
#    times a second (tests/e2e/floor.cpp), and the same window only moved;
#  - tavlin.exe with 1 and with 6 cats going about, and with 6 cats asleep;
# and prints the CPU of the process and of wineserver, the pictures sent to
# layered windows, the CPU per picture beside the floor's, the share of a core
# and the resident memory. A benchmark to read, not a test.
# TAVLIN_EXE runs another build of the program (an older one, to compare).
# Goal: per picture within 1.1 x the floor on every row.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-120}
"$root/scripts/build.sh" windows >/dev/null
exe=${TAVLIN_EXE:-"$root/build/windows/app/tavlin.exe"}
probe="$root/build/windows/tests/e2e/tavlin_probe.exe"
floor="$root/build/windows/tests/e2e/tavlin_floor.exe"
export WINEPREFIX="$root/build/windows/bench-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
. "$root/scripts/wine-rest.sh"
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1 || true

cpu_secs() {  # user + system seconds of a pid
  awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat" 2>/dev/null || echo 0
}
# The Windows process of that name with the most memory (the wine launcher
# holds the same name).
windows_pid() {
  for p in $(prefix_pids "$1"); do
    echo "$(awk '/VmRSS/ { print $2 }' "/proc/$p/status" 2>/dev/null || echo 0) $p"
  done | sort -n | tail -n1 | awk '{ print $2 }'
}
server_pid() { prefix_pids wineserver | head -n1; }
# "<secs> autosave after <n> ticks, <m> window pictures" (and the "quit
# after ..." line of the same form): seconds and pictures of the last one.
last_save() { grep 'window pictures' "$1" 2>/dev/null | tail -n1 | awk '{ print $1, $6 }'; }

# The first column is as wide as the longest row label (a tavlin row's label
# ends with how many of its cats were asleep, " (6 asleep)" at most).
label_width=0
for label in "floor: bare window" "floor: moves only" "tavlin, 1 cat" "tavlin, 6 cats" "tavlin, 6 cats asleep"; do
  [[ $label == tavlin* ]] && label="$label (6 asleep)"
  [ "${#label}" -gt "$label_width" ] && label_width=${#label}
done
printf '%-*s %9s %10s %9s %12s %8s %7s %7s\n' "$label_width" run "cpu" "wineserver" pictures "ms/picture" "x floor" \
  "% core" "rss MB"
row() {  # label cpu server pictures rss
  awk -v l="$1" -v t="$2" -v s="$3" -v n="$4" -v r="$5" -v d="$secs" -v f="${floor_ms:-0}" -v w="$label_width" 'BEGIN {
    per = n > 0 ? 1000 * (t + s) / n : 0
    ratio = (f > 0 && n > 0) ? sprintf("%.2f", per / f) : "-"
    printf "%-*s %8.2fs %9.2fs %9d %12.3f %8s %6.2f%% %7.1f\n", w, l, t, s, n, per, ratio, 100 * (t + s) / d, r }'
}

run_floor() {  # label [move]
  wine "$floor" "$((secs + 4))" ${2:-} > "$work/floor.txt" 2>/dev/null &
  local runner=$!
  wine "$probe" wait-window TavlinFloor 60000 >/dev/null
  sleep 2
  local pid server t0 s0 t1 s1 rss frames
  pid=$(windows_pid 'tavlin_floor\.exe'); server=$(server_pid)
  t0=$(cpu_secs "$pid"); s0=$(cpu_secs "$server")
  sleep "$secs"
  t1=$(cpu_secs "$pid"); s1=$(cpu_secs "$server")
  rss=$(awk '/VmRSS/ { print $2 / 1024 }' "/proc/$pid/status")
  wait "$runner" || true
  wait_gone 'tavlin_floor\.exe'
  frames=$(tr -d '\r' < "$work/floor.txt")
  # Pictures within the measured seconds, at the run's own rate.
  local sent
  sent=$(awk -v f="$frames" -v d="$secs" 'BEGIN { printf "%d", f * d / (d + 4) }')
  row "$1" "$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" \
      "$(awk -v a="$s0" -v b="$s1" 'BEGIN { print b - a }')" "$sent" "$rss"
  floor_cpu=$(awk -v a="$t0" -v b="$t1" -v c="$s0" -v e="$s1" 'BEGIN { print b - a + e - c }')
  floor_sent=$sent
}

run_tavlin() {  # label cats asleep settle
  local data="$work/data-$2-$3"
  mkdir -p "$data"
  adopt "$2" "$data" "$3"
  local trace="$work/trace-$2-$3.txt"
  export TAVLIN_DATA="Z:${data//\//\\}" TAVLIN_TRACE="Z:${trace//\//\\}"
  wine "$exe" >/dev/null 2>&1 &
  local runner=$!
  wine "$probe" wait-window TavlinHost 60000 >/dev/null
  sleep "$4"
  # The first update check, a minute after the start, loads its DLLs and
  # asks the update server: a cost of the start, not of rest, so the
  # measured seconds begin once it answered.
  for _ in $(seq 1200); do grep -q '^[0-9.]* update ' "$trace" 2>/dev/null && break; sleep 0.1; done
  local pid server t0 s0 t1 s1 rss first last
  pid=$(windows_pid 'tavlin\.exe'); server=$(server_pid)
  # Wait for an autosave line to start the picture count from.
  for _ in $(seq 300); do [ -n "$(last_save "$trace")" ] && break; sleep 0.1; done
  first=$(last_save "$trace")
  t0=$(cpu_secs "$pid"); s0=$(cpu_secs "$server")
  sleep "$secs"
  t1=$(cpu_secs "$pid"); s1=$(cpu_secs "$server")
  rss=$(awk '/VmRSS/ { print $2 / 1024 }' "/proc/$pid/status")
  # How many cats sleep: the action of each cat's last traced plan.
  local asleep
  asleep=$(awk '/ x=/ { a[$2] = $4 } END { n = 0; for (c in a) if (a[c] ~ /^Sleep/) ++n; print n }' "$trace")
  wine "$probe" post-command 99 >/dev/null
  wait "$runner" || true
  wait_gone 'tavlin\.exe'
  # Pictures at the rate from that autosave to the quit, which follows the
  # measured seconds at once, so a run of any length counts them.
  last=$(last_save "$trace")
  local sent
  sent=$(awk -v a="$first" -v b="$last" -v d="$secs" 'BEGIN {
    split(a, x, " "); split(b, y, " ")
    printf "%d", (y[1] > x[1]) ? (y[2] - x[2]) * d / (y[1] - x[1]) : 0 }')
  row "$1 ($asleep asleep)" "$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" \
      "$(awk -v a="$s0" -v b="$s1" 'BEGIN { print b - a }')" "$sent" "$rss"
}

floor_ms=0
run_floor "floor: bare window"
floor_ms=$(awk -v c="$floor_cpu" -v n="$floor_sent" 'BEGIN { print (n > 0 ? 1000 * c / n : 0) }')
run_floor "floor: moves only" move
run_tavlin "tavlin, 1 cat" 1 awake 5
run_tavlin "tavlin, 6 cats" 6 awake 5
run_tavlin "tavlin, 6 cats asleep" 6 asleep 40
awk -v d="$secs" 'BEGIN { printf "(CPU over %d s; 1%% of one core is %.2f s; x floor is the CPU per picture\n against the bare window'"'"'s, process and wineserver together)\n", d, d / 100 }'
