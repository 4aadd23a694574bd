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

display_number=$(( 90 + RANDOM % 400 ))
Xvfb ":$display_number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$session_root"
}
trap cleanup EXIT
export DISPLAY=":$display_number"
for _ in $(seq 1 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done

dbus-run-session -- "$@"
