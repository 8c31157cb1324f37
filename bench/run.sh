#!/usr/bin/env bash
# Tarnlink's benchmark: every figure in one run.
#
#   bench/run.sh [pairs [open|default|window]]
#                       (default 41 alternating pairs per figure, every figure)
#
# Builds the `windows` preset's tarnlink.exe and the bench programs, then runs
# tarnlink_bench.exe inside the build's Wine prefix (in Xvfb when there is no
# display), with the prefix's server kept running so no run pays for its
# start. It prints, for open mode and default-start mode against one correct
# launch, and for the window ready with 60 entries against the same controls
# alone (and, with no goal, against an empty window), the median, minimum and
# maximum of the pair ratios and the 10th percentile of each side; then the
# size of tarnlink.exe and whether it carries debug sections. Exit code 0 when
# every goal is met.
set -euo pipefail
PAIRS="${1:-41}"
ONLY="${2:-}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
# The window figure needs a display: without one, the whole run goes into Xvfb.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi

cmake --preset windows >/dev/null
cmake --build --preset windows --target tarnlink_bench >/dev/null
scripts/wine-prefix.sh
source scripts/wine-env.sh

BIN="$ROOT/build/windows/bin"
TARNLINK="$BIN/tarnlink.exe"

# A server that outlives each run; started with its output away from ours.
wineserver -p60 2>/dev/null || true
wine cmd /c exit >/dev/null 2>&1 || true
status=0
wine "$BIN/tarnlink_bench.exe" "$PAIRS" $ONLY 2>/dev/null || status=$?

size=$(stat -c %s "$TARNLINK")
debug_sections=$(x86_64-w64-mingw32-objdump -h "$TARNLINK" | awk '$2 ~ /^\.debug/ { print $2 }' | tr '\n' ' ')
limit=$((1024 * 1024))
if [ "$size" -le "$limit" ] && [ -z "$debug_sections" ]; then size_goal=met; else size_goal=MISSED; [ "$status" -ne 0 ] || status=1; fi
echo "tarnlink.exe: $size bytes, debug sections: ${debug_sections:-none}; goal <= $limit bytes and none: $size_goal"
exit "$status"
