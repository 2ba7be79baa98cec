#!/usr/bin/env python3
"""Runs the sample script tests/lobby/hero-upgrade.run through `drakmoor run --gateway --script --png`
against dm-game-peer (a fresh store) and the packaged content, then checks that the peer's store holds
what the client showed: Bram owned at level 3, his pieces paid, and a picture of each window.

usage: hero_upgrade_run.py DRAKMOOR GAME_PEER CONTENT_PEER BUILD_CONTENT SCRIPT SCRATCH"""

import sqlite3
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from lobby_run import fail as lobby_fail, run_script  # noqa: E402

BRAM = 3
BRAM_PIECES = 1002


def fail(message, *logs):
    lobby_fail("hero_upgrade_run", message, *logs)


def main(drakmoor, game_peer, content_peer, build_content, script, scratch):
    stdout, store, png = run_script("hero_upgrade_run", drakmoor, game_peer, content_peer, build_content, script,
                                    scratch)
    for said in ("reached the hall state", "saw \"3\" at root/charlist/item_0/level"):
        if said not in stdout:
            fail("the run did not say: " + said, stdout)
    # What the client showed, the store holds.
    db = sqlite3.connect(store)
    levels = dict(db.execute("SELECT model_id, level FROM heroes").fetchall())
    if levels.get(BRAM) != 3:
        fail("the store has Bram at %r, the client showed level 3" % levels.get(BRAM))
    pieces = db.execute("SELECT COALESCE(SUM(count), 0) FROM items WHERE item_id = ?", (BRAM_PIECES,)).fetchone()[0]
    # The seed's 60 pieces, less the 30 the unlock cost.
    if pieces != 30:
        fail("the store holds %d of Bram's pieces, not 30" % pieces)
    print("store: hero levels %r, Bram's pieces left %d" % (levels, pieces))
    pictures = sorted(p.name for p in png.iterdir())
    for window in ("Character_ILCharacterUI", "Character_ILCharacterStarupUI"):
        if not any(window in name for name in pictures):
            fail("no picture of " + window + ": %r" % pictures)
    print("pictures: " + ", ".join(pictures))


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
