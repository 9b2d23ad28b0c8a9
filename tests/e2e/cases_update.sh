# The update check and the self-update, against a local HTTP server.

# Starts the server on $dir/www for $1 seconds; the base URL is in $update_url.
start_update_server() {
  mkdir -p "$dir/www"
  # Its output is not the test's: a server left running must not hold the pipe.
  python3 "$(dirname "${BASH_SOURCE[0]}")/update_server.py" "$dir/www" "$dir/port" "$dir/requests.log" "$1" \
    >/dev/null 2>&1 &
  server_pid=$!
  wait_file "$dir/port" 20
  update_url="http://127.0.0.1:$(cat "$dir/port")/"
  export TAVLIN_UPDATE_URL=$update_url
}

stop_update_server() { kill "$server_pid" 2>/dev/null || true; }

latest_json() {  # version exe sig [notes]
  printf '{"version": "%s", "exe": "%s", "sig": "%s", "notes": "%s"}' "$1" "$2" "$3" "${4:-}" \
    > "$dir/www/latest.json"
}

expect_trace() {  # pattern seconds
  wait_trace "$1" "$2" || fail "no trace line matching '$1' after $2 s"
}

# The one message box of a manual check, closed; its text in $dialog.
wait_dialog() {
  dialog=""
  poll 30 dialog_shown || fail "no message came"
  probe close-dialogs
}

case_update_offer_is_carried_to_the_pointer() {
  start_update_server 120
  latest_json 9.0.0 tavlin.exe 00 "Faster cats"
  start_tavlin
  wait_host
  probe post-command 80 || fail "could not ask for a check"
  expect_trace "update offer 9.0.0" 30
  expect_trace "bubble 2 carried by" 10
  grep -q "^/latest.json Tavlin/$version$" "$dir/requests.log" || fail "the request did not carry the user agent"
  quit_tavlin
  stop_update_server
}

case_update_same_or_older_version_does_nothing() {
  start_update_server 120
  latest_json "$version" tavlin.exe 00
  start_tavlin
  wait_host
  # The automatic check one minute after start finds nothing and says nothing.
  expect_trace "update up to date" 90
  [ -z "$(probe dialogs | tr -d '\r')" ] || fail "an automatic check spoke"
  latest_json 0.0.1 tavlin.exe 00
  probe post-command 80 || fail "could not ask for a check"
  wait_message "latest version of Tavlin ($version)"
  grep -q "bubble 2 carried" "$dir/trace.txt" && fail "an older version was offered"
  quit_tavlin
  stop_update_server
}

case_manual_update_check_tells_why_it_failed() {
  start_update_server 200
  start_tavlin
  wait_host
  local want
  for kind in missing notjson toolarge nosig; do
    case $kind in
      missing) rm -f "$dir/www/latest.json"; want="HTTP 404: ${update_url}latest.json" ;;
      notjson) printf 'this is not json' > "$dir/www/latest.json"; want="latest.json: " ;;
      toolarge) head -c 300000 /dev/zero | tr '\0' ' ' > "$dir/www/latest.json"; want="too big: ${update_url}latest.json" ;;
      nosig) printf '{"version": "9.0.0", "exe": "t.exe"}' > "$dir/www/latest.json"; want="latest.json: no sig" ;;
    esac
    probe post-command 80 || fail "could not ask for a check"
    wait_dialog
    case $dialog in *"$want"*) ;; *) fail "$kind: the message '$dialog' does not say '$want'" ;; esac
    [ "$(printf '%s\n' "$dialog" | grep -c 'could not be updated')" -eq 1 ] || fail "$kind: not one message"
  done
  quit_tavlin
  stop_update_server
}

# A slow server, a latest.json in UTF-16 and a version with a line feed: each
# refused with one message the user can read, and the next check still runs.
case_misbehaving_update_server_is_refused_readably() {
  start_update_server 280
  start_tavlin
  wait_host
  local kind want
  for kind in trickle utf16 newline; do
    rm -f "$dir/www/latest.json.trickle"
    case $kind in
      trickle)
        latest_json 9.0.0 t.exe 00
        touch "$dir/www/latest.json.trickle"
        want="The operation timed out: ${update_url}latest.json" ;;
      utf16)
        latest_json 9.0.0 t.exe 00
        iconv -f UTF-8 -t UTF-16 "$dir/www/latest.json" > "$dir/www/latest.16" && mv "$dir/www/latest.16" "$dir/www/latest.json"
        want="latest.json: " ;;
      newline)
        printf '{"version": "9.0.0\\nInstall now", "exe": "t.exe", "sig": "00"}' > "$dir/www/latest.json"
        want='latest.json: bad version "9.0.0'$'\xEF\xBF\xBD''Install now"' ;;
    esac
    probe post-command 80 || fail "could not ask for a check"
    wait_dialog
    case $dialog in *"$want"*) ;; *) fail "$kind: the message '$dialog' does not say '$want'" ;; esac
    [ "$(printf '%s\n' "$dialog" | grep -c 'could not be updated')" -eq 1 ] || fail "$kind: not one message"
    grep -q "bubble 2 carried" "$dir/trace.txt" && fail "$kind: an offer was carried"
    kill -0 "$tavlin_pid" 2>/dev/null || fail "$kind: the program ended"
  done
  rm -f "$dir/www/latest.json.trickle"
  latest_json "$version" tavlin.exe 00
  probe post-command 80 || fail "could not ask for a check"
  wait_message "latest version of Tavlin ($version)"
  quit_tavlin
  stop_update_server
}

# ---- the self-update: two builds of the program signed with a throw-away key

# Paths of the test builds and the key, beside the program under test.
update_builds() {
  local app_dir; app_dir=$(dirname "$exe")
  build_a="$app_dir/tavlin_update_a.exe"
  build_b="$app_dir/tavlin_update_b.exe"
  key_dir="$(dirname "$app_dir")/update-test-key"
  [ -f "$build_a" ] && [ -f "$build_b" ] && [ -f "$key_dir/private.pem" ] || fail "the update test builds are missing"
}

sign_update() {  # file version [key]
  python3 "$(dirname "${BASH_SOURCE[0]}")/update_sign.py" "${3:-$key_dir/private.pem}" TAVLIN "$2" "$1"
}

host_gone() { ! probe wait-window TavlinHost 100; }

# Starts the installed copy of the program; its pid is in $tavlin_pid.
start_installed() {
  wine "$dir/app/tavlin.exe" >>"$dir/tavlin.log" 2>&1 &
  tavlin_pid=$!
}

# Asks for a check and answers the update bubble with a click once it shows.
accept_offer() {  # version

  local before; before=$(trace_count "bubble 2 carried")
  probe post-command 80 || fail "could not ask for a check"
  wait_trace "bubble 2 carried" 30 $((before + 1)) || true
  # The carrier walks to the pointer with the bubble over its head: the
  # bubble is clicked once it stands still.
  local note=""
  wait_note 60 || fail "the update bubble never showed"
  poll 30 note_still || fail "the update bubble never stood still: $note"
  local x y w h
  read -r x y w h <<<"$note"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

wait_message() {  # text
  wait_dialog
  case $dialog in *"$1"*) ;; *) fail "the message '$dialog' does not say '$1'" ;; esac
}

case_signed_update_replaces_the_program() {
  update_builds
  start_update_server 240
  mkdir -p "$dir/app"
  cp "$build_a" "$dir/app/tavlin.exe"
  cp "$build_b" "$dir/www/tavlin-next.exe"
  latest_json "$next_version" tavlin-next.exe "$(sign_update "$build_b" "$next_version")"
  probe set-cursor 960 1000
  start_installed
  wait_host
  wait_file "$dir/data/save.json" 60
  local id; id=$(json_value "$dir/data/save.json" id)
  local old_pid=$tavlin_pid
  accept_offer
  wait_exit "$old_pid" 120
  [ "$exit_code" -eq 0 ] || fail "the old program ended with $exit_code"
  cmp -s "$dir/app/tavlin.exe" "$build_b" || fail "the program was not replaced"
  [ ! -e "$dir/app/tavlin.exe.new" ] || fail "exe.new is left"
  probe wait-window TavlinHost 60000 || fail "the new program did not start"
  # The new program removes the old one once it is gone.
  poll 20 test ! -e "$dir/app/tavlin.exe.old" || fail "exe.old is left"
  probe post-command 99 || fail "could not quit the new program"
  poll 30 host_gone || true
  [ "$(json_value "$dir/data/save.json" id)" = "$id" ] || fail "the household changed"
  stop_update_server
}

case_unsigned_updates_are_refused() {
  update_builds
  start_update_server 280
  mkdir -p "$dir/app"
  cp "$build_a" "$dir/app/tavlin.exe"
  probe set-cursor 960 1000
  start_installed
  wait_host
  wait_file "$dir/data/save.json" 60
  openssl ecparam -name prime256v1 -genkey -noout -out "$dir/other.pem" 2>/dev/null
  local kind want
  for kind in tampered other_version other_key long_signature; do
    cp "$build_b" "$dir/www/tavlin-next.exe"
    want="not signed by Tavlin"
    case $kind in
      tampered)
        latest_json "$next_version" tavlin-next.exe "$(sign_update "$build_b" "$next_version")"
        printf 'x' | dd of="$dir/www/tavlin-next.exe" bs=1 seek=4000 conv=notrunc 2>/dev/null ;;
      other_version) latest_json "$next_version" tavlin-next.exe "$(sign_update "$build_b" "$version")" ;;
      other_key) latest_json "$next_version" tavlin-next.exe "$(sign_update "$build_b" "$next_version" "$dir/other.pem")" ;;
      # A good signature with one byte more.
      long_signature)
        latest_json "$next_version" tavlin-next.exe "$(sign_update "$build_b" "$next_version")00"
        want="bad signature" ;;
    esac
    accept_offer
    wait_message "$want"
    kill -0 "$tavlin_pid" 2>/dev/null || fail "$kind: the program ended"
    cmp -s "$dir/app/tavlin.exe" "$build_a" || fail "$kind: the program was changed"
    [ ! -e "$dir/app/tavlin.exe.new" ] || fail "$kind: a download was written"
  done
  # An older version, however well signed, is not offered.
  latest_json 0.0.1 tavlin-next.exe "$(sign_update "$build_b" 0.0.1)"
  probe post-command 80 || fail "could not ask for a check"
  wait_message "latest version of Tavlin ($version)"
  cmp -s "$dir/app/tavlin.exe" "$build_a" || fail "the program was changed"
  quit_tavlin
  stop_update_server
}

case_build_without_a_key_refuses_every_update() {
  update_builds
  start_update_server 200
  mkdir -p "$dir/app"
  cp "$exe" "$dir/app/tavlin.exe"
  cp "$build_b" "$dir/www/tavlin-next.exe"
  latest_json "$next_version" tavlin-next.exe "$(sign_update "$build_b" "$next_version")"
  probe set-cursor 960 1000
  start_installed
  wait_host
  accept_offer
  wait_message "not signed by Tavlin"
  cmp -s "$dir/app/tavlin.exe" "$exe" || fail "the program was changed"
  [ ! -e "$dir/app/tavlin.exe.new" ] || fail "a download was written"
  quit_tavlin
  stop_update_server
}

# The update check's answer replaced a death notice raised by the needs in
# the same tick, which was never shown. The cats are hidden behind a film
# while the cat's last seconds run out and the answer of a check waits; the
# tick that follows the film meets both.
case_update_answer_and_a_death_in_one_tick_are_both_shown() {
  start_update_server 200
  latest_json "$version" tavlin.exe 00
  first_run --adopt tabby
  # A senior 25 s before the end of a normal life (223 days).
  local now; now=$(date +%s)
  set_saved stage '"senior"'
  set_saved death '"old_age"'
  set_saved lang '"en"'
  set_saved age "$((223 * 86400 - 25)).0"
  set_saved saved_unix "$now"
  local due=$((now + 25))
  start_tavlin
  wait_host
  probe full-screen 120 &
  film_pid=$!
  wait_trace 'cats hidden for a full-screen program' 15 || fail "the cats were not hidden for the film"
  [ -z "$(probe dialogs | tr -d '\r')" ] || fail "the cat died before the film: $(probe dialogs | tr -d '\r')"
  probe post-command 80 || fail "could not ask for a check"
  wait_until 10 "the check never reached the server" grep -q '^/latest.json' "$dir/requests.log"
  # Past the cat's last second; the answer waits for the next tick.
  while [ "$(date +%s)" -le $((due + 1)) ]; do sleep 0.2; done
  [ -z "$(probe dialogs | tr -d '\r')" ] ||
    fail "a message came while the cats were hidden: $(probe dialogs | tr -d '\r')"
  end_film
  wait_dialog
  echo "message: $dialog"
  # Both came in the tick that followed the film.
  local shown answered
  shown=$(grep -m1 'cats shown again' "$dir/trace.txt" | cut -d' ' -f1)
  answered=$(grep -m1 'update up to date' "$dir/trace.txt" | cut -d' ' -f1)
  awk -v a="${answered:-x}" -v s="$shown" 'BEGIN { exit !(a != "x" && a - s >= 0 && a - s <= 0.3) }' ||
    fail "the answer came at ${answered:-no time}, not in the tick after the film at $shown"
  printf '%s' "$dialog" | grep -q 'said goodbye' || fail "the death was not told: $dialog"
  printf '%s' "$dialog" | grep -qF "latest version of Tavlin ($version)" || fail "the answer was not told: $dialog"
  sleep 1
  [ -z "$(probe dialogs | tr -d '\r')" ] || fail "a second box came: $(probe dialogs | tr -d '\r')"
  quit_tavlin
  stop_update_server
}
