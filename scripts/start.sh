#!/usr/bin/env bash
# Installs what is missing, builds tavlin.exe and starts it under Wine: on
# your X display, or on a private virtual display when there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" windows
exe="$root/build/windows/app/tavlin.exe"

xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid"; } || true
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  fdfile=$(mktemp)
  exec 3> "$fdfile"
  # The display runs in a session of its own: Ctrl+C here, which the terminal
  # sends to every process of the script's group, must not end it under the
  # program before the program has saved. It ends when the script does.
  setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$fdfile" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
  echo "No X display: Tavlin runs on the virtual display $DISPLAY."
  echo "Take a screenshot with:  DISPLAY=$DISPLAY import -window root tavlin.png"
  echo "Its tray icon sits in Wine's tray window at the top left. Open the menu and quit with:"
  echo "  DISPLAY=$DISPLAY xdotool mousemove 13 32 sleep 0.3 mousedown 3 sleep 0.1 mouseup 3 sleep 0.5 key Up Return"
  # With no window manager on the display, Wine manages no windows itself
  # (else it waits for one each time an active window hides). A prefix of
  # its own keeps this apart from runs on a desktop.
  export TAVLIN_WINEPREFIX="$root/build/windows/wineprefix-virtual"
  "$root/cmake/wine-run.sh" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
    >/dev/null 2>&1 || true
fi
echo "Starting Tavlin (quit from its tray menu: right-click the icon, choose Quit; or press Ctrl+C here)."
# The program runs in a session of its own, out of the terminal's reach: Wine
# gives a program started from a terminal a console there, and Ctrl+C in the
# terminal would end it through that console at once. Ctrl+C here asks it to
# quit as the tray menu does (it saves first) and waits for it. A second
# Ctrl+C ends it at once, losing what changed since its last save.
# The quit request is the tray's Quit command, posted by the test probe.
probe="$root/build/windows/tests/e2e/tavlin_probe.exe"
setsid "$root/cmake/wine-run.sh" "$exe" "$@" &
tavlin=$!
asked="" ended=""
quit_tavlin() {
  if [ -z "$asked" ] && [ -f "$probe" ] &&
     "$root/cmake/wine-run.sh" "$probe" post-command 99 >/dev/null 2>&1; then
    echo " Quitting Tavlin: it saves first (Ctrl+C again ends it at once)." || true
  else
    echo " Ending Tavlin without a final save." || true
    kill "$tavlin" 2>/dev/null || true
    ended=yes
  fi
  asked=yes
}
# Closing the terminal asks the same (its messages then go nowhere).
trap quit_tavlin INT TERM HUP
# wait returns early when a signal arrives; wait again until the program ends.
while kill -0 "$tavlin" 2>/dev/null; do wait "$tavlin" || true; done
set +e
wait "$tavlin"
code=$?
# On the script's own display, Wine's own processes (its tray window, its
# services) end with their server a few seconds after the program; the
# display goes only after them. Ending the program at once ends them too.
if [ -n "$xvfb_pid" ]; then
  if [ -z "$ended" ]; then
    WINEPREFIX="$TAVLIN_WINEPREFIX" wineserver -w
  else
    WINEPREFIX="$TAVLIN_WINEPREFIX" wineserver -k 2>/dev/null
  fi
fi
exit "$code"
