#!/usr/bin/env bash
# Builds the release executable and packs it for users:
# build/release/Tarnlink-<version>-win64.zip, one folder Tarnlink/ holding the
# stripped tarnlink.exe and README.txt. The same commit gives the same bytes in
# any folder. Prints the zip's path as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2

version=$(head -n 1 VERSION)
cmake --preset release >/dev/null
cmake --build --preset release --target tarnlink >&2

# The zip's dates: the commit's, not the build's.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 946684800)}
stage=build/release/stage
rm -rf "$stage"
mkdir -p "$stage/Tarnlink"
# The build strips it already; its debug information stays behind in
# build/release/bin/tarnlink.exe.debug, which the executable names, so a crash
# report of this release can still be read.
cp build/release/bin/tarnlink.exe "$stage/Tarnlink/tarnlink.exe"
# Notepad on older Windows needs CRLF line ends.
sed 's/\r$//; s/$/\r/' docs/README.txt > "$stage/Tarnlink/README.txt"

zip="build/release/Tarnlink-$version-win64.zip"
python3 scripts/pack-zip.py "$zip" "$stage" Tarnlink/ Tarnlink/tarnlink.exe Tarnlink/README.txt
echo "$PWD/$zip"
