# Sourced by the Windows end-to-end tests: start_game_under_wine starts the zip's korvane.exe ($game_folder)
# under wine, its sound to $dir/audio.raw (SDL's disk driver) and its output to $dir/out and $dir/err, and waits
# for its window; game_pid is its process. Wine can fail to start a program at all, now and then (its own
# start-up, not the game's): that start, and only that, is tried once more. A game that started and then failed
# is a failure (fail, the caller's). expect_end_with_its_sound waits for the game's end after its label.
start_game_once() {
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="Z:${dir//\//\\}\\audio.raw" KORVANE_NO_MESSAGE_BOX=1 \
    wine "$game_folder/korvane.exe" >"$dir/out" 2>"$dir/err" &
  game_pid=$!
  local deadline=$((SECONDS + 30))
  until xdotool search --onlyvisible --name '^Korvane$' >/dev/null 2>&1; do
    kill -0 "$game_pid" 2>/dev/null || return 1
    [ $SECONDS -lt $deadline ] || fail "no Korvane window within 30 s"
    sleep 0.05
  done
}
start_game_under_wine() {
  start_game_once && return 0
  wait "$game_pid" || true
  # The game's own reports start with its name: a game that started and failed is not retried.
  grep -q '^korvane:' "$dir/err" && { cat "$dir/err" >&2; fail "the game failed at its start"; }
  echo "wine did not start the game; trying once more" >&2
  start_game_once || { cat "$dir/err" >&2; fail "wine did not start the game"; }
}

# After the end's label: the game ends by itself within 30 s, with status 0, having played the end's sound.
expect_end_with_its_sound() {
  local deadline=$((SECONDS + 30)) status=0
  while kill -0 "$game_pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the game did not end within 30 s of its label"
    sleep 0.1
  done
  wait "$game_pid" || status=$?
  game_pid=
  [ "$status" -eq 0 ] || { cat "$dir/err" >&2; fail "the game exited with $status"; }
  [ -s "$dir/audio.raw" ] || fail "the end played no sound"
}
