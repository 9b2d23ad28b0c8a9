# End-to-end cases of the options window and the question dialog: settings,
# the cats tab, the reminders tab and the rebuild after a language change.

# Waits for the question dialog with its controls (the window comes first).
ask_ready() { probe control TavlinAsk 1 get-text >/dev/null 2>&1; }
wait_ask() { poll 30 ask_ready; }

open_options() {
  probe post-command "$1"
  probe wait-window TavlinOptions 20000 || fail "command $1 opened no options window"
}

case_options_change_a_setting() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  grep -q '"sound": false' "$dir/data/save.json" || fail "a fresh household has sounds on"
  open_options 72
  [ "$(probe control TavlinOptions 100 tab | tr -d '\r')" = 0 ] || fail "command 72 opened another tab"
  probe control TavlinOptions 206 click
  wait_saved '"sound": true' 10 || fail "the sound box did not save the setting"
  probe control TavlinOptions 303 click
  wait_saved '"stay_adult": true' 10 || fail "the stay-adult box did not save the setting"
  probe control TavlinOptions 504 select 5
  wait_saved '"minutes": 120' 10 || fail "the sixth stretch interval was not saved as 120 minutes"
  quit_tavlin
}

case_options_new_reminder_through_the_editor() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  probe post-command 79
  wait_ask || fail "command 79 opened no reminder editor"
  local before
  before=$(date +%s)
  probe control TavlinAsk 601 text "  Stretch the legs  "
  probe control TavlinAsk 1 click
  wait_saved '"text": "Stretch the legs"' 10 || fail "the new reminder is not in save.json"
  local at
  at=$(json_value "$dir/data/save.json" at)
  # Ten minutes ahead, the editor's first choice.
  [ "$at" -ge $((before + 590)) ] && [ "$at" -le $((before + 660)) ] ||
    fail "the reminder fires at $at, not ten minutes after $before"
  grep -q '"repeat": "Never"' "$dir/data/save.json" || fail "the new reminder repeats"
  probe windows | grep -q '^TavlinAsk' && fail "the editor stayed open after OK"
  quit_tavlin
}

case_options_cats_tab_renames_and_rehomes() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  local id
  id=$(json_value "$dir/data/save.json" id)
  open_options 72
  probe control TavlinOptions 401 select 0
  probe control TavlinOptions 407 click
  wait_ask || fail "the rename button opened no dialog"
  probe control TavlinAsk 601 text "  Luna  "
  probe control TavlinAsk 1 click
  wait_saved '"name": "Luna"' 10 || fail "the new name is not in save.json"
  probe control TavlinOptions 401 get-text >/dev/null || fail "the options window went"
  probe control TavlinOptions 404 click
  local asked
  asked=$(dialog_text_within 15)
  echo "$asked" | grep -q 'Luna' || fail "the rehome question does not name the cat: $asked"
  probe answer-dialogs 6
  poll 15 saved_lacks "\"id\": $id," || fail "the cat was not rehomed after yes"
  quit_tavlin
}

case_options_language_change_rebuilds_on_the_same_tab() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  open_options 73
  local title
  title=$(probe title TavlinOptions | tr -d '\r')
  [ "$(probe control TavlinOptions 100 tab | tr -d '\r')" = 4 ] || fail "command 73 opened another tab"
  probe control TavlinOptions 201 select 4
  wait_saved '"lang": "ca"' 10 || fail "Català was not saved"
  local now
  now=$(title_other_than TavlinOptions "$title")
  [ "$now" != "$title" ] || fail "the window kept its title '$title' after the language change"
  [ "$(probe control TavlinOptions 100 tab | tr -d '\r')" = 4 ] ||
    fail "the rebuilt window left the about tab"
  probe control TavlinOptions 601 get-text | grep -q . || fail "the about tab has no update button"
  quit_tavlin
}

# The visible window of class $1, or nothing.
shown() { probe windows | tr -d '\r' | awk -v c="$1" '$1 == c { print; exit }'; }

not_shown() { [ -z "$(shown "$1")" ]; }
wait_gone() { poll "$2" not_shown "$1"; }

case_options_dialog_keys_work_in_the_question_dialog() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  open_options 72
  probe control TavlinOptions 401 select 0
  probe control TavlinOptions 407 click
  wait_ask || fail "the rename button opened no dialog"
  sleep 1
  probe type-keys 1 100 0x1B
  wait_gone TavlinAsk 10 || fail "Escape did not close the question dialog"
  probe control TavlinOptions 407 click
  wait_ask || fail "the rename button opened no dialog again"
  sleep 1
  probe type-keys 1 100 0x4D
  probe type-keys 1 100 0x0D
  wait_saved '"name": "m"' 10 || wait_saved '"name": "M"' 1 ||
    fail "Enter did not press OK with the typed name"
  wait_gone TavlinAsk 10 || fail "the dialog stayed open after Enter"
  quit_tavlin
}

case_options_reminders_tab_deletes_by_row() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  open_options 72
  for text in First Second; do
    probe control TavlinOptions 506 click
    wait_ask || fail "the new button opened no editor"
    probe control TavlinAsk 601 text "$text"
    probe control TavlinAsk 1 click
    wait_saved "\"text\": \"$text\"" 10 || fail "$text was not saved"
    wait_gone TavlinAsk 10 || fail "the editor stayed open"
  done
  probe control TavlinOptions 505 select 0
  probe control TavlinOptions 507 click
  poll 15 saved_lacks '"text": "First"' || fail "the first row's reminder was not deleted"
  grep -q '"text": "Second"' "$dir/data/save.json" || fail "the other reminder went too"
  # NOTE: under Wine another process may still find a destroyed window for a
  # moment; the probe works the shown one.
  poll 10 no_windows_of TavlinAsk || fail "a closed editor left its window behind"
  quit_tavlin
}

# Presses Tab in the options window until control $1 has the focus; fails
# after ten presses.
tab_to() {
  local _
  for _ in $(seq 10); do
    [ "$(probe focus TavlinOptions | tr -d '\r')" = "$1" ] && return 0
    probe type-keys 1 100 0x09
  done
  fail "Tab never reached control $1 (the focus is on $(probe focus TavlinOptions | tr -d '\r'))"
}

# The focus of the options window is back on control $1 after a small
# window on top of it closed; it is the control the next key works.
expect_focus_back() {
  poll 5 focus_is TavlinOptions "$1" ||
    fail "after $2 the options window's focus is on $(probe focus TavlinOptions | tr -d '\r'), not on $1"
}

# Each small window over the options window (the rename dialog, the
# reminder editor, a message box) gives the focus back to the button that
# opened it when it closes, so the next Enter presses that button again.
case_options_focus_comes_back_after_each_small_window() {
  start_tavlin --adopt tabby,black,grey,calico,siamese,tuxedo
  wait_host
  wait_file "$dir/data/save.json" 60
  open_options 72
  poll 10 focus_is TavlinOptions 100 || fail "the window opened with no tab focused"
  probe type-keys 1 100 0x27  # Right: the cats tab
  poll 5 on_tab 1 || fail "Right did not open the cats tab"
  tab_to 407
  probe type-keys 1 100 0x0D
  wait_ask || fail "Enter on Rename opened no dialog"
  sleep 0.5
  probe type-keys 1 100 0x1B
  wait_gone TavlinAsk 10 || fail "Escape did not close the rename dialog"
  expect_focus_back 407 "Escape in the rename dialog"
  probe type-keys 1 100 0x0D
  wait_ask || fail "the next Enter did not press Rename again"
  probe title TavlinOptions >/dev/null || fail "the next Enter closed the options window"
  sleep 0.5
  probe type-keys 1 100 0x1B
  wait_gone TavlinAsk 10 || fail "Escape did not close the rename dialog"
  expect_focus_back 407 "the second rename dialog"
  # With six cats the adoption is refused in a message box.
  tab_to 406
  probe type-keys 1 100 0x0D
  local told
  told=$(dialog_text_within 15)
  [ -n "$told" ] || fail "the seventh adoption showed no message"
  echo "told: $told"
  probe type-keys 1 100 0x0D
  poll 10 no_dialog || fail "Enter did not close the message box"
  expect_focus_back 406 "OK in the message box"
  # The reminder editor from the reminders tab.
  tab_to 100
  probe type-keys 2 100 0x27
  poll 5 on_tab 3 || fail "Right did not open the reminders tab"
  tab_to 506
  probe type-keys 1 100 0x0D
  wait_ask || fail "Enter on New opened no reminder editor"
  sleep 0.5
  probe type-keys 1 100 0x1B
  wait_gone TavlinAsk 10 || fail "Escape did not close the reminder editor"
  expect_focus_back 506 "Escape in the reminder editor"
  quit_tavlin
}

# The rehome question was asked at once while a box of the program was up:
# two boxes at a time. It waits for the box, and is asked once it is closed.
case_options_rehome_question_waits_for_the_open_box() {
  start_tavlin --adopt tabby,grey,black,calico,siamese,tuxedo
  wait_host
  wait_until 20 "the cats never showed" cats_shown 6
  probe post-command 32 || fail "could not choose English"
  open_options 72
  probe control TavlinOptions 401 select 0
  # A seventh cat is refused with a box of the host window.
  probe post-command 17 || fail "could not post the adoption"
  wait_until 20 "no refusal was shown" one_dialog
  probe control TavlinOptions 404 click
  never_two_dialogs 3
  probe dialogs | tr -d '\r' | grep -q 'six cats' || fail "the box is not the refusal: $(probe dialogs | tr -d '\r')"
  probe close-dialogs
  local asked
  asked=$(dialog_text_within 15)
  echo "$asked" | grep -q 'another loving family' || fail "the question was not asked after the box: $asked"
  never_two_dialogs 1
  probe answer-dialogs 7
  wait_until 10 "the question stayed" no_dialog
  sleep 1
  no_dialog || fail "a box came after No: $(probe dialogs | tr -d '\r')"
  quit_tavlin
  [ "$(saved_cats)" -eq 6 ] || fail "a cat went after No"
}
