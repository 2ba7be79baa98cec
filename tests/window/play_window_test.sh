#!/usr/bin/env bash
# play_window_test.sh DRAKMOOR WORKDIR: plays a windowed match under Xvfb with SDL's dummy audio, steers
# the hero with keys sent by xdotool, and checks the run's report, its screenshot and the bad cases
# (no display, no sound device, a 1 x 1 window, a hidden window).
set -euo pipefail
drakmoor="$1"
work="$2"
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work"
# The display's and the desktop bus's libraries keep allocations past the exit that a sanitizer build's
# leak check cannot tell from the client's (SDL loads and unloads them itself); the address checks stay.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The server picks a free display and says which.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
display=":$(head -1 "$work/display")"
play=("$drakmoor" play --data "$work/data" --bots 0 --seed 3)

# No display: a clear message and exit code 1, nothing else.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "${play[@]}" --steps 5 >"$work/nodisplay.out" 2>&1
code=$?
set -e
[ "$code" -eq 1 ] || fail "without a display the exit code is $code, not 1"
grep -q "no display" "$work/nodisplay.out" || fail "without a display nothing says so: $(tail -3 "$work/nodisplay.out")"

# No sound device: the match plays without sound, and says so.
DISPLAY="$display" SDL_AUDIODRIVER=dm-no-such-driver "${play[@]}" --steps 10 --size 64x48 \
  --report "$work/nosound.json" >"$work/nosound.out" 2>&1 || fail "without a sound device the match failed"
grep -q "playing without sound" "$work/nosound.out" || fail "without a sound device nothing says so"

# The match itself: right, then up, a click, a 1 x 1 window and a hidden one, then the window closes. A
# display too loaded to take one more client is told as "no display" at once: then the match is started
# again, up to three times.
export DISPLAY="$display"
for attempt in 1 2 3; do
  SDL_AUDIODRIVER=dummy "${play[@]}" --size 960x540 --report "$work/report.json" \
    --screenshot "$work/shot.png" >"$work/play.out" 2>&1 &
  game=$!
  for _ in $(seq 30); do
    kill -0 "$game" 2>/dev/null || break
    grep -q "the battle starts" "$work/play.out" && break
    sleep 0.1
  done
  kill -0 "$game" 2>/dev/null || ! grep -q "no display" "$work/play.out" || {
    echo "attempt $attempt: $(grep "no display" "$work/play.out")" >>"$work/attempts.log"
    game=""
    continue
  }
  break
done
# The window as shown now. SDL may map a first window and replace it while it sets the window up, and a
# loaded machine is slow to map it, so it is looked up again whenever a command finds it gone; a hidden
# window is found among all of the program's.
find_window() {
  local w="" tries="${1:-100}" i=0
  for _ in $(seq "$tries"); do
    w=$(xdotool search --onlyvisible --name "^drakmoor" 2>/dev/null | tail -1 || true)
    [ -n "$w" ] || w=$(xdotool search --name "^drakmoor" 2>/dev/null | tail -1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$game" 2>/dev/null || return 1
    # What the display holds now and then, for a failure that the run's own output does not explain.
    [ $((i++ % 50)) -eq 49 ] && { echo "$(date +%T) $(xdotool search --name "." 2>&1 | wc -l) named windows," \
      "ours: $(xdotool search --name "^drakmoor" 2>&1 | tr '\n' ' ')" >>"$work/windows.log"; }
    sleep 0.1
  done
  return 1
}
# xdotool on the window (WIN among the arguments); an X error (the window replaced or not yet there)
# looks the window up again and tries again.
x() {
  local a args
  for _ in 1 2 3 4 5; do
    args=()
    for a in "$@"; do
      if [ "$a" = WIN ]; then args+=("$window"); else args+=("$a"); fi
    done
    xdotool "${args[@]}" 2>>"$work/xdotool.log" && return 0
    sleep 0.3
    window=$(find_window) || fail "the window went away: $(tail -3 "$work/play.out")"
  done
  fail "xdotool $* kept failing: $(tail -2 "$work/xdotool.log")"
}
window=$(find_window 600) || fail "no window appeared on $display: $(tail -3 "$work/play.out"); the display held: $(tail -5 "$work/windows.log" 2>/dev/null | tr '\n' ' ')"
# The keys count once the arena's count-down is over.
for _ in $(seq 600); do
  grep -q "the battle starts" "$work/play.out" && break
  kill -0 "$game" 2>/dev/null || fail "the match ended early: $(tail -3 "$work/play.out")"
  sleep 0.1
done
grep -q "the battle starts" "$work/play.out" || fail "the battle did not start: $(tail -3 "$work/play.out")"
sleep 0.3
window=$(find_window) || fail "the window went away: $(tail -3 "$work/play.out")"
x keydown --window WIN d; sleep 1.2; x keyup --window WIN d
sleep 0.3
x keydown --window WIN w; sleep 1.2; x keyup --window WIN w
x mousemove --window WIN 200 200 click --window WIN 1
# The pause key opens the pause dialog and holds the battle; the dialog's Resume button, clicked, plays
# on, and so does the pause key again.
x key --window WIN Escape; sleep 0.8
if command -v import >/dev/null; then
  import -window "$window" "$work/paused.png" 2>/dev/null || true
fi
x mousemove --window WIN 480 194 click --window WIN 1; sleep 0.5
grep -c "resumed" "$work/play.out" | grep -qx 1 || fail "a click on Resume did not resume the battle"
# A press on the row of collected powerups at the bottom opens their details; the dialog's cross closes it.
x mousemove --window WIN 480 505 click --window WIN 1; sleep 0.8
x mousemove --window WIN 704 55 click --window WIN 1; sleep 0.3
x key --window WIN Escape; sleep 0.5
x key --window WIN Escape; sleep 0.5
x windowsize WIN 1 1; sleep 0.5
x windowsize WIN 960 540; sleep 0.5
x windowunmap WIN; sleep 1
x windowmap WIN; sleep 1
if command -v import >/dev/null; then
  import -window "$window" "$work/import.png" 2>/dev/null || true
fi
# SDL turns the terminate signal into the window's close.
kill -TERM "$game"
set +e
wait "$game"
code=$?
set -e
game=""
[ "$code" -eq 0 ] || fail "the match ended with $code: $(tail -5 "$work/play.out")"
grep -q "left the match" "$work/play.out" || fail "closing the window did not leave the match"
grep -q "seed 3, 1 hero," "$work/play.out" || fail "the match's heroes are not counted in words: $(head -3 "$work/play.out")"
[ "$(grep -c "resumed" "$work/play.out")" -eq 2 ] || fail "the pause key did not resume the battle"

python3 - "$work" <<'PY'
import json, struct, sys, zlib
work = sys.argv[1]
r = json.load(open(f"{work}/report.json"))
quiet = json.load(open(f"{work}/nosound.json"))
def check(ok, why):
    if not ok:
        sys.exit("FAIL: " + why)
check(quiet["sound"]["device"] is False, "the run without a sound device claims one")
check(r["left"] and not r["ended"], "the close did not count as leaving")
check(r["result"]["event"] == "BATTLE_RESUTLE_PVP_QUIT_EVENT", "no quit result: %s" % r["result"]["event"])
check(r["framesDrawn"] > 60, "only %d frames drawn" % r["framesDrawn"])
check(r["inputFramesRecorded"] > 10, "only %d input frames" % r["inputFramesRecorded"])
check(r["pointerEvents"] > 0, "no pointer reached the UI")
check(r["holds"] >= 2, "pausing and hiding the window held the battle %d times" % r["holds"])
check(r["pauses"] == 2, "the pause key paused the battle %d times, not twice" % r["pauses"])
check(r["hudFrames"] > 60, "the HUD ran only %d frames" % r["hudFrames"])
check("Battle/SkillDetailUI" in r["windowsShown"], "a press on the collected powerups showed no details: %s"
      % r["windowsShown"])
check(r["sound"]["device"] and r["sound"]["started"] > 0, "no sound was started")
path = {int(s): (x, y) for s, x, y in r["hero"]["path"]}
def moved(direction):
    steps = sorted({i["step"] for i in r["inputs"] if i["move"] == direction})
    check(len(steps) >= 5, "only %d steps pressed %s" % (len(steps), direction))
    dx = dy = 0.0
    for s in steps:
        if s in path and s - 1 in path:
            ax, ay = path[s - 1]
            bx, by = path[s]
            if abs(bx - ax) + abs(by - ay) < 2.0:  # a teleporter's jump is no walk
                dx += bx - ax
                dy += by - ay
    return dx, dy
dx, dy = moved([10000, 0])
check(dx > 0.3 and abs(dy) < dx / 2, "D moved the hero by (%.2f, %.2f), not right" % (dx, dy))
dx, dy = moved([0, 10000])
check(dy > 0.3 and abs(dx) < dy / 2, "W moved the hero by (%.2f, %.2f), not up" % (dx, dy))

# The screenshot is the battle: a 960 x 540 PNG of many colours, not one.
data = open(f"{work}/shot.png", "rb").read()
check(data[:8] == b"\x89PNG\r\n\x1a\n", "the screenshot is no PNG")
w, h = struct.unpack(">II", data[16:24])
check((w, h) == (960, 540), "the screenshot is %dx%d" % (w, h))
pos, idat = 8, b""
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"IDAT":
        idat += data[pos + 8:pos + 8 + n]
    pos += 12 + n
raw = zlib.decompress(idat)
colours = {raw[i:i + 3] for i in range(1, len(raw) - 3, 4 * 7)}
check(len(colours) > 4, "the screenshot has %d colours" % len(colours))
print("ok: %d frames, %d input frames, %d pointer events, sound %s"
      % (r["framesDrawn"], r["inputFramesRecorded"], r["pointerEvents"], r["sound"]["driver"]))
PY
if [ -s "$work/import.png" ] && command -v identify >/dev/null; then
  colours=$(identify -format "%k" "$work/import.png")
  [ "$colours" -gt 4 ] || fail "the window as the display shows it has $colours colours"
fi

# A window the display destroys under the client, and Ctrl-C, are a quit: `play` writes its report and
# exits with its own code, `run --window` shuts down without a signal; each within a few seconds.
wait_for() {  # wait_for PID FILE TEXT: until FILE says TEXT or PID ended, 15 s at most
  for _ in $(seq 150); do
    kill -0 "$1" 2>/dev/null || return 0
    grep -q "$3" "$2" && return 0
    sleep 0.1
  done
}
ends_within() {  # ends_within PID SECONDS: its exit status in $code, or fails past the time
  for _ in $(seq $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || { set +e; wait "$1"; code=$?; set -e; return 0; }
    sleep 0.1
  done
  fail "still running $2 s after the quit ($quit)"
}
quit_after() {  # quit_after PID FILE TEXT: once FILE says TEXT, the window is destroyed or Ctrl-C sent
  wait_for "$1" "$2" "$3"
  sleep 1
  if [ "$quit" = windowclose ]; then
    timeout 10 xdotool search --sync --onlyvisible --name . windowclose || true
  else
    kill -INT "$1"
  fi
  ends_within "$1" 5
}
for quit in windowclose interrupt; do
  rm -f "$work/quit.json"
  SDL_AUDIODRIVER=dummy "${play[@]}" --size 640x360 --steps 4500 --report "$work/quit.json" \
    >"$work/quit-play.out" 2>&1 &
  game=$!
  quit_after "$game" "$work/quit-play.out" "the battle starts"
  game=""
  [ "$code" -eq 0 ] || fail "play ended with $code after $quit: $(tail -3 "$work/quit-play.out")"
  [ -s "$work/quit.json" ] || fail "play wrote no report after $quit"

  SDL_AUDIODRIVER=dummy "$drakmoor" run --window --data "$work/run-data" >"$work/quit-run.out" 2>&1 &
  game=$!
  quit_after "$game" "$work/quit-run.out" "close it to leave"
  game=""
  [ "$code" -lt 128 ] || fail "run --window ended by signal ($code) after $quit: $(tail -3 "$work/quit-run.out")"
done
echo "PlayWindow passed"
