# End-to-end cases of the scene: the props, messes, icons and emotes drawn
# round the cats. At the tiny cat size on a 96 dpi display every prop is drawn
# at one pixel per art pixel, so a window's size names its prop: bowls 16x8,
# the litter box 36x30, the scratching post 14x28, a bed 30x10, a mess 16x12,
# a hammock 46x18, a timed icon 15x14 and an emote or the sleep letters 14x14.

# The visible windows of a class and size, one "x y w h" a line.
scene_windows() {
  probe windows | tr -d '\r' | awk -v c="$1" -v w="$2" -v h="$3" '$1 == c && $4 == w && $5 == h { print $2, $3, $4, $5 }'
}

# Waits up to $4 seconds for n ($5, default 1) or more windows of a class and size.
wait_scene_windows() {
  local want=${5:-1}
  for _ in $(seq $(($4 * 5))); do
    [ "$(scene_windows "$1" "$2" "$3" | grep -c .)" -ge "$want" ] && return 0
    sleep 0.2
  done
  return 1
}

# A household of one cat, crafted from a first run's save.
crafted_household() {
  start_tavlin --adopt tabby
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
}

case_feeding_shows_the_bowls_for_a_while() {
  start_tavlin --adopt tabby,black
  wait_host
  sleep 3
  [ -z "$(scene_windows TavlinOverlay 16 8)" ] || fail "a bowl shows before feeding: $(probe windows)"
  probe post-command 10 || fail "could not feed"
  local fed=$SECONDS
  wait_scene_windows TavlinOverlay 16 8 5 2 || fail "the two food bowls did not appear: $(probe windows)"
  # Both bowls stand on the floor: their bottom edge is the work area's bottom.
  scene_windows TavlinOverlay 16 8 | awk '{ if ($2 + $4 < 1070 || $2 + $4 > 1090) exit 1 }' ||
    fail "a bowl is not on the floor: $(scene_windows TavlinOverlay 16 8)"
  sleep 15
  [ "$(scene_windows TavlinOverlay 16 8 | grep -c .)" -ge 1 ] || fail "the bowls went before 15 s"
  # 25 s after the feeding they go, unless a cat still eats at one.
  local gone=""
  for _ in $(seq 150); do
    if [ -z "$(scene_windows TavlinOverlay 16 8)" ]; then gone=$((SECONDS - fed)); break; fi
    sleep 0.2
  done
  [ -n "$gone" ] || fail "the bowls still show 45 s after feeding"
  echo "the bowls went after ${gone}s"
  quit_tavlin
}
