# End-to-end cases of what a user meets on the desktop: a window carrying its
# cat on a busy machine, a cat called out of the litter box, the tray icon
# after the shell restarts, and the start-with-Windows entry.

# The program's start-with-Windows entry, as the registry tool shows it.
run_value() {
  wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Tavlin 2>/dev/null |
    tr -d '\r' | grep 'REG_SZ' || true
}
run_value_written() { [ -n "$(run_value)" ]; }
run_value_removed() { ! run_value_written; }

# The first cat window as "x y w h".
first_cat() { window_rect TavlinCat; }

# The cat's feet (the bottom of its window) are within $2 px of height $1.
feet_at() {
  local x y w h
  read -r x y w h < <(first_cat)
  [ -n "$h" ] && [ $((y + h - $1)) -ge "-$2" ] && [ $((y + h - $1)) -le "$2" ]
}

# The cat's feet are lower on the screen than height $1.
feet_below() {
  local x y w h
  read -r x y w h < <(first_cat)
  [ -n "$h" ] && [ $((y + h)) -gt "$1" ]
}
cat_visible() { [ -n "$(first_cat)" ]; }
cat_hidden() { ! cat_visible; }
tray_shown() { [ -n "$(wine_tray_window)" ]; }

# Starts $1 processes that keep every core they get busy; their ids are in
# $busy_pids. They end on their own after 300 s.
start_busy() {
  busy_pids=""
  for _ in $(seq "$1"); do
    timeout 300 sh -c 'while :; do :; done' &
    busy_pids="$busy_pids $!"
  done
}
stop_busy() { for p in $busy_pids; do kill "$p" 2>/dev/null || true; done; }

# Opens titled helper windows (probe open-windows) for $1 seconds; their
# handles are in $helper_windows, the probe's process id in $helper_pid.
open_helpers() {
  local secs=$1 out="$dir/helpers-$RANDOM.txt"
  shift
  probe open-windows "$secs" "$@" > "$out" &
  helper_pid=$!
  wait_until 30 "the helper windows did not open" test -s "$out"
  helper_windows=$(tr -d '\r' < "$out")
}

# A window dragged slowly carries its cat pixel for pixel and a flung one
# throws it off, with the machine busy: the tick's refresh and the
# move events then come in any order.
case_window_ride_is_exact_on_a_busy_machine() {
  open_helpers 240 600,500,1300,900
  local w=$helper_windows
  start_tavlin --adopt tabby --stage adult
  wait_host
  wait_trace ' x=' 30 || fail "the cat made no plan"
  probe set-cursor 950 300 || fail "could not move the pointer"
  probe post-command 1003 || fail "could not call the cat"
  wait_until 20 "the cat is not on the window: $(first_cat)" feet_at 500 0
  start_busy 8
  # 150 px up, 5 px every 100 ms.
  probe move-window "$w" 600 350 30 100 || fail "could not move the window"
  wait_until 5 "the cat did not ride the window up exactly: $(first_cat)" feet_at 350 1
  # Flung up and to the right in four steps (the busy processes would
  # stretch the probe's own pauses): the cat flies off and comes down lower.
  stop_busy
  probe move-window "$w" 1200 150 4 5 || fail "could not fling the window"
  wait_until 20 "the flung window did not throw its cat off: $(first_cat)" feet_below 400
  kill "$helper_pid" 2>/dev/null || true
  quit_tavlin
}

# A cat called out of the covered litter box shows at once, and its use of
# the box is counted.
case_cat_called_out_of_the_litter_box_shows() {
  start_tavlin --adopt tabby --stage adult
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
  # Saved "in the future", so that no closed time is caught up.
  local later=$(( $(date +%s) + 3600 ))
  sed -i -e 's/"bladder": [^,]*/"bladder": 97/' -e 's/"litter_uses": [^,]*/"litter_uses": 0/' \
    -e "s/\"saved_unix\": [^,]*/\"saved_unix\": $later/" "$dir/data/save.json"
  start_tavlin
  wait_host
  wait_trace ' Litter ' 90 || fail "the cat did not go into the litter box"
  wait_until 5 "the cat in the box is still shown" cat_hidden
  probe post-command 1003 || fail "could not call the cat"
  wait_until 2 "the cat called out of the box stays invisible" cat_visible
  quit_tavlin
  [ "$(json_value "$dir/data/save.json" litter_uses)" -eq 1 ] ||
    fail "the use of the box was not counted: $(json_value "$dir/data/save.json" litter_uses)"
}

# After the shell restarts, the tray icon comes back.
case_tray_icon_comes_back_after_the_shell_restarts() {
  start_tavlin
  wait_host
  wait_until 10 "Wine shows no tray window" tray_shown
  probe restart-shell || fail "could not restart the shell"
  wait_until 10 "the tray icon did not come back" tray_shown
  probe post-message 0x8001 1 0x205 || fail "could not post the tray callback"
  probe wait-visible '#32768' 10000 > /dev/null || fail "the icon's menu does not open"
  probe post-keys '#32768' 0x1B
  quit_tavlin
}

# The start-with-Windows entry: written, quoted (the program's path has a
# blank), and removed when switched off.
case_autostart_entry_is_written_and_removed() {
  mkdir -p "$dir/my programs"
  cp "$exe" "$dir/my programs/tavlin.exe"
  exe="$dir/my programs/tavlin.exe"
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  run_value_written && fail "an entry before it was switched on: $(run_value)"
  probe post-command 55 || fail "could not switch autostart on"
  wait_until 10 "no entry was written" run_value_written
  local want
  want="\"$(winpath "$exe")\""
  run_value | grep -qF -- "$want" || fail "the entry is not the quoted path $want: $(run_value)"
  probe post-command 55 || fail "could not switch autostart off"
  wait_until 10 "the entry stayed: $(run_value)" run_value_removed
  quit_tavlin
  [ "$(json_value "$dir/data/save.json" autostart)" = "false" ] || fail "the setting was not saved off"
}
