#!/usr/bin/env bash
# Installs what is missing, builds the tests (with sanitizers) and runs them all under a
# private display and D-Bus session.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
source scripts/ccache-env.sh
cmake --preset test >/dev/null
build_started=$SECONDS
cmake --build --preset test
# A slow build is seen here first: a cold one should stay within a few minutes on eight cores.
echo "The build took $((SECONDS - build_started)) s."
exec scripts/with-desktop-session.sh ctest --preset test -j "$(nproc)" "$@"
