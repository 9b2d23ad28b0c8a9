# End-to-end cases of encounters between cats and of what a cat's new action
# does to the world around it.

# A household of one tabby (adopted with the switches $2...) that must go
# at once, its litter box used $1 times. Saved "in the future", so that no
# closed time is caught up (which would let the cat use the box while the
# program was closed).
household_that_must_go() {
  local uses=$1
  shift
  start_tavlin --adopt tabby "$@"
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
  local later=$(( $(date +%s) + 3600 ))
  sed -i -e 's/"bladder": [^,]*/"bladder": 97/' -e "s/\"litter_uses\": [^,]*/\"litter_uses\": $uses/" \
    -e "s/\"saved_unix\": [^,]*/\"saved_unix\": $later/" "$dir/data/save.json"
}

# Visible cat windows and the dust cloud (the one overlay of the cloud's size,
# 64 x 36 at the prop factor of 2 for tiny cats: 1.5 x 1.2 rounds to 2).
visible_cats() { probe windows | tr -d '\r' | grep -c '^TavlinCat ' || true; }
cloud_shown() { probe windows | tr -d '\r' | grep -q '^TavlinOverlay -\?[0-9]* -\?[0-9]* 128 72$'; }

# How much each cat's friendship towards the other moved from the first
# impression its temper gives (0.5 + 0.2 affectionate - 0.25 grumpy), one
# line per cat, from the save file.
friendship_changes() {
  local flat
  flat=$(tr -d ' \n' < "$dir/data/save.json")
  paste -d' ' \
    <(printf '%s' "$flat" | grep -o '"affectionate":[0-9.e-]*' | cut -d: -f2) \
    <(printf '%s' "$flat" | grep -o '"grumpy":[0-9.e-]*' | cut -d: -f2) \
    <(printf '%s' "$flat" | grep -o '"friends":\[[^]]*\]*' | sed -E 's/.*,([0-9.e-]+)\]\]$/\1/; s/.*\[\]$/none/') |
    awk '{ if ($3 == "none") print "none"; else printf "%.3f\n", $3 - (0.5 + 0.2 * $1 - 0.25 * $2) }'
}

# Asks for encounter $1 every few seconds (asking again while one runs is
# refused); true once both cats are hidden in the cloud.
asked_into_cloud() {
  if [ $((SECONDS - asked)) -ge 4 ]; then
    probe post-command "$1" || fail "could not post command $1"
    asked=$SECONDS
  fi
  [ "$(visible_cats)" -eq 0 ] && cloud_shown
}

# True once both cats show again; fails when only one comes out.
both_out_of_cloud() {
  local n
  n=$(visible_cats)
  [ "$n" -eq 0 ] || [ "$n" -eq 2 ] || fail "only one cat came out of the cloud"
  [ "$n" -eq 2 ]
}

# Two cats landed on the floor; asks for the encounter (90 fight, 91 greeting)
# until it starts (a cat may be climbing a screen edge or in a jump) and
# follows it: both cats vanish into the cloud and come out of it again.
# Leaves the cloud's duration in seconds in $cloud_secs.
run_encounter() {
  local command=$1 shown_at gone_at asked=-10
  poll 30 cats_on_floor || true
  poll 60 asked_into_cloud "$command" || fail "the cats never met in a cloud"
  shown_at=$(date +%s.%N)
  import -window root "$dir/cloud.png" || true
  poll 10 both_out_of_cloud || fail "the cats stayed hidden"
  gone_at=$(date +%s.%N)
  cloud_shown && fail "the cloud stayed after the cats came out"
  cloud_secs=$(awk -v a="$shown_at" -v b="$gone_at" 'BEGIN { printf "%.1f", b - a }')
  echo "cloud for ${cloud_secs}s"
}

case_fight_hides_both_cats_in_a_cloud() {
  start_tavlin --add tabby,black
  wait_host
  run_encounter 90
  # A fight's cloud lasts 3 to 4.5 s.
  awk -v s="$cloud_secs" 'BEGIN { exit !(s >= 2.0 && s <= 6.0) }' || fail "the cloud lasted ${cloud_secs}s"
  # The loser flees, the winner chases it.
  wait_trace ' forced Chase ' 10 || true
  grep -q ' forced Crouch ' "$dir/trace.txt" || fail "the cats did not face off"
  grep -q ' forced Chase ' "$dir/trace.txt" || fail "the winner did not chase the loser"
  grep -q ' forced Walk{[^}]*run:true}' "$dir/trace.txt" || fail "the loser did not run off"
  # Both cats stay on the desktop and in the household, liking each other less.
  sleep 2
  [ "$(visible_cats)" -eq 2 ] || fail "a cat is missing after the fight"
  quit_tavlin
  [ "$(count_cats "$dir/data/save.json")" -eq 2 ] || fail "the household lost a cat"
  local changes
  changes=$(friendship_changes)
  echo "friendships moved by" $changes
  printf '%s\n' "$changes" | awk '{ if ($1 == "none" || $1 > -0.04) exit 1 }' ||
    fail "the fight did not cost friendship: $changes"
}

case_greeting_brings_cats_together() {
  start_tavlin --add tabby,black
  wait_host
  run_encounter 91
  awk -v s="$cloud_secs" 'BEGIN { exit !(s >= 1.0 && s <= 4.0) }' || fail "the cloud lasted ${cloud_secs}s"
  wait_trace ' forced Chase ' 10 || true
  grep -q ' forced Walk{[^}]*run:true}' "$dir/trace.txt" || fail "no cat walked off after the greeting"
  grep -q ' forced Chase ' "$dir/trace.txt" || fail "no cat followed after the greeting"
  quit_tavlin
  local changes
  changes=$(friendship_changes)
  echo "friendships moved by" $changes
  printf '%s\n' "$changes" | awk '{ if ($1 == "none" || $1 < 0.02) exit 1 }' ||
    fail "the greeting did not bring them closer: $changes"
}

# A hungry cat with an empty bowl: after feeding, it goes to its bowl and eats,
# and the saved bowl holds less than the full 100.
case_hungry_cat_eats_at_its_bowl_after_feeding() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
  # Rested, so that it does not fall asleep beside the bowl as a tired cat
  # does, and greedy, so that the fresh bowl draws it whatever the dice say.
  sed -i -e 's/"satiety": [^,]*/"satiety": 15/' -e 's/"bowl_food": [^,]*/"bowl_food": 0/' \
    -e 's/"energy": [^,]*/"energy": 100/' -e 's/"glutton": [^,]*/"glutton": 1.0/' "$dir/data/save.json"
  start_tavlin
  wait_host
  sleep 4
  probe post-command 10 || fail "could not feed"
  wait_trace ' Eat ' 40 || fail "the cat never ate"
  sleep 3
  quit_tavlin
  local food satiety
  food=$(json_value "$dir/data/save.json" bowl_food)
  satiety=$(json_value "$dir/data/save.json" satiety)
  echo "bowl $food satiety $satiety"
  awk -v f="$food" 'BEGIN { exit !(f < 100 && f >= 0) }' || fail "the bowl still holds $food"
  awk -v s="$satiety" 'BEGIN { exit !(s > 15) }' || fail "the cat is no fuller: $satiety"
}

# A cat that must go while the box is full has an accident: a mess stays on
# the floor and is saved, and the box's use count does not grow.
case_neglected_litter_box_leads_to_a_mess() {
  household_that_must_go 10
  start_tavlin
  wait_host
  poll 90 grep -q '"puddle": ' "$dir/data/save.json" || fail "no mess was saved"
  grep -q ' accident Accident ' "$dir/trace.txt" || fail "the cat had no accident"
  quit_tavlin
  [ "$(json_value "$dir/data/save.json" litter_uses)" -eq 10 ] || fail "the accident counted as a use of the box"
  [ "$(json_value "$dir/data/save.json" bladder)" != 97 ] || fail "the bladder is still full"
}
