#!/usr/bin/env bash
# shellcheck disable=SC2317 # the functions run through road(), which shellcheck cannot follow
# tools/coverage/roads.sh [--no-suite]: what the client's own runs reach. Builds the coverage preset (the
# release code at -O1 with gcc's --coverage), runs every road a user has against the client's loopback
# servers (each battle mode, the sample lobby scripts, the start-up road and its update walk-through,
# the windows under Xvfb, the content and ability tools), then the test suite (not with --no-suite), and
# prints the functions reached per folder, for the roads alone and with the suite, and the files whose
# functions no road reaches. Everything it writes is under build/coverage/roads/; a road that fails is
# named at the end and makes the exit code 1 (its log says why), the table is printed all the same.
set -euo pipefail
# One group, read whole before it runs: an edit to this file during a run does not reach the run.
{
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

suite=1
case "${1:-}" in
  "") ;;
  --no-suite) suite=0 ;;
  -h|--help) sed -n '3,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "roads.sh: unknown option '$1' (--no-suite, --help)" >&2; exit 2 ;;
esac

jobs="${DM_JOBS:-$(nproc)}"
tree=build/coverage
out="$tree/roads"
dm="$tree/app/drakmoor"

# What the build needs, then what the summary and the window roads need.
./run deps
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
need=()
for p in gcovr xvfb xdotool; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

cmake --preset coverage >/dev/null
if [ "$suite" -eq 1 ]; then
  cmake --build --preset coverage -j "$jobs"
else
  cmake --build --preset coverage -j "$jobs" --target drakmoor content_tables content_bundles content_sounds \
    dm-game-peer dm-content-peer content-update/Linux/Versions.bundle
fi

# The counts start from nothing: the build's own runs of its tools are no road.
find "$tree" -name '*.gcda' -delete
rm -rf "$out"
mkdir -p "$out/logs" "$out/pictures" "$out/scratch"
# A target renamed or removed since an earlier build leaves its objects' notes behind; gcovr would merge
# their old function lines with the live ones and stop. Only the notes of the current build's objects stay.
ninja -C "$tree" -t targets all | sed 's/: .*//' | grep '\.o$' | sort >"$out/scratch/objects"
find "$tree" -name '*.gcno' | sed "s|^$tree/||; s|\.gcno\$|.o|" | sort | comm -23 - "$out/scratch/objects" |
  while IFS= read -r stale; do rm -f "$tree/${stale%.o}.gcno"; done
scratch=$(realpath "$out/scratch")
export SDL_AUDIODRIVER=dummy
# The loopback servers link the client's libraries: their counts are written under this folder instead,
# so the table counts the client alone.
export DM_PEER_GCOV_PREFIX="$scratch/peer-gcov"
peer() { GCOV_PREFIX="$DM_PEER_GCOV_PREFIX" "$@"; }

failed=()
# road NAME COMMAND...: one road, its output in logs/NAME.log.
road() {
  local name="$1" rc=0 start=$SECONDS
  shift
  "$@" >"$out/logs/$name.log" 2>&1 </dev/null || rc=$?
  if [ "$rc" -eq 0 ]; then
    echo "road $name: ok ($((SECONDS - start)) s)"
  else
    echo "road $name: FAILED with exit code $rc ($out/logs/$name.log)"
    failed+=("$name")
  fi
}

# Every battle mode, the PvP modes in teams too, and the options that change what is drawn or written.
battle=("$dm" battle --data "$scratch/battle")
for mode in KingOfTheHill LootExp Tutorial Breakthrough BreakthroughTutorial Challenge HeroTrial TreasureZone; do
  road "battle-$mode" "${battle[@]}" --match "$mode"
done
road battle-KingOfTheHill-team "${battle[@]}" --match KingOfTheHill --team
road battle-LootExp-team "${battle[@]}" --match LootExp --team --seed 3
road battle-KingOfTheHill-hard-bots "${battle[@]}" --match KingOfTheHill --bots 15 --difficulty 4 --seed 11
road battle-Breakthrough-hard "${battle[@]}" --match Breakthrough --hard
road battle-Breakthrough-refuse-revive "${battle[@]}" --match Breakthrough --refuse-revive
road battle-Challenge-stand-ins "${battle[@]}" --match Challenge --stand-ins
for mode in KingOfTheHill LootExp Tutorial Breakthrough Challenge TreasureZone; do
  road "battle-png-$mode" "${battle[@]}" --match "$mode" --png "$out/pictures/battle-$mode" --every 45 \
    --analytics "$scratch/battle-$mode.jsonl"
done
road battle-png-debug-shapes "${battle[@]}" --match KingOfTheHill --png "$out/pictures/battle-shapes" --every 90 \
  --debug-shapes
road battle-png-no-hud "${battle[@]}" --match LootExp --png "$out/pictures/battle-no-hud" --every 90 --no-hud
# Powerups whose shots the seeds above never draw, pictured so that their views are drawn too: the chain
# that jumps from a struck hero (KingOfTheHill seed 2), the doppelganger's bullets (seed 4) and the
# potshoot ultimate's simple discs (LootExp seed 9). A change that moves the golden hashes may move
# these draws too: the table then shows the files unreached again.
road battle-png-chain "${battle[@]}" --match KingOfTheHill --seed 2 --png "$out/pictures/battle-chain" --every 60
road battle-png-bullets "${battle[@]}" --match KingOfTheHill --seed 4 --png "$out/pictures/battle-bullets" --every 60
road battle-png-simple-disc "${battle[@]}" --match LootExp --seed 9 --png "$out/pictures/battle-simple-disc" \
  --every 60
# The first chapter's question answered by its second answer (Breakthrough seed 2), which leads on to
# the encounter's dialog, pictured.
road battle-png-encounter "${battle[@]}" --match Breakthrough --seed 2 --png "$out/pictures/battle-encounter" \
  --every 45
# The sample line-ups of content/matches, each as docs/battle-content.md runs it (the explosive disc's
# explosion: KingOfTheHill seed 4), pictured.
for lineup in content/matches/*.json; do
  name=$(basename "$lineup" .json)
  road "battle-lineup-$name" "${battle[@]}" --match "${name%%-*}" --seed 4 --participants "$lineup" \
    --png "$out/pictures/battle-$name" --every 60
done
# The sample input scripts of content/inputs, as docs/battle-content.md runs them: the hero walked into
# the revive offer and the tutorial's safety tip.
for script in content/inputs/*.json; do
  name=$(basename "$script" .json)
  road "battle-input-$name" "${battle[@]}" --match "${name%%-*}" --seed 3 --input "$script" --steps 6000 --ui content/ui
done
cat >"$scratch/input.json" <<'EOF'
{
  "hero": 1,
  "frames": [
    {"step": 0, "move": [1, 0]},
    {"step": 20, "move": [0, 1], "throw": [0, 1], "throwPress": true},
    {"step": 40, "attack": true},
    {"step": 60, "move": [0, 0], "dash": true},
    {"step": 80, "ultimatePress": true, "ultimate": [0, 3000]}
  ]
}
EOF
road battle-input-trace "${battle[@]}" --match KingOfTheHill --input "$scratch/input.json" --steps 200 --trace --verbose

# The start-up road headless, then the update walk-through against the loopback content server: the
# update downloaded, found current, downloaded on a phone network once the loading window's question is
# answered, and the installed update used with no server.
road run-startup "$dm" run --data "$scratch/run-plain" --analytics "$scratch/run-plain.jsonl"
road run-no-network "$dm" run --data "$scratch/run-offline" --network none
update_walk() {
  local data="$scratch/run-update" url="" pid rc=0
  mkfifo "$scratch/update-in"
  peer "$tree/tests/peers/content/dm-content-peer" "$tree/content-update" <"$scratch/update-in" \
    >"$scratch/update-url" 2>"$scratch/update-peer.log" &
  pid=$!
  exec 5>"$scratch/update-in"
  for _ in $(seq 100); do
    url=$(head -n1 "$scratch/update-url" 2>/dev/null || true)
    [ -n "$url" ] && break
    sleep 0.1
  done
  if [ -n "$url" ]; then
    "$dm" run --data "$data" --update-url "$url" && "$dm" run --data "$data" --update-url "$url" &&
      "$dm" run --data "$scratch/run-carrier" --update-url "$url" --network carrier || rc=$?
  else
    echo "the content server did not start: $(cat "$scratch/update-peer.log")"
    rc=1
  fi
  exec 5>&-
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ "$rc" -eq 0 ] || return "$rc"
  "$dm" run --data "$data" --update-url "$url"
}
road run-update-walk update_walk
# A content folder without its channel configuration: the start-up error board, pictured; exit code 1.
broken_content() {
  local c="$scratch/broken-content" part rc=0
  mkdir -p "$c"
  for part in Bundles Cfgs Resources Sounds; do ln -sfn "$(realpath "$tree/content/$part")" "$c/$part"; done
  "$dm" run --data "$scratch/run-broken" --content "$c" --png "$out/pictures/run-broken-content" || rc=$?
  [ "$rc" -eq 1 ]
}
road run-broken-content broken_content

# Every sample lobby script, as its first lines say to run it, with a picture of each window it shows.
while IFS= read -r script; do
  name=$(basename "$script" .run)
  # shellcheck disable=SC2016 # the backquotes are the text looked for
  command=$(sed -n '/^#/!q; s/^# \{0,1\}//p' "$script" | tr '\n' ' ' | grep -o '`[A-Z_=a-z ]*\./run lobby [^`]*`' |
    head -1 | tr -d '`' || true)
  # A script for another tree (the operator console's, which only a development build has) is not this
  # tree's road.
  if [[ "$command" == DM_PRESET=* ]]; then
    echo "road lobby-$name: left out (${command%% *} only)"
    continue
  fi
  options=()
  read -ra words <<<"${command#./run lobby }"
  i=0
  while [ "$i" -lt "${#words[@]}" ]; do
    case "${words[$i]}" in
      --png) i=$((i + 1)) ;;
      --script) i=$((i + 1)); options+=(--script "$script") ;;
      *) options+=("${words[$i]}") ;;
    esac
    i=$((i + 1))
  done
  [ ${#options[@]} -gt 0 ] || options=(--skip-guide --script "$script")
  # A script played in the window waits there for the player to close it: the window roads below play it.
  if [[ " ${options[*]} " == *" --window "* ]]; then
    echo "road lobby-$name: left out (played in the window by the window roads)"
    continue
  fi
  road "lobby-$name" env DM_PRESET=coverage DM_JOBS="$jobs" ./run lobby "${options[@]}" --png "$out/pictures/lobby-$name"
done < <(find tests/lobby -name '*.run' | sort)

# A window whose panel the content lacks: the core's message box says so, pictured; the script stops
# there with exit code 1.
missing_window() {
  local rc=0
  printf 'open Missing/ILNoSuchUI\n' >"$scratch/missing-window.run"
  env DM_PRESET=coverage DM_JOBS="$jobs" ./run lobby --skip-guide --script "$scratch/missing-window.run" \
    --png "$out/pictures/lobby-missing-window" || rc=$?
  [ "$rc" -eq 1 ] && find "$out/pictures/lobby-missing-window" -name '*Common_MessageBoxUI.png' | grep -q .
}
road lobby-missing-window missing_window

# The log-in refused for maintenance (the peer's fault script tests/lobby/notice/maintenance.json): the
# maintenance notice with its time, pictured; the walk to the hall stops there with exit code 1.
maintenance() {
  local rc=0
  env DM_PRESET=coverage DM_JOBS="$jobs" ./run lobby --skip-guide --faults tests/lobby/notice/maintenance.json \
    --png "$out/pictures/lobby-maintenance" || rc=$?
  [ "$rc" -eq 1 ] && find "$out/pictures/lobby-maintenance" -name '*Notice_ILNoticeMaintenanceUI.png' | grep -q .
}
road lobby-maintenance maintenance

# A log-in road the server stops (tests/lobby/login/road-stopped.json refuses the server time): the box
# with the code, retry and the way back, pictured; the walk to the hall stops there with exit code 1.
road_stopped() {
  local rc=0
  env DM_PRESET=coverage DM_JOBS="$jobs" ./run lobby --skip-guide --faults tests/lobby/login/road-stopped.json \
    --png "$out/pictures/lobby-road-stopped" || rc=$?
  [ "$rc" -eq 1 ] && find "$out/pictures/lobby-road-stopped" -name '*Common_ILMessageBoxUI.png' | grep -q .
}
road lobby-road-stopped road_stopped

# The windows under a virtual display, driven with xdotool as a person would: the match in a window, the
# lobby's novice guide, and a battle from the hall (the window tests' own scripts, on this tree).
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  # The window tests start the servers they are given: these start them with the servers' own prefix.
  for server in game/dm-game-peer content/dm-content-peer; do
    printf '#!/bin/sh\nGCOV_PREFIX="%s" exec "%s" "$@"\n' "$DM_PEER_GCOV_PREFIX" "$(realpath "$tree/tests/peers/$server")" \
      >"$scratch/${server#*/}"
    chmod +x "$scratch/${server#*/}"
  done
  servers=("$scratch/dm-game-peer" "$scratch/dm-content-peer" "$tree/content/Bundles")
  road window-play bash tests/window/play_window_test.sh "$dm" "$scratch/window-play"
  road window-lobby bash tests/window/lobby_window_test.sh "$dm" "${servers[@]}" "$scratch/window-lobby"
  road window-lobby-battle bash tests/window/lobby_battle_window_test.sh "$dm" "${servers[@]}" \
    "$scratch/window-lobby-battle"
else
  echo "roads.sh: no Xvfb or xdotool: the window roads are left out"
fi

# The other subcommands on the sample content.
road engine-demo "$dm" engine-demo --frames 8
panels() {
  local panel n=0
  while IFS= read -r panel; do
    n=$((n + 1))
    "$dm" ui-preview "$panel" --png "$out/pictures/panel-$n.png" >/dev/null || echo "ui-preview failed: $panel"
  done < <(find content/ui -name '*.json' -not -path '*/Atlases/*' -not -path '*/Terms/*' | sort)
}
road ui-preview-panels panels
levels() {
  local level
  for level in content/levels/*.json; do "$dm" level-dump "$level" || return 1; done
}
road level-dump levels
cat >"$scratch/scene.json" <<'EOF'
{"steps": 30, "layers": {"Obstacle": 8, "Actor": 9}, "ignoreLayerCollisions": [["Actor", "Actor"]],
 "bodies": [{"name": "wall", "colliders": [{"shape": "box", "size": [4, 1], "layer": "Obstacle"},
                                           {"shape": "chain", "points": [[-3, 0], [3, 0], [3, 3]], "layer": 8}]},
            {"name": "hero", "type": "kinematic", "position": [0, 2], "velocity": [0, -1],
             "colliders": [{"shape": "circle", "radius": 0.5, "layer": "Actor", "tag": "Player"}]},
            {"name": "rock", "type": "dynamic", "position": [1, 2],
             "colliders": [{"shape": "polygon", "points": [[0, 0], [1, 0], [0, 1]], "layer": 9, "trigger": true}]}]}
EOF
road physics-dump "$dm" physics-dump "$scratch/scene.json" --steps 30
msgs() {
  "$dm" msg-dump --id 1 --hex "08 41 10 02 18 A3 02 22 02 61 62" &&
    "$dm" msg-dump --id 1 --encode '{"opcode":65,"requestId":2,"messageType":291}'
}
road msg-dump msgs
tools() {
  local t="$scratch/tools"
  mkdir -p "$t"
  "$dm" content tables --out "$t/tables"
  "$dm" content dump "$t/tables/Cfgs/totalm" --table Hero --list >/dev/null
  "$dm" content validate "$t/tables/Cfgs/totalm"
  "$dm" content validate "$t/tables/Cfgs/total" --store lobby
  "$dm" content pack content "$t/pack/Bundles" --resources "$t/pack/Resources"
  "$dm" content verify "$t/pack/Bundles"
  "$dm" content gameconfig content/config/gameconfig.json "$t/gameconfig"
  local abilities=content/assets/HotfixRes/TextAsset/AbilitySystem
  "$dm" ability check "$abilities"
  "$dm" ability list "$abilities" >/dev/null
  "$dm" ability roundtrip "$abilities" --check
  local first
  first=$(find "$abilities" -name "*.bytes" | sort | head -1)
  "$dm" ability tree "$first" >/dev/null
  "$dm" ability mirror "$first" >/dev/null
  "$dm" ability mirror "$first" --to-data >/dev/null
  "$dm" ability preview "$first" >/dev/null
  "$dm" ability gen-mirrors "$t/mirrors" >/dev/null
  "$dm" ability roundtrip "$first" --out "$t/roundtrip.txt"
  "$dm" ability new "$t/probe.bytes"
  "$dm" ability add modifier "$t/probe.bytes" modifier_probe
  "$dm" ability add event "$t/probe.bytes" OnSpellStart
  "$dm" ability add action "$t/probe.bytes" Damage --event OnSpellStart
  "$dm" ability add event "$t/probe.bytes" OnCreated --modifier modifier_probe
  "$dm" ability remove action "$t/probe.bytes" 0 --event OnSpellStart
  "$dm" ability remove modifier "$t/probe.bytes" modifier_probe
  "$dm" ability remove event "$t/probe.bytes" OnSpellStart
}
road content-and-ability-tools tools

summary() {
  local name="$1"
  shift
  # Only the client's own objects (test binaries' copies of its inline code are not the client); the
  # headers' copies in the build tree count as their sources (table.py).
  gcovr --root . --object-directory "$tree" -j "$jobs" --exclude-directories "$tree/tests" \
    --filter '(app|assets|battle|core|engine|lobby|net|platform|protocol|tables|ui)/' \
    --exclude '(tests|bench|fuzz|tools)/' --gcov-ignore-parse-errors \
    --json "$out/$name.json" "$@" >/dev/null
}
summary roads
if [ "$suite" -eq 1 ]; then
  # The window tests need a display of their own; the suite runs with the roads' counts kept.
  ctest --preset coverage -j "$jobs" >"$out/logs/suite.log" 2>&1 || failed+=(suite)
  tail -n 3 "$out/logs/suite.log"
  summary suite
  python3 tools/coverage/table.py "$out/roads.json" "$out/suite.json" | tee "$out/table.md"
else
  python3 tools/coverage/table.py "$out/roads.json" | tee "$out/table.md"
fi
echo "roads.sh: at $(git rev-parse --short HEAD); the table is in $out/table.md"
if [ ${#failed[@]} -gt 0 ]; then
  echo "roads.sh: failed: ${failed[*]}" >&2
  exit 1
fi
exit 0
}
