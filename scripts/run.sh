#!/usr/bin/env bash
# Installs what is missing, builds Tarvik and starts it. Arguments go to Tarvik.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
source scripts/ccache-env.sh
cmake --preset run >/dev/null
cmake --build --preset run
# The installed desktop entry lets a launcher start Tarvik and hands it tarvik://open.
scripts/install-desktop-entry.sh build/run
exec build/run/src/tarvik "$@"
