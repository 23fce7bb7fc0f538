#!/bin/sh
# Installs what `make interop` needs and builds the reader programs of
# tests/interop/readers and Android's importer (tests/interop/android) into
# PREFIX (default build/interop-readers): the Debian vCard libraries
# (python3-vobject, KDE KContacts, Evolution's EBook contacts, ez-vcard,
# belcard, libvformat, sabre/vobject, Horde, Text::vCard, khard), the npm
# readers, a JDK for ez-vcard and Android, and python3-xlsxwriter for the
# test workbooks. Safe to run again. The wizard's install-deps.sh stays lean.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PREFIX=${1:-build/interop-readers}
NODE=""
# A node that came some other way (a NodeSource build bundles npm) is used as it is.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then NODE="nodejs npm"; fi
# shellcheck disable=SC2086
"$HERE/apt-install.sh" python3 python3-vobject python3-xlsxwriter python3-yaml \
  g++ cmake pkg-config git qtbase5-dev libkf5contacts-dev \
  libebook-contacts1.2-dev libjson-glib-dev \
  default-jdk-headless libez-vcard-java libvinnie-java \
  libbelcard-dev libvformat-dev \
  php-cli php-sabre-vobject php-horde-icalendar \
  perl libtext-vcard-perl khard $NODE
mkdir -p "$PREFIX"
PREFIX=$(cd "$PREFIX" && pwd)
SKIP_NPM=0 VCARD_READERS_PREFIX="$PREFIX" "$HERE/../tests/interop/readers/install.sh"
"$HERE/../tests/interop/android/build.sh" "$PREFIX"
