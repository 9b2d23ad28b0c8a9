#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, as root (or through
# sudo). Runs apt-get update once and only when something is missing.
#   install-deps.sh --list   prints the packages, one a line, and installs nothing
# (tests/deps/installed_commands.py checks that they hold every program used).
set -euo pipefail
packages=(cmake g++ make g++-mingw-w64-x86-64 googletest libgtest-dev libbenchmark-dev
          nlohmann-json3-dev wine64 wine fonts-wine xvfb x11-utils xdotool imagemagick openssl python3
          xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils)
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
