#!/bin/sh
# Installs what `make interop` needs and builds the reader programs of
# tests/interop/readers into PREFIX (default build/interop-readers): the
# Debian vCard libraries (python3-vobject, KDE KContacts, Evolution's
# EBook contacts), the npm ical.js reader, and python3-xlsxwriter for the
# test workbook. Safe to run again. The wizard's install-deps.sh stays lean.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PREFIX=${1:-build/interop-readers}
NODE=""
# A node that came some other way (a NodeSource build bundles npm) is used as it is.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then NODE="nodejs npm"; fi
# shellcheck disable=SC2086
"$HERE/apt-install.sh" python3 python3-vobject python3-xlsxwriter \
  g++ cmake pkg-config qtbase5-dev libkf5contacts-dev \
  libebook-contacts1.2-dev libjson-glib-dev $NODE
mkdir -p "$PREFIX"
PREFIX=$(cd "$PREFIX" && pwd)
SKIP_NPM=0 VCARD_READERS_PREFIX="$PREFIX" "$HERE/../tests/interop/readers/install.sh"
