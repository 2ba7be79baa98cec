#!/usr/bin/env python3
"""The layout node generator: the paths it writes are the ones Transform::Find takes, and a layout whose
bindings cannot be written is refused with the layout and the node named, never written half.

usage: layoutgen_test.py SOURCE_DIR"""

import json
import subprocess
import sys
import tempfile
from pathlib import Path


def node(name, children=(), **extra):
    n = {"name": name, **{k: v for k, v in extra.items() if v is not None}}
    if children:
        n["children"] = list(children)
    return n


GOOD = node("Win", [node("root", [node("Panel", [node("okbtn", bind={"okbtn": "Button", "okObj": "GameObject"}),
                                                  node("Label", bind={"title": "TextRe"})])]),
                    node("mask", bind={"maskRect": "RectTransform"}),
                    node("list", [node(f"row{i}", [node("icon", [node("num", bind={"num": "Text"})])],
                                       cell="Row", bind={"rowObj": "GameObject"} if i == 0 else None)
                                  for i in range(2)])])


def row(name, *binds, **extra):
    return node(name, [node(f"n{i}", bind={b: "Text"}) for i, b in enumerate(binds)], cell="Row", **extra)


# (case, layout, what the refusal names)
BAD = [
    ("unknown kind", node("W", [node("a", bind={"a": "Sprite"})]), 'unknown kind "Sprite"'),
    ("member bound twice", node("W", [node("a", bind={"x": "Text"}), node("b", bind={"x": "Text"})]),
     '"x" is bound already at a'),
    ("not a C++ name", node("W", [node("a", bind={"2x": "Text"})]), '"2x" is not a C++ name'),
    ("the top node", node("W", bind={"w": "GameObject"}), "the top node"),
    ("an included layout", node("W", [{"name": "a", "include": "Other", "bind": {"a": "Text"}}]),
     "an included layout's nodes"),
    ("bind not a map", node("W", [node("a", bind=["a"])]), '"bind" maps member names'),
    ("a nameless child", node("W", [{"bind": {"a": "Text"}}]), "a child without a plain name"),
    ("nothing bound", node("W", [node("a")]), "binds no node"),
    ("a cell binding nothing", node("W", [node("a", [node("b")], cell="Row")]), 'the cell "Row" binds no node'),
    ("cells of one name unlike", node("W", [row("r0", "x"), row("r1", "y")]), "binds other nodes than at r0"),
    ("a cell in a cell", node("W", [node("a", [row("r0", "x")], cell="Outer")]), "a cell inside the cell at a"),
    ("a cell not a C++ name", node("W", [node("a", [node("b", bind={"b": "Text"})], cell="9Row")]),
     '"cell" names a C++ struct'),
    ("a cell named as the window", node("W", [node("a", [node("b", bind={"b": "Text"})], cell="Bad")]),
     'a cell is named "Bad"'),
]


def run(generator, root, out, *layouts):
    return subprocess.run([sys.executable, str(generator), str(root), str(out), *layouts],
                          capture_output=True, text=True)


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    generator = Path(argv[1]) / "tools" / "layoutgen" / "layoutgen.py"
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        root, out = Path(scratch) / "ui", Path(scratch) / "out"
        (root / "Common").mkdir(parents=True)
        (root / "Common" / "Win.json").write_text(json.dumps(GOOD))
        result = run(generator, root, out, "Common/Win")
        header = out / "WinNodes.h"
        if result.returncode != 0 or not header.exists():
            failures.append(f"good layout refused: {result.stderr.strip()}")
        else:
            text = header.read_text()
            for line in ['okbtn = ExtensionUtil::GetButton(t, "root/Panel/okbtn");',
                         'okObj = ExtensionUtil::FindGo(t, "root/Panel/okbtn");',
                         'title = ExtensionUtil::GetComponent<TextRe>(t, "root/Panel/Label");',
                         'maskRect = ExtensionUtil::GetComponent<dm::engine::ui::RectTransform>(t, "mask");',
                         "dm::engine::scene::Ref<TextRe> title;", '#include "ui/text/TextRe.h"',
                         "struct WinNodes", "struct RowNodes", 'num = ExtensionUtil::GetText(t, "icon/num");',
                         'rowObj = ExtensionUtil::FindGo(t, "list/row0");']:
                if line not in text:
                    failures.append(f"good layout: the header lacks {line!r}")
            # The window's name is its layout's path, on the window's struct alone: a cell is no window.
            uiname = 'static constexpr std::string_view UINAME = "Common/Win";'
            window, _, _ = text.partition("struct RowNodes")[2].partition("struct WinNodes")[2].partition("};")
            if text.count("UINAME =") != 1 or uiname not in window:
                failures.append(f"good layout: {uiname!r} is not on WinNodes alone")
        # A layout that binds only cells has no window struct, so nothing names a window.
        (root / "Common" / "Rows.json").write_text(json.dumps(node("Rows", [row("r0", "x"), row("r1", "x")])))
        result = run(generator, root, out, "Common/Rows")
        rows = out / "RowsNodes.h"
        if result.returncode != 0 or not rows.exists():
            failures.append(f"a layout of cells refused: {result.stderr.strip()}")
        elif "UINAME" in rows.read_text() or "struct RowsNodes" in rows.read_text():
            failures.append("a layout of cells: its header names a window")
        # One cell in two layouts of a run: written once, in the first, whose header the second includes;
        # the same name binding other nodes in the second is refused there.
        (root / "Common" / "Second.json").write_text(json.dumps(node("Second", [node("a", bind={"a": "Text"}),
                                                                                row("r0", "x")])))
        result = run(generator, root, out, "Common/Rows", "Common/Second")
        second = out / "SecondNodes.h"
        if result.returncode != 0 or not second.exists():
            failures.append(f"a cell shared by two layouts refused: {result.stderr.strip()}")
        elif ("struct RowNodes" in second.read_text() or "struct RowNodes" not in rows.read_text()
              or '#include "generated/lobby/layout/RowsNodes.h"' not in second.read_text()
              or "struct SecondNodes" not in second.read_text()):
            failures.append("a cell shared by two layouts: not written once and included")
        (root / "Common" / "Unlike.json").write_text(json.dumps(node("Unlike", [row("r0", "y")])))
        result = run(generator, root, out, "Common/Rows", "Common/Unlike")
        if result.returncode == 0 or "Common/Unlike: r0" not in result.stderr or "Common/Rows" not in result.stderr:
            failures.append(f"a shared cell binding other nodes: not refused in its second layout: "
                            f"{result.stderr.strip()}")
        if (out / "UnlikeNodes.h").exists():
            failures.append("a shared cell binding other nodes: a header was written")
        for case, layout, named in BAD:
            (root / "Common" / "Bad.json").write_text(json.dumps(layout))
            result = run(generator, root, out, "Common/Bad")
            if result.returncode == 0:
                failures.append(f"{case}: accepted")
            elif "Common/Bad" not in result.stderr or named not in result.stderr:
                failures.append(f"{case}: refusal does not name {named!r}: {result.stderr.strip()}")
            if (out / "BadNodes.h").exists():
                failures.append(f"{case}: a header was written")
        (root / "Common" / "Broken.json").write_text('{"name": "W", "children": [')
        if run(generator, root, out, "Common/Broken").returncode == 0:
            failures.append("a broken file: accepted")
    for f in failures:
        print("layoutgen_test:", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
