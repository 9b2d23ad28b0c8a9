# The silhouette of dark coats.

case_black_cat_is_drawn_as_a_silhouette() {
  start_tavlin --adopt black
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
  grep -q '"breed": "black"' "$dir/data/save.json" || fail "no black cat was adopted"
  sed -i 's/"silhouette": false/"silhouette": true/' "$dir/data/save.json"
  start_tavlin
  wait_host
  for _ in $(seq 100); do
    grep -q ' drawn as a silhouette$' "$dir/trace.txt" 2>/dev/null && break
    sleep 0.1
  done
  grep -q ' drawn as a silhouette$' "$dir/trace.txt" || fail "the black cat is not drawn as a silhouette"
  # It goes on living: it still makes decisions and its window is shown.
  probe windows | grep -q TavlinCat || fail "no cat window"
  import -window root -display "$DISPLAY" "$dir/shot.png" 2>/dev/null || true
  quit_tavlin
  grep -q '"silhouette": true' "$dir/data/save.json" || fail "the setting was not kept"
}
