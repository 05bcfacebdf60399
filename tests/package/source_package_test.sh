#!/usr/bin/env bash
# The Debian source package that scripts/debian-package built: Debian's checker on the source and the binary
# packages, every tag at every level, reports nothing but what waits for the project to have a public home (its
# tracker's bug, its web site, its upstream metadata); and its autopkgtest passes on this machine (autopkgtest's
# null runner, which installs the built package here with apt, as root, and removes it after unless it was
# installed before).
#   source_package_test.sh OUT_DIR VERSION
set -euo pipefail
out=$1
version=$2
fail() { echo "FAIL: $*"; exit 1; }
changes=$out/korvane_${version}-1_$(dpkg --print-architecture).changes
[ -f "$changes" ] || fail "no $changes: scripts/debian-package makes it"

echo "== lintian"
# What a public home would answer: the ITP bug that the first upload closes, the watch file and the upstream
# metadata that point at released sources, the homepage.
awaiting_home='initial-upload-closes-no-bugs|debian-watch-file-is-missing|no-homepage-field|upstream-metadata-file-is-missing'
report=$(lintian --pedantic --display-experimental --display-info --tag-display-limit 0 "$changes" 2>&1 |
  grep -v '^running with root privileges' || true)
echo "$report"
others=$(grep -E '^[EWIPX]: ' <<<"$report" | grep -Ev "^[EWIPX]: korvane( source)?: ($awaiting_home)( |$)" || true)
[ -z "$others" ] || fail "lintian reports more than what awaits a public home:
$others"

echo "== autopkgtest"
was_installed=no
dpkg-query -W -f '${Status}' korvane 2>/dev/null | grep -q 'ok installed' && was_installed=yes
status=0
autopkgtest "$changes" -- null >"$out/autopkgtest.log" 2>&1 || status=$?
if [ "$was_installed" = no ] && dpkg-query -W -f '${Status}' korvane 2>/dev/null | grep -q 'ok installed'; then
  dpkg -r korvane >/dev/null
fi
grep -E '^(installed-game|autopkgtest .*(PASS|FAIL))' "$out/autopkgtest.log" || true
if [ "$status" -ne 0 ]; then
  tail -n 40 "$out/autopkgtest.log"
  fail "autopkgtest ended with $status"
fi
echo "PASS: lintian awaits only a public home; the autopkgtest passes"
