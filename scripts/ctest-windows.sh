#!/usr/bin/env bash
# Runs the Windows test binaries under Wine. A persistent wineserver keeps
# Wine's background processes from holding ctest's output pipes open.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-env.sh
wineserver -p 2>/dev/null || true  # already running is fine
# The first program starts Wine's background services, which inherit its
# output; started here with output to /dev/null, they never hold ctest's pipes.
wine cmd /c exit >/dev/null 2>&1 || true
trap 'wineserver -k 2>/dev/null || true' EXIT
ctest --preset windows "$@"
