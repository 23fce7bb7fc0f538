#!/bin/sh
# Installs every Debian package that building, testing and benchmarking need.
# Safe to run again: nothing already installed is touched.
set -eu
PACKAGES="
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libxcb1-dev
  qt6-image-formats-plugins
  libzip-dev libexpat1-dev libgsf-1-dev libsecret-1-dev
  libxlsxwriter-dev
  libphonenumber-dev
  fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei
  locales
  xvfb openbox xdotool x11-utils xdg-utils
  radicale xandikos openssl
  gnome-keyring dbus-daemon
"
# Fuzzing and sanitizer builds only.
if [ "${1:-}" = "--sanitize" ]; then
  PACKAGES="$PACKAGES clang libclang-rt-14-dev"
fi
# shellcheck disable=SC2086
exec "$(dirname "$0")/apt-install.sh" $PACKAGES
