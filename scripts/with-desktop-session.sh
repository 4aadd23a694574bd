#!/usr/bin/env bash
# Runs a command inside a throwaway desktop: its own HOME and runtime folder, an Xvfb display
# and a D-Bus session. Services activated over D-Bus inherit this environment, so it is set
# before the bus starts.
set -euo pipefail

session_root=$(mktemp -d /tmp/tarvik-session.XXXXXX)
mkdir -p "$session_root/home" "$session_root/runtime" "$session_root/config" "$session_root/data"
chmod 700 "$session_root/runtime"
export HOME="$session_root/home"
export XDG_RUNTIME_DIR="$session_root/runtime"
export XDG_CONFIG_HOME="$session_root/config"
export XDG_DATA_HOME="$session_root/data"

# Xvfb picks a free display number itself and writes it once it accepts clients, so sessions
# started side by side never share a display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$session_root/display" >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$session_root"
}
trap cleanup EXIT
for _ in $(seq 1 200); do
  [ -s "$session_root/display" ] && break
  sleep 0.05
done
display_number=$(head -n 1 "$session_root/display")
if [ -z "$display_number" ]; then
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display_number"

dbus-run-session -- "$@"
