# The silhouette of dark coats.

# The number of colours on screen inside the first cat's window.
cat_colours() {
  local x y w h
  read -r x y w h < <(window_rect TavlinCat)
  [ -n "$h" ] || { echo 0; return; }
  import -window root -display "$DISPLAY" -crop "${w}x${h}+${x}+${y}" +repage "$dir/cat.png"
  convert "$dir/cat.png" -format '%k' info:
}

# The most colours of the cat seen in $1 pictures a second apart.
most_cat_colours() {
  local most=0 n k
  for k in $(seq "$1"); do
    n=$(cat_colours)
    [ "$n" -gt "$most" ] && most=$n
    sleep 1
  done
  echo "$most"
}

# True when the cat shows more than $1 colours; the count is in $colours.
cat_colours_above() { colours=$(cat_colours); [ "$colours" -gt "$1" ]; }

case_black_cat_is_drawn_as_a_silhouette() {
  start_tavlin --adopt black
  wait_host
  wait_file "$dir/data/save.json" 60
  # In pixel art the cat is a few flat colours.
  local pixel_art
  pixel_art=$(most_cat_colours 6)
  cp "$dir/cat.png" "$dir/pixel-art.png"
  quit_tavlin
  grep -q '"breed": "black"' "$dir/data/save.json" || fail "no black cat was adopted"
  sed -i 's/"silhouette": false/"silhouette": true/' "$dir/data/save.json"
  start_tavlin
  wait_host
  wait_trace ' drawn as a silhouette$' 10 || fail "the black cat is not drawn as a silhouette"
  # Its smooth edges blend into the desktop in many shades (the silhouette is
  # drawn in standing, walking, sitting, lying and sleeping poses).
  local colours=0
  poll 30 cat_colours_above $((pixel_art * 2)) ||
    fail "the cat on screen shows $colours colours, pixel art showed $pixel_art"
  echo "colours: $pixel_art in pixel art, $colours as a silhouette"
  # It goes on living: it still makes decisions and its window is shown.
  probe windows | grep -q TavlinCat || fail "no cat window"
  quit_tavlin
  grep -q '"silhouette": true' "$dir/data/save.json" || fail "the setting was not kept"
}
