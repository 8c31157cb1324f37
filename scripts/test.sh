#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test suite:
# the portable core natively (plain and under ASan/UBSan), a short fuzz run,
# then the Windows-side and end-to-end tests under Wine in Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

echo "== native: portable core"
cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native

echo "== native: under AddressSanitizer and UBSan"
cmake --preset native-asan >/dev/null
cmake --build --preset native-asan
ctest --preset native-asan

echo "== fuzz: short runs of every target"
# Fails on a target that was not built and on any finding, naming its file.
fuzz/run.sh "${TARNLINK_FUZZ_SECONDS:-15}"

echo "== windows: the Win32 side and end to end, under Wine"
cmake --preset windows >/dev/null
cmake --build --preset windows
scripts/wine-prefix.sh
xvfb-run -a -s '-screen 0 1280x1024x24' scripts/ctest-windows.sh

echo "== release: the zip, unpacked and run as a user would"
zip=$(scripts/release.sh | tail -n 1)
xvfb-run -a -s '-screen 0 1280x1024x24' scripts/release-check.sh "$zip"
