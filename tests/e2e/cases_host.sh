# End-to-end cases of the host window: other windows carrying and throwing
# cats, the typing detector, and saving when the session ends.

# The one cat window as "x y w h".
cat_window() { probe windows | grep TavlinCat | tr -d '\r' | head -n1 | cut -d' ' -f2-; }

# Waits up to $2 tenths of a second for the cat to stand at height $1: the
# bottom of its window, where its feet are, within a few pixels (a lying cat
# reaches a little lower).
wait_cat_on() { poll "$(awk -v t="$2" 'BEGIN { print t / 10 }')" cat_on "$1"; }

cat_on() {
  local x y w h
  read -r x y w h < <(cat_window)
  [ -n "$h" ] && [ $((y + h)) -ge $(($1 - 2)) ] && [ $((y + h)) -le $(($1 + 8)) ]
}

# Reads the cat window as "x y w h" once it stands still in height: two
# readings 0.2 s apart with the same top and height (it may walk sideways).
# Under load the program can be a tick or two behind the window it rides.
# Gives up after $1 tenths of a second and prints the last reading.
host_settled_cat() {
  local last="" reading=""
  poll "$(awk -v t="$1" 'BEGIN { print t / 5 }')" cat_height_repeats || true
  echo "$reading"
}

# True when the cat window's top and height are those of the last reading
# ($last, "x y w h" in $reading).
cat_height_repeats() {
  local x y w h
  read -r x y w h < <(cat_window)
  reading="$x $y $w $h"
  [ -n "$h" ] && [ "$y $h" = "$last" ] && return 0
  last="$y $h"
  sleep 0.1
  return 1
}

cat_off_flung_window() { ! cat_on 270 && ! cat_on 420; }

# A cat called onto a helper window rides it while it is dragged slowly and is
# thrown off when it is flung.
case_window_carries_and_throws_cat() {
  probe open-windows 180 600,500,1300,900 > "$dir/helpers.txt" &
  local helpers=$!
  poll 30 has_lines "$dir/helpers.txt" 1 || true
  local w
  w=$(tr -d '\r' < "$dir/helpers.txt" | head -n1)
  [ -n "$w" ] || fail "the helper window did not open"
  start_tavlin --adopt tabby
  wait_host
  sleep 3
  probe set-cursor 950 300 || fail "could not move the pointer"
  probe post-command 1003 || fail "could not call the cat"
  wait_cat_on 500 100 || fail "the cat is not on the window: $(cat_window)"
  sleep 1
  wait_cat_on 500 10 || fail "the cat left the window: $(cat_window)"

  # Slowly, about 100 px a second: the cat keeps its place on the window.
  local x0 y0 w0 h0 x1 y1 w1 h1
  read -r x0 y0 w0 h0 < <(host_settled_cat 20)
  probe move-window "$w" 650 420 16 100 || fail "could not move the window"
  wait_cat_on 420 50 || fail "the cat was not carried up with the window: $(cat_window)"
  read -r x1 y1 w1 h1 < <(host_settled_cat 20)
  # It may walk meanwhile, but it stays on the window, which moved 50 px right.
  [ $((x1 + w1 / 2)) -ge 650 ] && [ $((x1 + w1 / 2)) -le 1350 ] ||
    fail "the cat is off the carried window: $x0 -> $x1"
  echo "carried: $x0 $y0 $w0 $h0 -> $x1 $y1 $w1 $h1"
  # Its feet rose with the window's top, pixel for pixel. A cat fallen asleep
  # on the edge meanwhile hangs its legs over it, its picture lower than its
  # feet: a call wakes it.
  if [ $((y1 - y0)) -ne -80 ]; then
    probe post-command 1003 || fail "could not call the cat"
    wait_until 5 "the cat rose $((y0 - y1)) px, not 80" feet_at 420 0
    read -r x1 y1 w1 h1 < <(cat_window)
  fi

  # Flung up and to the right in a few big steps: the cat flies off.
  probe move-window "$w" 1350 270 6 5 || fail "could not fling the window"
  poll 3 cat_off_flung_window || fail "the cat stayed on the flung window: $(cat_window)"
  # It lands somewhere else, lower down and far to the right: it flew with
  # the window's speed, where a cat that merely lost its footing drops
  # straight down.
  local xc=$x1
  sleep 4
  read -r x1 y1 w1 h1 < <(host_settled_cat 30)
  echo "thrown: from $xc to $x1 $y1 $w1 $h1"
  [ $((y1 + h1)) -gt 300 ] || fail "the cat did not come down: $(cat_window)"
  [ "$x1" -gt $((xc + 300)) ] || fail "the cat was not thrown, it fell from $xc to $x1"
  wait_cat_on 270 5 && fail "the cat landed back on the flung window"
  kill "$helpers" 2>/dev/null || true
  quit_tavlin
}

# The last plan line of the trace names an action a cat can leave for typing.
cat_can_hear_typing() {
  local last
  last=$(grep ' x=' "$dir/trace.txt" | tail -n1)
  printf '%s\n' "$last" | grep -q ' Floor ' || return 1
  printf '%s\n' "$last" | grep -Eq ' (Loaf|Sleep|Eat|Drink|Litter|Dragged)[ (]' && return 1
  return 0
}

# Plans the host forced on the cat; nothing but typing forces one here.
forced_plans() { grep -c ' forced ' "$dir/trace.txt" || true; }
forced_more_than() { [ "$(forced_plans)" -gt "$1" ]; }

# Seventeen presses within 3 s are no burst; eighteen make the cat near the
# pointer react with a new plan.
case_typing_burst_makes_a_cat_react() {
  start_tavlin --adopt tabby --stage adult
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
  # A rested, even-tempered cat: it naps less, and reacts with a plan rather
  # than only a frown.
  sed -i -e 's/"grumpy": [^,]*/"grumpy": 0.0/' -e 's/"energy": [^,]*/"energy": 100.0/' \
    "$dir/data/save.json"
  start_tavlin
  wait_host
  sleep 6
  local x y w h
  read -r x y w h < <(cat_window)
  [ -n "$h" ] || fail "no cat window"
  probe set-cursor $((x + w / 2 + 40)) 1000 || fail "could not move the pointer"
  local reacted=0 before
  for _ in $(seq 8); do
    wait_for_hearing_cat || continue
    before=$(forced_plans)
    probe type-keys 17 60 || fail "could not type"
    sleep 2
    [ "$(forced_plans)" -eq "$before" ] || fail "seventeen presses made the cat react"
    sleep 2  # the seventeen are more than 3 s old now
    cat_can_hear_typing || continue
    probe type-keys 18 60 || fail "could not type"
    # Under load the host may plan a tick or two late.
    poll 6 forced_more_than "$before" && { reacted=1; break; }
    # No cat could react (it lay down meanwhile): the host keeps those
    # presses, so let them age past the 3 s before the next seventeen.
    sleep 3.5
  done
  [ "$reacted" -eq 1 ] || fail "eighteen presses made no cat react"
  grep ' forced ' "$dir/trace.txt"
  quit_tavlin
}

# Waits a few seconds for the cat to do something it can leave for typing; a
# cat that naps on is called, which wakes it, and gets a few seconds more.
wait_for_hearing_cat() {
  poll 4 cat_can_hear_typing && return 0
  probe post-command 1003 || fail "could not call the cat"
  sleep 3
  poll 4 cat_can_hear_typing
}

# Ending the session (Wine's end of session sends the query to every window)
# writes the household again.
case_session_end_saves() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  local first
  first=$(json_value "$dir/data/save.json" saved_unix)
  sleep 1.5
  wineboot --end-session >/dev/null 2>&1 || true
  poll 10 saved_other_than "$first" || fail "ending the session did not save"
  # Wine ends the program with the session; should it still run, it quits.
  if kill -0 "$tavlin_pid" 2>/dev/null; then quit_tavlin; fi
}

# The machine going to sleep writes the household too.
case_suspend_saves() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  local first
  first=$(json_value "$dir/data/save.json" saved_unix)
  sleep 1.5
  probe post-message 0x218 4 0 || fail "could not announce the suspend"  # PBT_APMSUSPEND
  poll 10 saved_other_than "$first" || fail "suspending did not save"
  quit_tavlin
}

# A cat on a window that is minimised falls: the window's top is gone at once.
case_minimised_window_drops_cat() {
  probe open-windows 120 600,500,1300,900 > "$dir/helpers.txt" &
  local helpers=$!
  poll 30 has_lines "$dir/helpers.txt" 1 || true
  local w
  w=$(tr -d '\r' < "$dir/helpers.txt" | head -n1)
  [ -n "$w" ] || fail "the helper window did not open"
  start_tavlin --adopt tabby
  wait_host
  sleep 3
  probe set-cursor 950 300 || fail "could not move the pointer"
  probe post-command 1003 || fail "could not call the cat"
  wait_cat_on 500 100 || fail "the cat is not on the window: $(cat_window)"
  probe minimize-window "$w" || fail "could not minimise the window"
  wait_cat_on 1080 50 || fail "the cat did not fall to the floor: $(cat_window)"
  kill "$helpers" 2>/dev/null || true
  quit_tavlin
}

# The placing picture at the cursor.
ghost_shown() { probe windows | grep -q '^TavlinPlace '; }
ghost_gone() { ! ghost_shown; }

# A press on a prop window picks the prop up for placing; a handle that is no
# prop window of the program does nothing; Escape puts the prop down unplaced.
case_pressed_prop_is_carried_until_escape() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  probe set-cursor 900 600 || fail "could not move the pointer"
  # Handles that are no prop window of the program: any window, a made-up one.
  probe post-message 0x8007 0x10010 0 || fail "could not post"
  probe post-message 0x8007 12345 0 || fail "could not post"
  sleep 1
  ghost_shown && fail "a window that is no prop was picked up"
  probe press-props || fail "could not press the props"
  poll 5 ghost_shown || fail "pressing a prop did not pick it up"
  probe type-keys 1 50 0x1B || fail "could not press Escape"
  poll 5 ghost_gone || fail "Escape did not put the prop down"
  quit_tavlin
}
