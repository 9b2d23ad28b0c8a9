# End-to-end cases; each runs in its own data folder ($dir/data) on its own display.

case_fresh_start_saves_and_quits() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  wait_file "$dir/data/balance.json" 10
  [ "$(count_cats "$dir/data/save.json")" -eq 1 ] || fail "a fresh household has one cat"
  grep -q '^  "litter_x": [0-9]' "$dir/data/save.json" || fail "the litter box has no place"
  grep -q '^  "water_x": [0-9]' "$dir/data/save.json" || fail "the water bowl has no place"
  quit_tavlin
  # The idle benchmark counts the pictures of a short run up to this line.
  tail -n1 "$dir/trace.txt" | grep -Eq '^[0-9.]+ quit after [0-9]+ ticks, [1-9][0-9]* window pictures$' ||
    fail "the trace does not end with the pictures sent: $(tail -n1 "$dir/trace.txt")"
}

# A tree for scripts/start.sh, in $tree: the script itself, with the build under
# test in place and its install and build steps left out (the test run has
# done both), so the script starts at once and never builds during a test.
start_script_tree() {
  local root
  root=$(cd "$(dirname "$0")/../.." && pwd)
  tree="$dir/tree"
  mkdir -p "$tree/scripts" "$tree/cmake" "$tree/build/windows/tests/e2e"
  ln -s "$root/scripts/start.sh" "$tree/scripts/start.sh"
  ln -s "$root/cmake/wine-run.sh" "$tree/cmake/wine-run.sh"
  printf '#!/bin/sh\nexit 0\n' > "$tree/scripts/install-deps.sh"
  cp "$tree/scripts/install-deps.sh" "$tree/scripts/build.sh"
  chmod +x "$tree/scripts/install-deps.sh" "$tree/scripts/build.sh"
  ln -s "$(cd "$(dirname "$exe")" && pwd)" "$tree/build/windows/app"
  ln -s "$probe_exe" "$tree/build/windows/tests/e2e/tavlin_probe.exe"
  touch "$tree/build/windows/CMakeCache.txt"
}

# Starts scripts/start.sh "$@" of the tree in a terminal of its own, as a user
# does from a shell (its output in $dir/start.txt); $term is the terminal,
# which types Ctrl+C on SIGUSR1 and is closed on SIGUSR2.
start_script_in_terminal() {
  python3 "$(dirname "$0")/terminal.py" bash "$tree/scripts/start.sh" "$@" > "$dir/start.txt" 2>&1 &
  term=$!
}

# Sends the terminal signal $1 (what the user does) once the program has saved
# and a moment has passed; checks that the script then ends with the program's
# final save, as the tray's Quit does.
script_quits_with_a_save() {
  local saved
  wait_host
  wait_file "$dir/data/save.json" 60
  saved=$(json_value "$dir/data/save.json" saved_unix)
  sleep 1.5
  kill -"$1" "$term"
  wait_exit "$term" 60
  cat "$dir/start.txt"
  [ "$exit_code" -eq 0 ] || fail "the script ended with $exit_code"
  grep -q 'without a final save' "$dir/start.txt" && fail "the script ended the program without its final save"
  saved_other_than "$saved" || fail "the program ended without its final save"
  tail -n1 "$dir/trace.txt" | grep -q ' quit after ' || fail "the program did not quit as the tray's Quit does"
}

# The processes whose environment holds $1 (as NAME=value), one "pid command"
# a line; this case's own display, which has this case's environment, is not one.
processes_with() {
  local p
  for p in /proc/[0-9]*; do
    [ "${p#/proc/}" != "$display_pid" ] || continue
    { tr '\0' '\n' < "$p/environ"; } 2>/dev/null | grep -qxF -- "$1" &&
      echo "${p#/proc/} $(tr '\0' ' ' < "$p/cmdline" 2>/dev/null)"
  done
  return 0
}

# Ctrl+C in the terminal of scripts/start.sh on an X display: Wine gives the
# program a console in that terminal, through which Ctrl+C would end it at once.
case_ctrl_c_in_the_start_script_saves() {
  start_script_tree
  # It runs the program in this case's prefix.
  TAVLIN_WINEPREFIX=$WINEPREFIX start_script_in_terminal --adopt tabby
  script_quits_with_a_save USR1
  no_windows_of TavlinHost || fail "the program still runs"
}

# The display that scripts/start.sh made, once it has said which (":N"), in $display.
script_display_told() {
  display=$(sed -n 's/^No X display: Tavlin runs on the virtual display \(:[0-9]*\)\..*/\1/p' "$dir/start.txt")
  [ -n "$display" ]
}

# Starts scripts/start.sh without an X display, in a terminal ($term), and
# waits until its own display runs; DISPLAY and WINEPREFIX become the
# script's, so the probe works there.
start_script_on_its_own_display() {
  local display xvfb
  start_script_tree
  # The script runs its own prefix in the tree: this case's prefix, moved there.
  mv "$WINEPREFIX" "$tree/build/windows/wineprefix-virtual"
  export WINEPREFIX="$tree/build/windows/wineprefix-virtual"
  DISPLAY="" start_script_in_terminal --adopt tabby
  wait_until 60 "the script did not say which display it made" script_display_told
  export DISPLAY=$display
  # Everything the script starts carries this case's trace file in its environment.
  xvfb=$(processes_with "TAVLIN_TRACE=$TAVLIN_TRACE" | awk '$2 == "Xvfb" { print $1 }')
  [ -n "$xvfb" ] || fail "the script's display does not run: $(processes_with "TAVLIN_TRACE=$TAVLIN_TRACE")"
}

# No process the script started runs any more: its display, the program, Wine.
script_left_nothing() {
  local left
  left=$(processes_with "TAVLIN_TRACE=$TAVLIN_TRACE"; processes_with "WINEPREFIX=$WINEPREFIX")
  [ -z "$left" ] || fail "processes are left: $left"
}

# Without an X display the script makes its own. Ctrl+C typed into its
# terminal reaches the whole foreground process group: the display must
# outlive the program's final save, then go with every Wine process.
case_ctrl_c_in_the_start_script_saves_on_its_own_display() {
  start_script_on_its_own_display
  script_quits_with_a_save USR1
  script_left_nothing
}

# Closing the script's terminal hangs the script up: the program quits as on
# Ctrl+C, before the display it runs on goes.
case_closing_the_start_script_terminal_saves() {
  start_script_on_its_own_display
  script_quits_with_a_save USR2
  script_left_nothing
}

case_second_start_reads_household() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
  local id name
  id=$(json_value "$dir/data/save.json" id)
  name=$(json_value "$dir/data/save.json" name)
  start_tavlin
  wait_host
  quit_tavlin
  [ "$(json_value "$dir/data/save.json" id)" = "$id" ] || fail "the cat's id changed"
  [ "$(json_value "$dir/data/save.json" name)" = "$name" ] || fail "the cat's name changed"
  [ "$(count_cats "$dir/data/save.json")" -eq 1 ] || fail "the household grew"
}

case_second_instance_ends_quietly() {
  start_tavlin
  wait_host
  local first=$tavlin_pid
  start_tavlin
  wait_exit "$tavlin_pid" 30
  [ "$exit_code" -eq 0 ] || fail "the second instance ended with $exit_code"
  kill -0 "$first" 2>/dev/null || fail "the first instance is gone"
  tavlin_pid=$first
  quit_tavlin
}

case_closed_time_ages_cats() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
  local saved age
  saved=$(json_value "$dir/data/save.json" saved_unix)
  age=$(json_value "$dir/data/save.json" age)
  # Pretend the program was closed four days ago.
  local earlier=$(( ${saved%.*} - 4 * 86400 ))
  sed -i "s/\"saved_unix\": [^,]*/\"saved_unix\": $earlier/" "$dir/data/save.json"
  start_tavlin
  wait_host
  quit_tavlin
  local aged
  aged=$(json_value "$dir/data/save.json" age)
  awk -v a="$age" -v b="$aged" 'BEGIN { exit !(b - a >= 4 * 86400 - 60) }' ||
    fail "the cat aged from $age to $aged over four closed days"
}

case_unreadable_save_is_set_aside() {
  printf '{"not": "a household"' > "$dir/data/save.json"
  start_tavlin
  wait_host
  local text
  text=$(dialog_text_within 20)
  [ -n "$text" ] || fail "no message about the unreadable save"
  echo "message: $text"
  [ "$(printf '%s\n' "$text" | grep -c .)" -ge 1 ] || fail "no message text"
  ls "$dir/data" | grep -Eq '^save\.ilegible-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}\.json$' || fail "the file was not set aside"
  printf '%s' "$text" | grep -q 'save.ilegible-' || fail "the message does not name the file: $text"
  probe close-dialogs
  sleep 1
  [ -z "$(probe dialogs | tr -d '\r')" ] || fail "a second message appeared"
  quit_tavlin
}

case_platforms_list_helper_windows() {
  # Topmost first: two overlapping windows, one a pixel too narrow to stand on,
  # and a maximised window behind them all.
  probe open-windows 120 400,200,1000,600 100,400,1600,800 1700,300,1819,500 0,0,1920,1080,max \
    > "$dir/helpers.txt" &
  local helpers=$!
  poll 30 has_lines "$dir/helpers.txt" 4 || true
  local w1 w2 w3 w4
  { read -r w1; read -r w2; read -r w3; read -r w4; } < <(tr -d '\r' < "$dir/helpers.txt")
  [ -n "$w4" ] || fail "the helper windows did not open"

  wine "$exe" --platforms > "$dir/platforms.txt" 2>>"$dir/tavlin.log" || fail "the dump failed"
  kill "$helpers" 2>/dev/null || true
  [ -s "$dir/platforms.txt" ] || fail "tavlin.exe --platforms printed nothing (main must call print_platforms)"
  grep -q $'\r' "$dir/platforms.txt" && fail "the dump's lines end in CR LF"

  local monitor l t r b
  monitor=$(grep '^monitor work ' "$dir/platforms.txt") || fail "no monitor line"
  [ "$(printf '%s\n' "$monitor" | wc -l)" -eq 1 ] || fail "more than one monitor: $monitor"
  read -r l t r b < <(printf '%s\n' "$monitor" | sed -E 's/^monitor work \((-?[0-9]+), (-?[0-9]+), (-?[0-9]+), (-?[0-9]+)\) dpi [0-9]+$/\1 \2 \3 \4/')
  [ "$l $t $r" = "0 0 1920" ] || fail "unexpected work area: $monitor"

  # W2's top is cut by W1 and keeps its wider right-hand piece; its left side
  # is too far from that piece to lead onto it. W3 is narrower than a surface
  # but tall enough to climb. W4 is a face to climb behind.
  cat > "$dir/expected.txt" <<END
platform y=200 x=400..1000 id=$w1
platform y=400 x=1000..1600 id=$w2
wall side x=400..400 y=200..600 facing_right=true onto=Some("$w1") id=$w1
wall side x=1000..1000 y=200..600 facing_right=false onto=Some("$w1") id=$w1
wall side x=100..100 y=400..800 facing_right=true onto=None id=$w2
wall side x=1600..1600 y=400..800 facing_right=false onto=Some("$w2") id=$w2
wall side x=1700..1700 y=300..500 facing_right=true onto=None id=$w3
wall side x=1819..1819 y=300..500 facing_right=false onto=None id=$w3
wall curtain x=0..1920 y=$t..$b facing_right=true onto=None id=$w4
wall side x=0..0 y=$t..$b facing_right=false onto=None id=0
wall side x=1920..1920 y=$t..$b facing_right=true onto=None id=0
  window ProbeDesktopWindow           (400, 200, 1000, 600) surface=true zoomed=false
  window ProbeDesktopWindow           (100, 400, 1600, 800) surface=true zoomed=false
  window ProbeDesktopWindow           (1700, 300, 1819, 500) surface=false zoomed=false
END
  grep -E "id=($w1|$w2|$w3|$w4|0)\$|ProbeDesktopWindow .* zoomed=false\$" "$dir/platforms.txt" \
    > "$dir/got.txt" || true
  diff -u "$dir/expected.txt" "$dir/got.txt" >&2 || { cat "$dir/platforms.txt" >&2; fail "the dump differs"; }
  grep -Eq '^  window ProbeDesktopWindow +\(-?[0-9]+, -?[0-9]+, [0-9]+, [0-9]+\) surface=false zoomed=true$' \
    "$dir/platforms.txt" || { cat "$dir/platforms.txt" >&2; fail "the maximised window is not listed"; }
}

two_cats_on_floor() { cats_on_floor && [ "$(printf '%s\n' "$cats" | grep -c TavlinCat)" -eq 2 ]; }
cats_moved_from() { [ "$(cat_windows)" != "$1" ]; }

# The cats fall to the bottom of the work area and show there; over half a
# minute they move and choose plans, and the tracing autosave keeps save.json fresh.
case_cats_live_on_the_desktop() {
  start_tavlin --add tabby,black
  wait_host
  wait_file "$dir/data/save.json" 60
  local first_saved
  first_saved=$(json_value "$dir/data/save.json" saved_unix)
  local before after
  poll 30 two_cats_on_floor || fail "the two cats are not both on the floor: $cats"
  before=$cats
  import -window root "$dir/shot.png"
  # Wine's own tray window, with the program's icon, is the shell's, not a cat's.
  local tray tx ty tw th
  tray=$(wine_tray_window)
  if [ -n "$tray" ]; then
    read -r tx ty tw th <<< "$tray"
    convert "$dir/shot.png" -fill black -draw "rectangle $tx,$ty $((tx + tw - 1)),$((ty + th - 1))" "$dir/shot.png"
  fi
  local bottom top
  bottom=$(convert "$dir/shot.png" -crop 1920x40+0+1040 +repage -format '%[max]' info:)
  top=$(convert "$dir/shot.png" -crop 1920x900+0+0 +repage -format '%[max]' info:)
  [ "${bottom%.*}" -gt 0 ] || fail "no cat pixels at the bottom of the screen"
  [ "${top%.*}" -eq 0 ] || fail "something is drawn high on the screen"
  # Calling the first cat lifts it to the top of the screen; it falls back.
  probe post-command 1003 || fail "could not call the cat"
  poll 5 cats_moved_from "$before" || fail "the called cat did not move"
  poll 40 cats_on_floor || fail "the called cat did not land on the floor: $cats"
  after=$cats
  wait_trace ' x=' 30 3 || fail "too few plans traced"
  wait_trace 'autosave after' 40 || fail "no autosave within 30 s"
  poll 10 saved_other_than "$first_saved" || fail "save.json was not rewritten"
  quit_tavlin
}

cat_feet_at() { cats=$(cat_windows); printf '%s\n' "$cats" | awk -v y="$1" '{ exit !($3 + $5 == y) }'; }

# A cat called while the pointer is over a window falls onto that window's
# top and stands there.
case_called_cat_lands_on_a_window() {
  probe open-windows 120 600,500,1300,900 > "$dir/helpers.txt" &
  local helpers=$!
  poll 30 has_lines "$dir/helpers.txt" 1 || true
  start_tavlin --adopt tabby
  wait_host
  sleep 3
  probe set-cursor 950 300 || fail "could not move the pointer"
  probe post-command 1003 || fail "could not call the cat"
  # The window's bottom edge is the cat's feet: on the helper window's top.
  poll 10 cat_feet_at 500 || fail "the cat is not on the window: $cats"
  wait_trace 'Platform(' 10 || fail "no plan was chosen on the platform"
  kill "$helpers" 2>/dev/null || true
  quit_tavlin
}
