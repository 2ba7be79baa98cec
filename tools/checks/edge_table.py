"""The edge tables of the layers that rank their own targets (DM_<GROUP>_EDGES in <group>/CMakeLists.txt:
the battle's, the lobby's) and each such layer's targets.

Shared by the include check and the graph printer, so both read a table as the configure-time check
(dm_verify_group_edge) does: each row is "<target>: <targets it may link>" without the "<group>_"
prefix, and a name ending in "*" stands for every target of that layer with that prefix.
"""
import pathlib
import re

ROW = re.compile(r'"([^":]+):([^"]*)"')
GROUP_TABLE = re.compile(r"^set\(DM_([A-Z]+)_EDGES\b", re.M)


def groups(root: pathlib.Path) -> list[str]:
    """The layers whose own CMakeLists.txt holds an edge table."""
    found = []
    for cmake in sorted(root.glob("*/CMakeLists.txt")):
        for name in GROUP_TABLE.findall(cmake.read_text()):
            if name.lower() == cmake.parent.name:
                found.append(cmake.parent.name)
    return found


def targets(root: pathlib.Path, group: str) -> dict[str, str]:
    """Each target's short name and its folder (battle/combat/powerups for the battle's combat_powerups)."""
    # dm_add_library, or a layer's own wrapper of it (the lobby's dm_add_lobby_model and _screens).
    library = re.compile(rf"dm_add_(?:library|{group}_\w+)\(\s*({group}_\w+)")
    found = {}
    for cmake in sorted((root / group).rglob("CMakeLists.txt")):
        for name in library.findall(cmake.read_text()):
            found[name.removeprefix(f"{group}_")] = cmake.parent.relative_to(root).as_posix()
    return found


def rows(root: pathlib.Path, group: str) -> list[tuple[str, list[str]]]:
    """The table's rows in their order: (pattern of the linking target, patterns it may link)."""
    table = re.compile(rf"set\(DM_{group.upper()}_EDGES\s(.*?)\n\)", re.S)
    m = table.search((root / group / "CMakeLists.txt").read_text())
    if not m:
        raise SystemExit(f"{group}/CMakeLists.txt has no DM_{group.upper()}_EDGES table")
    return [(own.strip(), links.split()) for own, links in ROW.findall(m.group(1))]


def matches(name: str, pattern: str) -> bool:
    return name.startswith(pattern[:-1]) if pattern.endswith("*") else name == pattern


def direct_links(root: pathlib.Path, group: str) -> dict[str, set[str]]:
    """What each target may link, by the first row that names it (none when no row does)."""
    names = targets(root, group)
    table = rows(root, group)
    links: dict[str, set[str]] = {}
    for name in names:
        for own, allowed in table:
            if matches(name, own):
                links[name] = {other for other in names if other != name and any(matches(other, p) for p in allowed)}
                break
    return links


def reach(links: dict[str, set[str]]) -> dict[str, set[str]]:
    """Every target each one reaches through its links (its include root sees their headers)."""
    out: dict[str, set[str]] = {}

    def visit(name: str) -> set[str]:
        if name not in out:
            out[name] = set()
            seen: set[str] = set()
            for dep in links.get(name, ()):
                seen |= {dep} | visit(dep)
            out[name] = seen
        return out[name]

    for name in links:
        visit(name)
    return out


def owner(path: str, folders: dict[str, str]) -> str | None:
    """The target a file of the tree (or an included path) belongs to: the deepest target folder
    holding it; of two targets declared in one folder, the first (the second is a side target of the same
    sources, such as the lobby's record printer)."""
    by_folder: dict[str, str] = {}
    for name, folder in folders.items():
        by_folder.setdefault(folder, name)
    d = pathlib.PurePosixPath(path).parent
    while str(d) not in (".", ""):
        if str(d) in by_folder:
            return by_folder[str(d)]
        d = d.parent
    return None
