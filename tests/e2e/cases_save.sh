# End-to-end cases of save files crafted as no run of the program writes them,
# and of saves that fail.

# Edits save.json in place: $1 is Python run with the household as `h`.
edit_save() {
  python3 - "$dir/data/save.json" "$1" <<'EOF'
import json, sys
path, code = sys.argv[1], sys.argv[2]
with open(path) as f:
    h = json.load(f)
exec(code)
with open(path, "w") as f:
    json.dump(h, f, indent=2)
EOF
}

# Prints what Python expression $1 gives for the household of save.json.
saved_value() {
  python3 - "$dir/data/save.json" "$1" <<'EOF'
import json, sys
with open(sys.argv[1]) as f:
    h = json.load(f)
print(eval(sys.argv[2]))
EOF
}

dialog_count() { probe dialogs | tr -d '\r' | grep -c . || true; }
one_dialog() { [ "$(dialog_count)" -eq 1 ]; }
no_dialog() { [ "$(dialog_count)" -eq 0 ]; }
cats_shown() { [ "$(cat_windows | grep -c TavlinCat)" -ge "$1" ]; }

# Fails when more than one message box is up at any check during $1 seconds.
never_two_dialogs() {
  local end=$(( $(date +%s) + $1 ))
  while [ "$(date +%s)" -lt "$end" ]; do
    [ "$(dialog_count)" -le 1 ] || fail "two message boxes at once: $(probe dialogs | tr -d '\r')"
    sleep 0.2
  done
}

# 100,000 messes and 10,000 hammocks made a window each: the program never
# answered and every later start froze again.
case_save_with_endless_messes_and_hammocks_starts_quickly() {
  first_run --adopt tabby
  edit_save 'h["messes"] = [{"x": 300.0 + i % 500, "puddle": i % 2 == 0} for i in range(100000)]
h["hammocks"] = [[400.0 + i % 900, 500.0] for i in range(10000)]'
  cp "$dir/data/save.json" "$dir/data/save.bak.json"
  start_tavlin
  wait_host
  wait_until 20 "the cat never showed" cats_shown 1
  # The program answers: it quits, and saves, within a few seconds.
  probe post-command 99 || fail "could not post the quit command"
  wait_exit "$tavlin_pid" 20
  has_trace "100000 messes saved, the first 8 kept" || fail "no trace of the messes dropped"
  has_trace "10000 hammocks saved, the first 3 kept" || fail "no trace of the hammocks dropped"
  [ "$(saved_value 'len(h["messes"])')" -eq 8 ] || fail "save.json does not hold 8 messes"
  [ "$(saved_value 'len(h["hammocks"])')" -eq 3 ] || fail "save.json does not hold 3 hammocks"
}

# Two cats with one id: renaming the second renamed the first.
case_save_two_cats_with_one_id_keep_both() {
  first_run --adopt tabby,grey
  local id
  id=$(saved_value 'h["cats"][0]["id"]')
  edit_save "h['cats'][1]['id'] = $id"
  start_tavlin
  wait_host
  wait_until 20 "the cats never showed" cats_shown 2
  [ "$(saved_value 'h["cats"][0]["id"]')" = "$id" ] || fail "the first cat lost its id"
  local second
  second=$(saved_value 'h["cats"][1]["id"]')
  [ "$second" != "$id" ] || fail "the second cat still has the first one's id"
  # Rename the second cat from the options window's cats tab.
  open_options 72
  probe control TavlinOptions 401 select 1
  probe control TavlinOptions 407 click
  wait_ask || fail "the rename button opened no dialog"
  probe control TavlinAsk 601 text "Segona"
  probe control TavlinAsk 1 click
  wait_until 10 "the new name is not in save.json" grep -qF '"name": "Segona"' "$dir/data/save.json"
  quit_tavlin
  [ "$(saved_value 'len(h["cats"])')" -eq 2 ] || fail "a cat went missing"
  [ "$(saved_value 'h["cats"][1]["name"]')" = "Segona" ] || fail "the second cat was not renamed"
  [ "$(saved_value 'h["cats"][0]["name"]')" != "Segona" ] || fail "the first cat was renamed too"
  [ "$(saved_value 'h["cats"][1]["id"]')" = "$second" ] || fail "the new id did not last"
  has_trace "had the id $id of an earlier cat" || fail "no trace of the id given anew"
}

# 1e308 in a float field refused the whole file (the older backup loaded
# silently), and the smallest 64-bit birth killed the cat with an absurd
# number of days.
case_save_with_numbers_past_their_ranges_loads() {
  first_run --adopt tabby
  local id saved
  id=$(saved_value 'h["cats"][0]["id"]')
  saved=$(saved_value 'h["saved_unix"]')
  edit_save 'c = h["cats"][0]
c["born_unix"] = -9223372036854775808
c["stats"]["happiness"] = 1e308
c["stats"]["hygiene"] = -50
c["memory"]["friends"] = [[12345, 40.0]]
h["water"] = 3e38'
  rm -f "$dir/data/save.bak.json"
  start_tavlin
  wait_host
  wait_until 20 "the cat never showed" cats_shown 1
  # A death would be announced at once; give it the time a start takes.
  sleep 3
  no_dialog || fail "a message appeared: $(probe dialogs | tr -d '\r')"
  quit_tavlin
  [ "$(saved_value 'h["cats"][0]["id"]')" = "$id" ] || fail "the crafted file did not load"
  [ "$(saved_value 'h["cats"][0]["born_unix"]')" = "$saved" ] || fail "the birth was not read as the saved time"
  [ "$(saved_value 'h["cats"][0]["alive"]')" = "True" ] || fail "the cat died"
  saved_value 'h["cats"][0]["stats"]["happiness"] <= 100 and h["cats"][0]["stats"]["hygiene"] >= 0' |
    grep -q True || fail "the needs were not clamped"
  saved_value 'h["water"] <= 100 and h["cats"][0]["memory"]["friends"][0][1] <= 1' |
    grep -q True || fail "the water or the friendship was not clamped"
  [ "$(count_cats "$dir/data/save.json")" -eq 1 ] || fail "a cat died and went to the memorial"
  has_trace "read as born at $saved" || fail "no trace of the birth read anew"
}

# A read-only data folder: the saves failed without a word and every change
# since was lost at the next start.
case_save_into_a_read_only_folder_is_told_once() {
  first_run --adopt tabby
  cp "$dir/data/save.json" "$dir/save.before"
  cp "$dir/data/save.bak.json" "$dir/bak.before"
  # A user's folder is made read-only by its rights; root writes regardless,
  # so there only a read-only mount keeps the files from being written.
  if [ "$(id -u)" -ne 0 ]; then
    chmod -R a-w "$dir/data"
    trap 'chmod -R u+w "$dir/data" 2>/dev/null || true; cleanup' EXIT
  else
    mount --bind "$dir/data" "$dir/data" && mount -o remount,bind,ro "$dir/data" ||
      fail "the data folder could not be made read-only"
    trap 'umount "$dir/data" 2>/dev/null || true; cleanup' EXIT
  fi
  start_tavlin --add grey
  wait_host
  wait_until 30 "no message about the failed save" one_dialog
  local text
  text=$(probe dialogs | tr -d '\r')
  printf '%s' "$text" | grep -q 'could not save' || fail "the message does not say the save failed: $text"
  printf '%s' "$text" | grep -q 'save.json' || fail "the message does not name the file: $text"
  probe close-dialogs
  wait_until 10 "the message stayed" no_dialog
  # Further failed saves are traced but not told again.
  probe post-command 10 || fail "could not feed"
  probe post-command 13 || fail "could not clean"
  wait_until 10 "not every failed save is traced" has_trace "save failed" 3
  sleep 2
  no_dialog || fail "a failed save was told again: $(probe dialogs | tr -d '\r')"
  quit_tavlin
  cmp -s "$dir/data/save.json" "$dir/save.before" || fail "save.json changed"
  cmp -s "$dir/data/save.bak.json" "$dir/bak.before" || fail "save.bak.json changed"
  if [ "$(id -u)" -ne 0 ]; then chmod -R u+w "$dir/data"; else umount "$dir/data"; fi
}

# 300 refused adoptions stacked 299 message boxes inside each other, and
# quitting did nothing while they were up.
case_refused_adoptions_show_one_box_at_a_time() {
  start_tavlin --adopt tabby,grey,black,calico,siamese,tuxedo
  wait_host
  wait_until 20 "the cats never showed" cats_shown 6
  probe post-command 32 || fail "could not choose English"
  probe post-command 17 300 || fail "could not post the adoptions"
  wait_until 20 "no refusal was shown" one_dialog
  never_two_dialogs 3
  probe dialogs | tr -d '\r' | grep -q 'six cats' || fail "the box is not the refusal"
  # The refusals that waited are joined and shown after the first, one box
  # at a time; on a busy machine some arrive while the joined box is up and
  # wait for the next one.
  probe close-dialogs
  poll 10 one_dialog || fail "the refusals that waited were not shown"
  local boxes=1
  while poll 3 one_dialog; do
    never_two_dialogs 1
    probe close-dialogs
    boxes=$((boxes + 1))
    [ "$boxes" -le 20 ] || fail "the refusals kept coming in box after box"
  done
  no_dialog || fail "a box stayed"
  # Quitting works while a box is up.
  probe post-command 17 300 || fail "could not post the adoptions"
  wait_until 20 "no refusal was shown" one_dialog
  probe post-command 99 || fail "could not post the quit command"
  wait_exit "$tavlin_pid" 60
  [ "$(saved_cats)" -eq 6 ] || fail "save.json does not hold six cats"
}

# Checks the reminders of save.json against the rules Python $1 gives with
# `h` the household, `z` the Berlin zone and `local` a Unix time's wall
# clock there; prints what is wrong and fails when one does not hold.
reminders_hold() {
  python3 - "$dir/data/save.json" "$1" <<'EOF'
import datetime, json, sys, zoneinfo
with open(sys.argv[1]) as f:
    h = json.load(f)
z = zoneinfo.ZoneInfo("Europe/Berlin")
local = lambda t: datetime.datetime.fromtimestamp(t, z)
at = {n["text"]: n["at"] for n in h["notices"]}
for what, ok in eval(sys.argv[2]):
    if not ok:
        print(what, at)
        sys.exit(1)
EOF
}

# A clock that ran ten years ahead and was put right kept the reminders made
# meanwhile ten years ahead: a daily one, one every four hours and a weekly
# one did not fire for ten years, nor did the one-time one.
case_save_reminders_come_back_after_the_clock_was_put_back() {
  export TZ=Europe/Berlin
  first_run --adopt tabby
  local ahead=$(( $(date +%s) + 3652 * 86400 ))
  # Made and saved while the clock showed ten years on, in Berlin time.
  edit_save "import datetime, zoneinfo
z = zoneinfo.ZoneInfo('Europe/Berlin')
day = datetime.datetime.fromtimestamp($ahead, z).date()
def at(days, hour, minute):
    d = day + datetime.timedelta(days=days)
    return int(datetime.datetime(d.year, d.month, d.day, hour, minute, tzinfo=z).timestamp())
h['saved_unix'] = $ahead
h['notices'] = [
    {'id': 1, 'text': 'Tea', 'at': at(1, 17, 0), 'repeat': 'Daily'},
    {'id': 3, 'text': 'Water', 'at': $ahead + 3 * 3600 + 17, 'repeat': {'Hours': 4}},
    {'id': 5, 'text': 'Bins', 'at': at(2, 9, 15), 'repeat': 'Weekly'},
    {'id': 9, 'text': 'Call', 'at': $ahead + 7200},
]"
  local before=() t0 t1
  mapfile -t before < <(saved_value '"\n".join(str(n["at"]) for n in h["notices"])')
  t0=$(date +%s)
  start_tavlin
  wait_host
  wait_until 20 "the cat never showed" cats_shown 1
  quit_tavlin
  t1=$(date +%s)
  # The daily one on its next 17:00, every four hours on its grid, the weekly
  # one on its next weekday and time, the one-time one two hours after start.
  reminders_hold "[
    ('Tea is not on its next 17:00', $t0 < at['Tea'] <= $t1 + 86400 and local(at['Tea']).strftime('%H:%M') == '17:00'),
    ('Water is not within four hours', $t0 < at['Water'] <= $t1 + 4 * 3600),
    ('Water left its grid', (${before[1]} - at['Water']) % (4 * 3600) == 0),
    ('Bins is not within a week', $t0 < at['Bins'] <= $t1 + 7 * 86400),
    ('Bins left its weekday or time', local(at['Bins']).strftime('%a %H:%M') == local(${before[2]}).strftime('%a %H:%M')),
    ('Call did not move back with the clock', $t0 + 7200 <= at['Call'] <= $t1 + 7200),
  ]" || fail "the reminders did not come back: $(grep -A3 '"text"' "$dir/data/save.json" | tr -d '\n ')"
  [ "$(trace_count "save read: reminder ")" -eq 4 ] || fail "not every reminder was traced as brought back"

  # Saved now, a weekly reminder set to start next month stays there.
  local next_month=$(( t1 + 35 * 86400 ))
  edit_save "h['notices'][[n['text'] for n in h['notices']].index('Bins')]['at'] = $next_month"
  start_tavlin
  wait_host
  wait_until 20 "the cat never showed" cats_shown 1
  quit_tavlin
  reminders_hold "[('Bins moved from next month', at['Bins'] == $next_month)]" || fail "a reminder moved with the clock right"
  [ "$(trace_count "save read: reminder ")" -eq 4 ] || fail "a reminder was traced as brought back with the clock right"
}

# A save that failed as the program ended was not told: the user left
# believing the household saved. save.json is replaced by a folder, which no
# save can replace, just after a save that worked; then the program is ended
# by its Quit command, and by a request to close its window (as taskkill
# asks), where the last save is the only one.
# Starts a second program with a household of its own while the first one's
# last box is up; it must not end as a second instance does, and it quits.
second_start_runs_beside_the_last_box() {
  local data="$dir/second" pid
  mkdir -p "$data"
  TAVLIN_DATA=$(winpath "$data") TAVLIN_TRACE=$(winpath "$data/trace.txt") \
    wine "$exe" >>"$dir/second.log" 2>&1 &
  pid=$!
  wait_until 60 "the second start was turned away" test -s "$data/save.json"
  kill -0 "$pid" 2>/dev/null || fail "the second start ended at once"
  probe close-window TavlinHost || fail "could not close the second program"
  wait_exit "$pid" 60
}

case_save_that_fails_at_the_end_is_told_before_the_program_ends() {
  first_run --adopt tabby
  cp "$dir/data/save.json" "$dir/save.good"
  local way text before
  for way in quit close; do
    cp "$dir/save.good" "$dir/data/save.json"
    before=$(json_value "$dir/data/save.json" saved_unix)
    : > "$dir/trace.txt"
    sleep 1.1  # the start's save gets a later stamp
    start_tavlin
    wait_host
    wait_until 20 "the cat never showed" cats_shown 1
    # The start's save worked; the next timed one is 20 s away.
    wait_until 10 "$way: the start did not save" saved_other_than "$before"
    rm -f "$dir/data/save.json"
    mkdir "$dir/data/save.json"
    case $way in
      quit) probe post-command 99 || fail "$way: could not post the quit command" ;;
      close) probe close-window TavlinHost || fail "$way: could not ask the window to close" ;;
    esac
    wait_until 20 "$way: no message about the failed save" one_dialog
    text=$(probe dialogs | tr -d '\r')
    printf '%s' "$text" | grep -q 'could not save' || fail "$way: the message does not say the save failed: $text"
    printf '%s' "$text" | grep -q 'save.json' || fail "$way: the message does not name the file: $text"
    kill -0 "$tavlin_pid" 2>/dev/null || fail "$way: the program ended before it told"
    has_trace "save failed" || fail "$way: no failed save traced"
    if [ "$way" = close ]; then
      # The box that tells of the last save is all that is left of the
      # program: its cats are gone, and a new start (as after an update) runs.
      [ "$(visible_cats)" -eq 0 ] || fail "the cats are still shown behind the last box"
      second_start_runs_beside_the_last_box
    fi
    probe close-dialogs
    wait_exit "$tavlin_pid" 30
    [ "$exit_code" -eq 0 ] || fail "$way: exit code $exit_code"
    has_trace "quit after" || fail "$way: the program did not end through its stop"
    [ "$(dialog_count)" -eq 0 ] || fail "$way: a box stayed"
    rmdir "$dir/data/save.json"
  done
}
