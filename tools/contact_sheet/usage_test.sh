#!/usr/bin/env bash
# How contact_sheet answers its arguments: usage without a folder, a missing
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
     [ "$files" != "$want_files" ] || { [ "$want_code" = 1 ] && [ "$lines" != 1 ]; }; then
    echo "FAIL $name: exit $code, files '$files', stderr:" >&2
    cat err.txt >&2
    failed=1
  fi
done
exit $failed
