# What more than one script needs, named once; sourced (. scripts/settings.sh), never run.

# The folder that keeps what the builds download and make once: the libraries built for the ports and the fuzz
# targets, the clean root, the page tests' npm packages. $KORVANE_CACHE, else korvane/ in the user's cache folder.
korvane_cache=${KORVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvane}

# Warnings are errors in CI (CI=true), and only warnings on a developer's machine, whose compiler may be newer.
korvane_werror=OFF
[ "${CI:-}" = true ] && korvane_werror=ON

# debian_archive SUITE: the address of the Debian archive that this machine's apt takes SUITE's main from.
debian_archive() {
  apt-cache policy 2>/dev/null | awk -v suite="$1/main" '$2 ~ /^[a-z]+:\/\// && $3 == suite { print $2; exit }'
}
