# End-to-end cases of whole texts in the panels: long lines, long words,
# names with "&" and emoji, in the longest languages.

# A household of two cats in language $1, made by the program and then
# given long texts: "Tom & Jerry" and a long name, a friendship at its
# lowest, three dead cats in the memorial and a daily reminder with a long
# text. The program is started again on it.
start_wordy_household() {
  start_tavlin --adopt tabby,black
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
  python3 - "$dir/data/save.json" "$1" <<'PY'
import json, sys, time
path, lang = sys.argv[1], sys.argv[2]
save = json.load(open(path, encoding="utf-8"))
cats = save["cats"]
cats[0]["name"] = "Tom & Jerry"
cats[1]["name"] = "Maximiliano Bigotes"
cats[0]["memory"]["friends"] = [[cats[1]["id"], 0.2]]  # "Can't stand each other"
save["settings"]["lang"] = lang
dead = dict(breed="tabby", born_unix=1700000000, died_unix=1700900000, age_days=10.0, adult_type=None)
save["memorial"] = [dict(dead, name=n) for n in ("Bartholomew", "Clementine", "Wilhelmina")]
save["notices"] = [dict(id=7, text="Pay the rent and water the plants", at=int(time.time()) + 3 * 86400,
                        repeat="Daily")]
json.dump(save, open(path, "w", encoding="utf-8"), ensure_ascii=False, indent=2)
PY
  start_tavlin
  wait_host
}

# What the trace last said the card had to shorten.
card_shortened() { grep 'status card shortened: ' "$dir/trace.txt" | tail -n1 | sed 's/.*status card shortened: //'; }

# True once tab $1 of the status window reads something; it is in $tab.
tab_reads() { tab=$(probe tab-text TavlinStatus 100 "$1" | tr -d '\r'); [ -n "$tab" ]; }

# True once control $2 of the window of class $1 has the focus.
focus_is() { [ "$(probe focus "$1" | tr -d '\r')" = "$2" ]; }

# True once the options window shows tab $1.
on_tab() { [ "$(probe control TavlinOptions 100 tab | tr -d '\r')" = "$1" ]; }

# True once the screen shows the bottom right corner of the house window's
# intro box (past its words) white; the screenshot is $dir/house-en.png.
intro_on_white() {
  local l t r b
  read -r l t r b < <(probe rect TavlinHouse 0 | tr -d '\r') || return 1
  import -window root "$dir/house-en.png"
  colour=$(convert "$dir/house-en.png" -crop "1x1+$((r - 3))+$((b - 3))" -format '%[hex:p{0,0}]' info:)
  [ "$colour" = FFFFFF ]
}

# True once the window of class $1 is titled $2.
titled() { [ "$(probe title "$1" | tr -d '\r')" = "$2" ]; }

# Each visible control of the window whose words do not fit, measured by the
# probe in the interface face; fails naming them.
expect_whole_texts() {
  local over
  over=$(probe overflows "$1" | tr -d '\r') || fail "no $1 window to measure"
  [ -z "$over" ] || fail "texts cut in $1 ($2): $over"
}

# The relation word $2 (language $1) as the status card paints it at $3
# times 96 DPI, measured on a shot of the screen: the word's ink right of the
# relation row's track (the lowest track of the right column) must be as
# wide as the word in the card's face at 13 pixels (scaled), and end inside
# the card's right margin. The word's box once ended at the card's very
# edge, under the window's border.
expect_relation_word_painted() {
  local l t r b shot="$dir/card-$1.png" track ink width need s=$3
  read -r l t r b < <(probe client TavlinStatus | tr -d '\r') || fail "no status window to measure"
  import -window root "$shot"
  convert "$shot" -crop "$((r - l))x$((b - t))+$l+$t" +repage "$dir/client.png"
  # "y right" of the track's lowest row: its last pixel in the track colour.
  track=$(convert "$dir/client.png" -crop "$(((r - l) / 2))x$((b - t))+$(((r - l) / 2))+0" +repage txt:- |
    awk -F'[,: ]+' '/#E8DCCB/ { if ($2 > y || ($2 == y && $1 > x)) { y = $2; x = $1 } } END { if (y) print y, x }')
  [ -n "$track" ] || fail "no relation track on the card"
  local ty tx; read -r ty tx <<< "$track"
  local x0=$(((r - l) / 2 + tx + 3)) y0=$((ty - 14 * s))
  convert "$dir/client.png" -crop "$((r - l - x0))x$((22 * s))+$x0+$y0" +repage "$dir/word.png"
  ink=$(convert "$dir/word.png" -fuzz 12% -format '%@' info:)
  width=${ink%%x*}
  local left=${ink#*+}; left=${left%%+*}
  need=$(probe text-width $((13 * s)) "$2" | tr -d '\r')
  echo "$1: '$2' painted ${width} px of ${need}, ending $((r - l - x0 - left - width)) px from the right edge"
  [ "$width" -ge $((need - 4 * s)) ] || fail "$1: only $width of the $need px of '$2' show"
  [ $((r - l - x0 - left - width)) -ge $((8 * s)) ] || fail "$1: '$2' ends at the window's edge"
}

# The card in language $1, whose memorial line starts with $2 and whose
# relation word $4 (starting with $3) is the language's longest: "&" shows in
# the tab, the buttons hold their words, the relation word is whole, also as
# painted at $5 times 96 DPI (1 unless given), and the three-name memorial
# ends in an ellipsis; the tab strip has the focus and Enter presses Close.
expect_whole_card() {
  start_wordy_household "$1"
  probe post-command 1002 || fail "could not post 1002"
  probe wait-window TavlinStatus 10000 || fail "no status window"
  local shortened
  tab=""
  wait_until 10 "the status window has no tabs" tab_reads 0
  [ "$tab" = "Tom && Jerry" ] || fail "the tab reads '$tab', so its & is taken as a mnemonic"
  expect_whole_texts TavlinStatus "$1"
  wait_trace 'status card shortened' 15 || fail "the card never told what it shortened"
  shortened=$(card_shortened)
  echo "shortened: $shortened"
  case "$shortened" in *"$3"*) fail "the relation word was cut: $shortened" ;; esac
  expect_relation_word_painted "$1" "$4" "${5:-1}"
  printf '%s' "$shortened" | grep -q "$2: Wilhelmina[^|]*…" ||
    fail "the memorial line did not end in an ellipsis: $shortened"
  import -window root "$dir/status-$1.png"
  [ "$(probe focus TavlinStatus | tr -d '\r')" = 100 ] || fail "the window opened with no tab focused"
  probe type-keys 1 50 0x0D || fail "could not press Enter"
  probe wait-hidden TavlinStatus 10000 || fail "Enter did not press Close"
  quit_tavlin
}

case_texts_status_card_whole_in_german() {
  expect_whole_card de "Katzen, an die wir denken" "Können sich nicht" "Können sich nicht leiden"
}

case_texts_status_card_whole_in_catalan() {
  expect_whole_card ca "Gats que recordem" "No es poden" "No es poden veure"
}

case_texts_status_card_whole_in_spanish() {
  expect_whole_card es "Gatos que recordamos" "No se soportan" "No se soportan"
}

case_texts_status_card_whole_in_english() {
  expect_whole_card en "Cats we remember" "Can't stand" "Can't stand each other"
}

case_texts_status_card_whole_in_german_at_192_dpi() {
  at_192_dpi
  expect_whole_card de "Katzen, an die wir denken" "Können sich nicht" "Können sich nicht leiden" 2
}

# The Catalan options window: Tab starts on the tab strip and goes round in
# reading order; the cats and reminders lists scroll to their lines' ends
# (the reminder keeps its rule) and every button holds its words, in the
# house window and the reminder editor too.
case_texts_options_lists_and_buttons_in_catalan() {
  start_wordy_household ca
  probe post-command 72 || fail "could not post 72"
  probe wait-window TavlinOptions 10000 || fail "no options window"
  poll 10 focus_is TavlinOptions 100 || fail "the tab strip does not have the focus"
  expect_whole_texts TavlinOptions "general tab"
  local order="" id
  for _ in $(seq 7); do
    probe type-keys 1 100 0x09
    id=$(probe focus TavlinOptions | tr -d '\r')
    order="$order $id"
    [ "$id" = 100 ] && break
  done
  echo "Tab order:$order"
  [ "$order" = " 201 206 207 204 900 100" ] || fail "Tab goes$order"
  probe type-keys 1 100 0x27  # Right: the cats tab
  poll 5 on_tab 1 || fail "Right did not open the cats tab"
  expect_whole_texts TavlinOptions "cats tab"
  import -window root "$dir/options-cats-ca.png"
  probe type-keys 2 100 0x27
  poll 5 on_tab 3 || fail "Right did not open the reminders tab"
  expect_whole_texts TavlinOptions "reminders tab"
  probe control TavlinOptions 505 get-text >/dev/null || fail "no reminders list"
  import -window root "$dir/options-reminders-ca.png"
  probe post-command 66 || fail "could not post 66"
  probe wait-window TavlinHouse 10000 || fail "no house window"
  expect_whole_texts TavlinHouse Catalan
  probe post-command 79 || fail "could not post 79"
  wait_ask || fail "no reminder editor"
  expect_whole_texts TavlinAsk Catalan
  import -window root "$dir/house-editor-ca.png"
  quit_tavlin
}

# An emoji pasted across the name's 24-unit limit loses its half, not the
# name: save.json holds no U+FFFD.
case_texts_pasted_emoji_name_saved_whole() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  probe post-command 72 || fail "could not post 72"
  probe wait-window TavlinOptions 10000 || fail "no options window"
  probe control TavlinOptions 401 select 0
  probe control TavlinOptions 407 click
  wait_ask || fail "the rename button opened no dialog"
  local name="Bartholomew the Second " cut
  # 23 units and an emoji of two: the limit keeps only its first half.
  probe paste TavlinAsk 601 "${name}😀" || fail "could not paste"
  cut=$(probe control TavlinAsk 601 get-text | tr -d '\r')
  echo "the box holds '$cut'"
  probe control TavlinAsk 1 click
  wait_saved '"name": "Bartholomew the Second"' 10 || fail "the name was not saved whole: $(grep '"name"' "$dir/data/save.json")"
  grep -q $'\xEF\xBF\xBD' "$dir/data/save.json" && fail "save.json holds U+FFFD"
  quit_tavlin
}

# The house window's texts sit on white, not on grey boxes; after a language
# change every open window speaks the new language, the house window too.
case_texts_language_change_reaches_every_window() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  probe post-command 66 || fail "could not post 66"
  probe wait-window TavlinHouse 10000 || fail "no house window"
  colour=""
  poll 10 intro_on_white || fail "the house window's intro sits on a #$colour box"
  probe post-command 1002 || fail "could not post 1002"
  probe wait-window TavlinStatus 10000 || fail "no status window"
  probe post-command 79 || fail "could not post 79"
  wait_ask || fail "no reminder editor"
  probe control TavlinAsk 601 text "Feed the fish"
  probe post-command 72 || fail "could not post 72"
  probe wait-window TavlinOptions 10000 || fail "no options window"
  probe control TavlinOptions 201 select 3
  wait_saved '"lang": "de"' 10 || fail "Deutsch was not saved"
  poll 10 titled TavlinHouse Zuhause || fail "the house window is still titled '$(probe title TavlinHouse)'"
  [ "$(probe control TavlinHouse 102 get-text | tr -d '\r')" = "Hinzufügen" ] ||
    fail "the house window's add button kept its English"
  [ "$(probe title TavlinOptions | tr -d '\r')" = "Tavlin-Optionen" ] || fail "the options window kept its English"
  expect_whole_texts TavlinHouse German
  import -window root "$dir/all-de.png"
  # The reminder editor speaks German, keeps what was typed and names the
  # picked day in German too.
  poll 10 titled TavlinAsk "Neue Erinnerung" || fail "the reminder editor kept its English"
  wait_ask || fail "the reminder editor went"
  [ "$(probe control TavlinAsk 601 get-text | tr -d '\r')" = "Feed the fish" ] ||
    fail "the reminder editor lost what was typed"
  expect_whole_texts TavlinAsk German
  local picked
  picked=$(probe control TavlinAsk 605 get-text | tr -d '\r')
  echo "the picker shows '$picked'"
  case "$picked" in Mo.*|Di.*|Mi.*|Do.*|Fr.*|Sa.*|So.*) ;; *) fail "the picker names the day in another language: $picked" ;; esac
  import -window root "$dir/editor-de.png"
  quit_tavlin
}

# The radial menu goes when the reminder editor opens.
case_texts_radial_hides_for_the_reminder_editor() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  probe wait-visible TavlinCat 10000 >/dev/null || fail "no cat on the desktop"
  probe right-click-cat || fail "no radial menu over the cat"
  probe post-command 79 || fail "could not post 79"
  probe wait-window TavlinAsk 10000 || fail "no reminder editor"
  probe wait-hidden TavlinRadial 5000 || fail "the radial menu stayed over the reminder editor"
  quit_tavlin
}

# Wine's displays at 192 dots per inch, as a 4K screen at twice the size.
at_192_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1 ||
    fail "could not set 192 DPI"
}

# Each tab of tab control 100 of the window of class $1 is at least $2
# pixels wider and $3 taller than its words at 24 pixels (12 at 96 DPI).
expect_tab_room() {
  local rooms
  rooms=$(probe tab-room "$1" 100 24 | tr -d '\r') || fail "no tab strip in $1"
  echo "$1 tabs (room x, room y, words):"
  printf '%s\n' "$rooms"
  [ -n "$rooms" ] || fail "the tab strip of $1 has no tabs"
  printf '%s\n' "$rooms" | awk -v x="$2" -v y="$3" '$1 < x || $2 < y { bad = 1 } END { exit bad }' ||
    fail "tabs of $1 without room for their words at 192 DPI"
}

# How far from the right edge of control $2 of the window of class $1 its
# drop button begins, read from the screenshot $3: the farthest pixel, on a
# row a quarter down and within 80 pixels of the edge, in the colour of the
# control's own border; nothing when there is none.
drop_button_width() {
  local l t r b
  read -r l t r b < <(probe rect "$1" "$2" | tr -d '\r') || return 1
  convert "$3" -crop "$((r - l))x1+$l+$((t + (b - t) / 4))" +repage txt:- |
    awk -v w=$((r - l)) 'NR > 1 { split($1, p, ","); c[w - p[1]] = $3 }
      END { for (d = 4; d <= 80; ++d) if (c[d] == c[1]) found = d; if (found) print found }'
}

# At 192 DPI the tabs of the options and status windows leave the scaled
# padding round their words, and the reminder editor's date picker has a
# drop button as wide as the combo boxes' beside it.
case_texts_tab_strips_and_picker_have_room_at_192_dpi() {
  at_192_dpi
  start_tavlin --adopt tabby,black
  wait_host
  wait_file "$dir/data/save.json" 60
  probe post-command 72 || fail "could not post 72"
  probe wait-window TavlinOptions 10000 || fail "no options window"
  poll 10 focus_is TavlinOptions 100 || fail "the options window never took the focus"
  import -window root "$dir/options-192.png"
  # 6 and 3 pixels at 96 DPI either side of the words, scaled.
  expect_tab_room TavlinOptions 24 12
  probe post-command 1002 || fail "could not post 1002"
  probe wait-window TavlinStatus 10000 || fail "no status window"
  tab=""
  wait_until 10 "the status window has no tabs" tab_reads 0
  import -window root "$dir/status-192.png"
  expect_tab_room TavlinStatus 24 12
  probe post-command 79 || fail "could not post 79"
  wait_ask || fail "no reminder editor"
  sleep 1
  import -window root "$dir/editor-192.png"
  local picker combo
  picker=$(drop_button_width TavlinAsk 605 "$dir/editor-192.png")
  combo=$(drop_button_width TavlinAsk 603 "$dir/editor-192.png")
  echo "drop buttons: picker ${picker:-none}, combo ${combo:-none}"
  [ -n "$combo" ] || fail "no drop button found on the combo box"
  [ "${picker:-0}" -ge $((combo - 2)) ] && [ "$picker" -le $((combo + 2)) ] ||
    fail "the date picker's drop button is ${picker:-not found}, the combo box's $combo pixels wide"
  # A press on the left part of the wider button opens the calendar.
  local l t r b
  read -r l t r b < <(probe rect TavlinAsk 605 | tr -d '\r')
  probe left-click $((r - picker + 6)) $(((t + b) / 2))
  probe wait-visible SysMonthCal32 5000 >/dev/null || fail "a press on the picker's drop button opened no calendar"
  quit_tavlin
}
