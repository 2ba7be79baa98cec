#!/usr/bin/env python3
"""Every generated header an object of the build was compiled against must be a file the build says it
makes. A header reached through a link is recorded under the link's path, which no build step names: ninja
then never sees it change, and after a schema change an incremental build links objects compiled against
the old header.

usage: check_generated_deps.py BUILD_DIR"""

import subprocess
import sys
from pathlib import Path


def ninja(build, *tool):
    return subprocess.run(["ninja", "-C", str(build), "-t", *tool], capture_output=True, text=True,
                          check=True).stdout


def main(argv):
    if len(argv) != 1:
        sys.exit(__doc__)
    build = Path(argv[0]).resolve()
    made = set()
    for line in ninja(build, "targets", "all").splitlines():
        made.add(line.rsplit(":", 1)[0].strip())
    recorded = {}
    target = None
    for line in ninja(build, "deps").splitlines():
        if line and not line.startswith(" "):
            target = line.split(":", 1)[0]
        elif line.strip():
            path = line.strip()
            if "generated/" in path and not path.startswith("/"):
                recorded.setdefault(path, target)
    # A file configure writes (configure_file) is no step's output, but ninja re-runs configure before it
    # looks at the objects; only a path through a link is never seen to change.
    unknown = sorted(p for p in recorded
                     if p not in made and (build / p).resolve() != (build / p).absolute())
    for path in unknown:
        print("%s was compiled against %s, which no build step makes (a link to a generated file?)"
              % (recorded[path], path))
    if unknown:
        sys.exit(1)
    print("check_generated_deps: %d generated headers recorded, each made by the build" % len(recorded))


if __name__ == "__main__":
    main(sys.argv[1:])
