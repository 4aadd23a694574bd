#!/usr/bin/env bash
# Installs Tarvik from a build folder for this user through the build's install rules: the
# binary, its desktop entry and the app icon under the prefix (~/.local unless one is given), so
# a launcher can start Tarvik and tarvik:// addresses reach it.
set -euo pipefail
if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 BUILD_FOLDER [PREFIX]" >&2
  exit 2
fi
build=$1
prefix=${2:-$HOME/.local}
cmake --install "$build" --prefix "$prefix"

if command -v update-desktop-database >/dev/null; then
  update-desktop-database "$prefix/share/applications" || true
fi
