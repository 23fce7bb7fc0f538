#!/bin/sh
# Runs every fuzz target of a fuzzing build for the given number of seconds,
# starting from its committed seeds. Findings land in the build folder; the
# run fails when any target crashed or left a finding there.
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
  log="$BUILD_DIR/fuzz-findings/$name.log"
  if ! "$fuzzer" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$BUILD_DIR/fuzz-findings/$name-" \
    "$work" "$ROOT/tests/fuzz/seeds/$name" >"$log" 2>&1; then
    echo "$name: the fuzzer failed; see $log"
    status=1
  fi
  tail -n 3 "$log"
  if ls "$BUILD_DIR/fuzz-findings/$name-"* >/dev/null 2>&1; then
    echo "$name: findings left in $BUILD_DIR/fuzz-findings"
    status=1
  fi
done
exit $status
