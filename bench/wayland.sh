#!/usr/bin/env bash
# Korvane on a Wayland compositor, natively and through XWayland, in one run on one compositor: weston's x11
# backend showing its output in a window of an Xvfb, so that the bench's tools see what the output shows
# (XGetImage) and give it input (XTest), as they do on X11. Its background is black and it has no panel, so that
# only the game lights the screen. For each path:
#
#   start-up   exec to the game's ship being on the output (KORVANE_BENCH_SHOWN=picture: the compositor's window
#              stays mapped, so no window's mapping tells a run apart): the median of many launches
#   play       the game left alone for the given time, restarted whenever it ends: its CPU seconds per wall
#              second, the compositor's (weston and its Xwayland together), and the game's peak and median
#              resident memory
#   latency    from an XTest pointer motion to the ship's pixels having moved on the output (bench/latency.cpp):
#              median and 95th percentile
#
#   bench/wayland.sh [--size WIDTHxHEIGHT] [--seconds N] [--launches N] [--samples N] [--build DIR]
#
# Defaults: 1920x1080, 10 seconds, 21 launches, 100 latency samples, build-release (configured and built when
# missing). At scale 1 only: weston 10 passes a scaled output's pointer to no client.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/xvfb.sh

size=1920x1080
seconds=10
launches=21
samples=100
build="build-release"
usage="usage: bench/wayland.sh [--size WIDTHxHEIGHT] [--seconds N] [--launches N] [--samples N] [--build DIR]"
while [ $# -gt 1 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --launches) launches=$2; shift 2 ;;
    --samples) samples=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 0 ] || { echo "$usage" >&2; exit 2; }
case "$size" in
  [0-9]*x[0-9]*) ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
case "${size%x*}${size#*x}$seconds$launches$samples" in
  *[!0-9]*) echo "$usage" >&2; exit 2 ;;
esac
width=${size%x*}
height=${size#*x}

scripts/install-deps test >/dev/null
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target korvane korvane_bench_launch korvane_bench_latency >/dev/null
game=$PWD/$build/app/korvane
launcher=$PWD/$build/bench/korvane_bench_launch
latency=$PWD/$build/bench/korvane_bench_latency

work=$(mktemp -d)
weston_pid=""
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
  stop_xvfb 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The Xvfb is wider than the output, so that the pointer can come into the compositor's window from outside it:
# weston's x11 backend gives the pointer to its clients only after it has entered.
start_xvfb "$((width + 100))x${height}x24" "$work" || exit 1
host=$DISPLAY
runtime=$work/runtime
mkdir -m 700 "$runtime"
cat >"$work/weston.ini" <<EOF
[shell]
background-color=0xff000000
panel-position=none
EOF
socket=korvane-bench
env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" HOME="$work" DISPLAY="$host" \
  weston --backend=x11-backend.so --use-pixman --width="$width" --height="$height" --output-count=1 \
  --socket="$socket" --xwayland --config="$work/weston.ini" --log="$work/weston.log" >/dev/null 2>&1 &
weston_pid=$!
deadline=$((SECONDS + 20))
until [ -S "$runtime/$socket" ] && grep -q "xserver listening on display" "$work/weston.log" 2>/dev/null; do
  if [ $SECONDS -ge $deadline ] || ! kill -0 "$weston_pid" 2>/dev/null; then
    cat "$work/weston.log" >&2 || true
    echo "weston did not start" >&2
    exit 1
  fi
  sleep 0.05
done
xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" | head -n 1)
# The Xwayland starts with its first client; that one waits for it and its window manager.
until DISPLAY=$xwayland_display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  if [ $SECONDS -ge $deadline ]; then echo "weston's Xwayland did not start" >&2; exit 1; fi
  sleep 0.05
done
DISPLAY=$host xdotool mousemove $((width + 50)) 10 sleep 0.1 mousemove $((width / 2)) $((height / 2))

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
compositor_ticks() {
  local total=0 pid
  for pid in "$weston_pid" $(pgrep -P "$weston_pid" Xwayland || true); do
    total=$((total + $(cpu_ticks "$pid")))
  done
  echo "$total"
}
value_of() { tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p"; }

# run PATH TOOL ARGS...: the tool on the host display, the game as that path's client.
run() {
  local path=$1
  shift
  local client
  if [ "$path" = native ]; then
    client=(env -u DISPLAY WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland)
  else
    client=(env -u WAYLAND_DISPLAY DISPLAY="$xwayland_display" SDL_VIDEODRIVER=x11)
  fi
  local tool=$1
  shift
  DISPLAY=$host KORVANE_BENCH_SHOWN=picture XDG_RUNTIME_DIR="$runtime" SDL_AUDIODRIVER=dummy HOME="$work" \
    KORVANE_NO_MESSAGE_BOX=1 "$tool" "$@" "${client[@]}" "$game"
}

echo "== weston $(weston --version 2>&1 | awk '{print $2}') x11 backend, output ${width}x${height} at scale 1, on" \
  "an Xvfb; $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
rows=()
for path in xwayland native; do
  : >"$work/$path.shown"
  for ((i = 0; i < launches; i++)); do
    run "$path" "$launcher" --launches 1 | sed -n 's/^mapped_ms=\([0-9.]*\).*/\1/p' >>"$work/$path.shown"
  done
  shown=$(sort -n "$work/$path.shown" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')
  before=$(compositor_ticks)
  line=$(run "$path" "$launcher" "$seconds")
  after=$(compositor_ticks)
  moves=$(run "$path" "$latency" --samples "$samples")
  rows+=("$(awk -v p="$path" -v s="$shown" -v c="$(value_of cpu_per_s "$line")" -v a="$before" -v b="$after" \
    -v t="$ticks_per_second" -v w="$(value_of wall_s "$line")" -v m="$(value_of peak_rss_kib "$line")" \
    -v r="$(value_of median_rss_kib "$line")" -v mm="$(value_of move_median_ms "$moves")" \
    -v mp="$(value_of move_p95_ms "$moves")" -v runs="$(value_of runs "$line")" \
    'BEGIN { printf "%s %.1f %.4f %.4f %.1f %.1f %.3f %.3f %d\n", p, s, c, (b - a) / t / w, m / 1024, r / 1024, mm, mp, runs }')")
done

echo
printf '%-9s %10s %10s %14s %9s %11s %11s %9s %5s\n' path "shown ms" "CPU s/s" "compositor s/s" "peak MiB" \
  "median MiB" "move ms" "move p95" runs
for row in "${rows[@]}"; do
  # shellcheck disable=SC2086
  printf '%-9s %10s %10s %14s %9s %11s %11s %9s %5s\n' $row
done
