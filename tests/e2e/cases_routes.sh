# End-to-end cases of the cats' routes.

# Tired, daring cats in a household with a hammock hung in front of a window
# as wide as the screen (a maximised one would hide the cats as full-screen):
# the way up is the window's face, climbed as a curtain, and a cat gets there.
case_cat_climbs_a_curtain_to_a_hammock() {
  probe open-windows 400 0,0,1920,1060 > "$dir/helpers.txt" &
  local helpers=$!
  poll 30 has_lines "$dir/helpers.txt" 1 || true
  start_tavlin --adopt tabby,black,grey,calico,siamese,tuxedo
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
  # The household: a hammock at (850, 700) on the window's face, and cats
  # fed, watered, tired enough to want a rest up there and bold enough to climb.
  sed -i -e 's/^  "hammocks": \[\]/  "hammocks": [[850.0, 700.0]]/' \
         -e 's/"energy": [^,]*/"energy": 17.0/' -e 's/"adventurous": [^,]*/"adventurous": 1.0/' \
         -e 's/"lazy": [^,]*/"lazy": 0.0/' -e 's/"satiety": [^,]*/"satiety": 90.0/' \
         -e 's/"hydration": [^,]*/"hydration": 90.0/' -e 's/"bladder": [^,]*/"bladder": 5.0/' \
         "$dir/data/save.json"
  grep -q '"hammocks": \[\[850' "$dir/data/save.json" || fail "the crafted save has no hammock"
  : > "$dir/trace.txt"
  start_tavlin
  wait_host
  # Hammock 0's platform id is 0xFFFFFFFF00000000.
  local on='Platform(18446744069414584320)'
  poll 240 grep -q "$on\|hammock_nap\|hammock_loaf" "$dir/trace.txt" ||
    fail "no cat reached the hammock in four minutes: $(grep -c 'hammock' "$dir/trace.txt") hammock plans"
  # How it got there; the line that showed it may name only the hammock's
  # platform, with no "hammock" plan.
  grep -m3 "hammock\|$on" "$dir/trace.txt" || true
  kill "$helpers" 2>/dev/null || true
  quit_tavlin
}

# ---- across a seam ------------------------------------------------------------
# The left monitor 1280x800 and a 1024x768 one right of it: the right floor
# (y 768) stands 32 px higher than the left one (y 800), with the seam at
# x 1280. A thirsty cat is called down on one side with the water bowl on the
# other; from its choice to go for the water on, every plan it starts must
# carry that choice ("go_drink") until it drinks at the bowl on the other
# floor. A way that ends at the seam shows as another plan in between: the
# cat had to choose afresh after the jump up or the step down.

# The judgement over the trace from line $1 on, for the cat walking from
# x $2 (the far side) to the water at x $3 standing on a floor at y $4:
#   drank      a "go_drink" from the far side, only "go_drink" since, then
#              "drink" at the bowl on its floor
#   broken: .  another plan came between (the labels so far)
#   crossed    the cat reached the water's side before it chose to go there
#   choosing   no "go_drink" yet;  going   on its way
seam_drink_state() {
  tail -n +"$1" "$dir/trace.txt" | tr -d '\r' | awk -v from="$2" -v to="$3" -v floor="$4" '
    function side(x) { return (x < 1280) ? "left" : "right" }
    / sat=[0-9.-]+ bowl=/ {
      label = $3; x = ""; y = ""
      for (i = 4; i <= NF; i++) {
        if ($i ~ /^x=/) x = substr($i, 3) + 0
        if ($i ~ /^y=/) y = substr($i, 3) + 0
      }
      if (x == "") next
      if (!going) {
        if (label == "go_drink" && side(x) == side(from)) { going = 1; seen = label; next }
        if (side(x) == side(to)) { print "crossed"; exit }
        next
      }
      seen = seen " " label "@" x "," y
      if (label == "drink" && x - to < 60 && to - x < 60 && y == floor) { print "drank"; exit }
      if (label != "go_drink") { print "broken: " seen; exit }
    }
    END { if (!going) print "choosing"; else print "going" }' | head -n1
}

# Posts the command $1 to the program, which must still run, for $2.
post_for() {
  probe post-command "$1" && return 0
  process_ended "$tavlin_pid" &&
    fail "the program ended before it could $2: $(tail -n 5 "$dir/tavlin.log"; cat "$dir/data/crash.log" 2>/dev/null)"
  fail "could not $2"
}

# Calls the cat down at x $1 (the far side) and waits until it has drunk from
# the water at x $2 on the floor at y $3. While it has not chosen the water
# yet, filling the bowl ends what it does so that it chooses again.
drink_across_the_seam() {
  local from=$1 to=$2 floor=$3 mark state end
  end=$(( $(date +%s) + 170 ))
  while :; do
    mark=$(( $(wc -l < "$dir/trace.txt") + 1 ))
    xdotool mousemove "$from" 300
    post_for 1003 "call the cat"
    sleep 1
    xdotool mousemove "$(( from < 1280 ? 2250 : 30 ))" 30
    while :; do
      [ "$(date +%s)" -lt "$end" ] || fail "no drink across the seam: $(seam_drink_state "$mark" "$from" "$to" "$floor")"
      state=$(seam_drink_state "$mark" "$from" "$to" "$floor")
      case $state in
        drank) return 0 ;;
        broken*) fail "the way to the water ended on the way: $state" ;;
        crossed) break ;;
        choosing) post_for 77 "fill the water bowl"; sleep 1 ;;
        *) sleep 0.5 ;;
      esac
    done
  done
}

# A household of one thirsty cat ("Tester") with the water bowl at x $1.
# Thirsty but not parched, dirty and tame, so that going for the water is one
# choice among several: a cat made to choose again on the way seldom
# chooses the water again at once.
thirsty_household() {
  first_run --adopt tabby
  set_saved name '"Tester"'
  set_saved water_x "$1"
  set_saved water 100.0
  set_saved hydration 58.0
  set_saved satiety 95.0
  set_saved energy 95.0
  set_saved bladder 5.0
  set_saved hygiene 0.0
  set_saved happiness 90.0
  set_saved adventurous 0.0
  set_saved timid 0.0
  set_saved lazy 0.0
  : > "$dir/trace.txt"
}

# Drinking shows in the saved household: the cat's water and the bowl's.
# A drink lasts 3 s at least; the first 2 s of it are let pass.
drank_is_saved() {
  sleep 2
  quit_tavlin
  local save="$dir/data/save.json"
  awk -v h="$(json_value "$save" hydration)" -v w="$(json_value "$save" water)" \
    'BEGIN { exit !(h > 60 && w < 100) }' ||
    fail "no drink saved: hydration $(json_value "$save" hydration), water $(json_value "$save" water)"
}

case_thirsty_cat_crosses_the_seam_up_to_drink() {
  use_two_monitors right-of 1024x768
  xdotool mousemove 600 300
  thirsty_household 1700.0
  start_tavlin
  wait_host
  drink_across_the_seam 1000 1700 768
  grep ' go_drink \| drink ' "$dir/trace.txt" | tail -n 4 || true
  drank_is_saved
}

case_thirsty_cat_crosses_the_seam_down_to_drink() {
  use_two_monitors right-of 1024x768
  xdotool mousemove 1800 300
  thirsty_household 1000.0
  start_tavlin
  wait_host
  drink_across_the_seam 1600 1000 800
  grep ' go_drink \| drink ' "$dir/trace.txt" | tail -n 4 || true
  drank_is_saved
}
