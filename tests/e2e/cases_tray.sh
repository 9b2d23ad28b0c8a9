# End-to-end cases of the tray icon's menu and the radial menu over a cat.

# The tray's right click as the notification area reports it to the host.
open_tray_menu() {
  probe post-message 0x8001 1 0x205 || fail "could not post the tray callback"
  probe wait-visible '#32768' 10000 > "$dir/menu.txt" || fail "no popup menu appeared"
}

# NOTE: on a display without a window manager, Wine waits up to 2 s for
# one to let go of a window that was active (the radial menu takes the
# focus) each time it is hidden; Wine's unmanaged mode does without.
without_window_manager() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 ||
    fail "could not set Wine's unmanaged mode"
}

# Keys are virtual-key codes: 0x26 up, 0x28 down, 0x0D enter, 0x1B escape.
menu_keys() { probe post-keys '#32768' "$@" || fail "no popup menu to type into"; }

# A keyboard choice from the tray menu runs its command; "quit" (the last
# entry, the one Up reaches first) saves the household and ends the program.
case_tray_menu_feeds_and_quits() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  sed -n '/"bowl_food"/p' "$dir/data/save.json" | grep -q '"bowl_food": 100' &&
    fail "the bowl is full before feeding"
  open_tray_menu
  menu_keys 0x28 0x0D
  probe wait-hidden '#32768' 5000 || fail "the menu stayed open"
  wait_saved '"bowl_food": 100' 15 || fail "choosing the first entry did not feed the cats"
  grep -q 'tray menu closed with 10,' "$dir/trace.txt" || fail "the menu did not return the feed command"
  local saved
  saved=$(json_value "$dir/data/save.json" saved_unix)
  sleep 1.5
  open_tray_menu
  menu_keys 0x26 0x0D
  wait_exit "$tavlin_pid" 60
  [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
  grep -q 'tray menu closed with 99,' "$dir/trace.txt" || fail "the menu did not return the quit command"
  [ "$(json_value "$dir/data/save.json" saved_unix)" != "$saved" ] || fail "the household was not saved at the end"
  [ "$(count_cats "$dir/data/save.json")" -eq 1 ] || fail "the household changed"
}

# The way the start script tells on its virtual display (no window manager,
# no notification area): a real right click on the icon in Wine's own tray
# window, then Up and Enter on the keyboard choose "Quit".
case_tray_icon_quits_as_the_start_script_says() {
  without_window_manager
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  local tray x y w h
  poll 10 tray_window_shown || fail "Wine shows no tray window"
  read -r x y w h <<< "$tray"
  # The program's icon is the first in the window: the middle of its first square.
  [ "$((x + h / 2)) $((y + h / 2))" = "13 32" ] || fail "scripts/start.sh points at 13,32, the icon is at $tray"
  xdotool mousemove 13 32 sleep 0.3 mousedown 3 sleep 0.1 mouseup 3 sleep 0.5 key Up Return
  wait_exit "$tavlin_pid" 60
  [ "$exit_code" -eq 0 ] || fail "exit code $exit_code"
  grep -q 'tray menu closed with 99,' "$dir/trace.txt" || fail "the menu did not return the quit command"
}

# The menu is built anew in the language in use at each showing; Escape
# dismisses it without a command.
case_tray_menu_speaks_the_language() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  open_tray_menu
  local english
  english=$(cat "$dir/menu.txt")
  menu_keys 0x1B
  probe wait-hidden '#32768' 5000 || fail "Escape did not close the menu"
  grep -q 'tray menu: Fill the food bowls Fill the water bowl .* Quit$' "$dir/trace.txt" ||
    fail "the menu is not in English"
  grep -q 'tray menu closed with 0,' "$dir/trace.txt" || fail "the dismissed menu returned a command"
  # German, as the options window's language list sends it.
  probe post-command 33 || fail "could not choose German"
  sleep 0.5
  open_tray_menu
  menu_keys 0x1B
  probe wait-hidden '#32768' 5000 || fail "Escape did not close the menu"
  grep -q 'tray menu: Futternäpfe füllen Wassernapf füllen .* Beenden$' "$dir/trace.txt" ||
    fail "the menu did not change to German"
  [ "$(cat "$dir/menu.txt")" != "$english" ] || fail "the German menu is drawn the size of the English one"
  [ "$(json_value "$dir/data/save.json" lang)" = '"de"' ] || fail "German was not saved"
  quit_tavlin
}

# The live drawing objects traced after each closing of a menu, one a line,
# stay level. The rest of the program may make a picture or two of its own
# meanwhile (a sleeping cat's letters); an object left behind by each
# opening would add hundreds.
no_growth() {
  local lo hi
  read -r lo hi < <(printf '%s\n' "$1" |
    awk 'NR == 1 { lo = hi = $1 } { if ($1 < lo) lo = $1; if ($1 > hi) hi = $1 } END { print lo, hi }')
  [ $((hi - lo)) -le 8 ] || fail "drawing objects grew from $lo to $hi"
}

# Opening and closing the menus a few hundred times leaves no drawing object behind.
case_tray_menu_leaves_no_drawing_objects() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  probe cycle-tray-menu 300 || fail "the menu did not open and close 300 times"
  local counts
  counts=$(grep -o 'tray menu closed with 0, [0-9]* drawing objects live' "$dir/trace.txt" | awk '{print $6}')
  [ "$(printf '%s\n' "$counts" | grep -c .)" -eq 300 ] || fail "not every closing was traced"
  no_growth "$counts"
  quit_tavlin
}

# Waits until the first cat stands on the bottom of the screen (a new cat falls in from the top).
wait_cat_on_floor() { poll 20 cats_on_floor || fail "the cat did not reach the floor: $(probe windows)"; }

tray_window_shown() { tray=$(wine_tray_window); [ -n "$tray" ]; }

# True when the lower part of the screen, where the cats on the floor stand
# with the icons over their heads, shows the heart's colour (#E8506A); the
# picture is $dir/heart.png.
heart_on_screen() {
  import -window root -crop 1920x300+0+780 +repage "$dir/heart.png" &&
    [ "$(convert "$dir/heart.png" -fill black +opaque '#E8506A' -format '%[max]' info:)" != 0 ]
}
window_rect_sized() { probe windows | tr -d '\r' | awk -v c="$1" -v w="$2" -v h="$3" '$1 == c && $4 == w && $5 == h { print $2, $3, $4, $5; exit }'; }

# True when no cat window covers the point ($1, $2) of the screen, nor
# stands within 6 pixels of it.
point_clear_of_cats() {
  cat_windows | awk -v x="$1" -v y="$2" '$2 - 6 <= x && x < $2 + $4 + 6 && $3 - 6 <= y && y < $3 + $5 + 6 { exit 1 }'
}

# Clicks the point ($1, $2) once no cat stands over it or beside it (or 10 s
# have passed), moving the pointer there and clicking at once: under Wine a
# cat window raised by the scene can stand above an open menu and take a
# click meant for it.
click_clear_of_cats() {
  poll 10 point_clear_of_cats "$1" "$2" || true
  xdotool mousemove "$1" "$2" click 1
}

# The trace's screen centre of button N (from 1) of the radial menu last opened.
radial_button() { grep -o "$1 over .*, buttons at .*" "$dir/trace.txt" | tail -1 | sed 's/.*buttons at //' | cut -d' ' -f"$2"; }

# A right click on a cat opens its radial menu over it; the treat button
# gives the cat a treat, which it shows with a heart.
case_radial_menu_gives_a_treat() {
  without_window_manager
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  grep -q '"treats": \[\]' "$dir/data/save.json" || fail "a new cat has had treats"
  wait_cat_on_floor
  probe right-click-cat || fail "no radial menu opened over the cat"
  local menu cat
  menu=$(probe windows | grep TavlinRadial | tr -d '\r')
  cat=$(probe windows | grep TavlinCat | tr -d '\r')
  # The fan stands over the cat: the window spans the cat's middle.
  awk -v m="$menu" -v c="$cat" 'BEGIN { split(m, a, " "); split(c, b, " "); mid = b[2] + b[4] / 2;
    exit !(a[2] <= mid && mid <= a[2] + a[4] && a[3] < b[3]) }' || fail "the menu $menu is not over the cat $cat"
  # NOTE: a cat window raised by the scene can stand above the open menu
  # under Wine; a cat walking under the lower button then takes the click,
  # so the choice is tried again.
  local treat
  # The treat button sits low beside the cat, a few pixels off its window, so
  # the click waits until the cat stands clear of it (a greeting cat begs
  # right there) and follows the pointer's move at once.
  for _ in 1 2 3; do
    treat=$(radial_button "radial menu" 1)
    [ -n "$treat" ] || fail "no buttons traced"
    click_clear_of_cats "${treat%,*}" "${treat#*,}"
    wait_trace 'radial menu sends 1000 for' 3 && break
    probe wait-visible TavlinRadial 0 >/dev/null || { wait_cat_on_floor; probe right-click-cat || true; }
  done
  grep -q 'radial menu sends 1000 for' "$dir/trace.txt" || fail "the treat button did not send the treat"
  probe wait-hidden TavlinRadial 5000 || fail "the menu stayed open after a choice"
  # The heart shows over the cat for 2.5 s from the treat; it is looked for
  # on the screen itself for that long (the menu, whose status button has the
  # heart's colour too, has gone).
  poll 3 heart_on_screen || fail "no heart over the cat after the treat: $(probe windows)"
  poll 10 grep -q '"treats": \[$' "$dir/data/save.json" || fail "the cat got no treat"
  quit_tavlin
}

# The play button of the open main ring switches to the play ring in place.
open_play_ring() {
  local play rings
  rings=$(trace_count 'radial play ring over')
  play=$(radial_button "radial menu" 2)
  click_clear_of_cats "${play%,*}" "${play#*,}"
  wait_trace 'radial play ring over' 5 $((rings + 1)) || fail "the play button did not open the play ring"
  probe wait-visible TavlinRadial 1000 >/dev/null || fail "the menu closed on switching rings"
  [ "$(radial_button "radial play ring" 6 | grep -c ,)" -eq 1 ] || fail "the play ring has no sixth button"
}

# The play button switches to the play ring in place; its back button
# returns; a click between the buttons closes the menu without a command.
case_radial_menu_switches_rings() {
  without_window_manager
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  wait_cat_on_floor
  probe right-click-cat || fail "no radial menu opened over the cat"
  # NOTE: as for the treat button, a cat walking under the back button can
  # take its click under Wine, so each click waits for the cat to stand clear
  # of its button; should the click still go astray, the switch back is tried
  # again.
  local back rings
  open_play_ring
  for _ in 1 2 3; do
    rings=$(trace_count 'radial menu over')
    back=$(radial_button "radial play ring" 6)
    click_clear_of_cats "${back%,*}" "${back#*,}"
    wait_trace 'radial menu over' 5 $((rings + 1)) && break
    if ! probe wait-visible TavlinRadial 0 >/dev/null; then
      wait_cat_on_floor
      probe right-click-cat || fail "no radial menu opened over the cat again"
      open_play_ring
    fi
  done
  has_trace 'radial menu over' $((rings + 1)) || fail "back did not return to the main ring"
  # Between the two top buttons, above the cat.
  local second third
  second=$(radial_button "radial menu" 2)
  third=$(radial_button "radial menu" 3)
  # A cat taking this click would close the menu with no command too, so it
  # waits for the cat to stand clear as well.
  click_clear_of_cats $(( (${second%,*} + ${third%,*}) / 2 )) "${second#*,}"
  probe wait-hidden TavlinRadial 5000 || fail "a click between the buttons left the menu open"
  grep -q 'radial menu sends' "$dir/trace.txt" && fail "a command was sent"
  quit_tavlin
}

# Opening and closing the radial menu a few hundred times leaves no drawing object behind.
case_radial_menu_leaves_no_drawing_objects() {
  without_window_manager
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  probe cycle-radial 200 || fail "the radial menu did not open and close 200 times"
  local counts
  counts=$(grep -o 'radial menu closed, [0-9]* drawing objects live' "$dir/trace.txt" | awk '{print $4}')
  [ "$(printf '%s\n' "$counts" | grep -c .)" -ge 200 ] || fail "not every closing was traced"
  no_growth "$counts"
  quit_tavlin
}

# The "x,y" centre of the highest button of the radial menu last opened.
radial_top_button() { radial_button "radial menu" 2; }

# Over a cat on a window just under the top of the screen, the label of the
# button under the pointer shows above the fan without covering a button:
# the lit top button and its neighbour show their fill on the screen, and
# the pill's outline shows over them.
case_radial_menu_label_clears_the_buttons_at_the_top() {
  open_helpers 240 500,500,1400,900
  without_window_manager
  start_tavlin --adopt tabby
  wait_host
  wait_trace ' x=' 30 || fail "the cat made no plan"
  # The cat is called onto the window, which then carries it up to 40 px
  # under the top of the screen (too high for it to jump up to).
  probe set-cursor 950 300 || fail "could not move the pointer"
  probe post-command 1003 || fail "could not call the cat"
  wait_until 20 "the cat is not on the window: $(first_cat)" feet_at 500 2
  # In short rides, as a user drags a window (a sleeping cat hangs its legs
  # over the edge, a few pixels lower than its feet).
  local y
  for y in 350 200 50 40; do
    probe move-window "$helper_windows" 500 "$y" 30 100 || fail "could not move the window"
    sleep 1
    feet_at "$y" 8 || fail "the window did not carry the cat up to $y: $(first_cat)"
  done
  local top next menu shot="$dir/radial-top.png" shown=""
  for _ in 1 2 3 4 5; do
    probe wait-hidden TavlinRadial 0 >/dev/null || { probe post-keys TavlinRadial 0x1B; probe wait-hidden TavlinRadial 3000; } || true
    feet_at 40 8 || fail "the cat left the window at the top: $(first_cat)"
    probe right-click-cat || continue
    sleep 0.5  # the fan opens in 0.14 s
    top=$(radial_top_button)
    next=$(radial_button "radial menu" 3)
    [ -n "$next" ] || fail "no buttons traced"
    read -r _ menu _ < <(window_rect TavlinRadial)
    [ "${menu:-1}" -eq 0 ] || fail "the menu over the cat at the top is not pushed down to it: $(window_rect TavlinRadial)"
    xdotool mousemove "${top%,*}" "${top#*,}"
    sleep 0.5
    probe wait-visible TavlinRadial 0 >/dev/null || continue
    import -window root -display "$DISPLAY" "$shot"
    region_has_colour "$shot" "${top%,*}" $((${top#*,} - 14)) 1 1 FFE49A ||
      fail "the lit top button $top is covered (see $shot)"
    region_has_colour "$shot" "${next%,*}" $((${next#*,} - 14)) 1 1 FFFCF4 ||
      fail "the top button $next is covered (see $shot)"
    # The pill: its outline along the top of the screen, over the fan.
    region_has_colour "$shot" $((${top%,*} - 10)) 0 $((${next%,*} - ${top%,*} + 20)) 2 2A2630 ||
      fail "no label over the fan (see $shot)"
    shown=1
    break
  done
  [ -n "$shown" ] || fail "the menu never opened over the cat on the window at the top"
  kill "$helper_pid" 2>/dev/null || true
  quit_tavlin
}
