#!/usr/bin/env python3
"""lobby_scripts.py ROOT [--write FILE | --check FILE]: the table of the sample lobby scripts
(tests/lobby/**/*.run), printed from their own first lines: the `./run lobby` command each names, what it
shows, and the pictures it takes. --write puts the table into FILE between its two markers; --check
exits 1 when FILE's table is not the one the scripts give (the LobbyScriptsDoc test)."""

import pathlib
import re
import sys

BEGIN = "<!-- lobby scripts: printed by tools/checks/lobby_scripts.py -->"
END = "<!-- end of the lobby scripts -->"
# A command may start with the environment it needs (`DM_PRESET=dev ./run lobby ...`).
COMMAND = re.compile(r"`((?:[A-Z_]+=\S+ )*\./run lobby [^`]*)`")


def header(path):
    """The script's leading comment as one line of text."""
    lines = []
    for line in path.read_text(encoding="utf-8").splitlines():
        if not line.startswith("#"):
            break
        lines.append(line[1:].strip())
    return " ".join(lines)


def options(command):
    """The command's environment and options but the script itself and the picture folder, with paths as
    written."""
    words = command.split()
    at = words.index("./run")
    kept = words[:at]
    words = words[at + 2 :]
    i = 0
    while i < len(words):
        word = words[i]
        if word in ("--script", "--png"):
            i += 2
            continue
        kept.append(word)
        i += 1
    return " ".join(kept)


def shows(text):
    """The header without the command it names (which has its own column)."""
    text = re.sub(r",?\s*for\s*`(?:[A-Z_]+=\S+ )*\./run lobby [^`]*`", "", text)
    text = COMMAND.sub("", text)
    text = re.sub(r"\s+([.,:;)])", r"\1", text)
    text = re.sub(r"\(\s*\)", "", text)
    text = re.sub(r"\s{2,}", " ", text).strip()
    return text.replace("|", "\\|")


def pictures(path):
    names = re.findall(r"^\s*picture\s+(\S+)", path.read_text(encoding="utf-8"), re.MULTILINE)
    return ", ".join(f"`{n}`" for n in names) if names else "each window as it opens (`--png DIR`)"


def table(root):
    rows = [
        "| script | run with | what it shows | its pictures (`--png DIR`) |",
        "| --- | --- | --- | --- |",
    ]
    scripts = sorted((root / "tests" / "lobby").rglob("*.run"))
    for path in scripts:
        relative = path.relative_to(root).as_posix()
        text = header(path)
        found = COMMAND.search(text)
        if found is None:
            raise SystemExit(f"lobby_scripts.py: {relative} names no `./run lobby` command in its first lines")
        opts = options(found.group(1))
        rows.append(f"| `{relative}` | {f'`{opts}`' if opts else '-'} | {shows(text)} | {pictures(path)} |")
    return "\n".join(rows) + "\n"


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] not in ("--write", "--check")):
        sys.stderr.write(__doc__)
        return 2
    root = pathlib.Path(argv[1])
    body = table(root)
    if len(argv) == 2:
        sys.stdout.write(body)
        return 0
    doc = pathlib.Path(argv[3])
    text = doc.read_text(encoding="utf-8")
    if BEGIN not in text or END not in text:
        sys.stderr.write(f"lobby_scripts.py: {doc} has no table markers ({BEGIN} ... {END})\n")
        return 1
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    wanted = f"{head}{BEGIN}\n{body}{END}{tail}"
    if argv[2] == "--write":
        doc.write_text(wanted, encoding="utf-8")
        return 0
    if wanted != text:
        sys.stderr.write(
            f"{doc} is not the table the scripts give: run tools/checks/lobby_scripts.py . --write {doc}\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
