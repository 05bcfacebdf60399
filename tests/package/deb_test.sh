#!/usr/bin/env bash
# The Debian package, end to end: a Release build packaged by CPack, its name and computed dependencies, Debian's
# checker on it, its files unpacked into a scratch directory (dpkg-deb -x: the system's own package database and
# files are not touched), and the unpacked binary started under a private Xvfb, where its window must appear and
# F1 must end it with status 0.
#   deb_test.sh SOURCE_DIR TREE_DIR VERSION
# TREE_DIR is kept between runs, so a run after the first rebuilds only what changed.
set -euo pipefail
source_dir=$1
. "$source_dir/scripts/xvfb.sh"
tree=$2
version=$3

scratch=$(mktemp -d)
game_pid=
cleanup() {
  end_game_and_xvfb
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Polls a command until it succeeds or the deadline (seconds from now) passes.
poll() {
  local deadline=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

echo "== building the package"
# Each step's output is shown only when it fails.
step() {  # NAME COMMAND...
  local name=$1
  shift
  "$@" >"$scratch/$name.log" 2>&1 || { tail -n 60 "$scratch/$name.log"; fail "$name failed"; }
}
step configure cmake -S "$source_dir" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF
step build cmake --build "$tree" -j"$(nproc)"
rm -f "$tree"/*.deb
step cpack bash -c 'cd "$1" && cpack -G DEB' cpack "$tree"

package_name="korvane_${version}_$(dpkg --print-architecture).deb"
packages=$(cd "$tree" && ls ./*.deb)
[ "$packages" = "./$package_name" ] || fail "cpack wrote \"$packages\", expected $package_name"
deb="$tree/$package_name"

echo "== control fields"
dpkg-deb -f "$deb" Package Version Section Maintainer Depends Recommends
[ "$(dpkg-deb -f "$deb" Package)" = korvane ] || fail "Package is not korvane"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section is not games"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
description=$(dpkg-deb -f "$deb" Description)
[ "$(echo "$description" | wc -l)" -gt 1 ] || fail "the Description has no long part"
# dpkg-shlibdeps names the packages of the libraries the binary is linked against, with their versions; those it
# loads late (the sonames it names but does not need at exec) are named by hand, and each must come from a
# package that Depends names with a version.
depends=$(dpkg-deb -f "$deb" Depends)
for library in 'libsdl2-[0-9.]+-[0-9]+' 'libfreetype6' 'libfontconfig1' 'libc6'; do
  echo "$depends" | grep -Eq "(^|, )$library \(>= [^)]+\)(,|$)" || fail "Depends lacks a versioned $library"
done
binary="$tree/app/korvane"
needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
late=$(strings "$binary" | grep -Ex 'lib[A-Za-z0-9_.+-]+\.so\.[0-9]+' | sort -u | grep -vxF "$needed" || true)
[ -n "$late" ] || fail "the binary names no library that it loads late"
for soname in $late; do
  # Every reader below takes all of its input: one that stopped early would end the writer with SIGPIPE, which
  # pipefail and set -e turn into a silent failure of this script.
  file=$(ldconfig -p | awk -v s="$soname" '$1 == s && !found { print $NF; found = 1 }')
  [ -n "$file" ] || fail "the late library $soname is not installed here"
  owner=$(dpkg -S "$(readlink -f "$file")" 2>/dev/null | sed -n '1s/:.*//p')
  [ -n "$owner" ] || fail "no package holds $file"
  echo "$depends" | grep -Eq "(^|, )$owner \(>= [^)]+\)(,|$)" || fail "Depends lacks $owner, which holds the late $soname"
  echo "late library $soname: $owner"
done

echo "== lintian"
# Any error, warning or information tag fails (the hardening tags are information); pedantic and experimental ones
# are shown. The package has no overrides. Lintian's complaint about being run as root goes to standard error and
# is not a tag.
report=$(lintian --pedantic --display-info --display-experimental --no-override "$deb" 2>"$scratch/lintian.err") ||
  { cat "$scratch/lintian.err"; echo "$report"; fail "lintian failed"; }
[ -z "$report" ] || echo "$report"
if echo "$report" | grep -Eq '^(E|W|I): '; then fail "lintian reports errors, warnings or information"; fi

echo "== contents"
contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort)
expected="./usr/games/korvane
./usr/share/applications/korvane.desktop
./usr/share/doc/korvane/changelog.gz
./usr/share/doc/korvane/copyright
./usr/share/icons/hicolor/128x128/apps/korvane.png
./usr/share/icons/hicolor/32x32/apps/korvane.png
./usr/share/icons/hicolor/64x64/apps/korvane.png
./usr/share/man/man6/korvane.6.gz
./usr/share/metainfo/io.github.korvane.Korvane.metainfo.xml"
[ "$contents" = "$expected" ] || { diff <(echo "$expected") <(echo "$contents") || true; fail "unexpected contents"; }
# Every entry has the release's time, the changelog's date, whenever the package was made.
release_day=$(date -u -d "$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Date)" +%F)
days=$(dpkg-deb -c "$deb" | awk '{ print $4 }' | sort -u)
[ "$days" = "$release_day" ] || fail "the package's entries are dated $(echo $days), not the release's $release_day"

dpkg-deb -x "$deb" "$scratch/unpacked"
unpacked=$scratch/unpacked
korvane="$unpacked/usr/games/korvane"
file -b "$korvane" | grep -q ', stripped' || fail "the packaged binary is not stripped"
exec_line=$(sed -n 's/^Exec=//p' "$unpacked/usr/share/applications/korvane.desktop")
[ "$exec_line" = /usr/games/korvane ] || fail "the desktop entry's Exec is \"$exec_line\", not /usr/games/korvane"
changelog_version=$(zcat "$unpacked/usr/share/doc/korvane/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$version" ] || fail "the changelog's newest entry is $changelog_version, not $version"
# The copyright file's licence, its one-space indent and its "." lines undone, is the text of LICENSE: the Expat
# stanza, up to the empty line that ends it.
licence=$(sed -n '/^License: Expat$/,/^$/p' "$unpacked/usr/share/doc/korvane/copyright" | sed '1d; /^$/d' |
  sed 's/^ //; s/^\.$//')
[ "$licence" = "$(sed -n '/^Permission/,$p' "$source_dir/LICENSE")" ] || fail "the copyright file's licence is not LICENSE"
[ "$("$korvane" --version)" = "korvane $version" ] || fail "the packaged binary is not version $version"

echo "== running the packaged binary"
start_xvfb 1280x720x24 "$scratch" || fail "no X server"

"$korvane" >"$scratch/game.log" 2>&1 &
game_pid=$!
window_of_game() {
  kill -0 "$game_pid" 2>/dev/null || return 0  # ended early: stop polling, the check below reports it
  window=$(xdotool search --name '^Korvane$' 2>/dev/null | head -n 1)
  [ -n "$window" ]
}
window=
poll 30 window_of_game || fail "no window named Korvane within 30 s"
if ! kill -0 "$game_pid" 2>/dev/null; then
  cat "$scratch/game.log"
  game_pid=
  fail "the game ended before its window appeared"
fi

xdotool windowfocus --sync "$window" key F1
poll 20 bash -c "! kill -0 $game_pid 2>/dev/null" || fail "F1 did not end the game within 20 s"
set +e
wait "$game_pid"
status=$?
set -e
game_pid=
[ $status -eq 0 ] || { cat "$scratch/game.log"; fail "the game ended with status $status after F1"; }
echo "package: $package_name installs and runs"
