# Sourced by the other scripts: a Wine prefix of the build's own, quiet and hermetic.
TARNLINK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$TARNLINK_ROOT/build/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono/Gecko install dialogs, no desktop menu entries.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
export WINEARCH=win64
