#!/usr/bin/env python3
"""Fails when a sprite the sample content or the lobby code names is in no atlas, when two atlases hold
the same name, or when the drawn atlases differ from what their generators write.

    check_sample_sprites.py ROOT

A missing sprite leaves a window's template picture in place, so only a log line would tell. The names
come from the tables' icon fields (and a module-unlock guide step's icon) and from the lobby code's sprite calls (`SetSprite(image, NAME)`, tab
faces, the hall's `sprite(path, NAME)`; a literal before `+` is a prefix and every quality tier is
asked of it). The atlases are content/ui/Atlases/*.json and the battle art tools/art/battle_art.py
draws at build time. content/ui/Atlases/lobby.* and battle.* are generated (tools/art/lobby_art.py,
content/art/make_battle_atlas.py): both run into a scratch folder here and must write the tree's bytes.
"""
import json
import pathlib
import re
import subprocess
import sys
import tempfile

TABLE_FIELDS = {"icon", "openIcon", "image", "chestIcon", "openChestIcon", "bigIcon", "bossIcon", "matchIcon",
                "spriteName", "icon1", "discountIcon", "dispPic", "headIcon", "treasureIcon", "partIcon"}
TIERS = range(0, 7)
CALL = re.compile(r"(?:KernoExt::SetSprite|\bsprite|tabs\.Paint|tabBoxsData\.emplace_back)\(")
CONSTANT = re.compile(r'constexpr\s+std::string_view\s+(k\w+)\s*=\s*"([^"]*)"')
LITERAL = re.compile(r'"([^"\\]*)"(\s*\+)?')


def arguments(text, start):
    """The top-level arguments of the call whose '(' is at `start`."""
    depth, args, cur = 0, [], []
    for ch in text[start:]:
        if ch in "([{":
            depth += 1
            if depth == 1:
                continue
        elif ch in ")]}":
            depth -= 1
            if depth == 0:
                args.append("".join(cur))
                return args
        elif ch == "," and depth == 1:
            args.append("".join(cur))
            cur = []
            continue
        cur.append(ch)
    return args


def code_names(root):
    """(name, where) of each sprite the lobby code asks for by name."""
    out = []
    for path in sorted((root / "lobby").rglob("*.cpp")):
        text = path.read_text(errors="replace")
        constants = dict(CONSTANT.findall(text))
        for call in CALL.finditer(text):
            args = arguments(text, call.end() - 1)
            head = call.group(0)
            picked = args[1:3] if "Paint" in head else args[:2] if "emplace_back" in head else args[1:2]
            where = "%s:%d" % (path.relative_to(root), text.count("\n", 0, call.start()) + 1)
            for arg in picked:
                for lit, plus in LITERAL.findall(arg):
                    if not lit or "/" in lit or " " in lit:
                        continue
                    out.extend((lit + str(t), where) for t in TIERS) if plus else out.append((lit, where))
                for ident in re.findall(r"\bk\w+\b", arg):
                    if ident in constants:
                        out.append((constants[ident], where))
    return out


def table_names(root):
    out = []

    def walk(node, table):
        if isinstance(node, dict):
            for key, value in node.items():
                if key in TABLE_FIELDS and isinstance(value, str) and value and value != "null" \
                        and not value.startswith(("Models/", "Collectable/")):
                    out.append((value, "content/tables/%s (%s)" % (table, key)))
                walk(value, table)
        elif isinstance(node, list):
            for item in node:
                walk(item, table)

    for path in sorted((root / "content" / "tables").glob("*.json")):
        walk(json.loads(path.read_text()), path.name)
    # A module-unlock guide step (show type 4) names the module's icon first among its parameters.
    for row in json.loads((root / "content" / "tables" / "Guide.json").read_text()):
        if row.get("showType") == 4 and row.get("uiParams"):
            out.append((row["uiParams"][0], "content/tables/Guide.json (step %s uiParams)" % row["ID"]))
    return out


def main() -> int:
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = pathlib.Path(sys.argv[1]).resolve()
    atlases = root / "content" / "ui" / "Atlases"
    failed = 0
    holder = {}
    for path in sorted(atlases.glob("*.json")):
        for sprite in json.loads(path.read_text())["sprites"]:
            if sprite["name"] in holder:
                print("%s is in both %s and %s" % (sprite["name"], holder[sprite["name"]], path.name))
                failed += 1
            holder[sprite["name"]] = path.name
    sys.path.insert(0, str(root / "tools" / "art"))
    sys.dont_write_bytecode = True  # leave no cache in the tree
    import battle_art  # noqa: E402
    for name, _, _ in battle_art.sprites():
        holder.setdefault(name, "the battle art")
    asked = table_names(root) + code_names(root)
    for name, where in asked:
        if name not in holder:
            print("%s names the sprite %s, which no atlas holds" % (where, name))
            failed += 1

    with tempfile.TemporaryDirectory() as scratch:
        out = pathlib.Path(scratch)
        runs = [subprocess.Popen([sys.executable, "-B", str(root / script), str(out)], stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, text=True)
                for script in ("tools/art/lobby_art.py", "content/art/make_battle_atlas.py")]
        for run in runs:
            said = run.communicate()[0]
            if run.returncode != 0:
                print(" ".join(run.args), "failed:\n" + said)
                failed += 1
        for name in ("lobby.json", "lobby.png", "battle.json", "battle.png"):
            made = out / name
            if not made.is_file() or made.read_bytes() != (atlases / name).read_bytes():
                print("content/ui/Atlases/%s differs from its generator's output: draw the change in the "
                      "generator and run it again" % name)
                failed += 1
    if failed:
        return 1
    print("%d sprite names asked, each in an atlas; the drawn atlases equal their generators' output" % len(asked))
    return 0


if __name__ == "__main__":
    sys.exit(main())
