#!/usr/bin/env python3
"""Fails when the battle panels in content/ui/Battle differ from what content/art/make_battle_*.py write.

    check_battle_panels.py ROOT

The generators are the panels' source: an edit made by hand to a panel is lost the next time they run,
so it belongs in the generator. They write into a scratch folder here, and each panel they write must
equal the tree's copy byte for byte.
"""
import difflib
import importlib
import pathlib
import sys
import tempfile

GENERATORS = ("make_battle_panels", "make_battle_choice_panels", "make_battle_event_panels")


def main() -> int:
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = pathlib.Path(sys.argv[1]).resolve()
    tree = root / "content" / "ui" / "Battle"
    sys.path.insert(0, str(root / "content" / "art"))
    sys.dont_write_bytecode = True  # leave no cache in the content tree
    with tempfile.TemporaryDirectory() as scratch:
        out = pathlib.Path(scratch)
        base = importlib.import_module(GENERATORS[0])
        # Every generator writes through the first one's write(), so one folder serves all three.
        base.OUT = out
        for name in GENERATORS:
            importlib.import_module(name).main()
        written = sorted(out.glob("*.json"))
        if not written:
            print("the battle panel generators wrote nothing")
            return 1
        failed = 0
        for made in written:
            kept = tree / made.name
            if not kept.is_file():
                print(f"{made.name}: written by the generators but missing from {tree}")
                failed += 1
                continue
            want, have = made.read_text(), kept.read_text()
            if want != have:
                failed += 1
                diff = difflib.unified_diff(have.splitlines(), want.splitlines(), f"tree/{made.name}",
                                            f"generated/{made.name}", lineterm="", n=2)
                print("\n".join(list(diff)[:40]))
        if failed:
            print(f"{failed} battle panel(s) out of step with content/art: move the edit into the generator "
                  "and run it again")
            return 1
        print(f"{len(written)} battle panels equal their generators' output")
        return 0


if __name__ == "__main__":
    sys.exit(main())
