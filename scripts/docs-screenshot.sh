#!/usr/bin/env bash
# Takes the README's picture of the window: the demo window with a few groups
# and entries, under Wine in Xvfb, cut to the window's frame. Writes
# docs/tarnlink-window.png (or the path given).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/tarnlink-window.png}
scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target form_demo
scripts/wine-prefix.sh
source scripts/wine-env.sh
shot="$PWD/build/docs-screen.png"
# The root window is black and the demo window the only thing on it: trimming
# the black leaves the window with its frame.
xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
  wine build/windows/bin/form_demo.exe 60 &
  sleep "${TARNLINK_SHOT_DELAY:-10}"
  import -window root "$1"
  wineserver -k' _ "$shot"
convert "$shot" -trim +repage "$out"
identify -format '%wx%h\n' "$out" | { read -r size; echo "$out: $size"; }
