# End-to-end cases of the commands and of cats coming and going.

# Sets the first "key": value of save.json: for one cat, its own field (the
# stats and the age come before the look's and the senior overrides' keys).
set_saved() { sed -i -E "0,/\"$1\": [^,]*(,?)$/s//\"$1\": $2\1/" "$dir/data/save.json"; }

# A first run that leaves a household of one cat, then stops.
first_run() {
  start_tavlin "$@"
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
}

# The cats of save.json (count_cats also counts the memorial's entries).
saved_cats() { grep -c '^      "stage": ' "$dir/data/save.json" || true; }

# The pixels drawn on the screenshot's bottom 200 rows.
drawn_area() {
  convert "$1" -crop 1920x200+0+880 +repage -fill white +opaque black -colorspace gray \
    -format '%[fx:round(mean * w * h)]' info:
}

# True when $1 cat windows show; they are in $cats.
shows_cat_windows() { cats=$(cat_windows); [ "$(printf '%s\n' "$cats" | grep -c TavlinCat)" -eq "$1" ]; }

wait_cat_windows() { poll 20 shows_cat_windows "$1" || fail "expected $1 cat windows: $cats"; }

# Window sizes ("w h", sorted) of the cat windows.
cat_sizes() { cat_windows | awk '{ print $4, $5 }' | sort; }
grown_from() {
  awk -v small="$(cat_windows | awk 'NR == 1 || $4 < w { w = $4 } NR == 1 || $5 < h { h = $5 } END { print w, h }')" \
      -v large="$(printf '%s\n' "$1" | awk '$4 > w { w = $4 } $5 > h { h = $5 } END { print w, h }')" \
      'BEGIN { split(small, a, " "); split(large, b, " "); exit !(a[1] >= 2 * b[1] && a[2] >= 2 * b[2]) }'
}
sizes_are() { [ "$(cat_sizes)" = "$1" ]; }

# Feeding, watering and cleaning show in the saved household. The cat is
# crafted full and not thirsty, so that it neither eats nor drinks meanwhile.
case_feed_water_and_clean_are_saved() {
  first_run --adopt tabby
  set_saved satiety 100.0
  set_saved hydration 100.0
  set_saved bowl_food 0.0
  set_saved water 0.0
  set_saved litter_uses 7
  set_saved litter 50.0
  set_saved happiness 50.0
  start_tavlin
  wait_host
  sleep 2
  probe post-command 10 || fail "could not feed"
  probe post-command 77 || fail "could not water"
  probe post-command 13 || fail "could not clean"
  sleep 1
  quit_tavlin
  local save="$dir/data/save.json"
  [ "$(json_value "$save" bowl_food)" = "100.0" ] || fail "bowl_food $(json_value "$save" bowl_food)"
  [ "$(json_value "$save" water)" = "100.0" ] || fail "water $(json_value "$save" water)"
  [ "$(json_value "$save" litter_uses)" = "0" ] || fail "litter_uses $(json_value "$save" litter_uses)"
  awk -v v="$(json_value "$save" litter)" 'BEGIN { exit !(v < 0.1) }' || fail "litter $(json_value "$save" litter)"
  awk -v v="$(json_value "$save" happiness)" 'BEGIN { exit !(v > 52 && v < 54) }' ||
    fail "happiness $(json_value "$save" happiness)"
}

# The size commands resize every cat window at once, and the size is saved.
case_size_commands_resize_the_cats() {
  start_tavlin --adopt tabby,black --stage adult
  wait_host
  wait_cat_windows 2
  local before after sizes
  poll 20 cats_on_floor || fail "the cats did not come to the floor: $cats"
  before=$cats
  import -window root "$dir/tiny.png"
  sizes=$(printf '%s\n' "$before" | awk '{ print $4, $5 }' | sort)
  probe post-command 22 || fail "could not make the cats large"
  # Large is 3.0 against tiny's 1.2: the smallest window now is at least
  # twice as wide and high as the largest one before.
  poll 10 grown_from "$before" || fail "the cats did not grow: $before, then $(cat_windows)"
  # They still stand on the floor, drawn in their new size.
  poll 10 cats_on_floor || fail "a grown cat is not on the floor: $cats"
  after=$cats
  echo "before: $before"
  echo "after: $after"
  # Whatever the poses, the drawn cats cover far more of the screen: the
  # area grows with the square of 2.5.
  import -window root "$dir/large.png"
  local small_area large_area
  small_area=$(drawn_area "$dir/tiny.png")
  large_area=$(drawn_area "$dir/large.png")
  echo "drawn area: $small_area, then $large_area"
  awk -v a="$small_area" -v b="$large_area" 'BEGIN { exit !(a > 0 && b > 2.5 * a) }' ||
    fail "the drawn cats did not grow: $small_area px, then $large_area px"
  probe post-command 23 || fail "could not make the cats tiny"
  poll 10 sizes_are "$sizes" || fail "tiny again is not the first size: $(cat_windows)"
  probe post-command 21 || fail "could not make the cats normal"
  sleep 1
  quit_tavlin
  grep -q '^    "size": "normal",$' "$dir/data/save.json" || fail "the size was not saved"
}

# Adopting adds a cat window and a saved cat, up to six; the seventh is
# refused with a message. A rehome number posted from outside is ignored:
# only the options window, after asking, rehomes.
case_adopt_and_rehome() {
  start_tavlin --adopt grey
  wait_host
  wait_cat_windows 1
  probe post-command 32 || fail "could not choose English"
  probe post-command 17 || fail "could not adopt"
  wait_cat_windows 2
  probe post-command 100 || fail "could not adopt the first breed"
  wait_cat_windows 3
  local n
  for n in 4 5 6; do
    probe post-command 17 || fail "could not adopt"
    wait_cat_windows "$n"
  done
  probe post-command 1004 || fail "could not post the rehome"
  probe post-command 1054 || fail "could not post the rehome"
  sleep 1
  wait_cat_windows 6
  probe post-command 17 || fail "could not adopt"
  local text
  text=$(dialog_text_within 10)
  printf '%s' "$text" | grep -q 'six cats' || fail "no refusal of the seventh cat: $text"
  probe close-dialogs
  wait_cat_windows 6
  quit_tavlin
  [ "$(saved_cats)" -eq 6 ] || fail "save.json does not hold six cats"
  [ "$(grep -c '"breed": "tabby"' "$dir/data/save.json")" -ge 1 ] || fail "command 100 did not adopt the first breed"
}

# A cat that dies as soon as the program runs is remembered, announced once,
# and a kitten takes its place.
case_last_cat_dies_and_a_kitten_comes() {
  first_run --adopt tabby
  local id name
  id=$(json_value "$dir/data/save.json" id)
  name=$(json_value "$dir/data/save.json" name)
  # A very old senior under the old-age rule.
  set_saved stage '"senior"'
  set_saved age 1000000000.0
  set_saved death '"old_age"'
  set_saved lang '"en"'
  start_tavlin
  wait_host
  local text
  text=$(dialog_text_within 20)
  echo "message: $text"
  [ "$(printf '%s\n' "$text" | grep -c 'said goodbye')" -eq 1 ] || fail "not one death message: $text"
  printf '%s' "$text" | grep -q "${name//\"/}" || fail "the message does not name the cat: $text"
  probe close-dialogs
  sleep 1
  [ -z "$(probe dialogs | tr -d '\r')" ] || fail "a second message appeared"
  wait_cat_windows 1
  quit_tavlin
  local save="$dir/data/save.json"
  [ "$(saved_cats)" -eq 1 ] || fail "no kitten in save.json"
  [ "$(json_value "$save" id)" != "$id" ] || fail "the dead cat is still there"
  grep -q '"stage": "kitten"' "$save" || fail "the new cat is not a kitten"
  grep -A3 '"memorial": \[' "$save" | grep -q "\"name\": $name" || fail "no memorial entry for $name"
}

# Generic cats adopted at once came with two or three names among six, and the
# tabs, the lists and the trace could not tell them apart. Sixteen at once
# wear all sixteen names.
case_sixteen_cats_adopted_at_once_wear_sixteen_names() {
  first_run --adopt tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby,tabby
  [ "$(saved_cats)" -eq 16 ] || fail "save.json does not hold sixteen cats"
  local names
  names=$(python3 -c "import json, sys
cats = json.load(open(sys.argv[1]))['cats']
print(len({c['name'] for c in cats}))" "$dir/data/save.json")
  [ "$names" -eq 16 ] ||
    fail "sixteen cats wear $names names: $(grep -o '"name": "[^"]*"' "$dir/data/save.json" | sort | uniq -c | tr -s ' \n' ' ')"
}
