# End-to-end cases; each runs in its own data folder ($dir/data) on its own display.

case_fresh_start_saves_and_quits() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  wait_file "$dir/data/balance.json" 10
  [ "$(count_cats "$dir/data/save.json")" -eq 1 ] || fail "a fresh household has one cat"
  grep -q '^  "litter_x": [0-9]' "$dir/data/save.json" || fail "the litter box has no place"
  grep -q '^  "water_x": [0-9]' "$dir/data/save.json" || fail "the water bowl has no place"
  quit_tavlin
}

case_second_start_reads_household() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
  local id name
  id=$(json_value "$dir/data/save.json" id)
  name=$(json_value "$dir/data/save.json" name)
  start_tavlin
  wait_host
  quit_tavlin
  [ "$(json_value "$dir/data/save.json" id)" = "$id" ] || fail "the cat's id changed"
  [ "$(json_value "$dir/data/save.json" name)" = "$name" ] || fail "the cat's name changed"
  [ "$(count_cats "$dir/data/save.json")" -eq 1 ] || fail "the household grew"
}

case_second_instance_ends_quietly() {
  start_tavlin
  wait_host
  local first=$tavlin_pid
  start_tavlin
  wait_exit "$tavlin_pid" 30
  [ "$exit_code" -eq 0 ] || fail "the second instance ended with $exit_code"
  kill -0 "$first" 2>/dev/null || fail "the first instance is gone"
  tavlin_pid=$first
  quit_tavlin
}

case_closed_time_ages_cats() {
  start_tavlin
  wait_host
  wait_file "$dir/data/save.json" 60
  quit_tavlin
  local saved age
  saved=$(json_value "$dir/data/save.json" saved_unix)
  age=$(json_value "$dir/data/save.json" age)
  # Pretend the program was closed four days ago.
  local earlier=$(( ${saved%.*} - 4 * 86400 ))
  sed -i "s/\"saved_unix\": [^,]*/\"saved_unix\": $earlier/" "$dir/data/save.json"
  start_tavlin
  wait_host
  quit_tavlin
  local aged
  aged=$(json_value "$dir/data/save.json" age)
  awk -v a="$age" -v b="$aged" 'BEGIN { exit !(b - a >= 4 * 86400 - 60) }' ||
    fail "the cat aged from $age to $aged over four closed days"
}

case_unreadable_save_is_set_aside() {
  printf '{"not": "a household"' > "$dir/data/save.json"
  start_tavlin
  wait_host
  local text=""
  for _ in $(seq 100); do
    text=$(probe dialogs | tr -d '\r')
    [ -n "$text" ] && break
    sleep 0.2
  done
  [ -n "$text" ] || fail "no message about the unreadable save"
  echo "message: $text"
  [ "$(printf '%s\n' "$text" | grep -c .)" -ge 1 ] || fail "no message text"
  ls "$dir/data" | grep -Eq '^save\.ilegible-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}\.json$' || fail "the file was not set aside"
  printf '%s' "$text" | grep -q 'save.ilegible-' || fail "the message does not name the file: $text"
  probe close-dialogs
  sleep 1
  [ -z "$(probe dialogs | tr -d '\r')" ] || fail "a second message appeared"
  quit_tavlin
}
