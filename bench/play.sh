#!/usr/bin/env bash
# Whole-process cost of playing Korvane against a bare SDL program that pushes the same kind of changed pixels,
# both on one fresh Xvfb each, in one run:
#   the program's CPU seconds per wall second, the X server's, the program's peak resident memory, and the
#   milliseconds from exec to its window being mapped; idle, and with the pointer moved every 20 ms and a click
#   every 250 ms (xdotool). A game that ends before the time is up is started again and counted with the rest.
#
#   bench/play.sh [--size WIDTHxHEIGHT] [--seconds N] [--build DIR]
#
# Defaults: 1920x1080, 20 seconds, build-release (configured and built when missing).
set -euo pipefail
cd "$(dirname "$0")/.."

size=1920x1080
seconds=20
build=build-release
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: bench/play.sh [--size WIDTHxHEIGHT] [--seconds N] [--build DIR]" >&2; exit 2 ;;
  esac
done
width=${size%x*}
height=${size#*x}

scripts/install-deps test >/dev/null
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target korvane korvane_bare_sdl korvane_bench_launch >/dev/null

work=$(mktemp -d)
xvfb_pid=""
input_pid=""
cleanup() {
  [ -n "$input_pid" ] && kill "$input_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The pointer sweeps to and fro across the screen; every 12th step (about 250 ms) also clicks.
input_script() {
  local steps=$((seconds * 50)) i x
  for ((i = 0; i < steps; i++)); do
    x=$(( (i * 23) % (2 * width) ))
    [ "$x" -ge "$width" ] && x=$((2 * width - 1 - x))
    printf 'mousemove %d %d sleep 0.02 ' "$x" $((height / 2))
    [ $((i % 12)) -eq 11 ] && printf 'click 1 '
  done
}

# measure NAME MODE PROGRAM: prints one result line "name mode cpu xcpu rss_mib mapped_ms runs"
measure() {
  local name=$1 mode=$2 program=$3
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  local deadline=$((SECONDS + 10))
  until [ -s "$work/display" ]; do
    [ $SECONDS -lt $deadline ] || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
  done
  local display=":$(cat "$work/display")"
  : >"$work/display"
  local x_before wall_line
  x_before=$(cpu_ticks "$xvfb_pid")
  if [ "$mode" = input ]; then
    # shellcheck disable=SC2046
    (sleep 0.5; DISPLAY=$display xdotool $(input_script)) >/dev/null 2>&1 &
    input_pid=$!
  fi
  wall_line=$(DISPLAY=$display SDL_AUDIODRIVER=dummy "$build/bench/korvane_bench_launch" "$seconds" "$program")
  if [ -n "$input_pid" ]; then kill "$input_pid" 2>/dev/null || true; wait "$input_pid" 2>/dev/null || true; input_pid=""; fi
  local x_after
  x_after=$(cpu_ticks "$xvfb_pid")
  kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=""
  eval "$(echo "$wall_line" | tr ' ' '\n' | sed 's/^/local /')"
  local xcpu
  xcpu=$(awk -v a="$x_before" -v b="$x_after" -v t="$ticks_per_second" -v w="$wall_s" 'BEGIN{printf "%.4f", (b - a) / t / w}')
  printf '%s %s %s %s %.1f %s %s\n' "$name" "$mode" "$cpu_per_s" "$xcpu" "$(awk -v k="$peak_rss_kib" 'BEGIN{print k/1024}')" "$mapped_ms" "$runs"
}

results=()
for mode in idle input; do
  results+=("$(measure bare "$mode" "$build/bench/korvane_bare_sdl")")
  results+=("$(measure korvane "$mode" "$build/app/korvane")")
done

echo "Xvfb ${width}x${height}x24, ${seconds} s a run"
printf '%-8s %-6s %12s %12s %10s %12s %5s\n' program mode "CPU s/s" "X CPU s/s" "RSS MiB" "mapped ms" runs
for line in "${results[@]}"; do
  # shellcheck disable=SC2086
  printf '%-8s %-6s %12s %12s %10s %12s %5s\n' $line
done
echo
echo "Korvane / bare"
for mode in idle input; do
  bare=$(printf '%s\n' "${results[@]}" | awk -v m="$mode" '$1 == "bare" && $2 == m')
  game=$(printf '%s\n' "${results[@]}" | awk -v m="$mode" '$1 == "korvane" && $2 == m')
  awk -v m="$mode" -v b="$bare" -v g="$game" 'BEGIN {
    split(b, x, " "); split(g, y, " ");
    printf "%-6s CPU %.2f   X CPU %.2f   RSS %.2f   mapped %.2f\n", m, y[3] / x[3], y[4] / x[4], y[5] / x[5], y[6] / x[6] }'
done
