#!/usr/bin/env bash
# Whole-process cost of playing Korvane against a bare SDL program that pushes the same kind of changed pixels
# (bench/bare_sdl.cpp), in one run, at each screen size, each program on a fresh Xvfb of that size:
#
#   start-up   the milliseconds from exec to the window being mapped: the median of many launches of each
#              program, taken in turn on one Xvfb
#   idle       the program left alone for the given time
#   input      the pointer moved every 20 ms and a click every 250 ms (xdotool) for the given time
#
# For idle and input: the program's CPU seconds per wall second, the X server's, the program's peak resident
# memory (the largest of any run) and its median resident memory (sampled every 5 ms). A game is won or lost
# within seconds, idle or not; it is started again at once and every run counts, so Korvane's figures include
# what each game's end costs (the message, the pause, the sound) and its start-up again. So that a start is
# weighed against a start, the bare program, run after Korvane, ends itself after the time Korvane's games lasted
# on average and is started again as often; with input it runs --follow, drawing what a move and a click change
# in the game (the ship's box where the pointer is, and a shot).
#
# Korvane is the game's own assembly with the drive of its sounds in a folder of the benchmark's own
# (tools/drive_folder_game.cpp), holding known wave files of one second each: the end plays them, not whatever
# /asound holds on the machine, nor the chime that stands in for a missing one.
#   latency    from an XTest pointer motion to the ship's pixels having moved, and from a click to the shot's
#              first pixels, on the X server (bench/latency.cpp): median and 95th percentile of the samples,
#              against bare_sdl --follow, whose rectangle follows the pointer and whose shot shows at once; in
#              five rounds, the programs in turn, each figure the median of the rounds'
#   pixels     with input as above, in a run of its own with tools/pushed_pixels.cpp preloaded (its shadow
#              copy costs CPU of its own): the pixels pushed to the window a second, the pixels among them that
#              changed what the window showed, and their ratio; and each run's start and end apart from its
#              play: its CPU until its first push, and after its last one (the medians over the runs, the end's
#              over those that ended by themselves)
#
# Then one table over the sizes: each figure of both programs and its ratio, and the peak resident memory above
# the bare program's.
#
#   bench/play.sh [--size WIDTHxHEIGHT]... [--seconds N] [--launches N] [--samples N] [--build DIR]
#
# Defaults: 1366x768, 1920x1080 and 3840x2160, 20 seconds, 51 launches, 200 latency samples, build-release
# (configured and built when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/xvfb.sh

sizes=()
seconds=20
launches=51
samples=200
latency_rounds=5
build="build-release"
usage="usage: bench/play.sh [--size WIDTHxHEIGHT]... [--seconds N] [--launches N] [--samples N] [--build DIR]"
while [ $# -gt 1 ]; do
  case "$1" in
    --size) sizes+=("$2"); shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --launches) launches=$2; shift 2 ;;
    --samples) samples=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 0 ] || { echo "$usage" >&2; exit 2; }
[ ${#sizes[@]} -gt 0 ] || sizes=(1366x768 1920x1080 3840x2160)
for size in "${sizes[@]}"; do
  case "$size" in
    [0-9]*x[0-9]*) ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  case "${size%x*}${size#*x}" in
    *[!0-9]*) echo "$usage" >&2; exit 2 ;;
  esac
done
case "$seconds$launches$samples" in
  *[!0-9]*) echo "$usage" >&2; exit 2 ;;
esac

scripts/install-deps test >/dev/null
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target korvane_drive_folder korvane_bare_sdl korvane_bench_launch \
  korvane_bench_latency korvane_pushed_pixels >/dev/null
bare=$build/bench/korvane_bare_sdl
game=$build/tools/korvane_drive_folder
launcher=$build/bench/korvane_bench_launch
latency=$build/bench/korvane_bench_latency
pixel_counter=$PWD/$build/tools/libkorvane_pushed_pixels.so

work=$(mktemp -d)
xvfb_pid=""
input_pid=""
cleanup() {
  [ -n "$input_pid" ] && kill "$input_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A second of a square wave at 220 Hz, 8-bit mono at 11,025 Hz, under each name the game's end asks for.
le32() {
  # shellcheck disable=SC2059
  printf "$(printf '\\%03o' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)))"
}
write_wave() {
  local samples=11025 period i
  period=$(head -c 25 /dev/zero | tr '\0' '\240'; head -c 25 /dev/zero | tr '\0' '\140')
  {
    printf 'RIFF'; le32 $((36 + samples)); printf 'WAVEfmt '; le32 16
    printf '\001\000\001\000'; le32 11025; le32 11025; printf '\001\000\010\000data'; le32 "$samples"
    for ((i = 0; i < samples / 50; i++)); do printf '%s' "$period"; done
    head -c $((samples % 50)) /dev/zero | tr '\0' '\200'
  } >"$1"
}
mkdir -p "$work/drive/asound"
write_wave "$work/drive/asound/yehh.wav"
write_wave "$work/drive/asound/haga.wav"
export KORVANE_DRIVE_FOLDER=$work/drive

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Starts a fresh Xvfb and sets display to its name.
start_screen() {
  start_xvfb "${width}x${height}x24" "$work" || exit 1
  display=$DISPLAY
}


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

value_of() { tr ' ' '\n' <<<"$2" | sed -n "s/^$1=//p"; }

median_of() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# round_figures FIGURE: the figure of each of the latency benchmark's lines on standard input, one a line.
round_figures() { while read -r line; do value_of "$1" "$line"; done; }

# The latency benchmark's lines of several rounds on standard input, as one line of each figure's median over them.
latency_medians() {
  local lines figure out=""
  lines=$(cat)
  for figure in move_median_ms move_p95_ms click_median_ms click_p95_ms; do
    out+="$figure=$(round_figures "$figure" <<<"$lines" | median_of) "
  done
  echo "${out}rounds=$(wc -l <<<"$lines")"
}

# measure NAME MODE PROGRAM...: prints "name mode cpu xcpu peak_rss_mib median_rss_mib runs wall_s"
measure() {
  local name=$1 mode=$2
  shift 2
  start_screen
  local x_before line
  x_before=$(cpu_ticks "$xvfb_pid")
  if [ "$mode" = input ]; then
    # shellcheck disable=SC2046
    (sleep 0.5; DISPLAY=$display xdotool $(input_script)) >/dev/null 2>&1 &
    input_pid=$!
  fi
  line=$(DISPLAY=$display SDL_AUDIODRIVER=dummy "$launcher" "$seconds" "$@")
  if [ -n "$input_pid" ]; then kill "$input_pid" 2>/dev/null || true; wait "$input_pid" 2>/dev/null || true; input_pid=""; fi
  local x_after
  x_after=$(cpu_ticks "$xvfb_pid")
  stop_xvfb
  awk -v n="$name" -v m="$mode" -v a="$x_before" -v b="$x_after" -v t="$ticks_per_second" \
      -v w="$(value_of wall_s "$line")" -v c="$(value_of cpu_per_s "$line")" \
      -v p="$(value_of peak_rss_kib "$line")" -v r="$(value_of median_rss_kib "$line")" \
      -v runs="$(value_of runs "$line")" \
      'BEGIN { printf "%s %s %.4f %.4f %.1f %.1f %d %.3f\n", n, m, c, (b - a) / t / w, p / 1024, r / 1024, runs, w }'
}

# lifetime_of RUNS WALL_S: the seconds a run lasted on average.
lifetime_of() { awk -v r="$1" -v w="$2" 'BEGIN { printf "%.3f", w / r }'; }

# pixels NAME PROGRAM...: prints "name pushed_per_s changed_per_s start_cpu_ms end_cpu_ms runs wall_s", summed
# over every run of the program (the start and end the medians over its runs)
pixels() {
  local name=$1 counts=$work/pixels.$1
  shift
  rm -rf "$counts"
  mkdir "$counts"
  start_screen
  # shellcheck disable=SC2046
  (sleep 0.5; DISPLAY=$display xdotool $(input_script)) >/dev/null 2>&1 &
  input_pid=$!
  local line
  line=$(DISPLAY=$display SDL_AUDIODRIVER=dummy "$launcher" --runs-to "$counts/runs" "$seconds" \
    env LD_PRELOAD="$pixel_counter" KORVANE_BENCH_PIXELS_DIR="$counts" "$@")
  kill "$input_pid" 2>/dev/null || true; wait "$input_pid" 2>/dev/null || true; input_pid=""
  stop_xvfb
  # Each run's file holds four 64-bit counts: pushed, changed, CPU ns at the first push and after the last.
  local pid cpu ended start_ms end_ms
  : >"$counts/starts"
  : >"$counts/ends"
  while read -r pid cpu ended; do
    [ -f "$counts/pixels.$pid" ] || continue
    od -An -v -t u8 "$counts/pixels.$pid" | tr -s ' ' '\n' | grep . | tr '\n' ' ' >"$counts/one"
    awk '{ printf "%.3f\n", $3 / 1e6 }' "$counts/one" >>"$counts/starts"
    [ "$ended" = 1 ] && awk -v c="$cpu" '{ printf "%.3f\n", c * 1e3 - $4 / 1e6 }' "$counts/one" >>"$counts/ends"
  done <"$counts/runs"
  start_ms=$(median_of <"$counts/starts")
  end_ms=$( [ -s "$counts/ends" ] && median_of <"$counts/ends" || echo 0)
  cat "$counts"/pixels.* | od -An -v -t u8 | tr -s ' ' '\n' | grep . |
    awk -v n="$name" -v w="$(value_of wall_s "$line")" -v s="$start_ms" -v e="$end_ms" -v runs="$(value_of runs "$line")" \
      '{ f = (NR - 1) % 4; if (f == 0) pushed += $1; else if (f == 1) changed += $1 }
       END { printf "%s %.0f %.0f %.2f %.2f %d %.3f\n", n, pushed / w, changed / w, s, e, runs, w }'
}

# measure_size: everything at one screen size (width, height); adds its rows to the table.
measure_size() {
  echo "== Xvfb ${width}x${height}x24; $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"

  # Start-up: the two programs in turn, so that both see the same machine.
  start_screen
  : >"$work/bare_mapped"
  : >"$work/game_mapped"
  for ((i = 0; i < launches; i++)); do
    DISPLAY=$display SDL_AUDIODRIVER=dummy "$launcher" --launches 1 "$bare" | sed -n 's/^mapped_ms=\([0-9.]*\).*/\1/p' >>"$work/bare_mapped"
    DISPLAY=$display SDL_AUDIODRIVER=dummy "$launcher" --launches 1 "$game" | sed -n 's/^mapped_ms=\([0-9.]*\).*/\1/p' >>"$work/game_mapped"
  done
  stop_xvfb
  bare_mapped=$(median_of <"$work/bare_mapped")
  game_mapped=$(median_of <"$work/game_mapped")
  echo
  echo "Exec to mapped window, median of $launches launches each:"
  printf '  bare     %6.1f ms   (%s to %s)\n' "$bare_mapped" "$(sort -n "$work/bare_mapped" | head -1)" "$(sort -n "$work/bare_mapped" | tail -1)"
  printf '  korvane  %6.1f ms   (%s to %s)\n' "$game_mapped" "$(sort -n "$work/game_mapped" | head -1)" "$(sort -n "$work/game_mapped" | tail -1)"

  # In rounds, the two programs in turn and each round's order the other way round from the last, so that a
  # machine's load that comes and goes weighs on both alike; each figure is the median of its rounds'.
  start_screen
  : >"$work/bare_latency"
  : >"$work/game_latency"
  local per_round=$(((samples + latency_rounds - 1) / latency_rounds))
  for ((i = 0; i < latency_rounds; i++)); do
    for who in $( ((i % 2 == 0)) && echo bare game || echo game bare); do
      if [ "$who" = bare ]; then
        DISPLAY=$display SDL_AUDIODRIVER=dummy "$latency" --samples "$per_round" "$bare" --follow >>"$work/bare_latency"
      else
        DISPLAY=$display SDL_AUDIODRIVER=dummy "$latency" --samples "$per_round" "$game" >>"$work/game_latency"
      fi
    done
  done
  stop_xvfb
  bare_latency=$(latency_medians <"$work/bare_latency")
  game_latency=$(latency_medians <"$work/game_latency")
  echo
  echo "Latency, $latency_rounds rounds of $per_round samples each, the medians of the rounds' figures:"
  echo "  bare     $bare_latency"
  echo "  korvane  $game_latency"
  echo "  a move's median, round by round: bare $(round_figures move_median_ms <"$work/bare_latency" | tr '\n' ' ')"
  echo "                                   korvane $(round_figures move_median_ms <"$work/game_latency" | tr '\n' ' ')"

  game_pixels=$(pixels korvane "$game")
  # shellcheck disable=SC2046
  bare_pixels=$(pixels bare "$bare" --follow "$(lifetime_of $(cut -d' ' -f6,7 <<<"$game_pixels"))")
  echo
  echo "With input, ${seconds} s: pixels a second (pushed, changed); a run's CPU before its first push and after"
  echo "its last, the medians over its runs:"
  echo "  $bare_pixels" | awk '{ printf "  bare     %12d %12d   pushed / changed %5.2f   start %6.2f ms   end %6.2f ms   %d runs\n", $2, $3, ($3 > 0 ? $2 / $3 : 0), $4, $5, $6 }'
  echo "  $game_pixels" | awk '{ printf "  korvane  %12d %12d   pushed / changed %5.2f   start %6.2f ms   end %6.2f ms   %d runs\n", $2, $3, ($3 > 0 ? $2 / $3 : 0), $4, $5, $6 }'

  results=()
  local game_line follow
  for mode in idle input; do
    game_line=$(measure korvane "$mode" "$game")
    # shellcheck disable=SC2046
    # With input the bare program draws what a move and a click change in the game: the ship's box where the
    # pointer is, and a shot.
    follow=()
    [ "$mode" = input ] && follow=(--follow)
    results+=("$(measure bare "$mode" "$bare" "${follow[@]}" "$(lifetime_of $(cut -d' ' -f7,8 <<<"$game_line"))")")
    results+=("$game_line")
  done

  echo
  echo "${seconds} s a run:"
  printf '  %-8s %-6s %10s %10s %10s %12s %5s %8s\n' program mode "CPU s/s" "X CPU s/s" "peak MiB" "median MiB" runs "wall s"
  for line in "${results[@]}"; do
    # shellcheck disable=SC2086
    printf '  %-8s %-6s %10s %10s %10s %12s %5s %8s\n' $line
  done
  echo
  echo "Korvane / bare:"
  awk -v b="$bare_mapped" -v g="$game_mapped" 'BEGIN { printf "  start-up  exec to mapped %.2f\n", g / b }'
  for mode in idle input; do
    bare_line=$(printf '%s\n' "${results[@]}" | awk -v m="$mode" '$1 == "bare" && $2 == m')
    game_line=$(printf '%s\n' "${results[@]}" | awk -v m="$mode" '$1 == "korvane" && $2 == m')
    awk -v m="$mode" -v b="$bare_line" -v g="$game_line" 'BEGIN {
      split(b, x, " "); split(g, y, " ");
      printf "  %-9s CPU %.2f   X CPU %.2f   peak RSS %.2f   median RSS %.2f\n", m, y[3] / x[3], y[4] / x[4], y[5] / x[5], y[6] / x[6] }'
  done
  table_rows "$size"
}

# table_rows SIZE: this size's figures, one line each: metric|size|bare|korvane|ratio (blank where none).
table_rows() {
  local size=$1 mode b g
  {
    awk -v s="$size" -v b="$bare_mapped" -v g="$game_mapped" \
      'BEGIN { printf "exec to mapped, ms|%s|%.1f|%.1f|%.2f\n", s, b, g, g / b }'
    for mode in idle input; do
      b=$(printf '%s\n' "${results[@]}" | awk -v m="$mode" '$1 == "bare" && $2 == m')
      g=$(printf '%s\n' "${results[@]}" | awk -v m="$mode" '$1 == "korvane" && $2 == m')
      awk -v s="$size" -v m="$mode" -v b="$b" -v g="$g" 'BEGIN {
        split(b, x, " "); split(g, y, " ");
        printf "CPU s/s, %s|%s|%.4f|%.4f|%.2f\n", m, s, x[3], y[3], y[3] / x[3];
        printf "X server CPU s/s, %s|%s|%.4f|%.4f|%.2f\n", m, s, x[4], y[4], y[4] / x[4];
        printf "peak RSS MiB, %s|%s|%.1f|%.1f|%.2f\n", m, s, x[5], y[5], y[5] / x[5];
        printf "peak RSS above bare MiB, %s|%s||%.2f|\n", m, s, y[5] - x[5];
        printf "median RSS MiB, %s|%s|%.1f|%.1f|%.2f\n", m, s, x[6], y[6], y[6] / x[6];
        printf "runs, %s|%s|%d|%d|\n", m, s, x[7], y[7] }'
    done
    awk -v s="$size" -v b="$bare_pixels" -v g="$game_pixels" 'BEGIN {
      split(b, x, " "); split(g, y, " ");
      printf "pushed Mpx/s, input|%s|%.2f|%.2f|%.2f\n", s, x[2] / 1e6, y[2] / 1e6, (x[2] > 0 ? y[2] / x[2] : 0);
      printf "changed Mpx/s, input|%s|%.2f|%.2f|%.2f\n", s, x[3] / 1e6, y[3] / 1e6, (x[3] > 0 ? y[3] / x[3] : 0);
      printf "pushed / changed, input|%s|%.2f|%.2f|\n", s, (x[3] > 0 ? x[2] / x[3] : 0), (y[3] > 0 ? y[2] / y[3] : 0);
      printf "start CPU ms, median|%s|%.2f|%.2f|%.2f\n", s, x[4], y[4], (x[4] > 0 ? y[4] / x[4] : 0);
      printf "end CPU ms, median|%s|%.2f|%.2f|%.2f\n", s, x[5], y[5], (x[5] > 0 ? y[5] / x[5] : 0) }'
    for figure in move_median_ms move_p95_ms click_median_ms click_p95_ms; do
      b=$(value_of "$figure" "$bare_latency")
      g=$(value_of "$figure" "$game_latency")
      awk -v s="$size" -v f="$figure" -v b="$b" -v g="$g" 'BEGIN {
        split(f, part, "_"); name = (part[1] == "move" ? "move to pixels" : "click to shot") ", " part[2] " ms";
        printf "%s|%s|%.3f|%.3f|%.2f\n", name, s, b, g, (b > 0 ? g / b : 0) }'
    done
  } >>"$work/table"
}

echo "Korvane: $game, its sounds' drive $work/drive holding the benchmark's own wave files (asound/yehh.wav and"
echo "asound/haga.wav, a second each); what /asound holds on this machine, if anything, is not read"
: >"$work/table"
for size in "${sizes[@]}"; do
  width=${size%x*}
  height=${size#*x}
  measure_size
  echo
done

# The table: a row for each figure, a group of columns (bare, Korvane, Korvane / bare) for each size.
echo "== ${seconds} s a run, $launches launches, $samples latency samples; each figure's ratio to the bare program's"
awk -F'|' -v sizes="${sizes[*]}" '
  BEGIN { n = split(sizes, size, " ") }
  { if (!($1 in seen)) { seen[$1] = 1; order[++rows] = $1 }
    bare[$1, $2] = $3; game[$1, $2] = $4; ratio[$1, $2] = $5 }
  END {
    printf "%-30s", ""; for (i = 1; i <= n; i++) printf " | %-26s", size[i]; printf "\n";
    printf "%-30s", ""; for (i = 1; i <= n; i++) printf " | %8s %8s %7s", "bare", "korvane", "ratio"; printf "\n";
    for (r = 1; r <= rows; r++) {
      printf "%-30s", order[r];
      for (i = 1; i <= n; i++) printf " | %8s %8s %7s", bare[order[r], size[i]], game[order[r], size[i]], ratio[order[r], size[i]];
      printf "\n" } }' "$work/table"
