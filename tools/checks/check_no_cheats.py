#!/usr/bin/env python3
"""Refuses a client executable built without the operator console that still carries cheat code.

The battle's cheat tools compile only into DM_GM_CONSOLE builds; a release client must hold none of
their symbols.
"""
import re
import subprocess
import sys

CHEAT_CLASSES = ("GMTools", "ILGMTools", "UIBattleTestBar")


def main() -> int:
    binary = sys.argv[1]
    symbols = subprocess.run(["nm", "-C", "--defined-only", binary], capture_output=True, text=True,
                             check=True).stdout.splitlines()
    pattern = re.compile(r'\bTool::(' + "|".join(CHEAT_CLASSES) + r')::')
    found = sorted({m.group(1) for line in symbols if (m := pattern.search(line))})
    for name in found:
        print(f"{binary}: carries cheat code: {name}")
    print(f"check_no_cheats: {len(found)} cheat class(es) in {len(symbols)} symbols")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
