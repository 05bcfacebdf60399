#!/usr/bin/env bash
# Takes the README's screenshot from a real game: builds the Release binary (in build-release/, as ./play does),
# runs it on a private 1280 x 720 Xvfb, steers and fires with xdotool, and saves the whole screen once the aliens
# are in view.
#   scripts/screenshot.sh [OUTPUT.png]        (docs/screenshot.png by default)
# Needs what ./test installs (Xvfb, xdotool, ImageMagick).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/xvfb.sh
output=${1:-docs/screenshot.png}

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF >/dev/null
cmake --build build-release --target korvane -j"$(nproc)" >/dev/null

work=$(mktemp -d)
game_pid=
cleanup() {
  end_game_and_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "screenshot: $*" >&2; exit 1; }
before() { [ "$(date +%s)" -lt "$1" ]; }

start_xvfb 1280x720x24 "$work" || fail "no X server"

build-release/app/korvane >"$work/game.log" 2>&1 &
game_pid=$!
deadline=$(($(date +%s) + 30))
until xdotool search --name '^Korvane$' >/dev/null 2>&1; do
  kill -0 "$game_pid" 2>/dev/null || { cat "$work/game.log" >&2; game_pid=; fail "the game ended early"; }
  before "$deadline" || fail "no window named Korvane"
  sleep 0.1
done

# Counts the pixels of the aliens' red in a capture of the screen.
red_pixels() {
  convert "$1" -alpha off -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' \
    -format '%[fx:round(mean * w * h)]' info:
}

# The ship follows the pointer along the bottom; each click fires. Capture until most of a row of aliens
# (about 1500 red pixels each) is in view, firing now and then so the shot and an explosion may be caught too.
xdotool mousemove 600 650
x=600
deadline=$(($(date +%s) + 60))
while :; do
  kill -0 "$game_pid" 2>/dev/null || { game_pid=; fail "the game ended before the aliens came into view"; }
  before "$deadline" || fail "the aliens did not come into view within 60 s"
  x=$(((x + 137) % 1100 + 90))
  xdotool mousemove "$x" 650 click 1
  sleep 0.05
  import -window root "$work/screen.png"
  [ "$(red_pixels "$work/screen.png")" -ge 6000 ] && break
done

mkdir -p "$(dirname "$output")"
convert "$work/screen.png" -strip "$output"
echo "screenshot: wrote $output ($(identify -format '%w x %h' "$output"))"
