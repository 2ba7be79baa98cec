# Sourced by the lobby's window tests (after `set -euo pipefail`) with DRAKMOOR GAME_PEER CONTENT_PEER
# BUNDLES WORKDIR as their arguments: a virtual display and the loopback content and game servers in WORKDIR.
# Sets drakmoor, work, display, url and route; `lobby` names the run to end first; skips (77) where Xvfb,
# xdotool or python3 are missing.
drakmoor="$1"
game_peer="$2"
content_peer="$3"
bundles="$4"
work="$5"
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$work"
mkdir -p "$work/content"
ln -s "$bundles" "$work/content/Linux"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "FAIL: $*" >&2; exit 1; }

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
mkfifo "$work/content-in"
"$content_peer" "$work/content" <"$work/content-in" >"$work/content-url" 2>"$work/content.log" &
content=$!
exec 4>"$work/content-in"
"$game_peer" --port 0 --store "$work/players.db" >"$work/peer-out" 2>"$work/peer.log" &
peer=$!
lobby=""
cleanup() {
  # The run ends before its display does.
  [ -n "$lobby" ] && kill "$lobby" 2>/dev/null && wait "$lobby" 2>/dev/null || true
  exec 4>&- 2>/dev/null || true
  kill "$peer" "$content" "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
url="" route=""
for _ in $(seq 100); do
  url=$(head -n1 "$work/content-url" 2>/dev/null || true)
  route=$(sed -n 's/^route //p' "$work/peer-out" 2>/dev/null || true)
  [ -s "$work/display" ] && [ -n "$url" ] && [ -n "$route" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
[ -n "$url" ] && [ -n "$route" ] || fail "the servers did not start"
display=":$(head -1 "$work/display")"
