#!/usr/bin/env python3
"""Checks the names declared in the project's headers against the naming rules of .clang-tidy.

    check_naming.py ROOT BUILD_DIR [LAYER ...]

Each layer's headers are included into one translation unit, compiled with the include roots and
definitions its targets use (BUILD_DIR/compile_commands.json), and clang-tidy runs its naming check on
that unit only: the declarations a layer shows the others (types, functions, members) are checked in
one parse per layer instead of one per source file. The names of the standard library's protocols
(begin, await_ready, promise_type, ...) are let through by .clang-tidy itself; a name kept exactly as the
game's design (or a published protocol it follows) writes it is listed, with its kind, in one place:
tools/checks/naming_kept.txt.
"""
import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

LAYERS = ["engine", "core", "tables", "protocol", "net", "assets", "ui", "battle", "platform", "app", "lobby",
          "tools"]
WARNING = re.compile(r"^(?P<path>/[^:]+):(?P<line>\d+):(?P<col>\d+): warning: invalid case style for "
                     r"(?P<kind>[a-z ]+) '(?P<name>[^']+)' \[readability-identifier-naming\]$")
KEPT = pathlib.Path(__file__).resolve().parent / "naming_kept.txt"
# A header of an include root in the build tree: BUILD/include/<target>/<layer>/...
ROOTED = re.compile(r"/include/[^/]+/(?P<rest>(?:%s)/.*)$" % "|".join(LAYERS))


def flags_of(build: pathlib.Path, root: pathlib.Path, layer: str) -> list[str]:
    """The include roots and definitions of the layer's own source files, in their first order."""
    entries = json.loads((build / "compile_commands.json").read_text())
    seen: dict[str, None] = {}
    prefix = str(root / layer) + "/"
    for entry in entries:
        if not entry["file"].startswith(prefix):
            continue
        words = shlex.split(entry["command"])
        i = 0
        while i < len(words):
            word = words[i]
            if word in ("-isystem", "-I", "-D", "-include") and i + 1 < len(words):
                seen.setdefault(word + "\0" + words[i + 1])
                i += 2
                continue
            if word.startswith(("-I", "-D")) and len(word) > 2:
                seen.setdefault(word)
            i += 1
    out: list[str] = []
    for flag in seen:
        out.extend(flag.split("\0"))
    return out


def headers_of(root: pathlib.Path, layer: str) -> list[str]:
    listed = subprocess.run(["git", "-C", str(root), "ls-files", "--", f"{layer}/*.h"], check=True,
                            capture_output=True, text=True).stdout.split()
    return sorted(listed)


def kept_names() -> set[tuple[str, str]]:
    """The kept names as (kind, name): one a line, the kind first ("private member _clickHandleOne")."""
    kept = set()
    for line in KEPT.read_text().splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            kind, _, name = line.rpartition(" ")
            kept.add((kind, name))
    return kept


def reachable(header: str, flags: list[str]) -> bool:
    """Whether the layer's configured targets see the header (a target left out of this build does not)."""
    roots = [flags[i + 1] if flags[i] == "-I" else flags[i][2:] for i in range(len(flags))
             if flags[i].startswith("-I") and (flags[i] != "-I" or i + 1 < len(flags))]
    return any(os.path.exists(os.path.join(r, header)) for r in roots)


def run_tidy(tidy: str, root: pathlib.Path, layer: str, unit: pathlib.Path, flags: list[str]):
    command = [tidy, f"--config-file={root / '.clang-tidy'}", "--quiet",
               f"--header-filter=/include/[^/]+/{layer}/|^{re.escape(str(root / layer))}/",
               str(unit), "--", "-std=c++20", "-xc++", "-Wno-unknown-warning-option", "-Wno-everything", *flags]
    return subprocess.run(command, capture_output=True, text=True)


def source_path(root: pathlib.Path, path: str) -> str:
    rooted = ROOTED.search(path)
    if rooted:
        return rooted["rest"]
    return path[len(str(root)) + 1:] if path.startswith(str(root) + "/") else path


def check_layer(tidy: str, root: pathlib.Path, build: pathlib.Path, layer: str, scratch: pathlib.Path,
                kept: set[tuple[str, str]]):
    flags = flags_of(build, root, layer)
    # Two headers of different targets may declare one name (they are never included together): a unit
    # where that shows is halved until they part.
    units = [[h for h in headers_of(root, layer) if reachable(h, flags)]]
    found = set()
    trouble = []
    index = 0
    while index < len(units):
        headers = units[index]
        unit = scratch / f"{layer}_headers_{index}.cpp"
        unit.write_text("".join(f'#include "{h}"\n' for h in headers))
        done = run_tidy(tidy, root, layer, unit, flags)
        errors = [l for l in (done.stdout + done.stderr).splitlines() if " error: " in l]
        if len(headers) > 1 and any(re.search(r"error: redefinition of|different kind of symbol", l) for l in errors):
            units[index:index + 1] = [headers[:len(headers) // 2], headers[len(headers) // 2:]]
            continue
        trouble += errors[:20]
        for line in done.stdout.splitlines():
            m = WARNING.match(line)
            if m and (m["kind"], m["name"]) not in kept:
                found.add(f"{source_path(root, m['path'])}:{m['line']}:{m['col']}: {m['kind']} '{m['name']}' "
                          "breaks the naming rules")
        index += 1
    return layer, sorted(found), "\n".join(trouble)


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1]).resolve()
    build = pathlib.Path(sys.argv[2]).resolve()
    layers = sys.argv[3:] or LAYERS
    tidy = shutil.which("clang-tidy") or shutil.which("clang-tidy-14")
    if tidy is None:
        print("check_naming: clang-tidy is not installed", file=sys.stderr)
        return 2
    if not (build / "compile_commands.json").is_file():
        print(f"check_naming: {build} holds no compile_commands.json (configure it first)", file=sys.stderr)
        return 2
    kept = kept_names()
    failed = False
    with tempfile.TemporaryDirectory(prefix="check_naming.") as scratch_dir:
        scratch = pathlib.Path(scratch_dir)
        jobs = min(len(layers), os.cpu_count() or 1)
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            results = list(pool.map(lambda l: check_layer(tidy, root, build, l, scratch, kept), layers))
    for layer, found, trouble in results:
        if trouble:
            failed = True
            print(f"check_naming: {layer}: the headers did not compile:\n{trouble}", file=sys.stderr)
        for line in found:
            failed = True
            print(line)
    if failed:
        print(f"check_naming: rename it, or, for a name the game's design gives, add '<kind> <name>' to {KEPT}",
              file=sys.stderr)
        return 1
    print(f"check_naming: the headers of {', '.join(layers)} follow the naming rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
