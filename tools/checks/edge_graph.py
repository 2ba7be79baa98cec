#!/usr/bin/env python3
"""Prints a layer's target graph from its edge table (<group>/CMakeLists.txt) as Markdown.

    edge_graph.py ROOT GROUP                 prints the section (GROUP: battle, lobby)
    edge_graph.py ROOT GROUP --check FILE    fails when FILE's section differs from the table
    edge_graph.py ROOT GROUP --write FILE    rewrites FILE's section

The section stands between the group's BEGIN and END markers (begin() and end() below), so
docs/architecture.md cannot drift from the tables the build enforces.
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import edge_table  # noqa: E402

def begin(group: str) -> str:
    return f"<!-- {group} graph: printed by tools/checks/edge_graph.py from {group}/CMakeLists.txt -->"


def end(group: str) -> str:
    return f"<!-- end of the {group} graph -->"


def section(root: pathlib.Path, group: str) -> str:
    names = edge_table.targets(root, group)
    table = edge_table.rows(root, group)
    # One node per row; a row of "view_*" stands for the whole group.
    node_of = {}
    for name in names:
        for own, _ in table:
            if edge_table.matches(name, own):
                node_of[name] = own
                break
    members = {own: sorted(n for n, o in node_of.items() if o == own) for own, _ in table}
    deps = {}
    for own, allowed in table:
        deps[own] = sorted({node_of[n] for n in names for p in allowed if edge_table.matches(n, p)} - {own})
    rank: dict[str, int] = {}

    def rank_of(node: str) -> int:
        if node not in rank:
            rank[node] = 0
            rank[node] = 1 + max((rank_of(d) for d in deps[node]), default=-1)
        return rank[node]

    first_of_folder: dict[str, str] = {}
    for name, folder in names.items():
        first_of_folder.setdefault(folder, name)

    def label(node: str) -> str:
        # The folder under the layer's own (battle/combat/powerups for combat_powerups, lobby/shop/ui for
        # shop_ui); a side target sharing its folder with another keeps its name.
        folder = names.get(node)
        if folder is None:
            return node.replace("_", "/")
        if first_of_folder[folder] != node:
            return node
        return folder.removeprefix(f"{group}/")

    lines = [begin(group), "", "A target links only targets of lower ranks (a group `x/*` is one node; inside it the",
             "targets link one another as their own CMakeLists.txt say):", "", "```"]
    by_rank: dict[int, list[str]] = {}
    for own, _ in table:
        by_rank.setdefault(rank_of(own), []).append(label(own))
    for r in sorted(by_rank):
        lines.append(f"{r:>2}  " + "  ".join(by_rank[r]))
    lines += ["```", "", "| rank | target | folders | may link |", "|---|---|---|---|"]
    for own, _ in sorted(table, key=lambda row: (rank_of(row[0]), table.index(row))):
        folders = ", ".join(sorted({f"`{names[n]}`" for n in members[own]})) or "—"
        links = ", ".join(f"`{label(d)}`" for d in deps[own]) or "—"
        lines.append(f"| {rank_of(own)} | `{label(own)}` | {folders} | {links} |")
    lines += ["", end(group)]
    return "\n".join(lines) + "\n"


def split(text: str, group: str) -> tuple[str, str, str]:
    start = text.find(begin(group))
    stop = text.find(end(group))
    if start < 0 or stop < start:
        raise SystemExit(f"edge_graph: the file has no {group} graph section between its markers")
    stop = text.index("\n", stop) + 1 if "\n" in text[stop:] else len(text)
    return text[:start], text[start:stop], text[stop:]


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    root = pathlib.Path(sys.argv[1]).resolve()
    group = sys.argv[2]
    printed = section(root, group)
    if len(sys.argv) < 5:
        sys.stdout.write(printed)
        return 0
    mode, target = sys.argv[3], pathlib.Path(sys.argv[4])
    before, current, after = split(target.read_text(), group)
    if mode == "--write":
        target.write_text(before + printed + after)
        return 0
    if current != printed:
        print(f"edge_graph: {target} differs from the {group}'s edge table; run "
              f"tools/checks/edge_graph.py . {group} --write {target}")
        return 1
    print(f"edge_graph: the {group} graph matches its table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
