#!/usr/bin/env bash
# Installs what is missing, builds the tests (with sanitizers) and runs them all under private
# displays and D-Bus sessions.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
source scripts/ccache-env.sh
cmake --preset test >/dev/null
build_started=$SECONDS
cmake --build --preset test
# A slow build is seen here first: a cold one should stay within a few minutes on eight cores.
echo "The build took $((SECONDS - build_started)) s."

# The suites that drive the display (keys, clicks, the accessibility bus) take turns on a desktop
# of their own. Sharing one with dozens of test programs running side by side, each of them an
# accessibility client once a test has turned accessibility on, the accessibility registry fell
# too far behind to pass typed keys on in time. The other suites, which keep every core busy while
# these run, run at a lower priority: these suites ask real apps questions and, as Tarvik does, wait
# for an answer only as long as a dictation may. Their waits are generous, but a machine busy enough can
# still outlast one, so a suite that fails runs once more; its first failure stays in the log below.
desktop_log=$(mktemp)
scripts/with-desktop-session.sh ctest --preset test -L display-input --repeat until-pass:2 "$@" >"$desktop_log" 2>&1 &
desktop_pid=$!
others=0
nice -n 10 scripts/with-desktop-session.sh ctest --preset test -LE display-input -j "$(nproc)" "$@" || others=$?
desktop=0
wait "$desktop_pid" || desktop=$?
echo
echo "The suites that drive the desktop:"
cat "$desktop_log"
rm -f "$desktop_log"
exit $((others != 0 ? others : desktop))
