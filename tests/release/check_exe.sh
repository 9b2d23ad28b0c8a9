#!/usr/bin/env bash
# What a Windows user sees of a built executable: its version resource and
# manifest carry the version it was built with, a release build holds no
# symbol table, and no build holds a folder of the build machine.
#   check_exe.sh FACTS_EXE OBJDUMP SOURCE_DIR BINARY_DIR RELEASE(yes|no) EXE VERSION [EXE VERSION ...]
set -euo pipefail
facts=$1 objdump=$2 source_dir=$3 binary_dir=$4 release=$5
shift 5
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
  for folder in "$source_dir" "$binary_dir"; do
    n=$(grep -c -a -F "$folder" "$exe" || true)
    [ "$n" -eq 0 ] || fail "$name: $n places name $folder"
  done
done
exit $failed
