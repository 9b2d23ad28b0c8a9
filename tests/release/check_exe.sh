#!/usr/bin/env bash
# What a Windows user sees of a built executable: its version resource and
# manifest carry the version it was built with, a release build holds no
# symbol table, no build holds a folder of the build machine, and the DLLs
# the program needs late are not loaded at its start.
#   check_exe.sh FACTS_EXE OBJDUMP SOURCE_DIR BINARY_DIR RELEASE(yes|no) "LATE_DLL ..." EXE VERSION [EXE VERSION ...]
set -euo pipefail
facts=$1 objdump=$2 source_dir=$3 binary_dir=$4 release=$5 late=$6
shift 6
run=$(dirname "$0")/../../cmake/wine-run.sh
failed=0
fail() { echo "FAIL $*" >&2; failed=1; }

while [ $# -ge 2 ]; do
  exe=$1 version=$2
  shift 2
  name=$(basename "$exe")
  got=$("$run" "$facts" "Z:${exe//\//\\}" | tr -d '\r')
  expected="file version $version.0
product version $version.0
FileDescription Tavlin
FileVersion $version
ProductName Tavlin
ProductVersion $version
manifest version $version.0"
  [ "$got" = "$expected" ] || fail "$name: the resources say
$got
instead of
$expected"
  if [ "$release" = yes ]; then
    symbols=$("$objdump" -t "$exe" | grep -c '^\[' || true)
    [ "$symbols" -eq 0 ] || fail "$name: a release build with $symbols symbols"
  fi
  # The import tables name the DLLs loaded with the program.
  imports=$("$objdump" -p "$exe" | awk '/DLL Name:/ { print tolower($3) }')
  for dll in $late; do
    if grep -qx "$dll.dll" <<< "$imports"; then fail "$name: $dll.dll is loaded at start"; fi
  done
  for folder in "$source_dir" "$binary_dir"; do
    n=$(grep -c -a -F "$folder" "$exe" || true)
    [ "$n" -eq 0 ] || fail "$name: $n places name $folder"
  done
done
exit $failed
