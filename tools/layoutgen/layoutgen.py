#!/usr/bin/env python3
"""Writes, for each window layout given, the struct of the nodes its screen reads.

A layout node names what the screen calls it and as what: `"bind": {"okbtn": "Button"}`. The struct
`<Stem>Nodes` holds one reference a binding, and `BindLayout(top)` looks each up by its path below the
layout's top node, so a screen keeps no list of node paths of its own and a renamed node shows in one file.
The struct also carries the window's `UINAME`, the layout's path ("Common/ILMessageBoxUI"), so a window
deriving from it names itself by its layout.
A node marked `"cell": "Name"` (a row or slot the screen fills, often one of several alike) binds the nodes
below it into `NameNodes` instead, by their paths below the cell, so one cell class binds any of them. A cell
of one name in several layouts of one run binds the same nodes in each: its struct is written in the first
of them, whose header the others include.

Usage: layoutgen.py <layout root> <out dir> <layout>...   (a layout is "Common/ILMessageBoxUI")
"""

import json
import pathlib
import re
import sys

# What a node can be bound as: the C++ type, its header and how it is looked up (the quiet forms: a missing
# node or component leaves the reference null).
KINDS = {
    "GameObject": ("dm::engine::scene::GameObject", "engine/scene/GameObject.h", "ExtensionUtil::FindGo"),
    "RectTransform": ("dm::engine::ui::RectTransform", "engine/ui/RectTransform.h", None),
    "Text": ("dm::engine::ui::Text", "engine/ui/Text.h", "ExtensionUtil::GetText"),
    "TextRe": ("TextRe", "ui/text/TextRe.h", None),
    "Button": ("dm::engine::ui::Button", "engine/ui/Selectable.h", "ExtensionUtil::GetButton"),
    "Image": ("dm::engine::ui::Image", "engine/ui/Image.h", None),
    "InputField": ("dm::engine::ui::InputField", "engine/ui/InputField.h", None),
    "ScrollRect": ("dm::engine::ui::ScrollRect", "engine/ui/ScrollRect.h", None),
    "Slider": ("dm::engine::ui::Slider", "engine/ui/Slider.h", None),
    "Toggle": ("dm::engine::ui::Toggle", "engine/ui/Toggle.h", None),
    "Canvas": ("dm::engine::ui::Canvas", "engine/ui/Canvas.h", None),
    "CanvasGroup": ("dm::engine::ui::CanvasGroup", "engine/ui/Canvas.h", None),
    "RecyclingListView": ("dm::engine::ui::RecyclingListView", "engine/ui/RecyclingListView.h", None),
    "ParticlePlayData": ("Quillmere::Tool::ParticlePlayData", "ui/effects/ParticlePlayData.h", None),
}
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


class LayoutError(Exception):
    pass


Binding = tuple[str, str, str]


def bindings(layout: str, doc) -> tuple[list[Binding], dict[str, list[Binding]], dict[str, str]]:
    """The window's (member, kind, path) in the layout's order, paths below the top node as Transform::Find
    takes them, and each cell's: a node marked `"cell": "Name"` binds the nodes below it into `NameNodes`,
    by their paths below that node; every node marked with one name must bind the same nodes. Last, where
    each cell is first met."""
    found: list[Binding] = []
    seen: dict[str, str] = {}
    cells: dict[str, list[Binding]] = {}
    cell_at: dict[str, str] = {}

    def take(bind, path: str, into: list[Binding], names: dict[str, str], where: str) -> None:
        if not isinstance(bind, dict) or not bind:
            raise LayoutError(f'{layout}: {path}: "bind" maps member names to kinds')
        for member, kind in bind.items():
            if not IDENTIFIER.fullmatch(member):
                raise LayoutError(f'{layout}: {path}: "{member}" is not a C++ name')
            if kind not in KINDS:
                raise LayoutError(f'{layout}: {path}: "{member}" binds an unknown kind "{kind}"'
                                  f" (one of {', '.join(sorted(KINDS))})")
            if member in names:
                raise LayoutError(f'{layout}: {path}: "{member}" is bound already at {names[member]}')
            names[member] = path
            into.append((member, kind, where))

    def walk(node, path: str, depth: int, cell) -> None:
        # cell: None, or (its name, its path, its bindings, their names) while below a cell node
        if depth > 64:
            raise LayoutError(f"{layout}: {path}: nodes nested deeper than 64")
        if not isinstance(node, dict):
            raise LayoutError(f"{layout}: {path or '(top)'}: a node is an object")
        bind = node.get("bind")
        if bind is not None:
            if not path:
                raise LayoutError(f"{layout}: the top node is the window itself and binds nothing")
            if "include" in node:
                raise LayoutError(f"{layout}: {path}: an included layout's nodes are bound in its own file")
            if cell is None:
                take(bind, path, found, seen, path)
            else:
                take(bind, path, cell[2], cell[3], path[len(cell[1]) + 1:])
        name = node.get("cell")
        if name is not None:
            if not path:
                raise LayoutError(f"{layout}: the top node is the window itself, not a cell")
            if cell is not None:
                raise LayoutError(f"{layout}: {path}: a cell inside the cell at {cell[1]}")
            if not isinstance(name, str) or not IDENTIFIER.fullmatch(name):
                raise LayoutError(f'{layout}: {path}: "cell" names a C++ struct')
            cell = (name, path, [], {})
        if "include" not in node:
            for child in node.get("children", []):
                child_name = child.get("name", "") if isinstance(child, dict) else ""
                if not isinstance(child_name, str) or not child_name or "/" in child_name:
                    raise LayoutError(f"{layout}: {path or '(top)'}: a child without a plain name")
                walk(child, f"{path}/{child_name}" if path else child_name, depth + 1, cell)
        if name is not None:
            if not cell[2]:
                raise LayoutError(f'{layout}: {path}: the cell "{name}" binds no node')
            if name in cells and cells[name] != cell[2]:
                raise LayoutError(f'{layout}: {path}: the cell "{name}" binds other nodes than at {cell_at[name]}')
            cells.setdefault(name, cell[2])
            cell_at.setdefault(name, path)

    walk(doc, "", 0, None)
    if not found and not cells:
        raise LayoutError(f"{layout}: binds no node (take it off the list or bind its nodes)")
    return found, cells, cell_at


def struct(name: str, comment: str, found: list[Binding], below: str, uiname: str | None = None) -> list[str]:
    lines = [f"/// {comment}", f"struct {name}", "{"]
    if uiname is not None:
        lines += ["    /// The window's name: its layout's path below content/ui.",
                  f"    static constexpr std::string_view UINAME = {json.dumps(uiname, ensure_ascii=False)};", ""]
    for member, kind, _ in found:
        lines.append(f"    dm::engine::scene::Ref<{KINDS[kind][0]}> {member};")
    lines += ["", f"    /// Looks every node up below {below} (none when it is null); a missing one stays null.",
              "    void BindLayout(dm::engine::scene::GameObject* top)", "    {",
              "        if (top == nullptr)", "        {", "            return;", "        }",
              "        dm::engine::scene::Transform& t = top->GetTransform();"]
    for member, kind, path in found:
        cpp, _, lookup = KINDS[kind]
        call = lookup or f"ExtensionUtil::GetComponent<{cpp}>"
        lines.append(f"        {member} = {call}(t, {json.dumps(path, ensure_ascii=False)});")
    lines += ["    }", "};", ""]
    return lines


def header(layout: str, stem: str, found: list[Binding], cells: dict[str, list[Binding]],
           borrowed: list[str] = ()) -> str:
    """`cells`: those written here; `borrowed`: the stems of the layouts whose headers hold the others."""
    if f"{stem}Nodes" in {f"{c}Nodes" for c in cells}:
        raise LayoutError(f'{layout}: a cell is named "{stem}" as the window is')
    every = found + [b for bound in cells.values() for b in bound]
    includes = sorted({KINDS[k][1] for _, k, _ in every}
                      | {"engine/scene/GameObject.h", "engine/scene/Ref.h", "engine/scene/Transform.h"})
    lines = ["#pragma once", "", "// Written by tools/layoutgen/layoutgen.py from the layout; edit the layout.", ""]
    lines += [f'#include "{h}"' for h in includes if h.startswith("engine/")]
    lines += ["", '#include "core/util/ExtensionUtil.h"', ""]
    ui = [f'#include "{h}"' for h in includes if h.startswith("ui/")]
    lines += ui + ([""] if ui else [])
    shared = [f'#include "generated/lobby/layout/{other}Nodes.h"' for other in borrowed]
    lines += shared + ([""] if shared else [])
    if found:
        lines += ["#include <string_view>", ""]
    lines += ["namespace Quillmere::UI", "{", ""]
    for name, bound in cells.items():
        lines += struct(f"{name}Nodes", f'The nodes of one "{name}" cell of "{layout}"; all null until BindLayout. '
                        "Main thread.", bound, "the cell's node")
    if found:
        lines += struct(f"{stem}Nodes", f'The nodes of "{layout}" its screen reads; all null until BindLayout. '
                        "Main thread.", found, "the layout's top node", layout)
    lines += ["}  // namespace Quillmere::UI", ""]
    return "\n".join(lines)


def main(argv: list[str]) -> int:
    if len(argv) < 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root, out = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    out.mkdir(parents=True, exist_ok=True)
    # The cells written so far: their layout, its stem and their bindings.
    written: dict[str, tuple[str, str, list[Binding]]] = {}
    try:
        for layout in argv[3:]:
            source = root / f"{layout}.json"
            try:
                doc = json.loads(source.read_text(encoding="utf-8"))
            except (OSError, ValueError) as error:
                raise LayoutError(f"{layout}: {error}") from error
            stem = pathlib.PurePosixPath(layout).name
            found, cells, cell_at = bindings(layout, doc)
            borrowed: dict[str, str] = {}
            for name, bound in cells.items():
                if name not in written:
                    written[name] = (layout, stem, bound)
                elif written[name][2] != bound:
                    raise LayoutError(f'{layout}: {cell_at[name]}: the cell "{name}" binds other nodes than in '
                                      f"{written[name][0]}")
                elif written[name][0] != layout:
                    borrowed[name] = written[name][1]
            own = {name: bound for name, bound in cells.items() if name not in borrowed}
            text = header(layout, stem, found, own, sorted(set(borrowed.values())))
            target = out / f"{stem}Nodes.h"
            if not target.exists() or target.read_text(encoding="utf-8") != text:
                target.write_text(text, encoding="utf-8")
    except LayoutError as error:
        print(f"layoutgen: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
