#!/usr/bin/env bash
# Every artefact of a release, built a second time from the same files in another folder, is the same bytes as
# the first: the source archive and the Debian packages (scripts/debian-package's, in DEBIAN_DIR), and with
# --ports the Windows zip and the page's zip, built again by scripts/build-windows and scripts/build-page with the
# same configure arguments as the first builds (in WINDOWS_BUILD and PAGE_BUILD), reusing the cached libraries.
# Where two differ, diffoscope says how.
#   reproducible_test.sh DEBIAN_DIR [--ports WINDOWS_BUILD PAGE_BUILD [CMAKE_ARGS...]]
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
debian_dir=$(cd "$1" && pwd)
shift
ports=no
if [ "${1:-}" = --ports ]; then
  ports=yes
  windows_build=$(cd "$2" && pwd)
  page_build=$(cd "$3" && pwd)
  shift 3
fi
version=$(sed -n 's/^project(korvane VERSION \([0-9.]*\) .*/\1/p' "$repo/CMakeLists.txt")
arch=$(dpkg --print-architecture)
# Another folder, at another depth than the first builds'.
again=$(mktemp -d)/a/second
mkdir -p "$again"
trap 'rm -rf "$(dirname "$(dirname "$again")")"' EXIT

pairs=()
echo "== the source archive and the Debian packages, again"
"$repo/scripts/debian-package" "$again/debian" >/dev/null
for name in "korvane_$version.orig.tar.gz" "korvane_$version-1.dsc" "korvane_$version-1.debian.tar.xz" \
  "korvane_$version-1_$arch.deb" "korvane-dbgsym_$version-1_$arch.deb"; do
  pairs+=("$debian_dir/$name" "$again/debian/$name")
done
if [ "$ports" = yes ]; then
  echo "== the Windows zip, again"
  "$repo/scripts/build-windows" "$again/windows" "$@" >/dev/null
  for zip in "$windows_build"/korvane-"$version"-windows-*.zip; do
    pairs+=("$zip" "$again/windows/$(basename "$zip")")
  done
  echo "== the page's zip, again"
  "$repo/scripts/build-page" "$again/page" "$@" >/dev/null
  NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} cmake --build "$again/page" --target korvane_page_zip >/dev/null
  pairs+=("$page_build/korvane-$version-page.zip" "$again/page/korvane-$version-page.zip")
fi

status=0
for ((i = 0; i < ${#pairs[@]}; i += 2)); do
  first=${pairs[i]} second=${pairs[i + 1]}
  if [ ! -f "$first" ] || [ ! -f "$second" ]; then
    echo "FAIL: $(basename "$first"): missing from one build ($first, $second)"
    status=1
  elif cmp -s "$first" "$second"; then
    echo "same: $(basename "$first") ($(sha256sum <"$first" | cut -c1-16))"
  else
    echo "FAIL: $(basename "$first") differs between the two builds:"
    diffoscope --no-progress --text - "$first" "$second" | head -n 400 || true
    status=1
  fi
done
exit $status
