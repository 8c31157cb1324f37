#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
packages=(
  cmake ninja-build g++ googletest           # native build and tests
  clang libclang-rt-14-dev                   # sanitizers and libFuzzer
  g++-mingw-w64-x86-64-posix                 # the Windows cross compiler and windres
  wine wine64                                # runs the Windows binaries
  xvfb xauth imagemagick fonts-wqy-microhei  # a display for windows, screenshots, CJK captions
  python3                                    # packs the release zip
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
