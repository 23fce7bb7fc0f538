#!/bin/sh
# Saves the generated contact workbook (.xlsx) as .ods with LibreOffice
# headless, so the benchmark reads what LibreOffice itself writes.
# Usage: make_contacts_ods.sh SOURCE.xlsx TARGET.ods
set -eu
SOURCE=${1:?usage: make_contacts_ods.sh SOURCE.xlsx TARGET.ods}
TARGET=${2:?usage: make_contacts_ods.sh SOURCE.xlsx TARGET.ods}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$SOURCE" "$WORK/contacts.xlsx"
soffice --headless "-env:UserInstallation=file://$WORK/profile" --convert-to ods --outdir "$WORK" \
  "$WORK/contacts.xlsx" >/dev/null 2>&1
mv "$WORK/contacts.ods" "$TARGET"
