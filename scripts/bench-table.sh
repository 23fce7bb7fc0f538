#!/bin/sh
# The goals of the conversion and the readers in one run, each side by side
# with its floor (runs made in turn), printed as one table of ratios with the
# date and machine. Usage: bench-table.sh BUILD_DIR (after run-benchmarks.sh
# has made the workbooks).
set -eu
BUILD_DIR=${1:?usage: bench-table.sh BUILD_DIR}
DATA="$BUILD_DIR/bench-data"
BIN="$BUILD_DIR/bin"
SIDE="$BIN/bench_side_by_side"
CONVERT="$BIN/lumora-convert"
RUNS=5
OUTPUT=/dev/shm; [ -d "$OUTPUT" ] || OUTPUT=${TMPDIR:-/tmp}
if [ ! -f "$DATA/contacts-1m.xlsx" ]; then
  "$BIN/make_contacts_xlsx" "$DATA/contacts-1m.xlsx" 1000000
fi

# Rows: measure, ratio (or peak), goal.
TABLE=$(mktemp)
SINGLE_OUT=$(mktemp -d "$OUTPUT/lumora-bench-XXXXXX")
trap 'rm -rf "$TABLE" "$SINGLE_OUT"' EXIT

# Two commands side by side; the wall-clock ratio of the first to the
# second becomes a row. Usage: row MEASURE GOAL -- LABEL CMD... -- LABEL CMD...
row() {
  measure=$1; goal=$2; shift 2
  out=$("$SIDE" $RUNS "$goal" "$@")
  echo "$out"
  ratio=$(echo "$out" | sed -n 's/.*ratio first\/second: \([0-9.]*x\) wall.*/\1/p')
  printf '%s\t%s\t%s\n' "$measure" "$ratio" "$goal" >> "$TABLE"
}
# One command's peak memory as a row. Usage: memory_row MEASURE GOAL -- LABEL CMD...
memory_row() {
  measure=$1; goal=$2; shift 2
  out=$("$SIDE" 1 "-" "$@")
  echo "$out"
  peak=$(echo "$out" | sed -n 's/.* \([0-9.]*\) MiB peak.*/\1/p' | head -1)
  printf '%s\t%s MiB\t%s\n' "$measure" "$peak" "$goal" >> "$TABLE"
}
# Unpacked size of one part of a zip package, in MiB.
part_mib() {
  python3 -c "import sys,zipfile; print(zipfile.ZipFile(sys.argv[1]).getinfo(sys.argv[2]).file_size >> 20)" "$1" "$2"
}
single() { echo "$CONVERT" convert "$1" --output "$SINGLE_OUT" --single-file --quiet --map auto; }

echo "== One file per contact against the crash-safe floor (in process)"
"$BIN/bench_convert" "$DATA/contacts-200k.xlsx" "$OUTPUT" | tee "$TABLE.convert"
grep '^TABLE' "$TABLE.convert" | cut -f2- >> "$TABLE"
rm -f "$TABLE.convert"

echo "== One file and the readers against their floors"
# shellcheck disable=SC2046
row "all contacts in one file (.xlsx)" "<= 1.3x" \
  -- "convert contacts-200k.xlsx --single-file" $(single "$DATA/contacts-200k.xlsx") \
  -- "cells contacts-200k.xlsx" "$CONVERT" cells "$DATA/contacts-200k.xlsx"
# shellcheck disable=SC2046
row "one file, CSV" "<= 2x" \
  -- "convert contacts-200k.csv --single-file" $(single "$DATA/contacts-200k.csv") \
  -- "cells contacts-200k.csv" "$CONVERT" cells "$DATA/contacts-200k.csv"
row "cells .xlsx" "<= 1.3x" \
  -- "cells contacts-200k.xlsx" "$CONVERT" cells "$DATA/contacts-200k.xlsx" \
  -- "floor: libzip + expat, empty handlers" "$BIN/bench_read" floor xlsx "$DATA/contacts-200k.xlsx"
row "cells .ods" "<= 1.2x" \
  -- "cells contacts-200k.ods" "$CONVERT" cells "$DATA/contacts-200k.ods" \
  -- "floor: libzip + expat over content.xml" "$BIN/bench_read" floor ods "$DATA/contacts-200k.ods"

echo "== Peak memory of 1 M rows"
strings_mib=$(part_mib "$DATA/contacts-1m.xlsx" xl/sharedStrings.xml)
# shellcheck disable=SC2046
memory_row "1 M-row .xlsx, peak memory" "<= $((strings_mib + 64)) MiB (shared strings + 64)" \
  -- "convert contacts-1m.xlsx --single-file" $(single "$DATA/contacts-1m.xlsx")
# shellcheck disable=SC2046
memory_row "1 M-row CSV ($(($(stat -L -c %s "$DATA/contacts-1m.csv") >> 20)) MiB), peak memory" "<= 100 MiB" \
  -- "convert contacts-1m.csv --single-file" $(single "$DATA/contacts-1m.csv")

echo "== Cost per row, 1 M against 200k rows"
out=$("$SIDE" 3 "-" \
  -- "cells contacts-1m.xlsx" "$CONVERT" cells "$DATA/contacts-1m.xlsx" \
  -- "cells contacts-200k.xlsx" "$CONVERT" cells "$DATA/contacts-200k.xlsx")
echo "$out"
ratio=$(echo "$out" | sed -n 's/.*ratio first\/second: \([0-9.]*\)x wall.*/\1/p')
printf 'time per row, 1 M vs 200k rows (cells .xlsx)\t%sx\t<= 1.15x\n' \
  "$(python3 -c "import sys; print('%.2f' % (float(sys.argv[1]) / 5))" "$ratio")" >> "$TABLE"

echo "== Upload against curl PUTting the same cards, on the scripted server of the tests"
if command -v curl > /dev/null; then
  if [ ! -f "$DATA/contacts-10k.csv" ]; then
    python3 "$(dirname "$0")/../bench/make_contacts_csv.py" "$DATA/contacts-10k.csv" 10000
  fi
  python3 "$(dirname "$0")/../bench/bench_upload_curl.py" "$CONVERT" "$DATA/contacts-10k.csv" 5000 3 |
    tee "$TABLE.upload"
  grep '^TABLE' "$TABLE.upload" | cut -f2- >> "$TABLE"
  rm -f "$TABLE.upload"
fi

echo
echo "== The goals, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores," \
  "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"
awk -F '\t' '{ printf "  %-50s %-12s %s\n", $1, $2, $3 }' "$TABLE"
