"""The battle's edge table (battle/CMakeLists.txt, DM_BATTLE_EDGES) and the battle's targets.

Shared by the include check and the graph printer, so both read the table as the configure-time check
does: each row is "<target>: <targets it may link>" without the "battle_" prefix, and a name ending in
"*" stands for every battle target of that prefix.
"""
import pathlib
import re

ROW = re.compile(r'"([^":]+):([^"]*)"')
TABLE = re.compile(r"set\(DM_BATTLE_EDGES\s(.*?)\n\)", re.S)
LIBRARY = re.compile(r"dm_add_library\((battle_\w+)")


def targets(root: pathlib.Path) -> dict[str, str]:
    """Each battle target's short name and its folder (battle/combat/powerups for combat_powerups)."""
    found = {}
    for cmake in sorted((root / "battle").rglob("CMakeLists.txt")):
        for name in LIBRARY.findall(cmake.read_text()):
            found[name.removeprefix("battle_")] = cmake.parent.relative_to(root).as_posix()
    return found


def rows(root: pathlib.Path) -> list[tuple[str, list[str]]]:
    """The table's rows in their order: (pattern of the linking target, patterns it may link)."""
    m = TABLE.search((root / "battle" / "CMakeLists.txt").read_text())
    if not m:
        raise SystemExit("battle/CMakeLists.txt has no DM_BATTLE_EDGES table")
    return [(own.strip(), links.split()) for own, links in ROW.findall(m.group(1))]


def matches(name: str, pattern: str) -> bool:
    return name.startswith(pattern[:-1]) if pattern.endswith("*") else name == pattern


def direct_links(root: pathlib.Path) -> dict[str, set[str]]:
    """What each battle target may link, by the first row that names it (none when no row does)."""
    names = targets(root)
    table = rows(root)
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
    """The battle target a file of the tree (or an included path) belongs to: the deepest target folder
    holding it."""
    by_folder = {folder: name for name, folder in folders.items()}
    d = pathlib.PurePosixPath(path).parent
    while str(d) not in (".", ""):
        if str(d) in by_folder:
            return by_folder[str(d)]
        d = d.parent
    return None
