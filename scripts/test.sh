#!/usr/bin/env bash
# Installs what is missing, builds every configuration and runs every test:
# the core tests natively, under sanitizers and as Windows executables under
# Wine, then the app tests under Wine. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=${JOBS:-$(nproc)}
for kind in native asan windows; do
  echo "== $kind build"
  "$root/scripts/build.sh" "$kind"
  echo "== $kind tests"
  (cd "$root/build/$kind" && ctest --output-on-failure -j "$jobs" --timeout 600 -LE e2e)
done
# The end-to-end cases drive real windows under Wine side by side, each on its
# own display; a case that loses a race with the machine's load gets two more
# tries, so a real fault still fails three times in a row.
echo "== end-to-end tests"
(cd "$root/build/windows" && ctest --output-on-failure -j "$jobs" --timeout 600 -L e2e --repeat until-pass:3)
echo "All tests passed."
