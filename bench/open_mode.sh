#!/usr/bin/env bash
# Open mode against an empty Win32 program, both started under Wine with the
# prefix's server already running: the median wall time of repeated runs of
# each, their ratio, and the size of tarnlink.exe.
#
#   bench/open_mode.sh [runs]      (default 15 runs of each)
#
# Open mode launches the empty program, so the figure covers the whole path of
# a picked jump-list link: argument split, debug lines (no viewer), folder
# expansion and ShellExecute. The launched program is started, not waited for.
set -euo pipefail
RUNS="${1:-15}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"

cmake --preset windows >/dev/null
cmake --build --preset windows --target tarnlink empty_win32 >/dev/null
scripts/wine-prefix.sh
source scripts/wine-env.sh

BIN="$ROOT/build/windows/bin"
TARNLINK="$BIN/tarnlink.exe"
EMPTY="$BIN/empty_win32.exe"
EMPTY_WIN="$(winepath -w "$EMPTY" 2>/dev/null)"

# A server that outlives each run, so no run pays for starting it; it leaves
# on its own a minute after the last program ends. One that runs already is
# kept (wineserver then refuses to start a second).
wineserver -p60 2>/dev/null || true

# Milliseconds of wall time for one run of the given command. A run that
# hangs (a message box with no display to show it) is cut off.
time_ms() {
  local start end
  start=$(date +%s%N)
  timeout 30 "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# Warm the file cache and the prefix's loaded libraries once.
wine "$EMPTY" >/dev/null 2>&1 || true
wine "$TARNLINK" "/open${EMPTY_WIN}/par" >/dev/null 2>&1 || true
sleep 0.5

empty_times=()
open_times=()
# Alternate the two, so a slow moment of the machine hits both alike; the
# pause lets the empty program that open mode started finish first.
for _ in $(seq "$RUNS"); do
  empty_times+=("$(time_ms wine "$EMPTY")")
  open_times+=("$(time_ms wine "$TARNLINK" "/open${EMPTY_WIN}/par")")
  sleep 0.2
done

empty_median=$(printf '%s\n' "${empty_times[@]}" | median)
open_median=$(printf '%s\n' "${open_times[@]}" | median)
size=$(stat -c %s "$TARNLINK")

echo "runs each:               $RUNS"
echo "empty Win32 program:     ${empty_median} ms (median; all: ${empty_times[*]})"
echo "tarnlink.exe open mode:  ${open_median} ms (median; all: ${open_times[*]})"
awk -v a="$open_median" -v b="$empty_median" 'BEGIN { printf "ratio open/empty:        %.2f\n", a / b }'
echo "tarnlink.exe size:       ${size} bytes"
