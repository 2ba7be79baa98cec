#!/usr/bin/env bash
# play_repeat_window_test.sh DRAKMOOR WORKDIR: `drakmoor play` with one seed and no input, three times at
# once in windows of different sizes under Xvfb (so their frames come at different times and counts),
# gives one world hash: the window's frame timing does not reach the battle.
set -euo pipefail
drakmoor="$1"
work="$2"
for tool in Xvfb python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "FAIL: $*" >&2; exit 1; }

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
games=()
cleanup() {
  for g in "${games[@]}"; do kill "$g" 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"

sizes=(1280x720 640x360 320x240)
for i in 0 1 2; do
  SDL_AUDIODRIVER=dummy "$drakmoor" play --data "$work/data$i" --steps 450 \
    --size "${sizes[$i]}" --report "$work/r$i.json" >"$work/play$i.out" 2>&1 &
  games+=($!)
done
for i in 0 1 2; do
  set +e
  wait "${games[$i]}"
  code=$?
  set -e
  [ "$code" -eq 0 ] || fail "run $i (${sizes[$i]}) ended with $code: $(tail -3 "$work/play$i.out")"
done
games=()

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
runs = [json.load(open(f"{work}/r{i}.json")) for i in range(3)]
hashes = {r["hash"] for r in runs}
frames = [r["framesDrawn"] for r in runs]
if any(r["steps"] != 450 for r in runs):
    sys.exit("FAIL: the runs stopped at %s steps" % [r["steps"] for r in runs])
if len(hashes) != 1:
    sys.exit("FAIL: one seed without input gave %d hashes %s (frames drawn %s)" % (len(hashes), hashes, frames))
print("ok: hash %s in three runs (frames drawn %s)" % (hashes.pop(), frames))
PY
echo "PlayRepeatWindow passed"
