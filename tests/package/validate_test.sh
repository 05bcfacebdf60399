#!/usr/bin/env bash
# The desktop's own validators on the files that describe the installed game; any complaint, hints included, fails.
#   validate_test.sh desktop  KORVANE.desktop
#   validate_test.sh metainfo ID.metainfo.xml VERSION LICENSE
#   validate_test.sh manual   korvane.6
set -euo pipefail
kind=$1
file=$2

case $kind in
  desktop)
    report=$(desktop-file-validate "$file" 2>&1) || { echo "$report"; exit 1; }
    [ -z "$report" ] || { echo "$report"; exit 1; }
    ;;
  metainfo)
    version=$3
    # --strict fails on warnings and notes as well as errors; pedantic hints (an id with capitals) are allowed.
    appstreamcli validate --no-net --strict "$file"
    newest=$(grep -o '<release [^>]*version="[^"]*"' "$file" | head -n 1 | sed 's/.*version="\([^"]*\)"/\1/')
    [ "$newest" = "$version" ] ||
      { echo "the newest release in $file is \"$newest\", but the project is at $version"; exit 1; }
    # The project's licence is the one its LICENSE file names in its first line ("MIT License").
    licence=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$file")
    [ -n "$licence" ] && [ "$(head -n 1 "$4")" = "$licence License" ] ||
      { echo "the project_license \"$licence\" is not the licence of $4"; exit 1; }
    ;;
  manual)
    report=$(LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$file" 2>&1) || { echo "$report"; exit 1; }
    [ -z "$report" ] || { echo "$report"; exit 1; }
    ;;
  *)
    echo "unknown kind: $kind"
    exit 2
    ;;
esac
echo "$kind: $(basename "$file") is valid"
