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

wait_trace() {  # pattern seconds
  for _ in $(seq $(($2 * 10))); do
    grep -q "$1" "$dir/trace.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no trace line matching '$1' after $2 s"
}

# The one message box of a manual check, closed; its text in $dialog.
wait_dialog() {
  dialog=""
  for _ in $(seq 300); do
    dialog=$(probe dialogs | tr -d '\r')
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "no message after the manual check"
  probe close-dialogs
}

case_update_offer_is_carried_to_the_pointer() {
  start_update_server 120
  latest_json 9.0.0 tavlin.exe 00 "Faster cats"
  start_tavlin
  wait_host
  probe post-command 80 || fail "could not ask for a check"
  wait_trace "update offer 9.0.0" 30
  wait_trace "bubble 2 carried by" 10
  grep -q "^/latest.json Tavlin/0.4.1$" "$dir/requests.log" || fail "the request did not carry the user agent"
  quit_tavlin
  stop_update_server
}

case_update_same_or_older_version_does_nothing() {
  start_update_server 120
  latest_json 0.4.1 tavlin.exe 00
  start_tavlin
  wait_host
  # The automatic check one minute after start finds nothing and says nothing.
  wait_trace "update up to date" 90
  [ -z "$(probe dialogs | tr -d '\r')" ] || fail "an automatic check spoke"
  latest_json 0.3.9 tavlin.exe 00
  probe post-command 80 || fail "could not ask for a check"
  wait_dialog
  case $dialog in *"latest version of Tavlin (0.4.1)"*) ;; *) fail "unexpected message: $dialog" ;; esac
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
