# End-to-end cases of the status window and the house window.

# Waits up to 15 s for no visible window of a class.
class_shown() { probe windows | tr -d '\r' | grep -q "^$1 "; }
class_gone() { ! class_shown "$1"; }
wait_closed() { poll 15 class_gone "$1"; }

# The n-th saved cat's name ($1 from 1).
saved_name() { grep -o '^      "name": "[^"]*"' "$dir/data/save.json" | sed -n "$1p" | sed 's/.*: "//; s/"$//'; }

# The visible overlay windows (props, bowls, beds, icons).
overlays() { probe windows | tr -d '\r' | grep -c '^TavlinOverlay ' || true; }
overlays_at_least() { [ "$(overlays)" -ge "$1" ]; }
overlays_below() { [ "$(overlays)" -lt "$1" ]; }

# Command 1002 opens the card of the first cat, 1012 switches it to the
# second; the treat button gives the cat shown a treat, which it shows with a
# heart; Escape closes the window.
case_status_window_switches_cat_and_gives_a_treat() {
  start_tavlin --adopt tabby,black
  wait_host
  wait_file "$dir/data/save.json" 60
  local first second title
  first=$(saved_name 1)
  second=$(saved_name 2)
  [ -n "$first" ] && [ -n "$second" ] || fail "the saved cats have no names"
  probe post-command 1002 || fail "could not post 1002"
  probe wait-window TavlinStatus 10000 || fail "no status window"
  title=$(title_other_than TavlinStatus "")
  echo "title: $title"
  case "$title" in "$first "*) ;; *) fail "the window shows '$title', not $first" ;; esac
  probe post-command 1012 || fail "could not post 1012"
  title=$(title_other_than TavlinStatus "$title")
  echo "title: $title"
  case "$title" in "$second "*) ;; *) fail "the window shows '$title', not $second" ;; esac
  [ "$(probe windows | grep -c '^TavlinStatus ')" -eq 1 ] || fail "a second status window opened"
  import -window root "$dir/status.png"
  probe control TavlinStatus 101 click || fail "no treat button"
  wait_trace "$second shows icon 2\$" 15 || fail "the treat button did not show the heart over $second"
  grep -q "$first shows icon" "$dir/trace.txt" && fail "the treat went to $first"
  probe type-keys 1 50 0x1B || fail "could not press Escape"
  wait_closed TavlinStatus || fail "Escape did not close the status window"
  # Wine, managing windows where no window manager runs, waits a moment for
  # one before a hidden window is gone.
  wait_trace 'status window closed' 15 || fail "the closing was not traced"
  quit_tavlin
}

# Command 66 opens the house window: every prop shows while it is open and
# goes back to its usual rule once Escape closed it.
case_house_window_shows_the_props_while_open() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  sleep 2
  local before during after title
  before=$(overlays)
  probe post-command 66 || fail "could not post 66"
  probe wait-window TavlinHouse 10000 || fail "no house window"
  title=$(title_other_than TavlinHouse "")
  [ "$title" = "Home" ] || fail "the house window is titled '$title'"
  poll 10 overlays_at_least $((before + 2)) || true
  during=$(overlays)
  import -window root "$dir/house.png"
  echo "overlays: $before before, $during while open"
  [ "$during" -ge $((before + 2)) ] || fail "the props did not show: $before, then $during"
  probe type-keys 1 50 0x1B || fail "could not press Escape"
  wait_closed TavlinHouse || fail "Escape did not close the house window"
  wait_trace 'house window closed' 15 || fail "the closing was not traced"
  poll 10 overlays_below "$during" || true
  after=$(overlays)
  echo "overlays: $after after"
  [ "$after" -lt "$during" ] || fail "the props still show after closing: $after"
  quit_tavlin
}

# Opening and closing both windows again and again leaves no drawing object
# behind: the count traced after each closing stays level.
case_status_and_house_leave_no_drawing_objects() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  local i
  for i in $(seq 8); do
    probe post-command 1002 || fail "could not post 1002"
    probe wait-window TavlinStatus 10000 || fail "no status window"
    sleep 0.3
    probe close-window TavlinStatus || fail "could not close the status window"
    wait_trace "status window closed" 15 "$i" || fail "the status window stayed"
    probe post-command 66 || fail "could not post 66"
    probe wait-window TavlinHouse 10000 || fail "no house window"
    sleep 0.3
    probe close-window TavlinHouse || fail "could not close the house window"
    wait_trace "house window closed" 15 "$i" || fail "the house window stayed"
  done
  local counts lo hi
  counts=$(grep -o "window closed, [0-9]* drawing objects live" "$dir/trace.txt" | awk '{ print $3 }')
  [ "$(printf '%s\n' "$counts" | grep -c .)" -eq 16 ] || fail "not every closing was traced: $counts"
  # The first house window makes the props' pictures, which stay; from then
  # on the count stays level. A cat may make a picture or two of its own
  # meanwhile; an object left behind by each opening would add seven or more.
  read -r lo hi < <(printf '%s\n' "$counts" | tail -n +2 |
    awk 'NR == 1 { lo = hi = $1 } { if ($1 < lo) lo = $1; if ($1 > hi) hi = $1 } END { print lo, hi }')
  echo "drawing objects after each closing: $lo to $hi"
  [ $((hi - lo)) -le 4 ] || fail "drawing objects grew from $lo to $hi over the openings"
  # Each closing takes its window with it; a mess may bring a window of its own.
  read -r lo hi < <(grep -o "closed, [0-9]* drawing objects live, [0-9]* windows live" "$dir/trace.txt" |
    awk 'NR == 1 { lo = hi = $6 } { if ($6 < lo) lo = $6; if ($6 > hi) hi = $6 } END { print lo, hi }')
  echo "windows after each closing: $lo to $hi"
  [ -n "$hi" ] && [ $((hi - lo)) -le 2 ] || fail "windows grew from $lo to $hi over the openings"
  quit_tavlin
}

# The share of pixels (0..100) darker than 0x20 in every channel inside
# control $1 of the house window, read from the screenshot $2 (a border of
# 3 pixels left out).
dark_share() {
  local l t r b
  read -r l t r b < <(probe rect TavlinHouse "$1" | tr -d '\r') || return 1
  convert "$2" -crop "$((r - l - 6))x$((b - t - 6))+$((l + 3))+$((t + 3))" +repage \
    -fx '(r < 0.125 && g < 0.125 && b < 0.125) ? 1 : 0' -format '%[fx:round(100 * mean)]' info:
}

# The house window opened after the tray menu, the radial menu and the status
# window were opened and closed paints every label and button: a screenshot
# a second later shows none of them as a black box.
# Regression: with the UI thread held up after the window was shown, every
# label, button and the list showed as black boxes.
case_house_window_paints_its_controls_after_the_other_menus() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  probe wait-visible TavlinCat 10000 >/dev/null || fail "no cat on the desktop"
  probe cycle-tray-menu 1 || fail "the tray menu did not open and close"
  probe cycle-radial 1 || fail "the radial menu did not open and close"
  probe post-command 1002 || fail "could not post 1002"
  probe wait-window TavlinStatus 10000 || fail "no status window"
  sleep 0.5
  probe type-keys 1 50 0x1B || fail "could not press Escape"
  wait_closed TavlinStatus || fail "Escape did not close the status window"
  probe post-command 66 || fail "could not post 66"
  probe wait-visible TavlinHouse 10000 >/dev/null || fail "no house window"
  sleep 1
  import -window root "$dir/house-after-menus.png"
  local id share dark=""
  for id in 0 101 102 103 104 105; do
    share=$(dark_share "$id" "$dir/house-after-menus.png") || fail "control $id of the house window has no place"
    echo "control $id: $share% dark"
    [ "$share" -le 30 ] || dark="$dark $id"
  done
  [ -z "$dark" ] || fail "controls painted black:$dark"
  quit_tavlin
}
