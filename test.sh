#!/usr/bin/env bash
# Sets everything up, builds, and runs every test. Exits non-zero on any failure.
# The tests that run on PostgreSQL too get a throw-away server of their own
# (tools/pgtest.sh); when it cannot start, the run fails.
#   ./test.sh          normal build in build/
#   ./test.sh --asan   address and undefined-behaviour sanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")"
build=build
extra=()
if [ "${1:-}" = "--asan" ]; then
  build=build-asan
  extra=(-DQF_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  shift
fi
tools/setup.sh "$build" "${extra[@]}"
export ASAN_OPTIONS=detect_leaks=0
here="$(pwd)"
cd "$build"
"$here/tools/pgtest.sh" ctest --output-on-failure --parallel "$(nproc)" "$@"
