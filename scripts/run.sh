#!/usr/bin/env bash
# Installs what is missing, builds tarnlink.exe and opens its configuration
# window under Wine. Without a display it runs in Xvfb and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target tarnlink
scripts/wine-prefix.sh
source scripts/wine-env.sh
exe=build/windows/bin/tarnlink.exe
if [ -n "${DISPLAY:-}" ]; then
  exec wine "$exe" /normal
fi
shot="$PWD/build/tarnlink-window.png"
xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
  wine "$1" /normal &
  sleep "${TARNLINK_SHOT_DELAY:-8}"
  import -window root "$2"
  wineserver -k' _ "$exe" "$shot"
echo "No display: the window ran in Xvfb. Screenshot: $shot"
