#!/usr/bin/env python3
"""Writes, for each window layout given, the struct of the nodes its screen reads.

A layout node names what the screen calls it and as what: `"bind": {"okbtn": "Button"}`. The struct
`<Stem>Nodes` holds one reference a binding, and `BindLayout(top)` looks each up by its path below the
layout's top node, so a screen keeps no list of node paths of its own and a renamed node shows in one file.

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
}
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


class LayoutError(Exception):
    pass


def bindings(layout: str, doc) -> list[tuple[str, str, str]]:
    """(member, kind, path) in the layout's order; paths are below the top node, as Transform::Find takes."""
    found: list[tuple[str, str, str]] = []
    seen: dict[str, str] = {}

    def walk(node, path: str, depth: int) -> None:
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
            if not isinstance(bind, dict) or not bind:
                raise LayoutError(f'{layout}: {path}: "bind" maps member names to kinds')
            for member, kind in bind.items():
                if not IDENTIFIER.fullmatch(member):
                    raise LayoutError(f'{layout}: {path}: "{member}" is not a C++ name')
                if kind not in KINDS:
                    raise LayoutError(f'{layout}: {path}: "{member}" binds an unknown kind "{kind}"'
                                      f" (one of {', '.join(sorted(KINDS))})")
                if member in seen:
                    raise LayoutError(f'{layout}: {path}: "{member}" is bound already at {seen[member]}')
                seen[member] = path
                found.append((member, kind, path))
        if "include" in node:
            return
        for child in node.get("children", []):
            name = child.get("name", "") if isinstance(child, dict) else ""
            if not isinstance(name, str) or not name or "/" in name:
                raise LayoutError(f"{layout}: {path or '(top)'}: a child without a plain name")
            walk(child, f"{path}/{name}" if path else name, depth + 1)

    walk(doc, "", 0)
    if not found:
        raise LayoutError(f"{layout}: binds no node (take it off the list or bind its nodes)")
    return found


def header(layout: str, stem: str, found: list[tuple[str, str, str]]) -> str:
    includes = sorted({KINDS[k][1] for _, k, _ in found}
                      | {"engine/scene/GameObject.h", "engine/scene/Ref.h", "engine/scene/Transform.h"})
    lines = ["#pragma once", "", "// Written by tools/layoutgen/layoutgen.py from the layout; edit the layout.", ""]
    lines += [f'#include "{h}"' for h in includes if h.startswith("engine/")]
    lines += ["", '#include "core/util/ExtensionUtil.h"', ""]
    ui = [f'#include "{h}"' for h in includes if h.startswith("ui/")]
    lines += ui + ([""] if ui else [])
    lines += ["namespace Quillmere::UI", "{", "",
              f'/// The nodes of "{layout}" its screen reads; all null until BindLayout. Main thread.',
              f"struct {stem}Nodes", "{"]
    for member, kind, _ in found:
        lines.append(f"    dm::engine::scene::Ref<{KINDS[kind][0]}> {member};")
    lines += ["", "    /// Looks every node up below the layout's top node (none when it is null); a missing one stays null.",
              "    void BindLayout(dm::engine::scene::GameObject* top)", "    {",
              "        if (top == nullptr)", "        {", "            return;", "        }",
              "        dm::engine::scene::Transform& t = top->GetTransform();"]
    for member, kind, path in found:
        cpp, _, lookup = KINDS[kind]
        call = lookup or f"ExtensionUtil::GetComponent<{cpp}>"
        lines.append(f"        {member} = {call}(t, {json.dumps(path, ensure_ascii=False)});")
    lines += ["    }", "};", "", "}  // namespace Quillmere::UI", ""]
    return "\n".join(lines)


def main(argv: list[str]) -> int:
    if len(argv) < 4:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root, out = pathlib.Path(argv[1]), pathlib.Path(argv[2])
    out.mkdir(parents=True, exist_ok=True)
    try:
        for layout in argv[3:]:
            source = root / f"{layout}.json"
            try:
                doc = json.loads(source.read_text(encoding="utf-8"))
            except (OSError, ValueError) as error:
                raise LayoutError(f"{layout}: {error}") from error
            stem = pathlib.PurePosixPath(layout).name
            text = header(layout, stem, bindings(layout, doc))
            target = out / f"{stem}Nodes.h"
            if not target.exists() or target.read_text(encoding="utf-8") != text:
                target.write_text(text, encoding="utf-8")
    except LayoutError as error:
        print(f"layoutgen: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
