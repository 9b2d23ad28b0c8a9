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
  (cd "$root/build/$kind" && ctest --output-on-failure -j "$jobs" --timeout 600)
done
echo "All tests passed."
