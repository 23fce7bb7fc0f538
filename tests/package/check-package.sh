#!/bin/sh
# Installs the build into a scratch root and checks what lands there: the
# file list, the desktop entry, the AppStream metainfo, the man pages and the
# completion script. With dpkg-deb and lintian present it also builds the
# Debian package and checks its file list and lintian's verdict.
# Exits 77 (skipped) when the checking tools are not installed
# (scripts/install-package-tools.sh installs them).
set -eu
build_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-package-tools.sh)"
    exit 77
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

DESTDIR="$scratch/root" cmake --install "$build_dir" --prefix /usr >"$scratch/install.log" || {
  cat "$scratch/install.log"; exit 1; }
(cd "$scratch/root" && find . -type f -o -type l | sed 's/^\.//' | LC_ALL=C sort) >"$scratch/installed.txt"
LC_ALL=C sort "$here/expected-files.txt" >"$scratch/expected.txt"
diff -u "$scratch/expected.txt" "$scratch/installed.txt" || fail "cmake --install laid out other files"

share="$scratch/root/usr/share"
desktop="$share/applications/tessmark-lumora.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -q '^Exec=tessmark-lumora %f$' "$desktop" || fail "the desktop entry does not pass the file"
for type in application/vnd.ms-excel application/vnd.openxmlformats-officedocument.spreadsheetml.sheet text/csv; do
  grep -q "^MimeType=.*$type;" "$desktop" || fail "the desktop entry does not declare $type"
done
appstreamcli validate --no-net "$share/metainfo/example.tessmark.lumora.metainfo.xml" || fail "appstreamcli validate"

for page in lumora-convert tessmark-lumora; do
  gzip -t "$share/man/man1/$page.1.gz" || fail "$page.1.gz is not gzip"
  if command -v groff >/dev/null; then
    warnings=$(gzip -dc "$share/man/man1/$page.1.gz" | groff -man -ww -z 2>&1) || true
    [ -z "$warnings" ] || fail "groff warns about $page.1: $warnings"
  fi
done
completion="$share/bash-completion/completions/lumora-convert"
bash -n "$completion" || fail "completion script syntax"
if [ -f /usr/share/bash-completion/bash_completion ]; then
  # What bash offers after the words given; the last word is the one completed.
  offers() {
    bash -c 'source /usr/share/bash-completion/bash_completion; source "$1"; shift
             COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
             _lumora_convert; echo "${COMPREPLY[*]}"' _ "$completion" "$@"
  }
  [ "$(offers lumora-convert co)" = convert ] || fail "completion of a command"
  [ "$(offers lumora-convert convert x.csv --map-f)" = --map-file ] || fail "completion of --map-file"
  [ "$(offers lumora-convert convert x.csv --map '')" = auto ] || fail "completion of --map auto"
  [ "$(offers lumora-convert convert x.csv --vcard '')" = "2.1 3.0 4.0" ] || fail "completion of --vcard"
fi
"$scratch/root/usr/bin/lumora-convert" --version | grep -q 'Tessmark Lumora' || fail "installed lumora-convert does not run"

if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null && command -v lintian >/dev/null; then
  (cd "$build_dir" && cpack -G DEB -B "$scratch/deb" >"$scratch/cpack.log" 2>&1) || {
    cat "$scratch/cpack.log"; exit 1; }
  deb=$(ls "$scratch"/deb/tessmark-lumora_*.deb)
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^[^.]*\./, ""); print }' | LC_ALL=C sort >"$scratch/deb.txt"
  diff -u "$scratch/expected.txt" "$scratch/deb.txt" || fail "the package holds other files"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  case $depends in *libqt6widgets6*) ;; *) fail "shlibdeps found no Qt dependency" ;; esac
  # Running lintian as root is discouraged but works; errors fail the check.
  lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"
else
  echo "package build not checked: dpkg-deb, dpkg-shlibdeps or lintian missing"
fi
exit $failed
