#!/usr/bin/env python3
"""Runs the sample script tests/lobby/hero-upgrade.run through `drakmoor run --gateway --script --png`
against dm-game-peer (a fresh store) and the packaged content, then checks that the peer's store holds
what the client showed: Bram owned at level 3, his pieces paid, and a picture of each window.

usage: hero_upgrade_run.py DRAKMOOR GAME_PEER CONTENT_PEER BUILD_CONTENT SCRIPT SCRATCH"""

import os
import shutil
import sqlite3
import subprocess
import sys
import time
from pathlib import Path

BRAM = 3
BRAM_PIECES = 1002


def fail(message, *logs):
    for log in logs:
        sys.stderr.write(log)
    sys.exit("hero_upgrade_run: " + message)


def main(drakmoor, game_peer, content_peer, build_content, script, scratch):
    scratch = Path(scratch)
    shutil.rmtree(scratch, ignore_errors=True)
    (scratch / "content").mkdir(parents=True)
    os.symlink(Path(build_content) / "Bundles", scratch / "content" / "Linux")
    store = scratch / "players.db"
    peer = subprocess.Popen([game_peer, "--port", "0", "--store", str(store)], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    # The content server serves while its input stays open.
    content = subprocess.Popen([content_peer, str(scratch / "content")], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        route = None
        while route is None:
            line = peer.stdout.readline()
            if not line:
                fail("dm-game-peer did not start", peer.stderr.read())
            if line.startswith("route "):
                route = line.split()[1]
        url = content.stdout.readline().strip()
        if not url:
            fail("the content server did not start", content.stderr.read())
        started = time.monotonic()
        run = subprocess.run([drakmoor, "run", "--data", str(scratch / "data"), "--update-url", url,
                              "--gateway", route, "--skip-guide", "--script", script, "--png", str(scratch / "png")],
                             capture_output=True, text=True, timeout=240)
        print(run.stdout)
        if run.returncode != 0:
            fail("the run ended with %d" % run.returncode, run.stdout, run.stderr)
        for said in ("reached the hall state", "saw \"3\" at root/charlist/item_0/level",
                     "the script ran to its end"):
            if said not in run.stdout:
                fail("the run did not say: " + said, run.stdout)
        print("ran in %.1f s" % (time.monotonic() - started))
    finally:
        content.stdin.close()
        for process in (peer, content):
            process.terminate()
            process.wait(timeout=10)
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
    pictures = sorted(p.name for p in (scratch / "png").iterdir())
    for window in ("Character_ILCharacterUI", "Character_ILCharacterStarupUI"):
        if not any(window in name for name in pictures):
            fail("no picture of " + window + ": %r" % pictures)
    print("pictures: " + ", ".join(pictures))


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
