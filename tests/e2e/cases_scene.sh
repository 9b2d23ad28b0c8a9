# End-to-end cases of the scene: the props, messes, icons and emotes drawn
# round the cats. At the tiny cat size on a 96 dpi display every prop is drawn
# at one pixel per art pixel, so a window's size names its prop: bowls 16x8,
# the litter box 36x30, the scratching post 14x28, a bed 30x10, a mess 16x12,
# a hammock 46x18, a timed icon 15x14 and an emote or the sleep letters 14x14.

# The visible windows of a class and size, one "x y w h" a line.
scene_windows() {
  probe windows | tr -d '\r' | awk -v c="$1" -v w="$2" -v h="$3" '$1 == c && $4 == w && $5 == h { print $2, $3, $4, $5 }'
}

# Waits up to $4 seconds for n ($5, default 1) or more windows of a class and size.
wait_scene_windows() { poll "$4" scene_windows_at_least "$1" "$2" "$3" "${5:-1}"; }
scene_windows_at_least() { [ "$(scene_windows "$1" "$2" "$3" | grep -c .)" -ge "$4" ]; }
no_scene_windows() { [ -z "$(scene_windows "$1" "$2" "$3")" ]; }

# True once a cat sleeps under its letters; they are in $letters.
sleep_letters_shown() {
  has_trace ' Sleep ' && letters=$(scene_windows TavlinOverlay 14 14) && [ -n "$letters" ]
}

note_taller_than() { [ -n "$(window_rect TavlinNote | awk -v h="$1" '$4 > h')" ]; }

# A household of one cat, crafted from a first run's save.
crafted_household() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
}

case_feeding_shows_the_bowls_for_a_while() {
  start_tavlin --adopt tabby,black
  wait_host
  sleep 3
  [ -z "$(scene_windows TavlinOverlay 16 8)" ] || fail "a bowl shows before feeding: $(probe windows)"
  probe post-command 10 || fail "could not feed"
  local fed=$SECONDS
  wait_scene_windows TavlinOverlay 16 8 10 2 || fail "the two food bowls did not appear: $(probe windows)"
  # Both bowls stand on the floor: their bottom edge is the work area's bottom.
  scene_windows TavlinOverlay 16 8 | awk '{ if ($2 + $4 < 1070 || $2 + $4 > 1090) exit 1 }' ||
    fail "a bowl is not on the floor: $(scene_windows TavlinOverlay 16 8)"
  sleep 15
  [ "$(scene_windows TavlinOverlay 16 8 | grep -c .)" -ge 1 ] || fail "the bowls went before 15 s"
  # 25 s after the feeding they go, unless a cat still eats at one.
  local gone
  poll 30 no_scene_windows TavlinOverlay 16 8 || fail "the bowls still show 45 s after feeding"
  gone=$((SECONDS - fed))
  echo "the bowls went after ${gone}s"
  quit_tavlin
}

# Rewrites save.json with sed expressions (the household of a first run).
craft_save() {
  local f="$dir/data/save.json"
  for e in "$@"; do sed -i -E "$e" "$f"; done
  rm -f "$dir/data/save.bak.json"
}

# Non-zero when the colour #RRGGBB shows in the w x h region at (x, y) of a screenshot.
region_has_colour() {
  [ "$(convert "$1" -crop "$4x$5+$2+$3" +repage txt:- | grep -ci "#$6")" -gt 0 ]
}

# True when two pictures of the litter box at x 1500, 0.6 s apart, differ.
flies_moved() {
  import -window root -display "$DISPLAY" -crop 36x12+1482+1050 "$dir/flies1.png"
  sleep 0.6
  import -window root -display "$DISPLAY" -crop 36x12+1482+1050 "$dir/flies2.png"
  ! compare -metric AE "$dir/flies1.png" "$dir/flies2.png" null: 2>/dev/null
}

case_dirty_litter_box_shows_its_flies() {
  crafted_household
  craft_save 's/"litter_x": [^,]*,/"litter_x": 1500.0,/' 's/"litter_uses": [0-9]+/"litter_uses": 9/'
  start_tavlin
  wait_host
  wait_scene_windows TavlinOverlay 36 30 20 || fail "the dirty litter box does not show: $(probe windows)"
  local box
  box=$(scene_windows TavlinOverlay 36 30)
  [ "$box" = "1482 1050 36 30" ] || fail "the litter box is not on the floor at x 1500: $box"
  # The flies move four times a second: two pictures of the box differ.
  poll 15 flies_moved || fail "the flies over the dirty box do not move"
  quit_tavlin
}

case_sleeping_cat_shows_its_letters() {
  crafted_household
  craft_save 's/"energy": [0-9.]+/"energy": 2.0/'
  start_tavlin
  wait_host
  local letters=""
  poll 90 sleep_letters_shown || fail "no sleep letters over the sleeping cat: $(probe windows)"
  local cat
  cat=$(probe windows | tr -d '\r' | awk '$1 == "TavlinCat" { print $2, $3, $4, $5 }')
  # The letters stand over the cat's head: their bottom edge is inside the cat's window, near its top.
  read -r lx ly _ lh <<< "$letters"
  read -r cx cy cw ch <<< "$cat"
  [ $((ly + lh)) -ge "$cy" ] && [ $((ly + lh)) -le $((cy + ch)) ] || fail "the letters $letters are not over the cat $cat"
  [ "$lx" -ge $((cx - 30)) ] && [ "$lx" -le $((cx + cw + 16)) ] || fail "the letters $letters are beside the cat $cat"
  quit_tavlin
}

# The pile's brown, the puddle's yellow and the box's green at the places
# the crafted save gives them.
props_drawn_where_saved() {
  import -window root -display "$DISPLAY" "$dir/shot.png"
  region_has_colour "$dir/shot.png" 292 1068 16 12 7A5030 &&
    region_has_colour "$dir/shot.png" 692 1068 16 12 E8D050 &&
    region_has_colour "$dir/shot.png" 1482 1050 36 30 6EB8A8
}

case_props_stand_where_the_save_places_them() {
  crafted_household
  craft_save 's/"litter_x": [^,]*,/"litter_x": 1500.0,/' 's/"litter_uses": [0-9]+/"litter_uses": 8/' \
    's/"messes": \[\]/"messes": [{"x": 300.0, "puddle": false}, {"x": 700.0, "puddle": true}]/'
  start_tavlin
  wait_host
  wait_scene_windows TavlinMess 16 12 20 2 || fail "the two messes do not show: $(probe windows)"
  wait_scene_windows TavlinOverlay 36 30 20 || fail "the dirty litter box does not show: $(probe windows)"
  [ "$(scene_windows TavlinMess 16 12 | sort -n)" = "$(printf '292 1068 16 12\n692 1068 16 12')" ] ||
    fail "the messes are not where the save puts them: $(scene_windows TavlinMess 16 12)"
  # On screen: the pile's brown, the puddle's yellow and the box's green at
  # their places (a cat may pass in front, so a few pictures are taken).
  local poll_step=1
  poll 30 props_drawn_where_saved || fail "the props are not drawn where the save puts them"
  # No other prop shows: the water bowl and the post wait for use (the cat's
  # own icon may come and go).
  [ "$(probe windows | tr -d '\r' | grep -v '^TavlinCat ' | grep -Evc ' 1[45] 14$')" -eq 3 ] ||
    fail "other props show: $(probe windows)"
  quit_tavlin
}

# Watering shows the water bowl where the save puts it; cleaning shows the
# litter box for a few seconds.
case_watering_and_cleaning_show_their_props() {
  crafted_household
  craft_save 's/"water_x": [^,]*,/"water_x": 900.0,/' 's/"litter_x": [^,]*,/"litter_x": 1500.0,/'
  start_tavlin
  wait_host
  sleep 2
  probe post-command 77 || fail "could not water"
  wait_scene_windows TavlinOverlay 16 8 10 || fail "the water bowl did not appear: $(probe windows)"
  [ "$(scene_windows TavlinOverlay 16 8)" = "892 1072 16 8" ] ||
    fail "the water bowl is not on the floor at x 900: $(scene_windows TavlinOverlay 16 8)"
  probe post-command 13 || fail "could not clean the litter box"
  wait_scene_windows TavlinOverlay 36 30 10 || fail "the litter box did not appear: $(probe windows)"
  poll 15 no_scene_windows TavlinOverlay 36 30 || fail "the clean litter box still shows 10 s later"
  quit_tavlin
}

# The eyes break comes (break time runs sixty times faster) and its messenger
# shows the bubble over its head; the pointer on the bubble adds the tip and
# the hint, and a click on it answers it.
case_break_bubble_grows_under_the_pointer() {
  crafted_household
  # The eyes break after one minute of active time, one second here.
  sed -i -E '/"eyes": \{/,/\}/ { s/"on": false/"on": true/; s/"minutes": [0-9]+/"minutes": 1/ }' "$dir/data/save.json"
  probe set-cursor 960 600
  TAVLIN_FAST_BREAKS=1 start_tavlin
  wait_host
  local note=""
  poll 45 note_shown || fail "no speech bubble: $(probe windows)"
  local x y w h
  read -r x y w h <<< "$note"
  # Inside the work area, above the bottom.
  [ "$x" -ge 0 ] && [ $((x + w)) -le 1920 ] && [ "$y" -ge 0 ] && [ $((y + h)) -le 1080 ] ||
    fail "the bubble leaves the screen: $note"
  # Wait for the carrier to stop at the pointer, then hover the bubble.
  sleep 6
  read -r x y w h <<< "$(probe windows | tr -d '\r' | awk '$1 == "TavlinNote" { print $2, $3, $4, $5 }')"
  probe set-cursor $((x + w / 2)) $((y + h / 3))
  poll 10 note_taller_than "$h" || fail "the bubble did not grow under the pointer: $(probe windows)"
  # A click answers it (the next eyes break is due one fast second later, so
  # the trace, not the window, tells).
  xdotool click 1
  wait_trace 'bubble answered done' 10 || fail "the click on the bubble did not answer it"
  quit_tavlin
}

# A treat shows the heart over the cat's head for a moment.
case_treat_shows_a_heart_over_the_cat() {
  start_tavlin --adopt tabby
  wait_host
  sleep 3
  probe post-command 1000 || fail "could not give the treat"
  wait_scene_windows TavlinOverlay 15 14 8 || fail "no icon after the treat: $(probe windows)"
  local icon cat
  icon=$(scene_windows TavlinOverlay 15 14)
  cat=$(probe windows | tr -d '\r' | awk '$1 == "TavlinCat" { print $2, $3, $4, $5 }')
  read -r ix iy _ ih <<< "$icon"
  read -r cx cy cw ch <<< "$cat"
  # Its bottom edge is over the cat's window, near its head.
  [ $((iy + ih)) -ge "$cy" ] && [ $((iy + ih)) -le $((cy + ch)) ] || fail "the icon $icon is not over the cat $cat"
  [ "$ix" -ge $((cx - 40)) ] && [ "$ix" -le $((cx + cw + 25)) ] || fail "the icon $icon is beside the cat $cat"
  poll 10 no_scene_windows TavlinOverlay 15 14 || fail "the heart still shows 6 s after the treat"
  quit_tavlin
}
