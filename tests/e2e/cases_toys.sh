# End-to-end cases of the toys and follow mode: the commands put a toy out,
# the pointer (xdotool) grabs and throws the ball, and the cats chase the
# laser dot and follow the pointer.

# "x y w h" of the first visible window of a class.

# Waits until a window of the class shows and prints its rectangle.
wait_rect() {
  local rect=""
  poll 15 rect_shown "$1" || fail "no $1 window: $(probe windows)"
  echo "$rect"
}
rect_shown() { rect=$(window_rect "$1"); [ -n "$rect" ]; }

# The centre x of the first cat's window.
cat_centre_x() { window_rect TavlinCat | awk '{ print $1 + int($3 / 2) }'; }

# Waits until the first cat's window is within $2 px of x = $1 horizontally,
# looking $3 times. The pointer trembles at (x, $4) meanwhile: the cats play
# only while the user is at the computer.
wait_cat_near() {
  local x k
  for k in $(seq "$3"); do
    x=$(cat_centre_x)
    [ -n "$x" ] && [ $(( (x - $1) * (x - $1) )) -lt $(( $2 * $2 )) ] && return 0
    xdotool mousemove $(($1 + k % 2 * 4)) "$4"
    sleep 0.2
  done
  fail "the cat stayed at $x, away from $1"
}

# True when the ball lies low on the screen; its rectangle is in x y w h.
ball_on_floor() { read -r x y w h < <(window_rect TavlinBall); [ -n "$h" ] && [ $((y + h)) -gt 1000 ]; }

# True when the ball lies low and has not moved since the last look.
ball_at_rest() {
  local was="$x $y"
  ball_on_floor && [ "$x $y" = "$was" ]
}

case_ball_out_grabbed_and_thrown() {
  start_tavlin --adopt tabby
  wait_host
  sleep 3
  xdotool mousemove 900 300
  probe post-command 62 || fail "could not post the ball command"
  local x y w h
  read -r x y w h < <(wait_rect TavlinBall)
  echo "ball out at $x $y ($w x $h)"
  # It falls from the pointer to the floor and comes to rest.
  poll 10 ball_at_rest || fail "the ball did not fall: $x $y $w $h"
  local cx=$((x + w / 2)) cy=$((y + h / 2))
  xdotool mousemove "$cx" "$cy" mousedown 1
  local k args=()
  for k in $(seq 10); do args+=(mousemove $((cx - 40 * k)) $((cy - 50 * k)) sleep 0.02); done
  xdotool "${args[@]}" mouseup 1
  local released after
  released=$(window_rect TavlinBall)
  sleep 0.3
  after=$(window_rect TavlinBall)
  echo "released at $released, then at $after"
  [ -n "$after" ] && [ "$released" != "$after" ] || fail "the ball did not move after the release"
  grep -q 'ball thrown' "$dir/trace.txt" || fail "no throw in the trace"
  # It comes down again.
  poll 15 ball_on_floor || fail "the thrown ball did not come down: $x $y $w $h"
  quit_tavlin
}

# A household of one playful, rested cat, saved and started again.
start_with_playful_cat() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
  sed -i -E -e 's/"playful": [^,]*/"playful": 1.0/' -e 's/"lazy": [^,]*/"lazy": 0.0/' \
    -e 's/"energy": [^,]*/"energy": 100.0/' "$dir/data/save.json"
  start_tavlin
  wait_host
  sleep 4
}

case_laser_dot_is_chased() {
  start_with_playful_cat
  local start target
  start=$(cat_centre_x)
  # The dot well to one side of the cat, low on the screen.
  if [ "$start" -lt 960 ]; then target=$((start + 500)); else target=$((start - 500)); fi
  xdotool mousemove "$target" 1060
  probe post-command 61 || fail "could not post the laser command"
  local x y w h
  read -r x y w h < <(wait_rect TavlinToy)
  echo "laser dot at $x $y ($w x $h), pointer at $target 1060, cat at $start"
  [ $(( (x + w / 2 - target) * (x + w / 2 - target) )) -lt 400 ] || fail "the dot is not at the pointer"
  wait_cat_near "$target" 120 150 1060
  echo "the cat ran from $start to $(cat_centre_x)"
  probe post-command 64 || fail "could not put the laser away"
  sleep 1
  [ -z "$(window_rect TavlinToy)" ] || fail "the dot is still shown"
  quit_tavlin
}

case_cat_follows_the_pointer_until_escape() {
  start_tavlin --adopt tabby
  wait_host
  sleep 4
  local start target
  start=$(cat_centre_x)
  if [ "$start" -lt 960 ]; then target=$((start + 700)); else target=$((start - 700)); fi
  xdotool mousemove "$target" 1050
  probe post-command 1006 || fail "could not post the follow command"
  wait_cat_near "$target" 80 150 1050
  echo "the cat followed from $start to $(cat_centre_x)"
  grep -q 'follows the pointer' "$dir/trace.txt" || fail "no follow mode in the trace"
  # Back across the screen: it comes along.
  xdotool mousemove "$start" 1050
  wait_cat_near "$start" 80 150 1050
  probe type-keys 1 50 0x1B || fail "could not press Escape"
  wait_trace 'follow mode off' 10 || fail "Escape did not end follow mode"
  quit_tavlin
}

# The feather hangs below the pointer; the fish lies on the highest wide
# window; with no window wide enough the fish is refused with a message.
# True when the toy window lies on the top (y 200) of the window at 300..900;
# its rectangle is in x y w h.
fish_on_highest_window() {
  read -r x y w h < <(window_rect TavlinToy)
  [ -n "$h" ] && [ $((y + h)) -ge 190 ] && [ $((y + h)) -le 215 ] && [ "$x" -gt 300 ] && [ "$x" -lt 900 ]
}

case_feather_and_fish_are_put_out() {
  start_tavlin --adopt tabby
  wait_host
  sleep 2
  probe post-command 63 || fail "could not post the fish command"
  local text
  text=$(dialog_text_within 15)
  [ -n "$text" ] || fail "no message for a fish without windows"
  echo "message: $text"
  probe close-dialogs
  [ -z "$(window_rect TavlinToy)" ] || fail "a fish is out without a window"

  xdotool mousemove 800 400
  probe post-command 12 || fail "could not post the feather command"
  local x y w h
  read -r x y w h < <(wait_rect TavlinToy)
  echo "feather at $x $y ($w x $h)"
  [ "$x" -lt 800 ] && [ $((x + w)) -gt 800 ] && [ $((y + h)) -gt 400 ] ||
    fail "the feather is not below the pointer: $x $y $w $h"

  probe open-windows 120 300,200,900,700 1000,500,1700,900 > "$dir/helpers.txt" &
  sleep 3
  probe post-command 63 || fail "could not post the fish command"
  poll 10 fish_on_highest_window || fail "the fish is not on the highest window: $x $y $w $h"
  echo "fish at $x $y ($w x $h)"
  quit_tavlin
}
