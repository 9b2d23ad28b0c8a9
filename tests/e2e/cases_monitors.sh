# End-to-end cases on two monitors (use_two_monitors in run.sh): the desktop
# the cats see across both.

# The work area lines of the "--platforms" dump, "left top right bottom" each.
dumped_monitors() {
  sed -nE 's/^monitor work \((-?[0-9]+), (-?[0-9]+), (-?[0-9]+), (-?[0-9]+)\) dpi [0-9]+$/\1 \2 \3 \4/p' "$1"
}

# A 1024x768 monitor right of the 1280x800 one: the dump lists both work
# areas, and only the desktop's two outer edges stop a cat (the shared edge
# at x 1280 is a place to cross). A window whose top lies below the right
# monitor's bottom gives ground only as far as the left monitor shows it.
case_platforms_list_two_monitors() {
  use_two_monitors right-of 1024x768
  [ "$monitors" = $'0 0 1280 800\n1280 0 2304 768' ] || fail "Windows shows the monitors as: $monitors"
  probe open-windows 120 700,780,1500,900 > "$dir/helpers.txt" &
  local helper=$!
  poll 30 has_lines "$dir/helpers.txt" 1 || fail "the helper window did not open"
  local w
  w=$(tr -d '\r' < "$dir/helpers.txt")
  wine "$exe" --platforms > "$dir/platforms.txt" 2>>"$dir/tavlin.log" || fail "the dump failed"
  kill "$helper" 2>/dev/null || true
  grep '^platform ' "$dir/platforms.txt" > "$dir/got-platforms.txt" || true
  [ "$(cat "$dir/got-platforms.txt")" = "platform y=780 x=700..1280 id=$w" ] ||
    { cat "$dir/platforms.txt" >&2; fail "the window top is not cut at the seam"; }
  [ "$(dumped_monitors "$dir/platforms.txt")" = "$monitors" ] ||
    { cat "$dir/platforms.txt" >&2; fail "the dump does not list both monitors"; }
  cat > "$dir/expected.txt" <<END
wall side x=0..0 y=0..800 facing_right=false onto=None id=0
wall side x=2304..2304 y=0..768 facing_right=true onto=None id=0
END
  grep ' id=0$' "$dir/platforms.txt" > "$dir/got.txt" || true
  diff -u "$dir/expected.txt" "$dir/got.txt" >&2 || { cat "$dir/platforms.txt" >&2; fail "the edges differ"; }
}

# True when every cat window stands with its middle in [$1, $2) and its
# bottom within 10 px of the floor at $3; the windows are in $cats.
cats_within() {
  cats=$(cat_windows)
  [ -n "$cats" ] && printf '%s\n' "$cats" | awk -v l="$1" -v r="$2" -v f="$3" '
    { m = $2 + $4 / 2; b = $3 + $5; if (m < l || m >= r || b < f - 10 || b > f + 10) exit 1 }'
}

# Turned off without a word to the program (Wine posts no display-change
# message for it), the right monitor takes its cats out of sight: they come
# back onto the left monitor's floor.
case_cats_come_back_from_a_monitor_taken_away() {
  use_two_monitors right-of 1024x768
  start_tavlin --adopt tabby,black
  wait_host
  wait_trace ' x=' 30 || fail "no cat made a plan"
  # Both called to the far side of the right monitor.
  probe set-cursor 2250 400 || fail "could not move the pointer"
  probe post-command 1003 && probe post-command 1013 || fail "could not call the cats"
  poll 20 cats_within 1280 2304 768 || fail "the cats are not on the right monitor's floor: $cats"
  second_monitor_off
  poll 20 cats_within 0 1280 800 || fail "the cats did not come back onto the left monitor: $cats"
  has_trace 'the monitors changed: ' || fail "the program did not notice the monitor going"
  [ "$(trace_count 'stood on no monitor: back at')" -ge 2 ] || fail "not every cat was brought back"
  quit_tavlin
}

# The disc radius of a radial button of the tiny cats, in pixels.
radial_disc=17

# The screen centres "x,y" of the buttons of the main ring last opened, one a line.
radial_buttons() { grep -o "radial menu over .*, buttons at .*" "$dir/trace.txt" | tail -1 | sed 's/.*buttons at //' | tr ' ' '\n'; }

# The leftmost and rightmost pixel columns and the top row of the last
# opened fan's discs, "left right top".
radial_extent() {
  radial_buttons | awk -F, -v r="$radial_disc" 'NR == 1 { l = $1; h = $1; t = $2 }
    { if ($1 < l) l = $1; if ($1 > h) h = $1; if ($2 < t) t = $2 } END { print l - r, h + r, t - r }'
}

# Calls the cat to x $1 (it drops in from the top of that monitor), waits
# for it on the floor at $3 within $2 px of that x's edge, then opens its
# radial menu; true when the menu opened with the cat still there.
radial_at_edge() {
  local x=$1 near=$2 floor=$3 cat cx
  probe set-cursor "$x" 300 || fail "could not move the pointer"
  probe post-command 1003 || fail "could not call the cat"
  poll 15 cat_near_x "$x" "$near" "$floor" || return 1
  probe right-click-cat || return 1
  sleep 0.5  # the fan opens in 0.14 s
}
cat_near_x() {
  local x y w h
  read -r x y w h < <(window_rect TavlinCat)
  [ -n "$h" ] && [ $((y + h - $3)) -ge -10 ] && [ $((y + h - $3)) -le 10 ] &&
    [ $(( (x + w / 2 - $1) * (x + w / 2 - $1) )) -le $(( $2 * $2 )) ]
}

# Each button of the last opened fan shows its disc on the screen: its fill
# above the icon (lit up when the pointer, left over the cat, is on it) and
# its border.
radial_discs_shown() {
  import -window root -display "$DISPLAY" "$dir/radial-$1.png"
  local b bx by
  for b in $(radial_buttons); do
    bx=${b%,*} by=${b#*,}
    region_has_colour "$dir/radial-$1.png" "$bx" $((by - 14)) 1 1 FFFCF4 ||
      region_has_colour "$dir/radial-$1.png" "$bx" $((by - 14)) 1 1 FFE49A ||
      fail "button $b shows no disc on the screen (see $dir/radial-$1.png)"
    region_has_colour "$dir/radial-$1.png" "$bx" $((by - 16)) 1 1 2A2630 ||
      fail "button $b shows no border on the screen (see $dir/radial-$1.png)"
  done
}

# Clicks button $1 of the open fan and waits for the command $2 it sends.
radial_click_sends() {
  local b
  b=$(radial_buttons | sed -n "$1p")
  probe left-click "${b%,*}" "${b#*,}"
  wait_trace "radial menu sends $2 for" 3
}

# Over a cat at the desktop's left edge and at its right edge (on the
# other, shorter monitor) every button of the fan lies on the screen, the
# fan having moved inward just far enough, and the outer button there works.
case_radial_menu_stays_on_the_screen_at_both_edges() {
  use_two_monitors right-of 1024x768
  without_window_manager
  start_tavlin --adopt tabby
  wait_host
  wait_trace ' x=' 30 || fail "the cat made no plan"
  local side edge left right top sent
  for side in left right; do
    sent=""
    # NOTE: a cat that walks off before the right click is called back. At
    # an edge the cat stands under the outer button, and under Wine its
    # window can stand above the open menu and take the click (as in the
    # tray cases): the menu is opened again.
    for _ in 1 2 3 4 5 6; do
      probe wait-hidden TavlinRadial 0 >/dev/null || { probe post-keys TavlinRadial 0x1B; probe wait-hidden TavlinRadial 3000; } || true
      if [ "$side" = left ]; then radial_at_edge 5 30 800 || continue; else radial_at_edge 2299 30 768 || continue; fi
      read -r left right top < <(radial_extent)
      [ "$left" -ge 0 ] && [ "$right" -le 2304 ] || fail "buttons off the screen: $(radial_buttons | tr '\n' ' ')"
      if [ "$side" = left ]; then
        [ "$right" -le 1280 ] || fail "the fan reaches the other monitor: $(radial_buttons | tr '\n' ' ')"
        edge=$left want=0
      else
        [ "$left" -ge 1280 ] && [ "$top" -ge 0 ] || fail "the fan left its monitor: $(radial_buttons | tr '\n' ' ')"
        edge=$right want=2304
      fi
      # The cat stood far enough from the edge that the fan needed no move.
      [ "$edge" -eq "$want" ] || continue
      radial_discs_shown "$side"
      if [ "$side" = left ]; then radial_click_sends 1 1000 && sent=1; else radial_click_sends 4 1002 && sent=1; fi
      [ -n "$sent" ] && break
    done
    [ -n "$sent" ] || fail "the outer button at the $side edge sent nothing: $(radial_buttons | tr '\n' ' ')"
  done
  quit_tavlin
}
