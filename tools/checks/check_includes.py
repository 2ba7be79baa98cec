#!/usr/bin/env python3
"""Refuses an include that crosses the layer rules of the root CMakeLists.txt.

The build already hides headers a target does not link; this check names the file, the line and the
forbidden include, and also catches `..` includes and a shared include root. Inside a layer with an edge
table of its own (battle/, lobby/: DM_<GROUP>_EDGES in its CMakeLists.txt) it holds each target to its
row: a header of another target of that layer may be included only when the row reaches that target.
"""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import edge_table  # noqa: E402

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ALLOWED = re.compile(r'^set\(DM_ALLOWED_(\w+)\s+([^)]*)\)', re.M)
SOURCES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
FACTORY_LOBBY = re.compile(r'dm_add_proto_library\(\s*\w+\s+PROTOS\s+(\w+)\.proto\s+FACTORY\s+lobby')


def lobby_generated(root: pathlib.Path) -> set[str]:
    """Generated headers of lobby code: the lobby's message classes and factory, the lobby tables."""
    names = {"generated/protocol/ILMessageFactory.h", "generated/protocol/ILMessageID.h"}
    for cmake in (root / "protocol").rglob("CMakeLists.txt"):
        for stem in FACTORY_LOBBY.findall(cmake.read_text()):
            names.add(f"generated/protocol/{stem}.dm.h")
            names.add(f"generated/protocol/{stem}.dm.fwd.h")
    return names


def allowed_table(root: pathlib.Path) -> dict[str, set[str]]:
    text = (root / "CMakeLists.txt").read_text()
    table: dict[str, set[str]] = {}
    for group, rest in ALLOWED.findall(text):
        groups: set[str] = set()
        for word in rest.split():
            m = re.fullmatch(r"\$\{DM_ALLOWED_(\w+)\}", word)
            groups |= table.get(m.group(1), set()) if m else {word}
        table[group] = groups
    return table


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    table = allowed_table(root)
    lobby_headers = lobby_generated(root)
    ranked = {g: (edge_table.targets(root, g), edge_table.reach(edge_table.direct_links(root, g)))
              for g in edge_table.groups(root)}
    failures = []
    for group, allowed in sorted(table.items()):
        base = root / group
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                inc = m.group(1)
                where = f"{path.relative_to(root)}:{number}"
                if ".." in pathlib.PurePosixPath(inc).parts:
                    failures.append(f'{where}: "{inc}" climbs with ".."')
                    continue
                top = inc.split("/", 1)[0]
                if (inc in lobby_headers or inc.startswith("generated/lobby/")) and "lobby" not in allowed:
                    failures.append(f'{where}: {group}/ may not include "{inc}" (lobby code lives in the lobby module)')
                    continue
                if "/" not in inc or top == "generated" or top not in table:
                    continue  # a sibling header, generated code or a third-party path
                if top not in allowed:
                    failures.append(f'{where}: {group}/ may not include "{inc}" ({top}/ is out of its reach)')
                    continue
                if group == top and group in ranked:
                    folders, reach = ranked[group]
                    own = edge_table.owner(path.relative_to(root).as_posix(), folders)
                    other = edge_table.owner(inc, folders)
                    if own and other and other != own and other not in reach.get(own, set()):
                        failures.append(f'{where}: {group}_{own} may not include "{inc}" ({group}_{other} is not '
                                        f'in its row of the {group}\'s edge table)')
    for failure in failures:
        print(failure)
    print(f"check_includes: {len(failures)} forbidden include(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
