#!/usr/bin/env bash
# What `cmake --install` puts under a prefix: exactly the game's files, each where the desktop looks for it, and a
# desktop entry that passes the desktop's validator and starts the game by its installed path.
#   installed_tree_test.sh BUILD_DIR
set -euo pipefail
build_dir=$1

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

expected="games/korvane
share/applications/korvane.desktop
share/doc/korvane/changelog.gz
share/doc/korvane/copyright
share/icons/hicolor/128x128/apps/korvane.png
share/icons/hicolor/32x32/apps/korvane.png
share/icons/hicolor/64x64/apps/korvane.png
share/man/man6/korvane.6.gz
share/metainfo/io.github.korvane.Korvane.metainfo.xml"
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
if [ "$installed" != "$expected" ]; then
  echo "installed files differ from the expected ones:"
  diff <(echo "$expected") <(echo "$installed") || true
  exit 1
fi
[ -x "$prefix/games/korvane" ] || { echo "games/korvane is not executable"; exit 1; }

# The desktop entry starts the installed program by its full path, under the prefix the install was given, and
# names an installed icon.
desktop="$prefix/share/applications/korvane.desktop"
bash "$(dirname "$0")/validate_test.sh" desktop "$desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ "$exec_line" = "$prefix/games/korvane" ] || { echo "Exec=$exec_line, expected $prefix/games/korvane"; exit 1; }
[ -f "$prefix/share/icons/hicolor/64x64/apps/$icon_name.png" ] || { echo "Icon=$icon_name is not installed"; exit 1; }

# The metainfo with the tree around it: its launchable must be found among the installed desktop entries.
appstreamcli validate-tree --no-net --strict "$prefix"
echo "installed tree: as expected"
