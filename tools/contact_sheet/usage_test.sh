#!/usr/bin/env bash
# How contact_sheet answers its arguments: usage without a folder or with a
# number that is not a whole number in its range (and nothing made), a missing
# folder made, a folder that cannot be made told once.
#   usage_test.sh CONTACT_SHEET
set -euo pipefail
tool=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch a-file
failed=0

# name | arguments | exit code | what stderr holds | the PNG files written below $work
cases=(
  "no arguments|               |2|^usage: contact_sheet FOLDER|"
  "asking for help|--help      |2|^usage: contact_sheet FOLDER|"
  "a missing folder is made|new/sheets 1 5|0||new/sheets/pose_5.png"
  "the largest magnification and pose|new/sheets 16 32|0||new/sheets/pose_32.png"
  # These were read as magnification 1 (or pose 0) and the sheets written.
  "a magnification that is no number|new/sheets abc|2|^usage: contact_sheet FOLDER|"
  "a magnification of 0|new/sheets 0|2|^usage: contact_sheet FOLDER|"
  "a magnification above 16|new/sheets 17|2|^usage: contact_sheet FOLDER|"
  "a negative magnification|new/sheets -3|2|^usage: contact_sheet FOLDER|"
  "a magnification with letters after it|new/sheets 4x|2|^usage: contact_sheet FOLDER|"
  "a pose that is no number|new/sheets 4 abc|2|^usage: contact_sheet FOLDER|"
  "a pose past the last|new/sheets 4 33|2|^usage: contact_sheet FOLDER|"
  "a fourth argument|new/sheets 4 5 6|2|^usage: contact_sheet FOLDER|"
  "a folder under a file|a-file/sheets 1 5|1|^cannot make the folder a-file/sheets|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name args want_code want_err want_files <<< "$c"
  rm -rf new; find . -name "*.png" -delete
  set +e
  "$tool" $args > out.txt 2> err.txt
  code=$?
  set -e
  files=$(find . -name '*.png' | sed 's|^\./||' | sort | tr '\n' ' ' | sed 's/ $//')
  lines=$(grep -c . err.txt || true)
  if [ "$code" != "$want_code" ] || { [ -n "$want_err" ] && ! grep -q -- "$want_err" err.txt; } ||
     [ "$files" != "$want_files" ] || { [ "$want_code" = 1 ] && [ "$lines" != 1 ]; } ||
     { [ "$want_code" = 2 ] && [ -e new ]; }; then
    echo "FAIL $name: exit $code, files '$files', stderr:" >&2
    cat err.txt >&2
    failed=1
  fi
done
exit $failed
