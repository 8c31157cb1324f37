#!/usr/bin/env bash
# Creates the build's Wine prefix once (about 10 s), with a CJK font linked
# behind Tahoma so the window's Chinese captions render, and the Marlett font
# that draws the title bar's buttons.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
if [ ! -f "$WINEPREFIX/.tarnlink-ready" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2"; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
  done
  # Wine draws the window frames itself, so windows have their title bar in Xvfb,
  # where no window manager runs.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.tarnlink-ready"
fi

# Marlett holds the glyphs of the caption buttons (minimise, close): without
# it they show as the letters "0 1 r". Wine ships it in the package
# fonts-wine; only this one font goes into the prefix (copied and
# registered), so every other text keeps the fonts the tests were measured with.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ ! -f "$fonts/marlett.ttf" ]; then
  marlett=/usr/share/wine/fonts/marlett.ttf
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' EXIT
  if [ ! -f "$marlett" ]; then
    (
      cd "$unpacked"
      apt-get download fonts-wine >/dev/null 2>&1 || { apt-get update -q >/dev/null 2>&1 && apt-get download fonts-wine >/dev/null 2>&1; }
      dpkg-deb -x fonts-wine_*.deb .
    ) || true
    marlett="$unpacked/usr/share/wine/fonts/marlett.ttf"
  fi
  if [ -f "$marlett" ]; then
    mkdir -p "$fonts"
    cp "$marlett" "$fonts/marlett.ttf"
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
      /v 'Marlett (TrueType)' /t REG_SZ /d marlett.ttf /f >/dev/null 2>&1
    wineserver -w
  else
    echo "wine-prefix: the package fonts-wine could not be fetched; title-bar buttons show as letters" >&2
  fi
fi
