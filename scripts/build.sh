#!/usr/bin/env bash
# Configures and builds one of the project's builds.
#   native: Linux, core and its tests       asan: the same under sanitizers
#   windows: MinGW-w64 cross build (tavlin.exe and the tests, run under Wine)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-native}
jobs=${JOBS:-$(nproc)}
case "$kind" in
  native)  args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DTAVLIN_SANITIZE=ON) ;;
  windows) args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake") ;;
  *) echo "usage: $0 native|asan|windows" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$kind" "${args[@]}" >/dev/null
cmake --build "$root/build/$kind" -j "$jobs"
