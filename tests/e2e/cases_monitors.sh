# End-to-end cases on two monitors (use_two_monitors in run.sh): the desktop
# the cats see across both.

# The work area lines of the "--platforms" dump, "left top right bottom" each.
dumped_monitors() {
  sed -nE 's/^monitor work \((-?[0-9]+), (-?[0-9]+), (-?[0-9]+), (-?[0-9]+)\) dpi [0-9]+$/\1 \2 \3 \4/p' "$1"
}

# A 1024x768 monitor right of the 1280x800 one: the dump lists both work
# areas, and only the desktop's two outer edges stop a cat (the shared edge
# at x 1280 is a place to cross).
case_platforms_list_two_monitors() {
  use_two_monitors right-of 1024x768
  [ "$monitors" = $'0 0 1280 800\n1280 0 2304 768' ] || fail "Windows shows the monitors as: $monitors"
  wine "$exe" --platforms > "$dir/platforms.txt" 2>>"$dir/tavlin.log" || fail "the dump failed"
  [ "$(dumped_monitors "$dir/platforms.txt")" = "$monitors" ] ||
    { cat "$dir/platforms.txt" >&2; fail "the dump does not list both monitors"; }
  cat > "$dir/expected.txt" <<END
wall side x=0..0 y=0..800 facing_right=false onto=None id=0
wall side x=2304..2304 y=0..768 facing_right=true onto=None id=0
END
  grep ' id=0$' "$dir/platforms.txt" > "$dir/got.txt" || true
  diff -u "$dir/expected.txt" "$dir/got.txt" >&2 || { cat "$dir/platforms.txt" >&2; fail "the edges differ"; }
}
