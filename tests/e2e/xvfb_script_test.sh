#!/usr/bin/env bash
# scripts/xvfb.sh's end as the shell tests use it: a trap on EXIT, under set -e, in a script that failed. Whether
# the game is still running (its wait then returns 143) or already gone (wine's server ended it, and the kill finds
# no process), the X server ends and the script keeps its own exit status. An X server left running would keep
# the test's output open, and CTest would wait for it until the test's time was up.
#   xvfb_script_test.sh XVFB_SCRIPT
set -euo pipefail
xvfb_script=$1
dir=$(mktemp -d)
leftover() {
  if [ -s "$dir/xvfb.pid" ]; then kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap leftover EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A script that starts the X server and a stand-in game, leaves the game running or gone, and fails with status 3.
failing_script() {
  bash -c '
    set -euo pipefail
    . "$1"
    dir=$2
    trap end_game_and_xvfb EXIT
    start_xvfb 64x64x24 "$dir"
    echo "$xvfb_pid" >"$dir/xvfb.pid"
    sleep 60 &
    game_pid=$!
    # A TERM sent before the child has become sleep can be lost (the shell it still is takes it and then execs),
    # and that sleep would then hold the script for its minute: signal it only once it is sleep.
    until [ "$(cat "/proc/$game_pid/comm" 2>/dev/null)" = sleep ]; do sleep 0.01; done
    if [ "$3" = gone ]; then
      kill "$game_pid"
      while kill -0 "$game_pid" 2>/dev/null; do sleep 0.05; done
    fi
    exit 3
  ' _ "$xvfb_script" "$dir" "$1" >"$dir/out" 2>&1
}

for game in running gone; do
  rm -f "$dir/xvfb.pid"
  status=0
  failing_script "$game" || status=$?
  [ -s "$dir/xvfb.pid" ] || { cat "$dir/out" >&2; fail "with the game $game: the X server did not start"; }
  ! kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null || fail "with the game $game: the X server outlived the script"
  [ "$status" -eq 3 ] || { cat "$dir/out" >&2; fail "with the game $game: the script's status was $status, not 3"; }
done
echo "the X server ends with the script, the game running or gone, and the script's status is its own"
