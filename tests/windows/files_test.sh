#!/usr/bin/env bash
# The Windows zip's files as Windows shows them, read back on this machine: korvane.exe's icon, version
# information and manifest (icoutils' wrestool), the stripped binaries with their debug information beside the zip,
# the label's stand-in face with its licence, and the zip's fixed order and times.
#   files_test.sh VERSION ZIP DEBUG_ZIP ICO OBJDUMP OBJCOPY
# ICO is the icon file the build made from the ship's picture; OBJDUMP and OBJCOPY are mingw-w64's.
set -euo pipefail
version=$1 zip=$2 debug_zip=$3 ico=$4 objdump=$5 objcopy=$6

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

name=$(basename "$zip" .zip)
unzip -q "$zip" -d "$work/zip"
unzip -q "$debug_zip" -d "$work/debug"
folder=$work/zip/$name
exe=$folder/korvane.exe

# The icon: the ship at 16, 32, 48 and 256 pixels, each image the pixels of the icon file the build made.
wrestool -x -t 14 "$exe" -o "$work/exe.ico" 2>/dev/null || fail "korvane.exe has no icon"
sizes=$(identify -format '%w %h;' "$work/exe.ico" 2>/dev/null || true)
[ "$sizes" = "16 16;32 32;48 48;256 256;" ] || fail "korvane.exe's icon holds $sizes"
pixels() { convert "$1" -depth 8 txt:- | tail -n +2 | md5sum; }
for index in 0 1 2 3; do
  [ "$(pixels "$work/exe.ico[$index]")" = "$(pixels "$ico[$index]")" ] ||
    fail "korvane.exe's icon image $index is not the ship's icon"
done

# The version: the fixed numbers (after the signature 0xFEEF04BD: the structure's version, then the file's and the
# product's, each as major << 16 | minor and patch << 16 | build, little-endian) and the strings.
wrestool -x --raw -t 16 "$exe" >"$work/version.res" 2>/dev/null || fail "korvane.exe has no version information"
hex=$(od -An -v -tx1 "$work/version.res" | tr -d ' \n')
fixed=${hex#*bd04effe}
[ "$fixed" != "$hex" ] || fail "the version information has no fixed part"
word() { local h=${fixed:$(($1 * 8)):8}; echo $((16#${h:6:2}${h:4:2}${h:2:2}${h:0:2})); }
IFS=. read -r major minor patch <<<"$version"
for at in 1 3; do
  ms=$(word $at) ls=$(word $((at + 1)))
  got="$((ms >> 16)).$((ms & 65535)).$((ls >> 16)).$((ls & 65535))"
  [ "$got" = "$major.$minor.$patch.0" ] || fail "the fixed version word $at is $got, not $major.$minor.$patch.0"
done
strings=$(strings -el "$work/version.res" | tr '\n' '|')
for pair in "FileVersion|$version" "ProductVersion|$version" "ProductName|Korvane" "OriginalFilename|korvane.exe"; do
  [[ $strings == *"|$pair|"* ]] || fail "the version information has no $pair"
done

# The manifest: aware of each monitor's DPI, v2 first.
wrestool -x --raw -t 24 "$exe" >"$work/manifest.xml" 2>/dev/null || fail "korvane.exe has no manifest"
grep -q '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>' \
  "$work/manifest.xml" || fail "the manifest declares no per-monitor DPI awareness (v2)"
grep -q '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
  "$work/manifest.xml" || fail "the manifest has no per-monitor fallback for older Windows"

# The binaries: stripped, without a time stamp, each naming its .debug file beside the zip with its checksum; the
# .debug file holds the debug information.
crc32() { gzip -c "$1" | tail -c 8 | head -c 4 | od -An -tx1 | tr -d ' \n'; }
for binary in korvane.exe SDL2.dll libfreetype.dll; do
  file=$folder/$binary
  [ -f "$file" ] || { fail "the zip has no $binary"; continue; }
  ! grep -q ' \.debug_' <<<"$("$objdump" -h "$file")" || fail "$binary keeps debug sections"
  ! grep -q '^\[' <<<"$("$objdump" -t "$file")" || fail "$binary keeps its symbols"
  grep -q $'^Time/Date\t*Thu Jan  1 00:00:00 1970' <<<"$("$objdump" -p "$file")" || fail "$binary has a time stamp"
  : >"$work/link"
  "$objcopy" --dump-section .gnu_debuglink="$work/link" "$file" "$work/copy" 2>/dev/null || true
  link=$(od -An -v -tx1 "$work/link" | tr -d ' \n')
  expected=$(printf '%s' "$binary.debug" | od -An -tx1 | tr -d ' \n')
  [[ $link == "$expected"00* ]] || fail "$binary's debug link does not name $binary.debug"
  debug=$work/debug/$name-debug/$binary.debug
  [ -f "$debug" ] || { fail "the debug zip has no $binary.debug"; continue; }
  [ "${link: -8}" = "$(crc32 "$debug")" ] || fail "$binary's debug link has not $binary.debug's checksum"
  "$objdump" -h "$debug" | grep -q ' \.debug_info ' || fail "$binary.debug holds no debug information"
done
! unzip -l "$zip" | grep -q '\.debug$' || fail "the zip carries debug information"

# The label's stand-in face, with its copyright and the Open Font License.
[ "$(md5sum <"$folder/fonts/ComicNeue-BoldItalic.otf")" = \
  "$(md5sum </usr/share/fonts/opentype/comic-neue/ComicNeue-BoldItalic.otf)" ] ||
  fail "the zip's fonts folder has not fonts-comic-neue's bold italic"
copyright=$folder/fonts/ComicNeue-COPYRIGHT.txt
grep -q 'Craig Rozynski' "$copyright" && grep -q 'SIL OPEN FONT LICENSE Version 1.1' "$copyright" ||
  fail "the face's copyright file has not its holders and licence"

# Both zips: entries in name order, each with the same time and no field beyond it (no owner, no access time).
for z in "$zip" "$debug_zip"; do
  listed=$(zipinfo -1 "$z")
  [ "$listed" = "$(LC_ALL=C sort <<<"$listed")" ] || fail "$(basename "$z")'s entries are not in name order"
  times=$(zipinfo -T -l "$z" | awk 'NF >= 9 && $1 ~ /^-/ { print $8 }' | sort -u)
  [ "$(wc -l <<<"$times")" = 1 ] || fail "$(basename "$z")'s entries have times $(tr '\n' ' ' <<<"$times")"
  ! grep -q 'length of extra field: *[1-9]' <<<"$(zipinfo -v "$z")" ||
    fail "$(basename "$z")'s entries have extra fields"
done

[ $failures -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "korvane.exe's icon, version and manifest, the stripped binaries and their debug zip, the face: all pass"
