#!/usr/bin/env bash
# How much a resting household costs the machine: starts tavlin.exe under
# Wine on a virtual display with 1 and with 6 cats for SECS seconds each
# (default 120) and prints the CPU time of the program and of wineserver, the
# ticks run and the resident memory. A benchmark to read, not a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-120}
"$root/scripts/build.sh" windows >/dev/null
exe="$root/build/windows/app/tavlin.exe"
probe="$root/build/windows/tests/e2e/tavlin_probe.exe"
work=$(mktemp -d)
export WINEPREFIX="$root/build/windows/bench-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1 || true

cpu_secs() {  # user + system seconds of a pid
  awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat" 2>/dev/null || echo 0
}

printf '%-6s %10s %12s %8s %10s %8s\n' cats "tavlin cpu" "wineserver" ticks "ticks/s" "rss MB"
for cats in 1 6; do
  data="$work/data-$cats"
  mkdir -p "$data"
  export TAVLIN_DATA="Z:${data//\//\\}" TAVLIN_TRACE="Z:${work//\//\\}\\trace-$cats.txt"
  ids=$(printf 'tabby,black,grey,calico,siamese,tuxedo' | cut -d, -f1-"$cats")
  wine "$exe" --adopt "$ids" >/dev/null 2>&1 &
  runner=$!
  wine "$probe" wait-window TavlinHost 60000 >/dev/null
  sleep 5  # let the cats land
  # The Windows process is the tavlin.exe process of this prefix with the most
  # memory (the wine launcher holds the same name; other Wine programs on the
  # machine, such as end-to-end runs, have prefixes of their own).
  pid=$(for p in $(pgrep -f 'tavlin\.exe'); do
          { tr '\0' '\n' < "/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
          echo "$(awk '/VmRSS/ { print $2 }' "/proc/$p/status" 2>/dev/null || echo 0) $p"; done |
        sort -n | tail -n1 | awk '{ print $2 }')
  server=$(for p in $(pgrep -f 'wineserver'); do
             { tr '\0' '\n' < "/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$p"
           done | head -n1 || true)
  t0=$(cpu_secs "$pid"); s0=$(cpu_secs "$server")
  sleep "$secs"
  t1=$(cpu_secs "$pid"); s1=$(cpu_secs "$server")
  rss=$(awk '/VmRSS/ { print $2 / 1024 }' "/proc/$pid/status")
  # "<secs> autosave after <n> ticks": the tick rate up to the last autosave.
  rate=$(grep 'autosave after' "$work/trace-$cats.txt" | tail -n1 | awk '{ print $4 / $1 }')
  ticks=$(grep -o 'autosave after [0-9]*' "$work/trace-$cats.txt" | tail -n1 | awk '{ print $3 }')
  wine "$probe" post-command 99 >/dev/null
  wait "$runner" || true
  awk -v c="$cats" -v t0="$t0" -v t1="$t1" -v s0="$s0" -v s1="$s1" \
      -v k="${ticks:-0}" -v q="${rate:-0}" -v r="$rss" \
      'BEGIN { printf "%-6s %9.2fs %11.2fs %8d %10.2f %8.1f\n", c, t1 - t0, s1 - s0, k, q, r }'
done
awk -v d="$secs" 'BEGIN { printf "(CPU over %d s of rest; 1%% of one core is %.2f s)\n", d, d / 100 }'
