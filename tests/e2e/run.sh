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

# The version of the program under test and of the update test build that
# follows it, as the build made them.
version=${TAVLIN_E2E_VERSION:?the version under test is not set}
next_version=${TAVLIN_E2E_NEXT_VERSION:?the version of the next test build is not set}

winpath() { printf 'Z:%s' "${1//\//\\}"; }
export TAVLIN_DATA; TAVLIN_DATA=$(winpath "$dir/data")
export TAVLIN_TRACE; TAVLIN_TRACE=$(winpath "$dir/trace.txt")

# Starts $1 processes that keep every core they get busy; their ids are in
# $busy_pids. They end with the case, or on their own after 300 s; they hold
# no output of the case open.
busy_pids=""
start_busy() {
  local until=$((SECONDS + 300))
  for _ in $(seq "$1"); do
    (while [ "$SECONDS" -lt "$until" ]; do :; done) >/dev/null 2>&1 &
    busy_pids="$busy_pids $!"
  done
}
stop_busy() {
  for p in $busy_pids; do kill "$p" 2>/dev/null || true; done
  busy_pids=""
}

display_pid=""
cleanup() {
  stop_busy
  # NOTE: a Wine server ended after a monitor was turned off crashes and
  # leaves its services running (holding the case's output open); with the
  # monitor back it ends cleanly.
  if [ -n "$second_monitor_mode" ]; then
    xrandr --output DUMMY1 --mode "m$second_monitor_mode" "--$second_monitor_where" DUMMY0 >/dev/null 2>&1 || true
    sleep 1
  fi
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$display_pid" ] && kill "$display_pid" >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# A private display: the X server picks a free number and writes it to fd 3.
exec 3> "$dir/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
display_pid=$!
for _ in $(seq 50); do [ -s "$dir/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$dir/display")"
exec 3>&-


fail() { echo "FAIL [$case_name]: $*" >&2; [ -f "$dir/trace.txt" ] && tail -n 20 "$dir/trace.txt" >&2; exit 1; }
probe() { wine "$probe_exe" "$@"; }

# Starts tavlin.exe in the background; its pid is in $tavlin_pid.
start_tavlin() {
  wine "$exe" "$@" >>"$dir/tavlin.log" 2>&1 &
  tavlin_pid=$!
}

# Waiting. A case that waits for a state to change polls it with poll or
# wait_until; a plain sleep only lets time pass (an age, a timer that must not
# fire, a pointer held still).

# Runs "$@" every $poll_step seconds (0.1 unless a caller sets it) until it
# succeeds; false once $1 seconds (decimals allowed) have passed without success.
poll_step=0.1
poll() {
  local limit_ms now end
  limit_ms=$(awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }')
  shift
  end=$(( $(date +%s%N) / 1000000 + limit_ms ))
  while :; do
    "$@" && return 0
    now=$(( $(date +%s%N) / 1000000 ))
    [ "$now" -lt "$end" ] || return 1
    sleep "$poll_step"
  done
}

# As poll, but fails the case with the text $2 when $1 seconds pass.
wait_until() {
  local limit=$1 what=$2
  shift 2
  poll "$limit" "$@" || fail "$what (waited ${limit} s)"
}

# Lines of the trace file that contain $1.
trace_count() { grep -c -- "$1" "$dir/trace.txt" 2>/dev/null || true; }
has_trace() { local n; n=$(trace_count "$1"); [ "${n:-0}" -ge "${2:-1}" ]; }

# Waits up to $2 seconds for ${3:-1} lines of the trace that contain $1.
wait_trace() { poll "$2" has_trace "$1" "${3:-1}"; }

process_ended() { ! kill -0 "$1" 2>/dev/null; }

# Waits for a background process to end; fails after $2 seconds. Its exit code is in $exit_code.
wait_exit() {
  wait_until "$2" "process $1 still running" process_ended "$1"
  set +e; wait "$1"; exit_code=$?; set -e
}

wait_file() { wait_until "$2" "no file $1" test -e "$1"; }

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

# True when file $1 holds at least $2 non-empty lines (the probe writes one
# line for each helper window it opened).
has_lines() { [ "$(tr -d '\r' < "$1" 2>/dev/null | grep -c .)" -ge "$2" ]; }

# The visible cat windows, one "TavlinCat x y w h" line each.
cat_windows() { probe windows | grep TavlinCat | tr -d '\r'; }

# "x y w h" of the first visible window of class $1, or nothing.
window_rect() { probe windows | tr -d '\r' | awk -v c="$1" '$1 == c { print $2, $3, $4, $5; exit }'; }

# True when every cat window stands on the bottom of the screen (the work
# area of Xvfb); the windows are in $cats.
cats_on_floor() {
  cats=$(cat_windows)
  [ -n "$cats" ] && printf '%s\n' "$cats" | awk '{ if ($3 + $5 < 1070 || $3 + $5 > 1090) exit 1 }'
}

# The text of the open message boxes; true when there is one. The text is in $dialog.
dialog_shown() { dialog=$(probe dialogs | tr -d '\r'); [ -n "$dialog" ]; }

# The text of the open message boxes, waiting up to $1 seconds for one.
dialog_text_within() { dialog=""; poll "$1" dialog_shown || true; printf '%s' "$dialog"; }

# True when save.json's time of saving is no longer $1.
saved_other_than() { [ "$(json_value "$dir/data/save.json" saved_unix)" != "$1" ]; }

# Whether save.json holds the text $1; wait_saved waits up to $2 seconds for it.
saved_has() { grep -qF -- "$1" "$dir/data/save.json" 2>/dev/null; }
saved_lacks() { ! saved_has "$1"; }
wait_saved() { poll "$2" saved_has "$1"; }

no_windows_of() { [ "$(probe count "$1" | tr -d '\r')" = 0 ]; }

# The title of the open window of class $1, waiting up to 10 s for it to
# differ from $2 (empty: for any title).
title_other_than() { title=""; poll 10 title_differs "$1" "$2" || true; printf '%s' "$title"; }
title_differs() {
  title=$(probe title "$1" | tr -d '\r') || title=""
  [ -n "$title" ] && [ "$title" != "$2" ]
}

# The visible bubble window, "x y w h", or nothing.
note_window() { window_rect TavlinNote; }

# True while the bubble shows; its place is in $note.
note_shown() { note=$(note_window); [ -n "$note" ]; }
note_gone() { ! note_shown; }

# Waits up to $1 seconds for the bubble; its place is in $note.
wait_note() { poll "$1" note_shown; }

# True when the bubble shows at the same place 0.3 s apart; its place is in $note.
note_still() { local was; note_shown || return 1; was=$note; sleep 0.3; note_shown && [ "$note" = "$was" ]; }

# Waits up to $1 seconds for the bubble to go.
wait_no_note() { poll "$1" note_gone; }

count_cats() { grep -c '"breed": ' "$1" || true; }

# ---- two monitors ----------------------------------------------------------
# use_two_monitors WHERE MODE
# Gives the case two monitors: the first (DUMMY0) of 1280x800 at 0,0 and a
# second (DUMMY1) of MODE (1024x768, 1280x1024, 800x600 or 1280x800) WHERE
# the first stands: right-of, left-of, above or below (as xrandr says it).
# Both report 96 DPI, and Windows gives each a work area as large as the
# monitor (no taskbar), so the floors are their bottoms.
#   use_two_monitors right-of 1024x768   # floors at 800 (x 0..1280) and 768 (x 1280..2304)
#   use_two_monitors left-of 1024x768    # the second monitor at x -1024..0
# Call it first in the case, before any Wine program runs: Wine takes up the
# layout when its server starts, so the case's virtual display is replaced
# by an Xorg server with the dummy driver (Xvfb would put every head at 0,0
# for Wine) on a free display number of its own, and the call returns once a
# Windows program sees both monitors. Their work areas are then in
# $monitors, one "left top right bottom" line each, in Windows' order.
# second_monitor_off takes DUMMY1 away as unplugging it would (Wine sends no
# display-change message for it); second_monitor_on brings it back.
second_monitor_where="" second_monitor_mode=""
use_two_monitors() {
  second_monitor_where=$1 second_monitor_mode=$2
  local modeline
  modeline=$(monitor_modeline "$2") || fail "no mode $2 for the second monitor"
  [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null && wait "$display_pid" 2>/dev/null || true
  display_pid=""
  mkdir -p "$dir/xorg.conf.d"
  cat > "$dir/xorg.conf" <<'END'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Monitor"
  Identifier "Mon0"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1280x800" 83.50 1280 1352 1480 1680 800 803 809 831 -hsync +vsync
EndSection
Section "Device"
  Identifier "Dev0"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Screen"
  Identifier "Screen0"
  Device "Dev0"
  Monitor "Mon0"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1280x800"
    Virtual 4096 2048
  EndSubSection
EndSection
Section "ServerLayout"
  Identifier "Layout"
  Screen 0 "Screen0" 0 0
EndSection
END
  : > "$dir/display"
  exec 3> "$dir/display"
  Xorg -displayfd 3 -config "$dir/xorg.conf" -configdir "$dir/xorg.conf.d" -noreset -nolisten tcp \
    -logfile "$dir/xorg.log" >/dev/null 2>&1 &
  display_pid=$!
  exec 3>&-
  poll 20 test -s "$dir/display" || fail "Xorg did not start (see $dir/xorg.log)"
  export DISPLAY=":$(head -n1 "$dir/display")"
  # shellcheck disable=SC2086
  xrandr --newmode "m$2" $modeline || fail "xrandr did not take the mode $2"
  xrandr --addmode DUMMY1 "m$2" || fail "xrandr could not give DUMMY1 the mode $2"
  second_monitor_on
  xrandr --listmonitors > "$dir/xrandr.txt"
  grep -q 'DUMMY1' "$dir/xrandr.txt" || fail "the X server shows one monitor: $(cat "$dir/xrandr.txt")"
  # NOTE: the first Wine server on a new layout may still hold the monitors
  # the prefix was booted with; once it has ended by itself (killing it
  # would leave its services behind), the next one takes the layout up.
  for _ in 1 2 3; do
    monitors=$(probe monitors | tr -d '\r' | awk '{ print $2, $3, $4, $5 }')
    printf '%s\n--\n' "$monitors" >> "$dir/monitors-seen.txt"
    [ "$(printf '%s\n' "$monitors" | grep -c .)" -eq 2 ] && return 0
    timeout 60 wineserver -w >/dev/null 2>&1 || true
  done
  fail "Windows programs see these monitors: $monitors"
}

# The xrandr timings of the modes the second monitor may have.
monitor_modeline() {
  case $1 in
    1024x768) echo 63.50 1024 1072 1176 1328 768 771 775 798 -hsync +vsync ;;
    1280x1024) echo 109.00 1280 1368 1496 1712 1024 1027 1034 1063 -hsync +vsync ;;
    800x600) echo 38.25 800 832 912 1024 600 603 607 624 -hsync +vsync ;;
    1280x800) echo 83.50 1280 1352 1480 1680 800 803 809 831 -hsync +vsync ;;
    *) return 1 ;;
  esac
}

second_monitor_on() {
  xrandr --output DUMMY1 --mode "m$second_monitor_mode" "--$second_monitor_where" DUMMY0 ||
    fail "xrandr could not place DUMMY1 $second_monitor_where DUMMY0"
}
second_monitor_off() { xrandr --output DUMMY1 --off || fail "xrandr could not turn DUMMY1 off"; }

for cases in "$(dirname "$0")"/cases*.sh; do source "$cases"; done
# NOTE: an error in an expansion (a bad $(( )), say) does not trip set -e: bash
# abandons the whole command it is in and goes on with the next one, so a case
# cut short that way would pass. Only a case that ran to its end sets the mark.
case_ran_to_its_end=""
run_case() { "case_$case_name"; case_ran_to_its_end=yes; }
run_case
[ -n "$case_ran_to_its_end" ] || fail "the case stopped before its end (an error in an expansion, see above)"
echo "ok [$case_name]"
