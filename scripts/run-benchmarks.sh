#!/bin/sh
# Generates the benchmark workbooks (once) and runs every benchmark of a
# release build. Each goal is printed as a ratio of runs made in turn with
# its floor or peer, with the peak memory. Usage: run-benchmarks.sh BUILD_DIR
set -eu
BUILD_DIR=${1:?usage: run-benchmarks.sh BUILD_DIR}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
DATA="$BUILD_DIR/bench-data"
BIN="$BUILD_DIR/bin"
mkdir -p "$DATA"

if [ ! -f "$DATA/contacts-200k.xlsx" ]; then
  "$BIN/make_contacts_xlsx" "$DATA/contacts-200k.xlsx" 200000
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
if [ ! -f "$DATA/contacts-1m.csv" ]; then
  python3 "$ROOT/bench/make_contacts_csv.py" "$DATA/contacts-1m.csv" 1000000
fi
# Output in memory where there is such a folder, so the disk does not hide
# the engine's own cost.
OUTPUT=/dev/shm; [ -d "$OUTPUT" ] || OUTPUT=${TMPDIR:-/tmp}
RUNS=5
SIDE="$BIN/bench_side_by_side"
CONVERT="$BIN/lumora-convert"
size() { stat -c %s "$1"; }
# The first sheet's XML (.xlsx: sheet and shared strings; .ods: content.xml)
# or its record stream (.xls), unpacked.
unpacked() { "$BIN/bench_read" size "$1" "$2"; }

# A conversion into one file per run, in a folder of its own, and its peak
# memory against the goal for the given size.
convert_memory() {
  label=$1; workbook=$2; goal_bytes=$3
  out=$(mktemp -d "$OUTPUT/lumora-bench-XXXXXX")
  "$SIDE" 1 "-" --memory-goal "$goal_bytes" \
    -- "$label" "$CONVERT" convert "$workbook" --output "$out" --single-file --quiet --map auto
  rm -rf "$out"
}

echo "== Delimited text: reading against a memchr pass over the file"
"$BIN/bench_read" csv "$DATA/contacts-200k.csv" $RUNS
echo "== Delimited text: lumora-convert scan against Python's csv module reading every field"
"$SIDE" $RUNS "<= 0.33x" --memory-goal "$(size "$DATA/contacts-200k.csv")" \
  -- "lumora-convert scan contacts-200k.csv" "$CONVERT" scan "$DATA/contacts-200k.csv" \
  -- "python3 csv module, every field" python3 -c \
     "import csv,sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    sum(len(row) for row in csv.reader(f))" "$DATA/contacts-200k.csv"
"$SIDE" 3 "-" --memory-goal "$(size "$DATA/contacts-1m.csv")" \
  -- "lumora-convert scan contacts-1m.csv" "$CONVERT" scan "$DATA/contacts-1m.csv"
echo "== Conversion memory of each reader against 2 x its sheet's size + 50 MiB"
convert_memory "convert contacts-1m.csv (size: the file)" "$DATA/contacts-1m.csv" "$(size "$DATA/contacts-1m.csv")"
convert_memory "convert contacts-200k.xlsx (size: unpacked XML)" "$DATA/contacts-200k.xlsx" \
  "$(unpacked xlsx "$DATA/contacts-200k.xlsx")"
convert_memory "convert contacts-200k.ods (size: unpacked XML)" "$DATA/contacts-200k.ods" \
  "$(unpacked ods "$DATA/contacts-200k.ods")"
convert_memory "convert contacts-65k.xls (size: record stream)" "$DATA/contacts-65k.xls" \
  "$(unpacked xls "$DATA/contacts-65k.xls")"
echo "== lumora-convert cells against the libzip + expat floor"
"$SIDE" $RUNS "<= 1.5x" \
  -- "lumora-convert cells contacts-200k.xlsx" "$CONVERT" cells "$DATA/contacts-200k.xlsx" \
  -- "floor: libzip + expat, empty handlers" "$BIN/bench_read" floor xlsx "$DATA/contacts-200k.xlsx"
echo "== The other readers against their floors"
"$BIN/bench_read" xlsx "$DATA/contacts-200k.xlsx" $RUNS
"$BIN/bench_read" xls "$DATA/contacts-65k.xls" $RUNS
"$BIN/bench_read" ods "$DATA/contacts-200k.ods" $RUNS
echo "== vCard composing"
"$BIN/bench_vcard"
echo "== The export page's card preview against a run over its first 20 records"
"$BIN/bench_cardpreview" 200000
"$BIN/bench_cardpreview" 1000000
echo "== Conversions: one file, and one file per contact against the larger of that run and the file floor"
"$BIN/bench_convert" "$DATA/contacts-200k.xlsx" "$OUTPUT"
"$BIN/bench_convert" "$DATA/contacts-200k.csv" "$OUTPUT"
if [ -x "$BIN/bench_scan_gui" ]; then
  echo "== The wizard: scan, preview and conversion"
  QT_QPA_PLATFORM=offscreen "$BIN/bench_scan_gui" "$DATA/contacts-200k.xlsx"
  QT_QPA_PLATFORM=offscreen "$BIN/bench_scan_gui" "$DATA/contacts-1m.csv"
fi
if [ -x "$BIN/bench_convert_gui" ]; then
  QT_QPA_PLATFORM=offscreen "$BIN/bench_convert_gui" "$DATA/contacts-200k.xlsx"
  QT_QPA_PLATFORM=offscreen "$BIN/bench_convert_gui" "$DATA/contacts-200k.xlsx" --per-contact
  echo "  (goal: peak <= 2 x $(size "$DATA/contacts-1m.csv") bytes + 50 MiB)"
  QT_QPA_PLATFORM=offscreen "$BIN/bench_convert_gui" "$DATA/contacts-1m.csv"
fi
if [ -x "$BIN/bench_scan_wide" ]; then
  if [ ! -f "$DATA/contacts-100k-6col.xlsx" ]; then
    "$BIN/make_contacts_xlsx" "$DATA/contacts-100k-6col.xlsx" 100000 6
  fi
  QT_QPA_PLATFORM=offscreen "$BIN/bench_scan_wide" "$DATA/contacts-100k-6col.xlsx" 6
fi
echo "== Phone numbers: a column of mobile numbers read for a region against the same column written as text"
out=$(mktemp -d "$OUTPUT/lumora-bench-XXXXXX")
for region in US none; do
  "$SIDE" 3 "-" \
    -- "200k mobile numbers read (--phone-region $region)" "$CONVERT" convert "$DATA/contacts-200k.csv" \
       --output "$out" --single-file --quiet --map "First Name=FirstName" --map "Mobile Phone=Mobile Number" \
       --phone-region "$region" \
    -- "the same cells as a note" "$CONVERT" convert "$DATA/contacts-200k.csv" \
       --output "$out" --single-file --quiet --map "First Name=FirstName" --map "Mobile Phone=Notes"
done
rm -rf "$out"
# Uploading 10,000 contacts into a local Radicale, side by side with
# vdirsyncer syncing the same cards from a folder.
"$ROOT/scripts/apt-install.sh" radicale vdirsyncer
if [ ! -f "$DATA/contacts-10k.csv" ]; then
  python3 "$ROOT/bench/make_contacts_csv.py" "$DATA/contacts-10k.csv" 10000
fi
/usr/bin/python3 "$ROOT/bench/bench_carddav.py" "$BUILD_DIR/bin/lumora-convert" "$DATA/contacts-10k.csv" 10000
# Last: every goal of the conversion and the readers in one table.
"$ROOT/scripts/bench-table.sh" "$BUILD_DIR"
