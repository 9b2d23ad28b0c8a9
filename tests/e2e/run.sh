#!/usr/bin/env bash
# Runs one end-to-end case: the real tavlin.exe under Wine on its own virtual
# display, with its own data folder and trace file.
#   run.sh CASE TAVLIN_EXE PROBE_EXE WORK_DIR
set -euo pipefail
case_name=$1 exe=$2 probe_exe=$3 work=$4

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
dir="$work/$case_name"
rm -rf "$dir"
mkdir -p "$dir/data"

# Each case runs in a copy of one booted prefix, so cases can run side by side
# and each can end its own Wine server. The first case to need it boots it.
template="$work/prefix-template"
mkdir -p "$work"
(
  flock 9
  if [ ! -f "$template/system.reg" ]; then
    rm -rf "$template"
    mkdir -p "$template"
    WINEPREFIX="$template" wineboot -i >/dev/null 2>&1 || true
    WINEPREFIX="$template" wineserver -w >/dev/null 2>&1 || true
  fi
) 9>"$work/prefix-template.lock"
export WINEPREFIX="$dir/prefix"
cp -a "$template" "$WINEPREFIX"

winpath() { printf 'Z:%s' "${1//\//\\}"; }
export TAVLIN_DATA; TAVLIN_DATA=$(winpath "$dir/data")
export TAVLIN_TRACE; TAVLIN_TRACE=$(winpath "$dir/trace.txt")

xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# A private display: Xvfb picks a free number and writes it to fd 3.
exec 3> "$dir/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$dir/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$dir/display")"


fail() { echo "FAIL [$case_name]: $*" >&2; [ -f "$dir/trace.txt" ] && tail -n 20 "$dir/trace.txt" >&2; exit 1; }
probe() { wine "$probe_exe" "$@"; }

# Starts tavlin.exe in the background; its pid is in $tavlin_pid.
start_tavlin() {
  wine "$exe" "$@" >>"$dir/tavlin.log" 2>&1 &
  tavlin_pid=$!
}

# Waits for a background process to end; fails after $2 seconds. Its exit code is in $exit_code.
wait_exit() {
  local pid=$1 limit=$2
  for _ in $(seq $((limit * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      set +e; wait "$pid"; exit_code=$?; set -e
      return 0
    fi
    sleep 0.1
  done
  fail "process $pid still running after ${limit}s"
}

wait_file() {
  for _ in $(seq $(($2 * 10))); do [ -e "$1" ] && return 0; sleep 0.1; done
  fail "no file $1 after ${2}s"
}

wait_host() { probe wait-window TavlinHost 60000 || fail "the host window never appeared"; }

quit_tavlin() {
  probe post-command 99 || fail "could not post the quit command"
  wait_exit "$tavlin_pid" 60
  [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
}

# The value of the first "key": value pair in a JSON file, as text.
json_value() { grep -m1 -o "\"$2\": [^,]*" "$1" | sed 's/^[^:]*: //'; }

# "x y w h" of the window in which Wine shows the notification area where
# the display has none; empty while there is none.
wine_tray_window() {
  xwininfo -name "Wine System Tray" 2>/dev/null | awk '/Absolute upper-left X/ {x = $4}
    /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2} END {if (w) print x, y, w, h}'
}

count_cats() { grep -c '"breed": ' "$1" || true; }

for cases in "$(dirname "$0")"/cases*.sh; do source "$cases"; done
"case_$case_name"
echo "ok [$case_name]"
