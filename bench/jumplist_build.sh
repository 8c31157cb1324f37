#!/usr/bin/env bash
# The jump-list build of 60 entries with 60 pictures, and the configuration
# window ready with those 60 entries against an empty window program, under
# Wine in Xvfb (a display is needed for the windows).
#
#   bench/jumplist_build.sh [runs]      (default 9)
set -euo pipefail
RUNS="${1:-9}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
cmake --preset windows >/dev/null
cmake --build --preset windows --target build_bench >/dev/null
scripts/wine-prefix.sh
source scripts/wine-env.sh
wineserver -p60 2>/dev/null || true
wine cmd /c exit >/dev/null 2>&1 || true
run() { wine build/windows/bin/build_bench.exe "$RUNS" 2>/dev/null; }
if [ -n "${DISPLAY:-}" ]; then run; else export -f run; export RUNS; xvfb-run -a bash -c run; fi
