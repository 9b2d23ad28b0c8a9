# What the benchmarks of the program at rest share (scripts/bench-idle.sh,
# scripts/idle-calls.sh): sourced after WINEPREFIX, exe and probe are set.
# Makes the folder $work, starts a virtual display (DISPLAY) and ends both,
# with this prefix's wineserver, when the script exits.
work=$(mktemp -d)
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

# The processes of this prefix whose command line matches (other prefixes on
# the machine run programs and servers of their own).
prefix_pids() {
  for p in $(pgrep -f "$1" || true); do
    if { tr '\0' '\n' < "/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
      echo "$p"
    fi
  done
}
# Waits until no process of that name runs in this prefix.
wait_gone() {
  for _ in $(seq 300); do [ -z "$(prefix_pids "$1")" ] && return; sleep 0.1; done
}

# A household of n cats in the folder data; asleep: tired, lazy cats that
# sleep where they stand.
adopt() {  # n data asleep
  local ids
  ids=$(printf 'tabby,black,grey,calico,siamese,tuxedo' | cut -d, -f1-"$1")
  export TAVLIN_DATA="Z:${2//\//\\}" TAVLIN_TRACE="Z:${work//\//\\}\\adopt.txt"
  wine "$exe" --adopt "$ids" >/dev/null 2>&1 &
  local runner=$!
  wine "$probe" wait-window TavlinHost 60000 >/dev/null
  sleep 3
  wine "$probe" post-command 99 >/dev/null
  wait "$runner" || true
  wait_gone 'tavlin\.exe'
  unset TAVLIN_TRACE
  if [ "$3" = asleep ]; then
    sed -i -e 's/"energy": [^,]*/"energy": 4.0/' -e 's/"lazy": [^,]*/"lazy": 1.0/' \
           -e 's/"satiety": [^,]*/"satiety": 90.0/' -e 's/"hydration": [^,]*/"hydration": 90.0/' \
           -e 's/"bladder": [^,]*/"bladder": 5.0/' "$2/save.json"
  fi
}
