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
