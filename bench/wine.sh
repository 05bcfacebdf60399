#!/usr/bin/env bash
# The Windows build's whole-process cost under wine: korvane.exe from its zip's folder against the bare SDL
# program cross-built the same way (bench/bare_sdl.cpp, korvane_bare_sdl.exe, run with the zip's SDL2.dll), each
# left alone on a private Xvfb for the same seconds, the two taken in turn for a number of rounds.
#
# A round of one program: a wine server of the bench's own prefix is started and kept, the program is started
# under it, and at the end of the seconds it is ended and the server with it. A game is won or lost within
# seconds when left alone; it is started again at once and every run counts, so Korvane's figures include each
# game's end and wine's start of the next. The bare program runs the whole time. Every process of the prefix is
# read from /proc every 0.1 s; the CPU seconds (user and system) that each has used when last seen are summed:
#
#   exe        the program's own process (its wine loader and the Windows program are one process)
#   wineserver the prefix's wine server, which every Windows call that waits or crosses processes goes through
#   others     wine's other processes of the prefix (explorer.exe, services.exe and the rest)
#   X          the X server
#
# Each divided by the round's wall seconds. Prints every round, then the medians over the rounds and Korvane's
# over the bare program's, for exe + wineserver (the program's own cost under wine) and for all of wine's.
#
#   bench/wine.sh [--size WIDTHxHEIGHT] [--seconds N] [--rounds N] [--build DIR]
#
# Defaults: 1920x1080, 20 seconds, 5 rounds, build-windows (configured as ./test does and built when needed).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/xvfb.sh

size=1920x1080
seconds=20
rounds=5
build=build-windows
usage="usage: bench/wine.sh [--size WIDTHxHEIGHT] [--seconds N] [--rounds N] [--build DIR]"
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
  case "$1" in
    --size) size=$2 ;;
    --seconds) seconds=$2 ;;
    --rounds) rounds=$2 ;;
    --build) build=$2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift 2
done
case "$size" in
  [0-9]*x[0-9]*) ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
case "${size%x*}${size#*x}$seconds$rounds" in
  *[!0-9]*) echo "$usage" >&2; exit 2 ;;
esac
[ "$seconds" -gt 0 ] && [ "$rounds" -gt 0 ] || { echo "$usage" >&2; exit 2; }

scripts/install-deps test >/dev/null
deps=$(scripts/cross-deps windows)
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/windows-x86_64.toolchain.cmake" -DKORVANE_DEPS="$deps" \
  -DCMAKE_BUILD_TYPE=Release -DKORVANE_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target korvane_zip korvane_bare_sdl >/dev/null
build=$(cd "$build" && pwd)
zip_folder=$(echo "$build"/packaging/windows/korvane-*-windows-x86_64)
[ -f "$zip_folder/korvane.exe" ] || { echo "wine.sh: no korvane.exe in $zip_folder" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# The bench's own prefix, kept in the build folder: wine's first start is made once. The label's face is in the
# user's fonts folder, as a Windows user who installed Comic Neue would have it.
export WINEPREFIX=$build/bench/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
mkdir -p "$WINEPREFIX"
flock "$WINEPREFIX.lock" tests/environment/make-wine-prefix /usr/share/fonts/opentype/comic-neue \
  >"$work/prefix.log" 2>&1 || { cat "$work/prefix.log" >&2; exit 1; }

# Both programs from one folder: the zip's, with the bare program beside the game.
cp -r "$zip_folder" "$work/programs"
cp "$build/bench/korvane_bare_sdl.exe" "$work/programs/"

start_xvfb "${size}x24" "$work" || exit 1
ticks_per_second=$(getconf CLK_TCK)

# Prints "pid comm ticks" for every process of the prefix (its environment names WINEPREFIX), then the X server.
prefix_processes() {
  local environ pid stat
  for environ in $(grep -lzx "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
    # The command's name is in parentheses and may hold spaces; the CPU fields follow it.
    awk -v pid="$pid" '{ sub(/^[^(]*\(/, ""); comm = $0; sub(/\).*/, "", comm); sub(/^.*\) /, "");
                         gsub(/ /, "_", comm); print pid, comm, $12 + $13 }' <<<"$stat"
  done
  awk -v pid="$xvfb_pid" '{ sub(/^.*\) /, ""); print pid, "Xvfb", $12 + $13 }' "/proc/$xvfb_pid/stat"
}

# round NAME EXE [ARGUMENTS...]: one round of a program; prints "name exe wineserver others x runs" (CPU s/s).
round() {
  local name=$1
  shift
  wineserver -p
  : >"$work/samples"
  : >"$work/exe_pids"
  local x_before start deadline runs=0
  x_before=$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$xvfb_pid/stat")
  start=$(date +%s.%N)
  deadline=$((SECONDS + seconds))
  while [ $SECONDS -lt $deadline ]; do
    if [ -z "$program_pid" ] || ! kill -0 "$program_pid" 2>/dev/null; then
      [ -n "$program_pid" ] && { wait "$program_pid" 2>/dev/null || true; }
      SDL_AUDIODRIVER=dummy KORVANE_NO_MESSAGE_BOX=1 wine "$work/programs/$1" "${@:2}" >/dev/null 2>&1 &
      program_pid=$!
      echo "$program_pid" >>"$work/exe_pids"
      runs=$((runs + 1))
    fi
    prefix_processes >>"$work/samples"
    sleep 0.1
  done
  prefix_processes >>"$work/samples"
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
  local wall
  wall=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  # Each process's last sample is what it used in the round (the X server's less what it had used before).
  awk -v name="$name" -v wall="$wall" -v t="$ticks_per_second" -v x0="$x_before" -v runs="$runs" \
      -v exes="$(tr '\n' ' ' <"$work/exe_pids")" '
    BEGIN { n = split(exes, e, " "); for (i = 1; i <= n; i++) exe[e[i]] = 1 }
    { last[$1] = $3; comm[$1] = $2 }
    END {
      for (p in last) {
        if (p in exe) a += last[p]
        else if (comm[p] ~ /^wineserver/) s += last[p]
        else if (comm[p] == "Xvfb") x += last[p] - x0
        else o += last[p]
      }
      printf "%s %.4f %.4f %.4f %.4f %d\n", name, a / t / wall, s / t / wall, o / t / wall, x / t / wall, runs }' \
    "$work/samples"
}

echo "== wine $(wine --version), Xvfb ${size}x24, $seconds s a round, $rounds rounds; $(nproc) CPUs, load average" \
  "$(cut -d' ' -f1-3 /proc/loadavg) at the start"
printf '  %-8s %8s %11s %8s %8s %5s\n' program exe wineserver others X runs
: >"$work/results"
for ((r = 0; r < rounds; r++)); do
  for line in "$(round bare korvane_bare_sdl.exe "$((seconds + 5))")" "$(round korvane korvane.exe)"; do
    echo "$line" >>"$work/results"
    # shellcheck disable=SC2086
    printf '  %-8s %8s %11s %8s %8s %5s\n' $line
  done
done

median_of() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# median NAME FIELDS: the median over the program's rounds of the sum of the given fields (2 exe ... 5 X).
median() { awk -v n="$1" -v f="$2" '$1 == n { split(f, k, " "); s = 0; for (i in k) s += $k[i]; print s }' \
  "$work/results" | median_of; }

echo
echo "Medians over $rounds rounds, CPU seconds per wall second:"
printf '  %-28s %8s %8s %7s\n' "" bare korvane ratio
for figure in "exe + wineserver|2 3" "exe|2" "wineserver|3" "all of wine's|2 3 4" "X server|5"; do
  b=$(median bare "${figure#*|}")
  g=$(median korvane "${figure#*|}")
  awk -v f="${figure%|*}" -v b="$b" -v g="$g" 'BEGIN { printf "  %-28s %8.4f %8.4f %7.2f\n", f, b, g, (b > 0 ? g / b : 0) }'
done
printf '  %-28s %8s %8s\n' "runs, median" "$(median bare 6)" "$(median korvane 6)"
