#!/usr/bin/env python3
"""Runs the benchmark binaries and keeps their medians as bench/results/<machine>/<benchmark>.csv.

    bench/record.py [--build build/release] [--machine NAME] [--repetitions N] [--min-time S]
                    [--filter REGEX] [BENCHMARK ...]

Each binary (`bench_engine_nav`, ...; all of BUILD/bench by default) runs with its repeats reported as
aggregates; the median row of every benchmark is kept, its times rounded to three significant digits,
so a rerun on the same machine shows a regression as a diff of that file. <machine>/runs.txt keeps, a
line per benchmark, the commit, the time and the load average its figures were taken at.
"""
import argparse
import csv
import io
import json
import os
import pathlib
import re
import socket
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
KEPT = ["name", "real_time", "cpu_time", "time_unit", "bytes_per_second", "items_per_second"]
# Google Benchmark's own columns: the rest are a benchmark's counters.
OWN = {"name", "iterations", "real_time", "cpu_time", "time_unit", "bytes_per_second", "items_per_second",
       "label", "error_occurred", "error_message", "family_index", "per_family_instance_index", "run_name",
       "run_type", "repetitions", "threads", "aggregate_name", "aggregate_unit", "repetition_index"}


def rounded(text: str) -> str:
    try:
        value = float(text)
    except ValueError:
        return text
    if value == 0:
        return "0"
    kept = float(f"{value:.3g}")
    # Plain digits up to a billion: 73100 reads better in a table and a diff than 7.31e+04.
    return str(int(kept)) if kept.is_integer() and abs(kept) < 1e9 else f"{kept:.3g}"


def binaries(build: pathlib.Path, names: list[str]) -> list[pathlib.Path]:
    found = {p.name: p for p in (build / "bench").rglob("bench_*") if p.is_file() and os.access(p, os.X_OK)}
    if not names:
        return [found[n] for n in sorted(found)]
    missing = [n for n in names if n not in found]
    if missing:
        sys.exit(f"record: no such benchmark binary under {build / 'bench'}: {', '.join(missing)}")
    return [found[n] for n in names]


def medians(binary: pathlib.Path, repetitions: int, min_time: float, filter_: str) -> list[dict[str, str]]:
    # JSON, not the CSV reporter: the CSV one refuses benchmarks of one binary with different counters.
    command = [str(binary), "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
               "--benchmark_report_aggregates_only=true", f"--benchmark_min_time={min_time}"]
    if filter_:
        command.append(f"--benchmark_filter={filter_}")
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        print(f"record: {binary.name} failed ({done.returncode}):\n{done.stderr[-2000:]}", file=sys.stderr)
        return []
    rows = []
    for bench in json.loads(done.stdout).get("benchmarks", []):
        if bench.get("aggregate_name") == "median" or (repetitions == 1 and bench.get("run_type") == "iteration"):
            rows.append({k: str(v) for k, v in bench.items()})
    return rows


def write(out: pathlib.Path, rows: list[dict[str, str]]) -> None:
    counters = sorted({k for row in rows for k in row if k not in OWN and k})
    fields = KEPT + counters
    buffer = io.StringIO()
    writer = csv.writer(buffer, lineterminator="\n")
    writer.writerow(fields)
    for row in rows:
        values = [row.get("run_name") or re.sub(r"_median$", "", row["name"])]
        values += [rounded(row.get(f, "") or "") if f != "time_unit" else row.get(f, "") for f in fields[1:]]
        writer.writerow(values)
    out.write_text(buffer.getvalue())


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build" / "release"))
    parser.add_argument("--machine", default=os.environ.get("DM_MACHINE", socket.gethostname()))
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--min-time", type=float, default=0.5, help="seconds each repeat runs at least")
    parser.add_argument("--filter", default="", help="only the benchmarks this regular expression matches")
    parser.add_argument("benchmarks", nargs="*", help="binary names (default: every one built)")
    args = parser.parse_args()
    if not re.fullmatch(r"[A-Za-z0-9._-]+", args.machine):
        sys.exit(f"record: the machine name '{args.machine}' is not a plain folder name")
    build = pathlib.Path(args.build).resolve()
    folder = ROOT / "bench" / "results" / args.machine
    folder.mkdir(parents=True, exist_ok=True)
    commit = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--short=8", "HEAD"], capture_output=True,
                            text=True).stdout.strip()
    runs_file = folder / "runs.txt"
    runs = {}
    if runs_file.is_file():
        for line in runs_file.read_text().splitlines():
            if line and not line.startswith("#"):
                runs[line.split()[0]] = line
    for binary in binaries(build, args.benchmarks):
        print(f"record: {binary.name}", file=sys.stderr)
        load = os.getloadavg()[0]
        rows = medians(binary, args.repetitions, args.min_time, args.filter)
        if rows:
            write(folder / f"{binary.name}.csv", rows)
            runs[binary.name] = (f"{binary.name} {commit} {time.strftime('%Y-%m-%dT%H:%MZ', time.gmtime())} "
                                 f"load {load:.1f} cores {os.cpu_count()} medians-of {args.repetitions}")
    runs_file.write_text("# benchmark commit time load-average cores repeats\n" +
                         "".join(runs[k] + "\n" for k in sorted(runs)))
    print(f"record: wrote {folder}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
