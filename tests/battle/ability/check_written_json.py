#!/usr/bin/env python3
"""Every ability file the writer produces is standard JSON with CRLF line breaks, and the writer's
own files come back byte-identical. Usage: check_written_json.py DRAKMOOR FOLDER"""
import json
import pathlib
import subprocess
import sys


def main():
    drakmoor, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    files = sorted(folder.rglob("*.bytes"))
    if not files:
        print("no ability files below", folder)
        return 1
    for f in files:
        written = subprocess.run([drakmoor, "ability", "roundtrip", str(f)], check=True,
                                 capture_output=True).stdout
        text = written.decode("utf-8")
        json.loads(text)
        if "\n" in text.replace("\r\n", ""):
            print(f, ": a line break without CR")
            return 1
        if written != f.read_bytes():
            print(f, ": not byte-identical after a round trip")
            return 1
        subprocess.run([sys.executable, "-m", "json.tool", str(f)], check=True, capture_output=True)
    print(len(files), "files: standard JSON, CRLF, byte-identical")
    return 0


if __name__ == "__main__":
    sys.exit(main())
