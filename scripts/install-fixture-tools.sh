#!/bin/sh
# Writers used only to regenerate the committed test workbooks; the build
# and the tests do not need them.
set -eu
PACKAGES="libreoffice-calc-nogui python3-xlsxwriter python3-openpyxl python3-xlwt"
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
