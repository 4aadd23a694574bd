#!/usr/bin/env bash
# Installs what is missing, builds Tarvik and starts it. Arguments go to Tarvik.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
source scripts/ccache-env.sh
cmake --preset run >/dev/null
cmake --build --preset run
# The desktop entry lets a launcher start Tarvik and hands it tarvik://open.
applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$applications"
sed "s|^Exec=.*|Exec=\"$PWD/build/run/src/tarvik\" %u|" resources/desktop/no.kelmora.tarvik.desktop \
  >"$applications/no.kelmora.tarvik.desktop"
if command -v update-desktop-database >/dev/null; then
  update-desktop-database "$applications" || true
fi
exec build/run/src/tarvik "$@"
