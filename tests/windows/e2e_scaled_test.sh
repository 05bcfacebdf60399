#!/usr/bin/env bash
# The Windows game end to end at 200 %, in a bare wine prefix: wine's LogPixels at 192 and no font of the label's
# in wine's Fonts folder or the user's, so that only the zip's own Comic Neue can set the message. korvane.exe runs
# from its zip's folder on an Xvfb of 2560 x 1440, whose logical screen is 1280 x 720.
#   e2e_scaled_test.sh GAME_FOLDER WINE_PREFIX XVFB_SCRIPT SDL_SCALE_EXE
# Wine 8.0 reads no manifest's DPI awareness: it makes every program aware of each monitor's DPI (not in its v2
# form), whatever the manifest says, and gives the monitor's DPI as 192. The scale is therefore the one SDL
# reports under this prefix (SDL_SCALE_EXE), which must be 2; the game's screen is then the monitor's pixels
# halved, and every one of its pixels a 2 x 2 block of the screen's, from the start to the end's label.
set -euo pipefail
game_folder=$1 wine_prefix=$2 xvfb_script=$3 sdl_scale=$4
export WINEPREFIX=$wine_prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
width=2560 height=1440

fail() { echo "FAIL: $*" >&2; exit 1; }
make_prefix() {
  [ -e "$WINEPREFIX/.made" ] && return 0
  wineboot --init
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f
  wineserver --wait
  touch "$WINEPREFIX/.made"
}
mkdir -p "$wine_prefix"
export -f make_prefix
flock "$wine_prefix.lock" bash -c make_prefix >"$wine_prefix.log" 2>&1 || { cat "$wine_prefix.log" >&2; exit 1; }
# Bare: no face of the label's anywhere in the prefix's drive (wine's Fonts folder, a user's).
faces=$(find "$wine_prefix/drive_c" \( -iname 'comic*' -o -iname 'arial*' -o -iname 'dejavu*' \) \
  \( -iname '*.ttf' -o -iname '*.otf' -o -iname '*.ttc' \) | head -n 1)
[ -z "$faces" ] || fail "the prefix is not bare: it holds $faces"

dir=$(mktemp -d)
. "$xvfb_script"
# Wine's processes first (wineserver -k kills every one of the prefix's): a game killed by a signal alone can
# outlive its wait.
cleanup() { wineserver -k 2>/dev/null || true; end_game_and_xvfb; rm -rf "$dir"; }
trap cleanup EXIT
start_xvfb ${width}x${height}x24 "$dir"

# The scale SDL gives the game under this prefix, and the screen it makes of the monitor.
cp "$sdl_scale" "$game_folder/SDL2.dll" "$dir/"
read -r scale screen_width screen_height < <(wine "$dir/$(basename "$sdl_scale")" | tr -d '\r') ||
  fail "SDL's scale could not be read"
[ "$scale" = 2 ] || fail "SDL reports a scale of $scale at LogPixels 192, not 2"
[ "$screen_width x $screen_height" = "$((width / 2)) x $((height / 2))" ] ||
  fail "SDL's screen is $screen_width x $screen_height, not the monitor's pixels halved"

shot=$dir/shot.png
screenshot() { import -window root "$shot"; }
pixels_of() {
  convert "$shot" ${2:+-crop "$2"} -format %c histogram:info: |
    awk -v colour="$1" '$3 == colour { n = $1 } END { print n + 0 }' | tr -d :
}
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
# Every pixel of the screenshot is one of a 2 x 2 block of one colour, the blocks aligned on even places: halving
# it by taking one pixel of each block and doubling that again gives it back, pixel for pixel.
in_whole_blocks() {
  local differing
  convert "$shot" -sample 50% -scale 200% "$dir/blocks.png"
  differing=$(compare -metric AE "$shot" "$dir/blocks.png" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "$1: $differing pixels are not in 2 x 2 blocks"
}

# The pointer near the bottom in the middle: the ship follows it there and the aliens come down on it.
xdotool mousemove $((width / 2)) $((height * 650 / 720))
. "$(dirname "$0")/start_game.sh"
start_game_under_wine

# The window covers the monitor's pixels, not its logical size.
geometry=$(xdotool search --onlyvisible --name '^Korvane$' getwindowgeometry | awk '/Geometry:/ { print $2 }')
[ "$geometry" = "${width}x${height}" ] || fail "the window is $geometry, not the monitor's ${width}x${height}"

poll 20 at_least '#FF0000' 20000 || fail "no aliens on the screen"
in_whole_blocks "the aliens"
# The ship near the bottom: below 470 of the game's 720 rows, 940 of the screen's 1440.
poll 20 at_least '#FFFF00' 400 ${width}x500+0+940 || fail "no ship near the bottom of the screen"
in_whole_blocks "the ship"
# At 200 % wine draws each frame through its Direct3D on software OpenGL, over the whole 2560 x 1440 window: the
# game then wants about both of the test's processors, and beside another test (or two busy loops, where the loss
# came 52 to 81 s after the ship showed) it plays slowly. The deadline only has to end a game that never loses.
poll 150 at_least '#00FF00' 20000 || fail "no lost game's label"
# The message, in the zip's face: magenta letters on the green label, whose green starts 202 of the game's pixels
# in (the label's 200 and its border's 2): 404 of the screen's.
at_least '#FF00FF' 2000 || fail "the label has no message"
in_whole_blocks "the end's label"
label_left=$(convert "$shot" -fill black +opaque '#00FF00' -trim -format '%X' info: | tr -d +)
[ "$label_left" = 404 ] || fail "the label's green starts $label_left pixels in, not 404"

expect_end_with_its_sound
echo "korvane.exe at 200 % in a bare prefix: 2 x 2 blocks throughout, the label in the zip's face, exit 0"
