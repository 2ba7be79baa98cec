#!/usr/bin/env python3
"""The edge tables of the ranked layers, enforced the same way at configure time and by the include check.

    edge_tables_test.py REPO CMAKE

Each case writes a small tree (a battle and a lobby with their tables, a few INTERFACE targets) into a
temporary folder, adds one link or one include, and runs the configure step or
tools/checks/check_includes.py over it.
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

REPO = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else pathlib.Path(".").resolve()
CMAKE = sys.argv[2] if len(sys.argv) > 2 else "cmake"

# target -> (folder, links). The lobby has a base target, two features' models and their screens.
TREE = {
    "battle_entity": ("battle/entity", []),
    "battle_world": ("battle/world", ["battle_entity"]),
    "lobby_base": ("lobby/base", []),
    "lobby_heroes": ("lobby/heroes", ["lobby_base"]),
    "lobby_heroes_ui": ("lobby/heroes/ui", ["lobby_base", "lobby_heroes"]),
    "lobby_shop": ("lobby/shop", ["lobby_base", "lobby_heroes"]),
    "lobby_shop_ui": ("lobby/shop/ui", ["lobby_base", "lobby_shop"]),
    "lobby_hall": ("lobby/hall", ["lobby_shop_ui", "lobby_heroes_ui"]),
}
TABLES = {
    "battle": ["entity:", "world: entity"],
    "lobby": ["base:", "heroes: base", "shop: base heroes", "heroes_ui: base heroes", "shop_ui: base heroes shop",
              "hall: *"],
}
# The links the tables refuse: (linking target, linked target, what the refusal names).
BAD = [
    ("lobby_base", "lobby_heroes", 'its row of the lobby\'s edge table (lobby/CMakeLists.txt) is "base:"'),
    ("lobby_heroes", "lobby_shop", 'its row of the lobby\'s edge table (lobby/CMakeLists.txt) is "heroes: base"'),
    ("lobby_shop", "lobby_shop_ui", 'its row of the lobby\'s edge table (lobby/CMakeLists.txt) is "shop: base heroes"'),
    ("lobby_shop_ui", "lobby_heroes_ui",
     'its row of the lobby\'s edge table (lobby/CMakeLists.txt) is "shop_ui: base heroes shop"'),
    ("battle_entity", "battle_world", 'its row of the battle\'s edge table (battle/CMakeLists.txt) is "entity:"'),
]


def header(target: str) -> str:
    return f"{TREE[target][0]}/{target.split('_', 1)[1].title().replace('_', '')}.h"


def write_tree(root: pathlib.Path, extra_link=None, extra_include=None) -> None:
    (root / "CMakeLists.txt").write_text(
        "cmake_minimum_required(VERSION 3.25)\nproject(fixture LANGUAGES NONE)\n"
        "set(DM_ALLOWED_battle battle)\nset(DM_ALLOWED_lobby battle lobby)\n"
        f"list(APPEND CMAKE_MODULE_PATH {REPO / 'cmake'})\ninclude(DmLayers)\n"
        "add_subdirectory(battle)\nadd_subdirectory(lobby)\ndm_verify_edges()\n")
    for group, rows in TABLES.items():
        quoted = "\n".join(f'  "{row}"' for row in rows)
        (root / group).mkdir()
        (root / group / "CMakeLists.txt").write_text(
            f"set(DM_{group.upper()}_EDGES\n{quoted}\n)\n"
            f"set_property(GLOBAL PROPERTY DM_{group.upper()}_EDGES ${{DM_{group.upper()}_EDGES}})\n"
            "dm_add_subdirectories()\n"
            f"dm_table_targets({group} listed)\nmessage(STATUS \"{group} targets: ${{listed}}\")\n")
    for target, (folder, links) in TREE.items():
        if extra_link and extra_link[0] == target:
            links = links + [extra_link[1]]
        d = root / folder
        d.mkdir(parents=True, exist_ok=True)
        nested = "dm_add_subdirectories()\n" if any(f.startswith(folder + "/") for f, _ in TREE.values()) else ""
        (d / "CMakeLists.txt").write_text(f"dm_add_library({target} INTERFACE DEPS {' '.join(links)})\n{nested}")
        includes = [header(dep) for dep in links]
        if extra_include and extra_include[0] == target:
            includes.append(header(extra_include[1]))
        (root / header(target)).write_text("#pragma once\n" + "".join(f'#include "{i}"\n' for i in includes))


def configure(root: pathlib.Path) -> subprocess.CompletedProcess:
    return subprocess.run([CMAKE, "-S", str(root), "-B", str(root / "build")], capture_output=True, text=True)


def check_includes(root: pathlib.Path) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(REPO / "tools/checks/check_includes.py"), str(root)],
                          capture_output=True, text=True)


class EdgeTables(unittest.TestCase):
    def test_the_tree_as_its_tables_allow_passes_both(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            write_tree(root)
            done = configure(root)
            self.assertEqual(done.returncode, 0, done.stderr)
            # The targets in the order of their rows, as the lobby module takes them.
            self.assertIn("lobby targets: lobby_base;lobby_heroes;lobby_shop;lobby_heroes_ui;lobby_shop_ui;lobby_hall",
                          done.stdout)
            done = check_includes(root)
            self.assertEqual(done.returncode, 0, done.stdout)

    def test_each_link_its_table_does_not_name_is_refused_by_configure_and_by_the_include_check(self):
        for target, dep, said in BAD:
            with self.subTest(edge=f"{target} -> {dep}"), tempfile.TemporaryDirectory() as tmp:
                linked, included = pathlib.Path(tmp, "linked"), pathlib.Path(tmp, "included")
                linked.mkdir()
                included.mkdir()
                write_tree(linked, extra_link=(target, dep))
                done = configure(linked)
                self.assertNotEqual(done.returncode, 0)
                said_all = " ".join(done.stderr.split())  # CMake wraps its messages
                self.assertIn(f"{target} may not link {dep}: {said}", said_all)

                write_tree(included, extra_include=(target, dep))
                done = check_includes(included)
                self.assertEqual(done.returncode, 1, done.stdout)
                group = target.split("_", 1)[0]
                self.assertIn(f'{header(target)}:', done.stdout)
                self.assertIn(f'{target} may not include "{header(dep)}" ({dep} is not in its row of the '
                              f"{group}'s edge table)", done.stdout)
                self.assertIn("1 forbidden include(s)", done.stdout)

    def test_a_target_without_a_row_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            TABLES["lobby"].remove("shop_ui: base heroes shop")
            try:
                write_tree(root)
            finally:
                TABLES["lobby"].insert(4, "shop_ui: base heroes shop")
            done = configure(root)
            self.assertNotEqual(done.returncode, 0)
            self.assertIn("lobby_shop_ui has no row in the lobby's edge table", " ".join(done.stderr.split()))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
