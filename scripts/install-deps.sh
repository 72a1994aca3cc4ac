#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test Tessarund.
# Does nothing (and touches no package list) when everything is present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  fonts-liberation2
  xvfb xauth x11-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  ola libola-dev
  libzip-dev
  clang libclang-rt-14-dev
  dpkg-dev file lintian desktop-file-utils appstream
  glabels-data poppler-utils locales
  qlcplus-data
  python3-xlib
  cups printer-driver-cups-pdf
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
