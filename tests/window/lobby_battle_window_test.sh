#!/usr/bin/env bash
# lobby_battle_window_test.sh DRAKMOOR GAME_PEER CONTENT_PEER BUNDLES WORKDIR: the lobby in a real window on
# a virtual display against the loopback servers, from the hall into a match the person plays and back:
# the match entered from the hall, a key held whose input reaches the hero, the battle heard (its music and
# sounds through the mixer) and shown with play's HUD, the battle hurried along to its end, the lobby's
# result window back over it,
# the result window's continue clicked, the result in the game server's store. Then a second match whose
# window closes in the battle: a clean exit, nothing reported; a third closed on its result window: a clean
# exit, its result reported; a chapter battle and a match each quit from the pause dialog, back in the hall
# whose buttons answer; a challenge lost, tried again in the window, lost again and left. Skipped (77) where Xvfb, xdotool or python3 are missing; CI installs them.
set -euo pipefail
# shellcheck source=tests/window/lobby_servers.sh
source "$(dirname "$0")/lobby_servers.sh"
export DISPLAY="$display"
# A king-of-the-hill match takes some 80 s of battle: twenty battle seconds a real second.
run=("$drakmoor" run --data "$work/data" --gateway "$route" --update-url "$url" --window --size 960x540
     --skip-guide --battle-pace 20)

# wait_for TEXT SECONDS: until the run's output holds TEXT (a fixed string).
wait_for() {
  for _ in $(seq $(($2 * 10))); do
    grep -qF -- "$1" "$work/lobby.out" && return 0
    kill -0 "$lobby" 2>/dev/null || fail "the run ended early waiting for \"$1\": $(tail -3 "$work/lobby.out")"
    sleep 0.1
  done
  fail "\"$1\" did not come within $2 s: $(tail -3 "$work/lobby.out")"
}
# SDL may map a first window and replace it while it sets the window up: each use looks it up.
find_window() {
  local w=""
  for _ in $(seq 50); do
    w=$(xdotool search --onlyvisible --name "^drakmoor - lobby" 2>/dev/null | tail -1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  fail "no lobby window"
}
click() {
  local window
  window=$(find_window)
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}
# Into the king-of-the-hill room of six (the hall's button takes the league's room, which the sample
# content makes a room of one).
printf 'publish MATCHING.JOIN_PVP_BATTLE 1\nwait-window Matching/ILMatchingUI\n' >"$work/match.run"
# A chapter battle from the hall's battle button.
printf 'wait-window Hall/ILHallUI\nwait 1\npress Hall/ILHallUI root/btn_start\n' >"$work/chapter.run"
# start_lobby NAME [SCRIPT]: the run's pictures (the window's own among them) go to $work/NAME; a
# SCRIPT without a folder is one of $work's.
start_lobby() {
  pictures="$work/$1"
  local script="${2:-match.run}"
  [[ "$script" == */* ]] || script="$work/$script"
  SDL_AUDIODRIVER=dummy "${run[@]}" --script "$script" --png "$pictures" >"$work/lobby.out" 2>&1 &
  lobby=$!
  wait_for "stage AppEnterBattle" 40
}
count() {
  python3 - "$work/players.db" "$1" <<'PY'
import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute(sys.argv[2]).fetchone()[0])
PY
}

start_lobby played
# The person holds "move right" through the battle, from its start (a key already down when the battle
# opens was pressed in the lobby).
wait_for "drakmoor run: the battle starts" 40
window=$(find_window)
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool keydown --window "$window" d
wait_for "the battle in the window:" 40
xdotool keyup --window "$window" d || true
# The held key reached the hero: its input frames carry the stick to the right (the report's "inputs").
python3 - "$pictures/battle-window.json" <<'PY' || fail "the held key did not reach the hero: $(grep "the hero moved" "$work/lobby.out")"
import json, sys
report = json.load(open(sys.argv[1]))
right = [f for f in report["inputs"] if f["move"][0] > 0]
sys.exit(0 if report["inputFramesRecorded"] > 0 and len(right) > 10 else 1)
PY
# The battle was heard as `drakmoor play` plays it: the arena's music first, the mixer's device started sounds.
python3 - "$pictures/battle-window.json" <<'PY' || fail "the battle in the window played no sound: $(head -c 300 "$pictures/battle-window.json")"
import json, sys
sound = json.load(open(sys.argv[1]))["sound"]
sys.exit(0 if sound["device"] and sound["asked"][:1] == [1] and len(sound["asked"]) > 1 and sound["started"] > 1 else 1)
PY
# ... and showed play's battle HUD: it ran along with the battle, its battle window open to the end; the
# lobby took no pictures of the HUD's windows as its own.
python3 - "$pictures/battle-window.json" <<'PY' || fail "the battle in the window showed no HUD: $(python3 -c "import json,sys; r=json.load(open(sys.argv[1])); print(r['hudFrames'], r.get('hudWindows'))" "$pictures/battle-window.json")"
import json, sys
report = json.load(open(sys.argv[1]))
sys.exit(0 if report["hudFrames"] > 60 and "Battle/BattleBaseUI" in report["hudWindows"] else 1)
PY
! grep -q "Battle_BattleBaseUI" "$work/lobby.out" || fail "the HUD's battle window was pictured as the lobby's"
# ... and moved it: the hero walked (the run says how far, in world units).
moved=$(sed -n 's/.*the hero moved \([0-9.]*\).*/\1/p' "$work/lobby.out" | head -n1)
python3 -c "import sys; sys.exit(0 if float(sys.argv[1] or 0) > 2.0 else 1)" "${moved:-0}" ||
  fail "the held key did not move the hero: $(grep "the hero moved" "$work/lobby.out")"
grep -q "ILBattleState: the battle ended after" "$work/data/drakmoor-run.log" || fail "the battle did not end by its rules"
wait_for "BattleResult_ILBattleMultiResultUI-window.png" 40
# The lobby's windows are back after the battle: its result window was shown once the HUD had gone.
awk '/the battle in the window:/ { ended = 1 } /BattleResult_ILBattleMultiResultUI-window.png/ { exit !ended }' \
  "$work/lobby.out" || fail "the result window came before the battle ended"
# Continue shows a second after the window does.
sleep 1.5
# The result window's continue, at the bottom middle; an award's window may follow, its button there too.
click 480 460
halls() { grep -c "stage AppEnterHall" "$work/lobby.out" || true; }
for _ in $(seq 100); do
  [ "$(halls)" -ge 2 ] && break
  if grep -q "BattleResult_ILBattleRewardUI-window.png" "$work/lobby.out"; then
    sleep 1
    click 480 460
    break
  fi
  sleep 0.1
done
for _ in $(seq 100); do
  [ "$(halls)" -ge 2 ] && break
  sleep 0.1
done
[ "$(halls)" -ge 2 ] || fail "continue did not lead back to the hall: $(tail -3 "$work/lobby.out")"
[ "$(count "SELECT COUNT(*) FROM battle_results")" = 1 ] || fail "the store holds no result of the battle"
[ "$(count "SELECT COUNT(*) FROM battle_starts WHERE reported = 1")" = 1 ] || fail "the battle's start is not reported"
kill -TERM "$lobby"
wait "$lobby" || fail "the run ended with $?: $(tail -3 "$work/lobby.out")"
lobby=""
cp "$work/lobby.out" "$work/first.out"

# A second match whose window closes in the battle (SDL turns the terminate signal into the close):
# the run ends cleanly and the server is told nothing of it.
start_lobby left
wait_for "drakmoor run: the battle starts" 40
sleep 0.5
kill -TERM "$lobby"
set +e
wait "$lobby"
code=$?
set -e
lobby=""
[ "$code" -eq 0 ] || fail "closing the window in the battle ended the run with $code: $(tail -3 "$work/lobby.out")"
grep -q "window closed after" "$work/lobby.out" || fail "closing the window in the battle did not end the run"
grep -q "the player left the battle" "$work/data/drakmoor-run.log" || fail "the battle was not left"
grep -q " 0 input frames from the player" "$work/lobby.out" || fail "input reached the hero with no key held: $(grep "the hero moved" "$work/lobby.out")"
[ "$(count "SELECT COUNT(*) FROM battle_results")" = 1 ] || fail "the left battle reached the store"
[ "$(count "SELECT COUNT(*) FROM battle_starts WHERE reported = 1")" = 1 ] || fail "the left battle was reported"

# A third match, its window closed on the result window: the ended battle is let go of, the run ends
# cleanly and the result is reported.
start_lobby closed-on-result
wait_for "BattleResult_ILBattleMultiResultUI-window.png" 60
kill -TERM "$lobby"
set +e
wait "$lobby"
code=$?
set -e
lobby=""
[ "$code" -eq 0 ] || fail "closing the window on the result window ended the run with $code: $(tail -3 "$work/lobby.out")"
grep -q "the client shuts down over the ended battle" "$work/data/drakmoor-run.log" ||
  fail "the battle under the result window was not let go of"
[ "$(count "SELECT COUNT(*) FROM battle_results")" = 2 ] || fail "the battle closed on its result is not in the store"

# quit_from_pause NAME SCRIPT: into the battle, the pause key, Quit match and OK; back in the hall, whose
# Heroes button opens the hero window.
quit_from_pause() {
  start_lobby "$1" "$2"
  wait_for "drakmoor run: the battle starts" 40
  sleep 0.5
  window=$(find_window)
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --window "$window" Escape
  wait_for "drakmoor run: paused" 10
  sleep 0.5
  click 480 395
  sleep 1
  click 570 369
  for _ in $(seq 200); do
    [ "$(halls)" -ge 2 ] && break
    sleep 0.1
  done
  [ "$(halls)" -ge 2 ] || fail "$1: leaving from the pause dialog did not lead back to the hall: $(tail -3 "$work/lobby.out")"
  grep -q "ILBattleState: the battle scene is unloaded" "$work/data/drakmoor-run.log" ||
    fail "$1: leaving from the pause dialog did not unload the battle scene"
  ! grep -q "Loading/ILLoadingUI is shown without a controller" "$work/data/drakmoor-run.log" ||
    fail "$1: the battle's loading window was opened without its controller"
  # The battle's templates are built where they can be (a chapter's monsters are pooled before it).
  ! grep -q "^\[Error\] Template" "$work/data/drakmoor-run.log" ||
    fail "$1: a template failed: $(grep "^\[Error\] Template" "$work/data/drakmoor-run.log" | head -1)"
  sleep 2
  click 84 139
  wait_for "Character_ILCharacterUI-window.png" 20
  kill -TERM "$lobby"
  wait "$lobby" || fail "$1: the run ended with $?: $(tail -3 "$work/lobby.out")"
  lobby=""
}
quit_from_pause chapter-quit chapter.run
quit_from_pause match-quit match.run

# A challenge lost in the window (nobody touches the hero), tried again from its defeat window and lost
# again, then left: the level is played again in the window, with its HUD, and leaving goes to the hall.
start_lobby try-again "$(dirname "$0")/../lobby/challenge/try-again.run"
wait_for "the script ran to its end" 120
log="$work/data/drakmoor-run.log"
[ "$(grep -c "ILBattleState: the challenge level is played again" "$log")" = 1 ] ||
  fail "try again did not play the level again: $(grep "ILBattleState" "$log" | tail -3)"
[ "$(grep -c "ILBattleState: the battle ended after" "$log")" = 2 ] || fail "the level played again did not end"
[ "$(grep -c "drakmoor run: the battle starts" "$work/lobby.out")" = 2 ] ||
  fail "the level played again did not start in the window"
[ "$(halls)" = 2 ] || fail "try again or leave went the wrong way: $(grep "stage" "$work/lobby.out" | tail -3)"
grep -q "ILBattleState: the battle scene is unloaded" "$log" || fail "leaving the level played again kept its scene"
# The second attempt ran with the HUD kept from the first, its battle window open, its hero walked from
# the level's start.
python3 - "$pictures/battle-window.json" <<'PY' || fail "the level played again showed no HUD: $(head -c 300 "$pictures/battle-window.json")"
import json, sys
report = json.load(open(sys.argv[1]))
path = report["hero"]["path"]
sys.exit(0 if report["hudFrames"] > 60 and "Battle/BattleBaseUI" in report["hudWindows"] and path and path[0][0] < 30 else 1)
PY
kill -TERM "$lobby"
wait "$lobby" || fail "try-again: the run ended with $?: $(tail -3 "$work/lobby.out")"
lobby=""
echo "ok: the person's match in the lobby's window was played, reported and left; the battles quit from the pause dialog led back to the hall; a lost challenge was played again in the window"
