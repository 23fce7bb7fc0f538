#!/bin/sh
# Generates the benchmark workbooks (once) and runs every benchmark of a
# release build. Usage: run-benchmarks.sh BUILD_DIR
set -eu
BUILD_DIR=${1:?usage: run-benchmarks.sh BUILD_DIR}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DATA="$BUILD_DIR/bench-data"
mkdir -p "$DATA"

if [ ! -f "$DATA/contacts-200k.xlsx" ]; then
  "$BUILD_DIR/bin/make_contacts_xlsx" "$DATA/contacts-200k.xlsx" 200000
fi
if [ ! -f "$DATA/contacts-200k.ods" ]; then
  "$ROOT/scripts/install-fixture-tools.sh"
  "$ROOT/bench/make_contacts_ods.sh" "$DATA/contacts-200k.xlsx" "$DATA/contacts-200k.ods"
fi
if [ ! -f "$DATA/contacts-65k.xls" ]; then
  "$ROOT/scripts/install-fixture-tools.sh"
  /usr/bin/python3 "$ROOT/bench/make_contacts_xls.py" "$DATA/contacts-65k.xls" 65000
fi
if [ ! -f "$DATA/contacts-200k.csv" ]; then
  python3 "$ROOT/bench/make_contacts_csv.py" "$DATA/contacts-200k.csv" 200000
fi

"$BUILD_DIR/bin/bench_read" xlsx "$DATA/contacts-200k.xlsx"
"$BUILD_DIR/bin/bench_read" xls "$DATA/contacts-65k.xls"
"$BUILD_DIR/bin/bench_read" ods "$DATA/contacts-200k.ods"
"$BUILD_DIR/bin/bench_read" csv "$DATA/contacts-200k.csv"
"$BUILD_DIR/bin/bench_vcard"
# Output in memory where there is such a folder, so the disk does not hide
# the engine's own cost.
OUTPUT=/dev/shm; [ -d "$OUTPUT" ] || OUTPUT=${TMPDIR:-/tmp}
"$BUILD_DIR/bin/bench_convert" "$DATA/contacts-200k.xlsx" "$OUTPUT"
if [ -x "$BUILD_DIR/bin/bench_scan_gui" ]; then
  QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bin/bench_scan_gui" "$DATA/contacts-200k.xlsx"
fi
if [ -x "$BUILD_DIR/bin/bench_convert_gui" ]; then
  QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bin/bench_convert_gui" "$DATA/contacts-200k.xlsx"
  QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bin/bench_convert_gui" "$DATA/contacts-200k.xlsx" --per-contact
fi
if [ -x "$BUILD_DIR/bin/bench_scan_wide" ]; then
  if [ ! -f "$DATA/contacts-100k-6col.xlsx" ]; then
    "$BUILD_DIR/bin/make_contacts_xlsx" "$DATA/contacts-100k-6col.xlsx" 100000 6
  fi
  QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bin/bench_scan_wide" "$DATA/contacts-100k-6col.xlsx" 6
fi
