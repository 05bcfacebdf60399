#!/usr/bin/env bash
# The icon maker against a small picture whose every output pixel is known, then the game's own icons.
#   icon_test.sh MAKE_ICON ICON_DIR
# The picture: 10 x 8, black, with a blue box over columns 1 to 8 and rows 1 to 6. Inside the box, (4, 3) is black
# and enclosed, so it stays black; (1, 3) is black on the box's left edge, joined to the background, so it clears.
# The opaque part is 8 x 6, so it stands on an 8 x 8 square one transparent row below and above.
set -euo pipefail
make_icon=$1
icon_dir=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

convert -size 10x8 xc:black -fill blue -draw 'rectangle 1,1 8,6' -fill black -draw 'point 4,3' -draw 'point 1,3' \
  -type TrueColor -compress None BMP3:"$work/picture.bmp"

# Prints "x,y: (r,g,b,a)" for every pixel; decoding the file also proves its checksums right.
pixels() { convert "$1" -depth 8 txt:- | sed -n 's/^\([0-9]*,[0-9]*\): *(\([0-9,]*\)).*/\1: (\2)/p' | tr -d ' '; }

expect_pixel() {  # FILE X Y R,G,B,A
  local got
  got=$(pixels "$1" | grep "^$2,$3:" | cut -d: -f2)
  [ "$got" = "($4)" ] || fail "$(basename "$1") pixel $2,$3 is $got, expected ($4)"
}

for size in 4 8 16; do
  "$make_icon" "$work/picture.bmp" $size "$work/icon$size.png"
  geometry=$(identify -format '%w x %h %[channels]' "$work/icon$size.png")
  [[ $geometry == "$size x $size srgba"* ]] || fail "icon$size.png is $geometry"
done

# One to one: the centring rows, the cleared inlet and the kept hole.
while read -r x y rgba; do expect_pixel "$work/icon8.png" "$x" "$y" "$rgba"; done <<'CASES'
0 0 0,0,0,0
7 7 0,0,0,0
0 1 0,0,255,255
0 3 0,0,0,0
1 3 0,0,255,255
3 3 0,0,0,255
7 6 0,0,255,255
CASES

# Halved: each pixel averages a 2 x 2 block. Three blue pixels and the black hole average to 225 in linear light
# (plain averaging of the stored values would give 191); half a block of transparency leaves the colour alone.
while read -r x y rgba; do expect_pixel "$work/icon4.png" "$x" "$y" "$rgba"; done <<'CASES'
1 1 0,0,225,255
0 0 0,0,255,128
0 1 0,0,255,191
3 3 0,0,255,128
CASES

# Doubled: each pixel becomes a 2 x 2 block, with no blur at the hole.
while read -r x y rgba; do expect_pixel "$work/icon16.png" "$x" "$y" "$rgba"; done <<'CASES'
6 6 0,0,0,255
7 7 0,0,0,255
8 6 0,0,255,255
6 5 0,0,255,255
0 1 0,0,0,0
CASES

# A Windows icon file: one image of each size, smallest first, the small ones bitmaps with their mask and 256 a
# PNG, each the same pixels as the PNG icon of its size; the same picture makes the same bytes.
"$make_icon" "$work/picture.bmp" 4,8,16,256 "$work/icon.ico"
"$make_icon" "$work/picture.bmp" 4,8,16,256 "$work/again.ico"
cmp -s "$work/icon.ico" "$work/again.ico" || fail "two .ico files of one picture differ"
kinds=$(identify -format '%m %w;' "$work/icon.ico")
[ "$kinds" = "ICO 4;ICO 8;ICO 16;PNG 256;" ] || fail "icon.ico holds $kinds"
"$make_icon" "$work/picture.bmp" 256 "$work/icon256.png"
for index_size in 0:4 1:8 2:16 3:256; do
  index=${index_size%:*} size=${index_size#*:}
  [ "$(pixels "$work/icon.ico[$index]")" = "$(pixels "$work/icon$size.png")" ] ||
    fail "icon.ico's $size x $size image is not icon$size.png's pixels"
done

# What it refuses, each with status 1 and the reason.
echo "not a picture" > "$work/text.bmp"
convert -size 5x5 xc:black -type TrueColor -compress None BMP3:"$work/black.bmp"
while IFS='|' read -r input size reason; do
  set +e
  message=$("$make_icon" "$work/$input" "$size" "$work/out.png" 2>&1)
  status=$?
  set -e
  [ $status -eq 1 ] || fail "$input at $size: status $status"
  [[ $message == *"$reason"* ]] || fail "$input at $size: \"$message\" does not say \"$reason\""
  [ ! -e "$work/out.png" ] || fail "$input at $size: wrote a file"
done <<'CASES'
text.bmp|32|not a Windows bitmap
black.bmp|32|all background
missing.bmp|32|cannot open
picture.bmp|0|size must be
picture.bmp|32px|size must be
CASES
for sizes in 16,512 32,16 16,,32; do
  set +e
  "$make_icon" "$work/picture.bmp" "$sizes" "$work/out.ico" 2>/dev/null
  status=$?
  set -e
  [ $status -eq 1 ] || fail "an .ico of sizes $sizes: status $status"
  [ ! -e "$work/out.ico" ] || fail "an .ico of sizes $sizes: wrote a file"
done

# The game's icons: square, with alpha, clear in the corners and opaque in the middle of the hull.
for size in 32 64 128; do
  icon="$icon_dir/${size}x${size}/korvane.png"
  [ -f "$icon" ] || { fail "$icon is missing"; continue; }
  geometry=$(identify -format '%w x %h %[channels]' "$icon")
  [[ $geometry == "$size x $size srgba"* ]] || fail "$icon is $geometry"
  expect_pixel "$icon" 0 0 0,0,0,0
  alpha=$(pixels "$icon" | grep "^$((size / 2)),$((size * 3 / 4)):" | cut -d, -f5 | tr -d ')')
  [ "$alpha" = 255 ] || fail "$icon is not opaque in the middle of the hull (alpha $alpha)"
done

[ $failures -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "icons: all cases pass"
