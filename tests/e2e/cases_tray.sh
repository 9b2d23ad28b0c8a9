# End-to-end cases of the tray icon's menu and the radial menu over a cat.

# The tray's right click as the notification area reports it to the host.
open_tray_menu() {
  probe post-message 0x8001 1 0x205 || fail "could not post the tray callback"
  probe wait-visible '#32768' 10000 > "$dir/menu.txt" || fail "no popup menu appeared"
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
  for _ in $(seq 50); do grep -q '"bowl_food": 100' "$dir/data/save.json" && break; sleep 0.2; done
  grep -q '"bowl_food": 100' "$dir/data/save.json" || fail "choosing the first entry did not feed the cats"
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

# Opening and closing the menus a few hundred times leaves no drawing object behind.
case_tray_menu_leaves_no_drawing_objects() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  probe cycle-tray-menu 300 || fail "the menu did not open and close 300 times"
  local counts
  counts=$(grep -o 'tray menu closed with 0, [0-9]* drawing objects live' "$dir/trace.txt" | awk '{print $6}')
  [ "$(printf '%s\n' "$counts" | grep -c .)" -eq 300 ] || fail "not every closing was traced"
  [ "$(printf '%s\n' "$counts" | sort -u | wc -l)" -eq 1 ] ||
    fail "drawing objects grew: $(printf '%s\n' "$counts" | sort -u | tr '\n' ' ')"
  quit_tavlin
}
