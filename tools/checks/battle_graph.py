#!/usr/bin/env python3
"""Prints the battle's target graph from its edge table (battle/CMakeLists.txt) as Markdown.

    battle_graph.py ROOT                 prints the section
    battle_graph.py ROOT --check FILE    fails when FILE's section differs from the table
    battle_graph.py ROOT --write FILE    rewrites FILE's section

The section stands between the BEGIN and END markers below, so docs/architecture.md cannot drift from
the table the build enforces.
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import battle_table  # noqa: E402

BEGIN = "<!-- battle graph: printed by tools/checks/battle_graph.py from battle/CMakeLists.txt -->"
END = "<!-- end of the battle graph -->"


def section(root: pathlib.Path) -> str:
    names = battle_table.targets(root)
    table = battle_table.rows(root)
    # One node per row; a row of "view_*" stands for the whole group.
    node_of = {}
    for name in names:
        for own, _ in table:
            if battle_table.matches(name, own):
                node_of[name] = own
                break
    members = {own: sorted(n for n, o in node_of.items() if o == own) for own, _ in table}
    deps = {}
    for own, allowed in table:
        deps[own] = sorted({node_of[n] for n in names for p in allowed if battle_table.matches(n, p)} - {own})
    rank: dict[str, int] = {}

    def rank_of(node: str) -> int:
        if node not in rank:
            rank[node] = 0
            rank[node] = 1 + max((rank_of(d) for d in deps[node]), default=-1)
        return rank[node]

    def label(node: str) -> str:
        return node.replace("_", "/")  # the folder under battle/: combat_powerups is battle/combat/powerups

    lines = [BEGIN, "", "A target links only targets of lower ranks (a group `x/*` is one node; inside it the",
             "targets link one another as their own CMakeLists.txt say):", "", "```"]
    by_rank: dict[int, list[str]] = {}
    for own, _ in table:
        by_rank.setdefault(rank_of(own), []).append(label(own))
    for r in sorted(by_rank):
        lines.append(f"{r:>2}  " + "  ".join(by_rank[r]))
    lines += ["```", "", "| rank | target | folders | may link |", "|---|---|---|---|"]
    for own, _ in sorted(table, key=lambda row: (rank_of(row[0]), table.index(row))):
        folders = ", ".join(f"`{names[n]}`" for n in members[own]) or "—"
        links = ", ".join(f"`{label(d)}`" for d in deps[own]) or "—"
        lines.append(f"| {rank_of(own)} | `{label(own)}` | {folders} | {links} |")
    lines += ["", END]
    return "\n".join(lines) + "\n"


def split(text: str) -> tuple[str, str, str]:
    start = text.find(BEGIN)
    stop = text.find(END)
    if start < 0 or stop < start:
        raise SystemExit("battle_graph: the file has no battle graph section between its markers")
    stop = text.index("\n", stop) + 1 if "\n" in text[stop:] else len(text)
    return text[:start], text[start:stop], text[stop:]


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    printed = section(root)
    if len(sys.argv) < 4:
        sys.stdout.write(printed)
        return 0
    mode, target = sys.argv[2], pathlib.Path(sys.argv[3])
    before, current, after = split(target.read_text())
    if mode == "--write":
        target.write_text(before + printed + after)
        return 0
    if current != printed:
        print(f"battle_graph: {target} differs from the battle's edge table; run "
              f"tools/checks/battle_graph.py . --write {target}")
        return 1
    print("battle_graph: the graph matches the table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
