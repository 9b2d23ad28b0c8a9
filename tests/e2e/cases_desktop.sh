# End-to-end cases of what a user meets on the desktop: a window carrying its
# cat on a busy machine, a cat called out of the litter box, the tray icon
# after the shell restarts, the start-with-Windows entry, and a film played in
# full screen.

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
  # The busy processes would stretch the probe's own pauses from here on.
  stop_busy
  # A cat asleep on the window's edge hangs its legs over it, its picture
  # lower than its feet: a call along the window wakes it and walks it there.
  probe set-cursor 700 300 || fail "could not move the pointer"
  probe post-command 1003 || fail "could not call the cat"
  wait_until 5 "the cat did not ride the window up exactly: $(first_cat)" feet_at 350 1
  # Flung up and to the right in four steps: the cat flies off and comes
  # down lower.
  probe move-window "$w" 1200 150 4 5 || fail "could not fling the window"
  wait_until 20 "the flung window did not throw its cat off: $(first_cat)" feet_below 400
  kill "$helper_pid" 2>/dev/null || true
  quit_tavlin
}

# A cat called out of the covered litter box shows at once, and its use of
# the box is counted.
case_cat_called_out_of_the_litter_box_shows() {
  household_that_must_go 0 --stage adult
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

# A film played in full screen on the cats' monitor (probe full-screen) for
# up to $1 seconds; its process id is in $film_pid. It waits until the cats
# are hidden.
start_film() {
  probe full-screen "$1" &
  film_pid=$!
  wait_trace 'cats hidden for a full-screen program' 10 || fail "the cats were not hidden for the film"
}

# Ends the film and waits until the cats are shown again.
end_film() {
  probe close-window ProbeFullScreen || fail "the film's window was gone"
  wait "$film_pid" || true
  wait_trace 'cats shown again' 10 || fail "the cats were not shown again after the film"
}

# The program's count of ticks at the trace line $1.
ticks_at() { grep -m1 -- "$1" "$dir/trace.txt" | sed -E 's/.* after ([0-9]+) ticks.*/\1/'; }
ticks_after_film() { [ "$(grep -o 'after [0-9]* ticks' "$dir/trace.txt" | tail -1 | tr -dc 0-9)" -gt "$1" ]; }

nothing_shown() { [ -z "$(probe windows | tr -d '\r')" ]; }
cat_count_shown() { [ "$(visible_cats)" -eq "$1" ]; }

# A film in full screen hides the cats and every window of the scene, a
# fight's dust cloud too, and the tick stops; when it ends, they show again
# and the tick runs on.
case_full_screen_program_hides_everything_until_it_ends() {
  start_tavlin --add tabby,black
  wait_host
  wait_file "$dir/data/save.json" 60
  probe post-command 62 || fail "could not throw the ball"
  poll 30 cats_on_floor || true
  local asked=-10
  poll 60 asked_into_cloud 90 || fail "the cats never met in a cloud"
  [ -n "$(window_rect TavlinBall)" ] || fail "no ball to hide: $(probe windows)"
  start_film 120
  poll 5 nothing_shown || fail "shown over the film: $(probe windows)"
  # Long enough for many ticks, had the tick gone on.
  sleep 3
  nothing_shown || fail "shown again over the film: $(probe windows)"
  end_film
  local hidden shown
  hidden=$(ticks_at 'cats hidden for a full-screen program')
  shown=$(ticks_at 'cats shown again')
  [ "$hidden" = "$shown" ] || fail "the tick ran $((shown - hidden)) times while the cats were hidden"
  # The fight goes on where it stopped: both cats come out of the cloud.
  poll 20 cat_count_shown 2 || fail "the cats did not show again: $(probe windows)"
  [ -n "$(window_rect TavlinBall)" ] || fail "the ball did not show again: $(probe windows)"
  wait_until 30 "no tick ran after the film" ticks_after_film "$shown"
  quit_tavlin
}

# A cat held with the mouse when a film goes full screen is let go: after the
# film it has fallen to the floor and no longer follows the pointer.
case_full_screen_program_lets_go_of_a_held_cat() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  # A cat that walks off just before the press is missed: then again.
  local x y w h
  for _ in 1 2 3; do
    carry_cat_to 700 600
    read -r x y w h < <(cat_rect)
    [ "$y" -lt 900 ] && break
    xdotool mouseup 1
  done
  [ "$y" -lt 900 ] || fail "the cat was not picked up: $x $y $w $h"
  start_film 120
  poll 5 nothing_shown || fail "shown over the film: $(probe windows)"
  xdotool mouseup 1
  end_film
  poll 10 cat_landed || fail "the held cat did not fall: $(cat_rect)"
  # The pointer crosses the cat with no button pressed: the cat stays put.
  local px py
  read -r px py < <(still_cat_pixel)
  glide "$px" "$py" 700 500 10 0.04
  sleep 0.3
  read -r x y w h < <(cat_rect)
  [ $((y + h)) -eq 1080 ] || fail "the cat followed the pointer: $x $y $w $h"
  quit_tavlin
}

# A prop being placed when a film goes full screen is put down unplaced: its
# picture leaves the pointer and a click after the film places nothing.
case_full_screen_program_cancels_a_placing() {
  local ghost=""
  start_placing_the_water_bowl
  start_film 120
  poll 5 nothing_shown || fail "shown over the film: $(probe windows)"
  end_film
  xdotool mousemove 650 700
  sleep 0.5
  placing_shown && fail "the bowl is at the pointer again after the film: $ghost"
  xdotool click 1
  sleep 0.5
  quit_tavlin
  grep -q '^  "water_x": 650' "$dir/data/save.json" && fail "the click after the film placed the bowl"
  true
}
