#!/usr/bin/env bash
# Checks the release zip as a user meets it: it holds exactly Tarnlink/ with
# tarnlink.exe (no debug sections) and README.txt; unpacked into a fresh folder, tarnlink.exe
# /normal opens its window without a message and ends with code 0, and a file
# given on its command line is added: settings.dat beside it holds the entry
# (name and path), and no message box but Wine's refusal of the jump list shows.
# Needs a display (xvfb-run) and the windows build's e2e_tests.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
zip=${1:?usage: release-check.sh ZIP}

python3 - "$zip" <<'PY'
import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
expected = ["Tarnlink/", "Tarnlink/tarnlink.exe", "Tarnlink/README.txt"]
if names != expected:
    sys.exit(f"the zip holds {names}, expected {expected}")
PY

check="$PWD/build/release-check"
rm -rf "$check"
mkdir -p "$check"
python3 -m zipfile -e "$zip" "$check"
if x86_64-w64-mingw32-objdump -h "$check/Tarnlink/tarnlink.exe" | grep -q '\.debug_'; then
  echo "the released tarnlink.exe carries debug sections" >&2
  exit 1
fi

source scripts/wine-env.sh
wineserver -p 2>/dev/null || true
wine cmd /c exit >/dev/null 2>&1 || true
trap 'wineserver -k 2>/dev/null || true' EXIT
folder=$(winepath -w "$check/Tarnlink")
log="$check/check.log"
TARNLINK_RELEASE_FOLDER="$folder" wine build/windows/bin/e2e_tests.exe --gtest_filter='ReleaseCheck.*' >"$log" 2>&1 \
  || { cat "$log"; exit 1; }
# The test skips itself when it is not given the folder: that must not pass here.
if grep -q 'SKIPPED' "$log" || ! grep -q '\[  PASSED  \] 1 test' "$log"; then
  cat "$log"
  exit 1
fi
echo "release check passed: $zip"
