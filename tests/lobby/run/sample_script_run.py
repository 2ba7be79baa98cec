#!/usr/bin/env python3
"""Runs a sample lobby script to its end against the loopback servers and checks that each of its
`picture` steps left a picture.

usage: sample_script_run.py DRAKMOOR GAME_PEER CONTENT_PEER BUILD_CONTENT SCRIPT SCRATCH [SEED] [--guide]
       [--faults FILE] [--language NAME] [--server-matching]"""

import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from lobby_run import fail, header_options, run_script  # noqa: E402


def main(argv):
    guide = "--guide" in argv
    argv = [a for a in argv if a != "--guide"]
    faults = None
    if "--faults" in argv:
        at = argv.index("--faults")
        if at + 1 >= len(argv):
            sys.exit(__doc__)
        faults = argv[at + 1]
        del argv[at:at + 2]
    client_args = []
    if "--server-matching" in argv:
        argv = [a for a in argv if a != "--server-matching"]
        client_args.append("--server-matching")
    if "--language" in argv:
        at = argv.index("--language")
        if at + 1 >= len(argv):
            sys.exit(__doc__)
        client_args += ["--language", argv[at + 1]]
        del argv[at:at + 2]
    if len(argv) not in (6, 7):
        sys.exit(__doc__)
    drakmoor, game_peer, content_peer, build_content, script, scratch = argv[:6]
    seed = argv[6] if len(argv) == 7 else None
    who = "sample_script_run " + Path(script).name
    # The command in the script's first lines must give the peer what this run gives it, or the script
    # run by hand as it says stops part-way.
    written = header_options(script)
    given = {"--seed": str(Path(seed).resolve()) if seed else None,
             "--faults": str(Path(faults).resolve()) if faults else None,
             "--server-matching": "--server-matching" in client_args}
    if written != given:
        fail(who, "its first lines' `./run lobby` command gives %r, the suite %r" % (written, given))
    _, _, png = run_script(who, drakmoor, game_peer, content_peer, build_content, script, scratch, seed, guide,
                           faults=faults, client_args=client_args)
    wanted = re.findall(r"^\s*picture\s+(\S+)", Path(script).read_text(), re.MULTILINE)
    made = sorted(p.name for p in png.iterdir()) if png.is_dir() else []
    missing = [name for name in wanted if not any(name in file for file in made)]
    if missing:
        fail(who, "no picture for %r among %r" % (missing, made))
    print("pictures: " + ", ".join(made))


if __name__ == "__main__":
    main(sys.argv[1:])
