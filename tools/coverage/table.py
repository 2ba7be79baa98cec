#!/usr/bin/env python3
"""table.py ROADS.json [SUITE.json]: the coverage table of tools/coverage/roads.sh from gcovr's JSON
reports (--json), as Markdown: functions and lines reached per top folder and per second-level folder of battle,
lobby and ui, then the files of three or more functions that nothing reaches, the phone-only code and
the battle that only a server drives marked as such."""

import json
import os
import re
import sys
from collections import defaultdict

# Code that runs only on a phone, or in a battle that a server steps, or that nothing calls yet: no
# desktop road reaches it.
EXCEPTIONS = {
    "phone-only": (
        "platform/core/phone/",
        "platform/core/JavaBridge.",
        "platform/core/NativeBridge.",
        "platform/core/NativeMessages.",
        "platform/channels/AppleStore",
        "platform/channels/GooglePlay",
        "platform/ads/IronSource",
        "platform/social/",
        # The Google billing bridge, the receipts the two store channels post, the pieces both store
        # channels share, the Firebase and attribution SDKs they start, and the Apple sign-in.
        "platform/channels/BillingPay.",
        "platform/channels/ReceiptVerification.",
        "platform/channels/StoreChannels.",
        "platform/analytics/FirebaseMgr.",
        "platform/analytics/AdjustMgr.",
        # Real-money orders: the default channel has no goods, so only a store channel makes one.
        "platform/analytics/LogPayMentEvent.",
        "platform/core/AppleSignIn.",
    ),
    "server-driven battle": (
        "battle/world/GamePlayNetwork.",
        "battle/world/BattleMsg.",
        "battle/entity/BattleProtoExt.",
        "net/kcp/",
        "net/buffer/KcpByteBuffer.",
        "net/connection/GamePlayNetManager.",
        # The record conversions the battle messages use.
        "protocol/battle/ProtoExt.",
    ),
    # The float geometry and the unseeded random picks that the battle's users draw from its fixed-point
    # maths and its seeded source instead (the battle is deterministic); the lobby's simulated matching
    # keeps a generator of its own that a test can seed.
    "deterministic form serves": (
        "core/util/MathTool.",
        "core/util/RandomHelper.",
    ),
    # The layer numbers by name: each battle looks them up in its own physics world (two battles may
    # run at once), so nothing reads the process-wide table.
    "per-world form serves": ("core/util/LayerConst.",),
    "not in the content": (
        # A level's baked path graph: every sample arena is scanned at set-up, as reading a bake costs a
        # start-up more than the scan does.
        "engine/nav/NavGraphFile.",
        # The texture scroll, the texture tiling and the bounds marker run only from scene data that
        # carries them; the arenas' floors and walls are painted, not textured scene objects.
        "battle/view/util/TextureUtilities.",
    ),
    # The generic effect player: ready for record kinds of their own, which nothing plays yet.
    "no player yet": ("ui/effects/SubPlayer.",),
    # Services the game offers and never uses itself: the script registry of level scripts (no level
    # registers one), the disc component (nothing attaches it) and the group runner (nothing makes one).
    "nothing calls it": (
        "battle/objects/ScriptManager.",
        "battle/player/DiscComp.",
        "battle/ability/AbilityGroupRunner.",
        # The quad builders for a UI graphic that fills its own mesh: no graphic of the client draws one.
        "ui/render/QuadUtils.",
        # The lobby's registry of local data fixes (nothing registers one) and its plain reward cell and
        # hero-piece cell (no window shows either).
        "lobby/base/define/LocalTableDefine.",
        "lobby/base/widgets/ILRewardView.",
        # The single-player result window: no battle's end the lobby plays opens it.
        "lobby/result/ILBattleSingleResultUI.",
        # The log recorder nothing arms, and the file toolbox whose one caller is that recorder.
        "core/log/SaveLog.",
        "core/storage/FileHelper.",
        # The per-type JSON records, the tool-side byte arrays, the scene base no scene derives from,
        # the pooled countdown record, the frame-time ticker, HMAC and the framing marker: no caller.
        "core/storage/DataManager.",
        "core/storage/ByteReadArray.",
        "core/storage/ByteWriteArray.",
        "core/flow/BaseScene.",
        "core/time/TimeItemInfo.",
        "core/time/TimerTicker.",
        "core/crypto/SHA.",
        "core/crypto/SimpleEncryptor.",
        # Load cookies nothing makes, and the destroy and recycle helpers (the client's materials are
        # owned values, so the guide mask has nothing to destroy through them).
        "assets/lookup/LoadCookie.",
        "assets/lookup/ObjectUtility.",
        # The HTTP helpers (only the phone's receipt posts use them) and the byte array of a handshake
        # no connection performs.
        "net/http/",
        "net/buffer/ByteArray.",
        # Calling a method by name: its one caller is the button-event receiver, and no window of the
        # client derives one (the gallery's sender has none above it).
        "core/util/ReflectionExt.",
        "core/util/ReflectionTable.",
        # The scene files: the battle's start, which would load "GameScene", builds the arena from its
        # level file, and windows are built from their own files.
        "engine/scene/SceneManager.",
        # The engine's triangle mesh: no scene object of the content carries a mesh filter (models and
        # effects are sprites and the blasts' own fans).
        "engine/render/Mesh.",
    ),
}
# What each file's mark stands for, in the entry itself: who would call it, and why nothing does.
REASONS = {
    "battle/player/DiscComp.": "nothing in the battle attaches it to an entity",
    "battle/ability/AbilityGroupRunner.": "nothing makes one; how a group's abilities take turns is unsettled",
    "battle/objects/ScriptManager.": "a service for level scripts, and no level registers a script object",
    "ui/effects/SubPlayer.": "no effect kind brings a record kind of its own",
    "battle/view/util/TextureUtilities.": "scene components no code calls; the arenas' floors and walls are "
                                          "painted, not textured objects, and no sample template carries one",
    "engine/scene/SceneManager.": "nothing called it when measured: the lobby's battle state now loads "
                                  "\"GameScene\"",
    "engine/nav/NavGraphFile.": "a level with a baked graph loads it; the sample arenas are scanned, as "
                                "reading a bake costs a start-up more than the scan",
    "engine/render/Mesh.": "no object of the content carries a mesh filter; the blasts draw their own fans",
    "ui/render/QuadUtils.": "no UI graphic fills its own mesh",
    "core/log/SaveLog.": "nothing subscribes it to the console or gives it a file",
    "core/storage/FileHelper.": "its one caller is the unarmed log recorder",
    "core/storage/DataManager.": "nothing loads or saves a record type through it",
    "core/flow/BaseScene.": "no scene derives from it, and the lobby's scene adaptor is not registered",
    "core/time/TimeItemInfo.": "no countdown asks for the pooled record",
    "core/time/TimerTicker.": "nothing starts a ticker",
    "core/crypto/SHA.": "no request is signed with HMAC",
    "core/crypto/SimpleEncryptor.": "no data is marked or unmarked",
    "assets/lookup/LoadCookie.": "no window or effect records its bundles into a cookie",
    "assets/lookup/ObjectUtility.": "its one caller, the guide mask, holds its materials as values",
    "core/util/ReflectionExt.": "its one caller is the button-event receiver, which no window derives",
    "core/util/ReflectionTable.": "the registry of that by-name call",
    "lobby/base/define/LocalTableDefine.": "nothing registers a local data fix",
    "lobby/base/widgets/ILRewardView.": "no window shows a plain reward cell or a hero-piece cell",
    "lobby/result/ILBattleSingleResultUI.": "no battle's end the lobby plays opens the single-player result",
    "net/http/": "only the phone's receipt posts use them",
    "net/buffer/ByteArray.": "no connection performs the handshake it frames",
}
DETAILED = ("battle", "lobby", "ui")


# Headers reach a compile through the build's copy of their folder (build/<preset>/include/<target>/...):
# each counts as its source file.
COPY = re.compile(r"^build/[^/]+/include/[^/]+/")


def load(path):
    """gcovr's JSON (--json) as {source file: {functions, function_covered, lines, line_covered}}; a
    function or line reached through any copy of its file is reached."""
    with open(path, encoding="utf-8") as f:
        entries = json.load(f)["files"]
    functions = defaultdict(dict)
    lines = defaultdict(dict)
    for entry in entries:
        name = COPY.sub("", entry["file"])
        if not os.path.isfile(name):
            continue  # generated in the build (the protocol's message classes), not written here
        for fn in entry["functions"]:
            key = (fn["name"], fn["lineno"])
            functions[name][key] = functions[name].get(key, False) or fn["execution_count"] > 0
        for line in entry["lines"]:
            if line["gcovr/noncode"] or line["gcovr/excluded"]:
                continue
            n = line["line_number"]
            lines[name][n] = lines[name].get(n, False) or line["count"] > 0
    files = {}
    for name in set(functions) | set(lines):
        fns, ls = functions[name], lines[name]
        files[name] = {
            "function_total": len(fns),
            "function_covered": sum(fns.values()),
            "line_total": len(ls),
            "line_covered": sum(ls.values()),
        }
    return files


def exception_of(name):
    for why, prefixes in EXCEPTIONS.items():
        if name.startswith(prefixes):
            return why
    return ""


def reason_of(name):
    for prefix, reason in REASONS.items():
        if name.startswith(prefix):
            return reason
    return ""


def add_up(files, key_of):
    sums = defaultdict(lambda: [0, 0, 0, 0])
    for name, e in files.items():
        key = key_of(name)
        if key is None:
            continue
        s = sums[key]
        s[0] += e["function_covered"]
        s[1] += e["function_total"]
        s[2] += e["line_covered"]
        s[3] += e["line_total"]
    return sums


def percent(part, whole):
    return f"{100.0 * part / whole:.0f} %" if whole else "-"


def table(title, runs, key_of):
    sums = [add_up(files, key_of) for files in runs]
    keys = sorted(sums[0])
    head = "| folder | functions | roads: functions | roads: lines |"
    rule = "| --- | ---: | ---: | ---: |"
    if len(runs) > 1:
        head += " with the suite: functions | with the suite: lines |"
        rule += " ---: | ---: |"
    lines = [f"### {title}", "", head, rule]
    for key in keys + ["all"]:
        cells = []
        for s in sums:
            got = [sum(v[i] for v in s.values()) for i in range(4)] if key == "all" else s.get(key, [0, 0, 0, 0])
            cells.append(got)
        row = f"| {key} | {cells[0][1]} | {percent(cells[0][0], cells[0][1])} | {percent(cells[0][2], cells[0][3])} |"
        for got in cells[1:]:
            row += f" {percent(got[0], got[1])} | {percent(got[2], got[3])} |"
        lines.append(row)
    return lines + [""]


def unreached(files):
    names = sorted(n for n, e in files.items() if e["function_total"] >= 3 and e["function_covered"] == 0)
    out = []
    for name in names:
        why = exception_of(name)
        reason = reason_of(name)
        if why and reason:
            why += ": " + reason
        out.append(f"- `{name}` ({files[name]['function_total']} functions){f' ({why})' if why else ''}")
    return out


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    # The report names files from the repository root: read them from there, wherever this runs from.
    reports = [os.path.abspath(path) for path in argv[1:]]
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    if not os.path.isfile(os.path.join(root, "tools", "coverage", "roads.sh")):
        sys.stderr.write(f"table.py: {root} is not the repository root this script belongs to\n")
        return 2
    os.chdir(root)
    runs = [load(path) for path in reports]
    for path, files in zip(reports, runs):
        if not files:
            sys.stderr.write(f"table.py: {path} names no source file of {root}\n")
            return 2
    top = lambda name: name.split("/", 1)[0]

    def second(name):
        parts = name.split("/")
        if parts[0] not in DETAILED:
            return None
        return "/".join(parts[:2]) if len(parts) > 2 else parts[0] + " (top files)"

    out = table("Per top folder", runs, top) + table("battle, lobby and ui by sub-folder", runs, second)
    roads = unreached(runs[0])
    out += [f"### Files of three or more functions that no road reaches ({len(roads)})", ""] + roads + [""]
    if len(runs) > 1:
        both = unreached(runs[1])
        out += [f"### ... nor the suite ({len(both)})", ""] + both + [""]
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
