#!/usr/bin/env bash
# The release's version and date in every file that names them agree with the project's version:
# packaging/changelog's newest entry, debian/changelog's (the same version, Debian's first revision), the
# metainfo's newest release, all on one day; and debian/copyright is the copyright file that the build makes from
# LICENSE.
#   release_files_test.sh SOURCE_DIR BUILD_DIR VERSION
set -euo pipefail
source_dir=$1
build_dir=$2
version=$3
fail() { echo "FAIL: $*"; exit 1; }

upstream=$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Version)
debian=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
release=$(grep -o '<release [^>]*>' "$source_dir/packaging/io.github.korvane.Korvane.metainfo.xml" | head -n 1)
release_version=$(sed -n 's/.*version="\([^"]*\)".*/\1/p' <<<"$release")
[ "$upstream" = "$version" ] || fail "packaging/changelog's newest entry is $upstream, the project is at $version"
[ "$debian" = "$version-1" ] || fail "debian/changelog's newest entry is $debian, not $version-1"
[ "$release_version" = "$version" ] || fail "the metainfo's newest release is $release_version, not $version"

day_of() { date -u -d "$1" +%F; }
upstream_day=$(day_of "$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Date)")
debian_day=$(day_of "$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Date)")
release_day=$(sed -n 's/.*date="\([^"]*\)".*/\1/p' <<<"$release")
[ "$upstream_day" = "$release_day" ] && [ "$debian_day" = "$release_day" ] ||
  fail "the release's day differs: packaging/changelog $upstream_day, debian/changelog $debian_day, metainfo $release_day"

cmp -s "$build_dir/packaging/copyright" "$source_dir/debian/copyright" || {
  diff -u "$build_dir/packaging/copyright" "$source_dir/debian/copyright" || true
  fail "debian/copyright is not the copyright file the build makes"
}
echo "PASS: version $version, released $release_day, in every changelog and the metainfo; debian/copyright as built"
