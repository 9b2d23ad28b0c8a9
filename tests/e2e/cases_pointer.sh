# End-to-end cases of the pointer: carrying and throwing cats, cleaning
# messes, placing props. The pointer is driven from outside with xdotool.

# "x y w h" of the first cat window.
cat_rect() { probe windows | grep -m1 TavlinCat | tr -d '\r' | cut -d' ' -f2-; }

# A screen point on a drawn pixel of the first cat, as "x y".
cat_pixel() { drawn_pixel $(cat_rect); }

# A screen point on a drawn pixel inside the rectangle x y w h, as "x y".
drawn_pixel() {
  local x=$1 y=$2 w=$3 h=$4
  import -window root "$dir/shot.png"
  convert "$dir/shot.png" -crop "${w}x${h}+${x}+${y}" +repage txt:- |
    awk -F'[,: ]+' -v x="$x" -v y="$y" 'NR > 1 && $0 !~ /#000000/ { px[n] = $1; py[n] = $2; n++ }
      END { if (n) print x + px[int(n / 2)], y + py[int(n / 2)] }'
}

# Whether the point "x y" lies inside a visible window of the program other
# than the first cat (a bowl raised over an eating cat, a prop).
covered() {
  probe windows | tr -d '\r' | awk -v x="$1" -v y="$2" '
    $1 == "TavlinCat" && !cat { cat = 1; next }
    x >= $2 && x < $2 + $4 && y >= $3 && y < $3 + $5 { found = 1 }
    END { exit !found }'
}

# Waits until the first cat stands still (its window does not move for half a
# second) and prints a drawn pixel of it, as "x y", that no other window of
# the program covers.
# NOTE: under Wine a press that X delivers to a click-through window over the
# cat (its bowl while it eats) gives X's implicit grab to that window; when it
# hides, Wine hears nothing more of the pointer until the button is up again.
still_cat_pixel() {
  local point
  poll 90 cat_still_in_the_open || fail "the cat never stood still in the open"
  echo "$point"
}

# True when the first cat's window stays put for half a second and a drawn
# pixel of it is in the open; the pixel is in $point.
cat_still_in_the_open() {
  local before after
  before=$(cat_rect)
  sleep 0.5
  point=$(cat_pixel)
  after=$(cat_rect)
  [ "$before" = "$after" ] && [ -n "$point" ] && ! covered $point
}

two_messes_shown() {
  messes=$(probe windows | tr -d '\r' | awk '$1 == "TavlinMess" { print $2, $3, $4, $5 }' | sort -n)
  [ "$(printf '%s\n' "$messes" | grep -c .)" -eq 2 ]
}
one_mess_saved() { [ "$(grep -c '"puddle"' "$dir/data/save.json")" -eq 1 ]; }

# The picture of a prop being placed, "x y w h" in $ghost; true while it shows.
placing_shown() { ghost=$(window_rect TavlinPlace); [ -n "$ghost" ]; }

# Moves the pointer from (x0, y0) to (x1, y1) in n steps, one every t seconds.
glide() {
  local x0=$1 y0=$2 x1=$3 y1=$4 n=$5 t=$6 args=() k
  for k in $(seq "$n"); do
    args+=(mousemove $((x0 + (x1 - x0) * k / n)) $((y0 + (y1 - y0) * k / n)) sleep "$t")
  done
  xdotool "${args[@]}"
}

# Waits for the first cat to stand on the bottom of the screen and prints its
# window's x there.
landed_x() {
  local x y w h poll_step=0.05
  poll 10 cat_landed || fail "the cat did not land: $x $y $w $h"
  echo "$x"
}
cat_landed() { read -r x y w h < <(cat_rect); [ -n "$h" ] && [ $((y + h)) -eq 1080 ]; }

# Picks the first cat up where it stands and carries it to (x, y).
carry_cat_to() {
  local px py
  read -r px py < <(still_cat_pixel)
  xdotool mousemove "$px" "$py" mousedown 1
  glide "$px" "$py" "$1" "$2" 20 0.04
  sleep 0.3
}

# A cat let go of slowly drops straight down; one thrown fast flies and lands
# well away from where it left the pointer.
case_thrown_cat_flies_slow_cat_drops() {
  start_tavlin --adopt tabby
  wait_host
  sleep 4
  local x y w h released landed
  carry_cat_to 700 800
  read -r x y w h < <(cat_rect)
  [ "$y" -lt 900 ] || fail "the cat was not picked up: $x $y $w $h"
  # The last tenth of a second before the release is slow: 2 px every 50 ms.
  glide 700 800 712 800 6 0.05
  read -r released _ < <(cat_rect)
  xdotool mouseup 1
  landed=$(landed_x)
  echo "slow: released at $released, landed at $landed"
  [ $(( (landed - released) * (landed - released) )) -lt 1600 ] ||
    fail "the slowly released cat moved sideways from $released to $landed"

  # Low and from the left, so that it lands on the floor and not at a wall.
  carry_cat_to 300 900
  # A fast swing to the right: 200 px in about a tenth of a second.
  xdotool mousemove 340 900 sleep 0.02 mousemove 380 900 sleep 0.02 mousemove 420 900 sleep 0.02 \
    mousemove 460 900 sleep 0.02 mousemove 500 900 mouseup 1
  landed=$(landed_x)
  # The window's x when it left the pointer at x = 500 was at most 500.
  echo "fast: released at x = 500, landed at $landed"
  [ $((landed - 500)) -gt 300 ] || fail "the thrown cat landed at $landed, released at 500"
  grep -q 'thrown' "$dir/trace.txt" || fail "no throw in the trace"
  quit_tavlin
}

# A household of one cat saved and closed, then the save edited with sed.
saved_household_with() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
  sed -i -E "$1" "$dir/data/save.json"
}

# A click on a mess cleans it away and saves the household without it.
case_clicked_mess_is_cleaned() {
  saved_household_with 's/"messes": \[\]/"messes": [{"x": 300.0, "puddle": false}, {"x": 700.0, "puddle": true}]/'
  start_tavlin
  wait_host
  local messes=""
  poll 20 two_messes_shown || fail "the two messes do not show: $(probe windows)"
  # A cat walking in front of the pile takes the click instead: then again.
  local px py
  for _ in $(seq 5); do
    read -r px py < <(drawn_pixel $(printf '%s\n' "$messes" | head -n1))
    [ -n "$py" ] || continue
    xdotool mousemove "$px" "$py" click 1
    poll 4 one_mess_saved && break
  done
  [ "$(grep -c '"puddle"' "$dir/data/save.json")" -eq 1 ] || fail "save.json still holds $(grep -c '"puddle"' "$dir/data/save.json") messes"
  grep -q '"puddle": true' "$dir/data/save.json" || fail "the wrong mess was cleaned"
  [ "$(probe windows | grep -c TavlinMess)" -eq 1 ] || fail "the cleaned mess is still shown: $(probe windows)"
  quit_tavlin
}

# Starts the program with one cat and picks the water bowl up for placing,
# the pointer at (600, 700).
start_placing_the_water_bowl() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  xdotool mousemove 600 700
  probe post-command 78 || fail "could not post the placing command"
  poll 10 placing_shown || fail "no water bowl at the pointer: $(probe windows)"
}

# "Place the water bowl" carries the bowl at the pointer; a click puts it down
# there, and it stays there after a restart.
case_water_bowl_is_placed_where_clicked() {
  local ghost=""
  start_placing_the_water_bowl
  # The picture follows the pointer.
  xdotool mousemove 650 700
  sleep 0.3
  ghost=$(probe windows | tr -d '\r' | awk '$1 == "TavlinPlace" { print $2, $3, $4, $5 }')
  local gx gy gw gh
  read -r gx gy gw gh <<< "$ghost"
  [ $((gx + gw / 2)) -eq 650 ] || fail "the bowl does not follow the pointer: $ghost"
  xdotool click 1
  poll 10 grep -q '^  "water_x": 650' "$dir/data/save.json" ||
    fail "the water bowl was not saved where it was dropped: $(grep '"water_x"' "$dir/data/save.json")"
  [ -z "$(probe windows | grep TavlinPlace)" ] || fail "the picture stayed at the pointer"
  quit_tavlin
  start_tavlin
  wait_host
  quit_tavlin
  grep -q '^  "water_x": 650' "$dir/data/save.json" || fail "the water bowl moved after a restart"
}
