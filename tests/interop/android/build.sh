#!/bin/sh
# build.sh PREFIX: builds Android's own vCard importer (the parser and
# VCardEntry of GrapheneOS/platform_frameworks_opt_vcard, as the Contacts app
# runs them) into PREFIX/android, with the stand-ins for the few android.*
# classes it needs (stubs/) and VCardDump, which prints what would be
# imported. The sources are cloned into PREFIX/android-src at the commit
# below, or taken from the git directory ANDROID_VCARD_GIT. Needs git and a
# JDK. Does nothing when the build of that commit is there already.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PREFIX=${1:?usage: build.sh PREFIX}
COMMIT=970d3401723292859cc77fc6246c77a85d24eb31
DEST="$PREFIX/android"
if [ -f "$DEST/commit" ] && [ "$(cat "$DEST/commit")" = "$COMMIT" ] && [ -d "$DEST/classes" ]; then
  exit 0
fi
SRC=${ANDROID_VCARD_GIT:-}
if [ -z "$SRC" ]; then
  SRC="$PREFIX/android-src"
  if ! git --git-dir="$SRC" cat-file -e "$COMMIT^{commit}" 2>/dev/null; then
    echo "== cloning Android's vCard importer into $SRC"
    rm -rf "$SRC"
    if ! git clone --quiet --bare https://github.com/GrapheneOS/platform_frameworks_opt_vcard.git "$SRC"; then
      # Offline machines still run every other reader; the interop run names what it lacks.
      rm -rf "$SRC"
      echo "its sources could not be cloned from github.com; give ANDROID_VCARD_GIT a git directory of GrapheneOS/platform_frameworks_opt_vcard" \
        >"$PREFIX/android-unavailable"
      echo "== Android's importer not built: $(cat "$PREFIX/android-unavailable")"
      exit 0
    fi
  fi
fi
rm -f "$PREFIX/android-unavailable"
echo "== building Android's vCard importer into $DEST"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/out/src" "$tmp/out/tool" "$tmp/out/classes"
git --git-dir="$SRC" archive "$COMMIT" java | tar -x -C "$tmp/out/src"
cp -r "$HERE/stubs" "$tmp/out/"
cp "$HERE/VCardDump.java" "$tmp/out/tool/"
cp "$HERE/android-vcf" "$tmp/out/"
chmod +x "$tmp/out/android-vcf"
(
  cd "$tmp/out"
  S=src/java/com/android/vcard
  # shellcheck disable=SC2046
  javac -nowarn -encoding UTF-8 -d classes $(find stubs -name '*.java') $S/VCardEntry.java $S/VCardEntryConstructor.java \
    $S/VCardEntryCounter.java $S/VCardEntryHandler.java $S/VCardInterpreter.java $S/VCardParser*.java $S/VCardProperty.java \
    $S/VCardSourceDetector.java $S/VCardUtils.java $S/VCardConfig.java $S/VCardConstants.java $S/JapaneseUtils.java \
    $S/VCardPhoneNumberTranslationCallback.java $S/exception/*.java tool/VCardDump.java 2>/dev/null
)
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jane;;;\r\nFN:Jane Doe\r\nTEL;TYPE=cell:555-0100\r\nEND:VCARD\r\n' >"$tmp/smoke.vcf"
"$tmp/out/android-vcf" "$tmp/smoke.vcf" | grep -q '"accepted":true' || { echo "the built importer fails its smoke test" >&2; exit 1; }
echo "$COMMIT" >"$tmp/out/commit"
rm -rf "$DEST"
mv "$tmp/out" "$DEST"
