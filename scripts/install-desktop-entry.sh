#!/usr/bin/env bash
# Installs Tarvik's desktop entry for this user, starting the given executable, so a launcher can
# start Tarvik and tarvik:// addresses reach it.
set -euo pipefail
executable=$(realpath "$1")
source_entry="$(dirname "$0")/../resources/desktop/no.kelmora.tarvik.desktop"
applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$applications"

# Quoted for the Exec key only when it holds a reserved character (xdg-open's own reading of the
# key does not unquote): inside quotes \, ", ` and $ take a backslash, and the key file doubles
# every backslash again; a literal % is written %%.
reserved=$' \t\n"\'\\><~|&;$*?#()`'
quoted=${executable//\\/\\\\}
quoted=${quoted//\"/\\\"}
quoted=${quoted//\`/\\\`}
quoted=${quoted//\$/\\\$}
quoted=${quoted//\\/\\\\}
quoted=${quoted//%/%%}
if [[ $executable == *["$reserved"]* ]]; then
  exec_value="\"$quoted\""
else
  exec_value=$quoted
fi
while IFS= read -r line; do
  if [[ $line == Exec=* ]]; then
    line="Exec=$exec_value %u"
  fi
  printf '%s\n' "$line"
done <"$source_entry" >"$applications/no.kelmora.tarvik.desktop"

if command -v update-desktop-database >/dev/null; then
  update-desktop-database "$applications" || true
fi
