# The project's private X server, for its scripts and tests; sourced (. scripts/xvfb.sh):
#   start_xvfb SIZE DIR   starts it with one screen of SIZE (WIDTHxHEIGHTxDEPTH) on a free display, waits up to
#                         20 s until it takes connections, and sets xvfb_pid and exports DISPLAY; its log is
#                         DIR/xvfb.log
#   stop_xvfb             ends it
#   end_game_and_xvfb     ends the game in game_pid, if any, then the server
#   exec_xvfb SIZE FD     becomes the server, which writes its display number to FD once it takes connections
# No TCP, no reset when the last client leaves, and the core fonts named (xfonts-base's and the server's own)
# rather than whatever font folders this machine lists: a message box draws with them.

exec_xvfb() {
  exec Xvfb -displayfd "$2" -screen 0 "$1" -nolisten tcp -noreset -fp /usr/share/fonts/X11/misc,built-ins
}

start_xvfb() {
  local size=$1 dir=$2
  rm -f "$dir/xvfb.display"
  (exec_xvfb "$size" 3) 3>"$dir/xvfb.display" 2>"$dir/xvfb.log" &
  xvfb_pid=$!
  local deadline=$((SECONDS + 20))
  until [ -s "$dir/xvfb.display" ]; do
    if [ $SECONDS -ge $deadline ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      cat "$dir/xvfb.log" >&2
      echo "Xvfb did not start" >&2
      return 1
    fi
    sleep 0.05
  done
  DISPLAY=":$(head -n 1 "$dir/xvfb.display")"
  export DISPLAY
}

# Ends the game the script started (its process in game_pid, if any), then the server: for a trap on EXIT, in
# scripts under set -e, so no status of its steps may end it early. A killed game's wait returns 143, and a game
# already gone (wine's server ends it first) cannot be killed; a server left running would hold the script's
# output open for whoever reads it.
end_game_and_xvfb() {
  if [ -n "${game_pid:-}" ]; then
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  stop_xvfb
  return 0
}

stop_xvfb() {
  [ -n "${xvfb_pid:-}" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
