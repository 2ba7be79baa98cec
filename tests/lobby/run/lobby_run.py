"""Runs one sample lobby script through `drakmoor run --gateway --script --png` against a fresh
dm-game-peer store and the packaged content, each run in its own scratch folder (so runs go in parallel)."""

import os
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path


def fail(who, message, *logs):
    for log in logs:
        sys.stderr.write(log)
    sys.exit(who + ": " + message)


# What a resource the content lacks leaves in the run's log: the name lookup's, the resource search's, the
# asset loader's and the audio manager's lines (tests/support/ResourceLog.h names the same).
MISSING_RESOURCE_LINES = ("资源未找到:", "Search Load File not exist:", "加载失败：",
                          "没有找到音频片段：", "没有找到音效片段：")


def missing_resources(log_text):
    """The lines of a run's log that tell of a missing resource, in order."""
    return [line for line in log_text.splitlines() if any(kind in line for kind in MISSING_RESOURCE_LINES)]


def check_resources(who, script, log_file):
    """Fails naming the script and each line when the run's log tells of a resource the content lacks, or
    of an update check that did not reach the content server."""
    log_file = Path(log_file)
    if not log_file.is_file():
        fail(who, "%s: the run wrote no log %s" % (Path(script).name, log_file))
    text = log_file.read_text(encoding="utf-8", errors="replace")
    lines = missing_resources(text)
    if lines:
        fail(who, "%s: the run's log names %d missing resource line(s):\n  %s"
             % (Path(script).name, len(lines), "\n  ".join(lines)))
    # Every run has the content server of the packaged content beside it: its update check must reach it.
    failed = [line for line in text.splitlines() if "update: the check failed" in line]
    if failed:
        fail(who, "%s: the content update check failed:\n  %s" % (Path(script).name, failed[0]))


def header_options(script):
    """The --seed, --faults and --server-matching of the `./run lobby ...` command a script's first comment
    lines give (what `./run lobby --script` also reads), the files as paths under the tree's root."""
    script = Path(script).resolve()
    root = next(parent.parent for parent in script.parents if parent.name == "tests")
    header = []
    for line in script.read_text().splitlines():
        if not line.startswith("#"):
            break
        header.append(line[1:].strip())
    command = re.search(r"`\./run lobby ([^`]*)`", " ".join(header))
    words = command.group(1).split() if command else []
    options = {"--seed": None, "--faults": None, "--server-matching": "--server-matching" in words}
    for at, word in enumerate(words[:-1]):
        if word in ("--seed", "--faults"):
            options[word] = str((root / words[at + 1]).resolve())
    return options


def run_script(who, drakmoor, game_peer, content_peer, build_content, script, scratch, seed=None,
               guide=False, timeout=240, faults=None, client_args=()):
    """The client's output, the store's path and the pictures' folder, once the script ran to its end and
    its log named no missing resource (`client_args`: more options of `drakmoor run`, as the device's
    --language)."""
    scratch = Path(scratch)
    shutil.rmtree(scratch, ignore_errors=True)
    (scratch / "content").mkdir(parents=True)
    os.symlink(Path(build_content) / "Bundles", scratch / "content" / "Linux")
    store = scratch / "players.db"
    peer_args = [game_peer, "--port", "0", "--store", str(store)] + (["--seed", seed] if seed else []) + \
        (["--faults", faults] if faults else [])
    peer = subprocess.Popen(peer_args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    # The content server serves while its input stays open.
    content = subprocess.Popen([content_peer, str(scratch / "content")], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        route = None
        while route is None:
            line = peer.stdout.readline()
            if not line:
                fail(who, "dm-game-peer did not start", peer.stderr.read())
            if line.startswith("route "):
                route = line.split()[1]
        url = content.stdout.readline().strip()
        if not url:
            fail(who, "the content server did not start", content.stderr.read())
        started = time.monotonic()
        args = [drakmoor, "run", "--data", str(scratch / "data"), "--update-url", url, "--gateway", route,
                "--script", script, "--png", str(scratch / "png")] + ([] if guide else ["--skip-guide"]) + list(client_args)
        try:
            run = subprocess.run(args, capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired as expired:
            fail(who, "the run took over %d s" % timeout, expired.stdout or "", expired.stderr or "")
        print(run.stdout)
        if run.returncode != 0:
            fail(who, "the run ended with %d" % run.returncode, run.stdout, run.stderr)
        if "the script ran to its end" not in run.stdout:
            fail(who, "the script did not run to its end", run.stdout)
        print("ran in %.1f s" % (time.monotonic() - started))
        check_resources(who, script, scratch / "data" / "drakmoor-run.log")
    finally:
        content.stdin.close()
        for process in (peer, content):
            process.terminate()
            process.wait(timeout=10)
    return run.stdout, store, scratch / "png"
