#!/usr/bin/env bash
# lobby_window_test.sh DRAKMOOR GAME_PEER CONTENT_PEER BUNDLES WORKDIR: the lobby in a real window on a
# virtual display against the loopback servers; a new player's clicks, sent with xdotool, follow the
# novice guide through the hall (the game server's store then holds the steps), and the window's close
# ends the run. Skipped (77) where Xvfb, xdotool or python3 are missing; CI installs them.
set -euo pipefail
# shellcheck source=tests/window/lobby_servers.sh
source "$(dirname "$0")/lobby_servers.sh"
run=("$drakmoor" run --data "$work/data" --gateway "$route" --update-url "$url" --window --size 960x540)

# No display: a clear message and exit code 1.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "${run[@]}" >"$work/nodisplay.out" 2>&1
code=$?
set -e
[ "$code" -eq 1 ] || fail "without a display the exit code is $code, not 1"
grep -q "no display" "$work/nodisplay.out" || fail "without a display nothing says so: $(tail -2 "$work/nodisplay.out")"

DISPLAY="$display" SDL_AUDIODRIVER=dummy "${run[@]}" >"$work/lobby.out" 2>&1 &
lobby=$!
export DISPLAY="$display"
for _ in $(seq 600); do
  grep -q "the lobby is in the window" "$work/lobby.out" && break
  kill -0 "$lobby" 2>/dev/null || fail "the run ended early: $(tail -3 "$work/lobby.out")"
  sleep 0.1
done
grep -q "the lobby is in the window" "$work/lobby.out" || fail "the hall was not reached: $(tail -3 "$work/lobby.out")"
# SDL may map a first window and replace it while it sets the window up: each click looks it up.
click() {
  local window=""
  for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --name "^drakmoor - lobby" 2>/dev/null | tail -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no lobby window"
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep "${3:-1}"
}
# The guide's two words over the hero, then the hero button it points at (the hall is 1920 x 1080
# shown at half size).
click 480 270
click 480 270 1.5
click 85 140 1.5
# The store keeps what the server was told.
steps() {
  python3 - "$work/players.db" <<'PY'
import sqlite3, sys
rows = sqlite3.connect(sys.argv[1]).execute("SELECT guide_id FROM guide_steps ORDER BY guide_id")
print(" ".join(str(r[0]) for r in rows))
PY
}
done_steps=""
for _ in $(seq 30); do
  done_steps=$(steps)
  [ "$done_steps" = "101 102" ] && break
  sleep 0.2
done
[ "$done_steps" = "101 102" ] || fail "the guide's steps done are \"$done_steps\", not \"101 102\""

# SDL turns the terminate signal into the window's close.
kill -TERM "$lobby"
set +e
wait "$lobby"
code=$?
set -e
lobby=""
[ "$code" -eq 0 ] || fail "the run ended with $code: $(tail -3 "$work/lobby.out")"
grep -q "window closed after" "$work/lobby.out" || fail "closing the window did not end the run"
echo "ok: the lobby's window took the clicks through the guide"
