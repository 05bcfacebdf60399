#!/usr/bin/env bash
# The Windows game end to end: korvane.exe from its zip's folder, under wine, on an Xvfb of the test's own,
# steered with xdotool and read back from the X server's screen. It must start black, show the aliens and the
# ship, lose the game with the pointer kept where the aliens come down, show the lost game's label in its face,
# play the end's sound (SDL's disk driver writes what was played) and exit 0.
#   e2e_test.sh GAME_FOLDER WINE_PREFIX MAKE_WINE_PREFIX XVFB_SCRIPT FONTS
# Wine's Fonts folder has no Comic Neue: the test puts its bold italic there, as a Windows user's would be.
set -euo pipefail
game_folder=$1 wine_prefix=$2 make_prefix=$3 xvfb_script=$4 fonts=$5
export WINEPREFIX=$wine_prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
mkdir -p "$wine_prefix"
flock "$wine_prefix.lock" "$make_prefix" "$fonts" >"$wine_prefix.log" 2>&1 || { cat "$wine_prefix.log" >&2; exit 1; }
cp "$fonts/ComicNeue-BoldItalic.otf" "$wine_prefix/drive_c/windows/Fonts/"

dir=$(mktemp -d)
. "$xvfb_script"
cleanup() { end_game_and_xvfb; wineserver -k 2>/dev/null || true; rm -rf "$dir"; }
trap cleanup EXIT
start_xvfb 1280x720x24 "$dir"

fail() { echo "FAIL: $*" >&2; exit 1; }
shot=$dir/shot.png
screenshot() { import -window root "$shot"; }
# How many pixels of the screenshot (or of a part of it, WxH+X+Y) have the colour #RRGGBB.
pixels_of() {
  convert "$shot" ${2:+-crop "$2"} -format %c histogram:info: | awk -v colour="$1" '$3 == colour { n = $1 } END { print n + 0 }' | tr -d :
}
# Polls screenshots for up to SECONDS until the command holds; false at the deadline.
poll() {
  local seconds=$1 deadline
  shift
  deadline=$((SECONDS + seconds))
  until screenshot && "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}
at_least() { [ "$(pixels_of "$1" "${3:-}")" -ge "$2" ]; }

# The pointer near the bottom in the middle: the ship follows it there and the aliens come down on it.
xdotool mousemove 640 650
. "$(dirname "$0")/start_game.sh"
start_game_under_wine

screenshot
black=$(pixels_of '#000000')
[ "$black" -ge $((1280 * 720 * 99 / 100)) ] || fail "the start is not black: $black black pixels of $((1280 * 720))"
poll 20 at_least '#FF0000' 5000 || fail "no aliens on the screen"
poll 20 at_least '#FFFF00' 100 1280x250+0+470 || fail "no ship near the bottom of the screen"
poll 60 at_least '#00FF00' 5000 || fail "no lost game's label"
# The message in the label's face: magenta letters on the green label.
at_least '#FF00FF' 500 || fail "the label has no message"

expect_end_with_its_sound
echo "korvane.exe under wine: black start, aliens, ship, the lost game's label, its sound, exit 0"
