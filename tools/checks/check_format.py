#!/usr/bin/env python3
"""Checks the tracked C++ sources against the project's .clang-format.

    check_format.py ROOT

Runs `clang-format --dry-run --Werror` over every tracked .h and .cpp (the files git lists; outside a
checkout, every such file under ROOT but the build trees), in parallel batches, and names each file that
differs. `clang-format -i FILE` mends one. A block the formatter would fold (the X-macro lists) is fenced
with `// clang-format off` / `// clang-format on` in the file itself.
"""
import concurrent.futures
import os
import pathlib
import shutil
import subprocess
import sys


def sources(root: pathlib.Path) -> list[str]:
    try:
        listed = subprocess.run(["git", "-C", str(root), "ls-files", "*.h", "*.cpp"], check=True,
                                capture_output=True, text=True).stdout.split()
        if listed:
            return listed
    except (OSError, subprocess.CalledProcessError):
        pass
    found = []
    for path in root.rglob("*"):
        rel = path.relative_to(root)
        if rel.parts and (rel.parts[0] == "build" or rel.parts[0].startswith(".")):
            continue
        if path.suffix in (".h", ".cpp") and path.is_file():
            found.append(str(rel))
    return sorted(found)


def differing(root: pathlib.Path, tool: str, batch: list[str]) -> list[str]:
    result = subprocess.run([tool, "--dry-run", "--Werror", *batch], cwd=root, capture_output=True, text=True)
    if result.returncode == 0:
        return []
    named = set()
    for line in result.stderr.splitlines():
        if ": error: " in line:
            named.add(line.split(":", 1)[0])
    return sorted(named) or batch


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1]).resolve()
    tool = shutil.which("clang-format")
    if tool is None:
        print("check_format: clang-format is not installed (./run deps installs it)", file=sys.stderr)
        return 1
    files = sources(root)
    batches = [files[i:i + 64] for i in range(0, len(files), 64)]
    bad: list[str] = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for named in pool.map(lambda b: differing(root, tool, b), batches):
            bad.extend(named)
    for path in sorted(bad):
        print(f"{path}: not formatted as .clang-format says (clang-format -i {path})")
    print(f"check_format: {len(files)} files, {len(bad)} differ")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
