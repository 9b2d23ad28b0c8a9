#!/usr/bin/env bash
# Installs what is missing, builds tavlin.exe and starts it under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" windows
exe="$root/build/windows/app/tavlin.exe"
if [ ! -f "$exe" ]; then
  echo "The desktop program is not there yet: only the platform-free core is built so far."
  exit 0
fi
exec "$root/cmake/wine-run.sh" "$exe" "$@"
