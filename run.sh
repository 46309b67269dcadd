#!/usr/bin/env bash
# Sets everything up, builds, and starts the program. Arguments are passed on.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh build >/dev/null
exec build/quillfern "$@"
