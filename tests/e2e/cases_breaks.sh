# End-to-end cases of the messenger cats: a break or a reminder carried to the
# pointer in a speech bubble, answered with the mouse; the cats' sounds.

# True when the bubble's middle is within 100 px of x $1.
note_near() { note_shown && read -r x y w h <<< "$note" && [ $((x + w / 2 - $1)) -le 100 ] && [ $(($1 - x - w / 2)) -le 100 ]; }

# Points at the middle of the bubble and clicks button $1 (1 left, 3 right).
click_note() {
  local x y w h
  read -r x y w h <<< "$note"
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  sleep 0.5
  # Over the bubble it shows its tip and hint, and may have grown.
  wait_note 4 || fail "the bubble went when the pointer came over it"
  read -r x y w h <<< "$note"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "$1"
}

# Starts the program and makes the user count as active: under Wine the
# idle time runs from the machine's start until the first input.
start_active() {
  start_tavlin "$@"
  wait_host
  probe touch-input || fail "could not send input"
}

# A household of one cat from a first run, then edited by the sed script $1.
edited_household() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
  sed -i "$1" "$dir/data/save.json"
}

case_break_bubble_is_answered_with_the_mouse() {
  # A one-minute eyes break; in fast mode a minute of active time passes in a second.
  edited_household '/"eyes": {/,/}/{s/"on": false/"on": true/;s/"minutes": [0-9]*/"minutes": 1/}'
  export TAVLIN_FAST_BREAKS=1
  start_active
  probe set-cursor 700 1000 || fail "could not move the pointer"
  wait_note 30 || fail "no bubble appeared: $(probe windows)"
  # The messenger walks to the pointer; the bubble rides above its head.
  local x y w h
  poll 30 note_near 700 || fail "the bubble did not come to the pointer: $(probe windows)"
  local cat
  cat=$(probe windows | tr -d '\r' | awk '$1 == "TavlinCat" { print $3 + $5; exit }')
  [ $((y + h)) -lt "$cat" ] || fail "the bubble is not above the cat's feet: $(probe windows)"
  import -window root "$dir/bubble.png"

  # Done: the bubble goes and the eyes counter starts again from nothing;
  # a minute of active time later (a second here) the break comes again.
  # That can be within a second, too soon to see the bubble gone between the
  # two, so the program says when it has hidden the window.
  click_note 1
  wait_trace "bubble answered done breaks 0 0" 15 || fail "the click did not answer the bubble"
  has_trace "bubble answered done breaks 0 0, bubble hidden" || fail "the bubble did not go"
  wait_note 20 || fail "the break did not come again"

  # Later: the counter goes to ten minutes before the break (none left of a
  # one-minute break), so it comes back after a minute of active time.
  click_note 3
  wait_trace "bubble answered later breaks 0 0" 15 || fail "the right click did not put the break off"
  has_trace "bubble answered later breaks 0 0, bubble hidden" || fail "the bubble put off did not go"
  wait_note 20 || fail "the break put off did not come back"
  quit_tavlin
}

case_reminder_is_carried_and_answered() {
  # A daily reminder due in a few seconds; sounds on, with a broken meow.wav
  # among the user's sounds.
  local due=$(( $(date +%s) + 40 ))
  edited_household "s/\"notices\": \[\]/\"notices\": [{\"id\": 7, \"text\": \"Water the plants\", \"at\": $due, \"repeat\": \"Daily\"}]/;s/\"sound\": false/\"sound\": true/"
  grep -q '"Water the plants"' "$dir/data/save.json" || fail "could not write the reminder"
  mkdir -p "$dir/data/sounds"
  { printf 'RIFF\377\377\377\177WAVEfmt \020\000\000\000'; head -c 7 /dev/urandom; printf 'data\377\377\377\377'; head -c 100 /dev/urandom; } \
    > "$dir/data/sounds/meow.wav"
  start_active
  probe set-cursor 900 1000 || fail "could not move the pointer"
  wait_note 90 || fail "the reminder was not carried: $(probe windows)"
  [ "$(trace_count "bubble 1 carried")" -ge 1 ] || fail "the bubble is not a reminder's"
  # The messenger begs at the pointer and meows, with the built-in meow.
  wait_trace "sound meow" 20 || fail "the messenger did not meow"
  kill -0 "$tavlin_pid" 2>/dev/null || fail "the program ended"
  click_note 1
  wait_no_note 10 || fail "the bubble did not go"
  poll 15 grep -q "\"at\": $((due - due % 60 + 86400))" "$dir/data/save.json" ||
    fail "the reminder's next time is not the next day: $(grep -A3 '"Water the plants"' "$dir/data/save.json")"
  quit_tavlin
}

# The local hour and minute of Unix time $1 in zone $2, as "HH:MM".
zone_clock() { python3 -c "import sys, datetime, zoneinfo
print(datetime.datetime.fromtimestamp(int(sys.argv[1]), zoneinfo.ZoneInfo(sys.argv[2])).strftime('%H:%M'))" "$1" "$2"; }

# True when the saved fire time of reminder $1 is no longer $2; it is in $at.
reminder_moved() {
  at=$(grep -A3 "\"$1\"" "$dir/data/save.json" | grep -o '"at": [0-9]*' | grep -o '[0-9]*$')
  [ -n "$at" ] && [ "$at" != "$2" ]
}

case_daily_reminder_keeps_its_hour_across_daylight_saving() {
  export TZ=Europe/Berlin
  # A daily 08:00 reminder that last fired in the other half of the year, so
  # that the offset then and now differ whatever the season of the test.
  local last
  last=$(python3 -c "import datetime, zoneinfo
z = zoneinfo.ZoneInfo('Europe/Berlin')
now = datetime.datetime.now(z)
for month in (1, 7):
    t = datetime.datetime(now.year - 1, month, 15, 8, 0, tzinfo=z)
    if t.utcoffset() != now.utcoffset():
        print(int(t.timestamp()))")
  [ "$(zone_clock "$last" Europe/Berlin)" = "08:00" ] || fail "the test's own zone is not Europe/Berlin"
  edited_household "s/\"notices\": \[\]/\"notices\": [{\"id\": 7, \"text\": \"Stretch\", \"at\": $last, \"repeat\": \"Daily\"}]/"
  start_active
  probe set-cursor 900 1000 || fail "could not move the pointer"
  wait_note 90 || fail "the overdue reminder was not carried: $(probe windows)"
  # Clicked once the messenger stands still at the pointer, begging.
  wait_trace " forced Beg " 60 || fail "the messenger never begged"
  wait_note 5 || fail "the bubble went"
  click_note 1
  at=""
  wait_until 15 "the answered reminder did not move on" reminder_moved Stretch "$last"
  [ "$at" -gt "$(date +%s)" ] || fail "the next time $at is not in the future"
  [ "$at" -le $(( $(date +%s) + 86400 )) ] || fail "the next time $at is more than a day away"
  [ "$(zone_clock "$at" Europe/Berlin)" = "08:00" ] ||
    fail "the next time is $(zone_clock "$at" Europe/Berlin) in Berlin, not 08:00"
  quit_tavlin
}

# A break bubble the user never saw stayed up through an absence, which had
# restarted the break's count: on return it asked for the break just taken,
# and no new one came.
case_unseen_break_is_taken_back_when_the_user_steps_away() {
  # A twenty-minute eyes break: twenty seconds of use in fast mode.
  edited_household '/"eyes": {/,/}/{s/"on": false/"on": true/;s/"minutes": [0-9]*/"minutes": 20/}'
  export TAVLIN_FAST_BREAKS=1
  start_tavlin
  wait_host
  probe set-cursor 700 1000 || fail "could not move the pointer"
  probe touch-input || fail "could not send input"
  wait_note 60 || fail "no bubble appeared: $(probe windows)"
  # No input from here on: five minutes after the last one the user is away.
  wait_trace "bubble taken back: the user is away" 320 || fail "the bubble stayed while the user was away"
  note_shown && fail "the bubble window is still shown: $note"
  # Back again: the break counts afresh, twenty seconds of use before it comes.
  probe touch-input || fail "could not send input"
  local back=$SECONDS
  sleep 8
  note_shown && fail "a bubble was up on return: $note"
  wait_note 60 || fail "the break did not come again"
  [ $((SECONDS - back)) -ge 15 ] || fail "the break came again $((SECONDS - back)) s after the return"
  quit_tavlin
}
