#!/bin/sh
# Runs every fuzz target of a fuzzing build for the given number of seconds,
# starting from its committed seeds. Findings land in the build folder.
set -eu
BUILD_DIR=${1:?usage: run-fuzzers.sh BUILD_DIR SECONDS}
SECONDS_EACH=${2:-600}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
status=0
for fuzzer in "$BUILD_DIR"/bin/*_fuzz; do
  name=$(basename "$fuzzer" _fuzz)
  work="$BUILD_DIR/fuzz-corpus/$name"
  mkdir -p "$work" "$BUILD_DIR/fuzz-findings"
  echo "== $name: $SECONDS_EACH s"
  "$fuzzer" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$BUILD_DIR/fuzz-findings/$name-" \
    "$work" "$ROOT/tests/fuzz/seeds/$name" 2>&1 | tail -n 3 || status=1
done
exit $status
