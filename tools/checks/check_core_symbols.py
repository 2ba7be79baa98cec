#!/usr/bin/env python3
"""Refuses a client executable that carries lobby code.

The lobby is a module loaded at run time; the core reaches it only by name. This check reads the
executable's symbols and names any that belong to the lobby: its message classes (the .proto files
whose factory is the lobby's), its tables and its start object.
"""
import pathlib
import re
import subprocess
import sys

FACTORY_LOBBY = re.compile(r'dm_add_proto_library\(\s*\w+\s+PROTOS\s+(\w+)\.proto\s+FACTORY\s+lobby')
MESSAGE = re.compile(r'^\s*message\s+(\w+)', re.M)
LOBBY_CLASSES = {"ILMessageFactory", "ILCfgMgr", "ILConstCfg", "ILGameStart", "ILGlobleDefine"}


def lobby_names(root: pathlib.Path) -> set[str]:
    names = set(LOBBY_CLASSES)
    for cmake in (root / "protocol").rglob("CMakeLists.txt"):
        for stem in FACTORY_LOBBY.findall(cmake.read_text()):
            names |= set(MESSAGE.findall((root / "protocol" / "proto" / f"{stem}.proto").read_text()))
    return names


def main() -> int:
    binary, root = sys.argv[1], pathlib.Path(sys.argv[2])
    names = lobby_names(root)
    symbols = subprocess.run(["nm", "-C", "--defined-only", binary], capture_output=True, text=True,
                             check=True).stdout.splitlines()
    # A name counts where it stands as a whole identifier; the first such one of each symbol is named.
    # Looking identifiers up in the set takes a moment where one alternation of every name, tried at
    # each place of 40,000 symbols, took half a minute.
    identifier = re.compile(r'\w+')
    found = sorted({next(t for t in tokens if t in names) for line in symbols
                    if names.intersection(tokens := identifier.findall(line.split(" ", 2)[-1]))})
    for name in found:
        print(f"{binary}: carries lobby code: {name}")
    print(f"check_core_symbols: {len(found)} lobby name(s) in {len(symbols)} symbols")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
