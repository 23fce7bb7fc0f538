#!/bin/sh
# Installs every Debian package that building, testing and benchmarking need.
# Safe to run again: apt-get skips what is already there.
set -eu

PACKAGES="
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins
  libzip-dev libexpat1-dev libgsf-1-dev
  libxlsxwriter-dev
  fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei
  locales
"
# Fuzzing and sanitizer builds only.
if [ "${1:-}" = "--sanitize" ]; then
  PACKAGES="$PACKAGES clang libclang-rt-14-dev"
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
