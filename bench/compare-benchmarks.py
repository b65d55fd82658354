#!/usr/bin/env python3
"""Runs two builds of the same Google Benchmark program in turn and prints, per benchmark, the
CPU time of each and the ratio before/after. Taking them in turn, several times, lets a busy
machine weigh on both alike; the figure kept is the median of the repetitions.

usage: compare-benchmarks.py BEFORE_BINARY AFTER_BINARY [--rounds N] [--filter REGEX]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys


def run(binary, flt):
    args = [binary, "--benchmark_format=json"]
    if flt:
        args.append("--benchmark_filter=" + flt)
    env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
    out = subprocess.run(args, check=True, capture_output=True, text=True, env=env).stdout
    result = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        result[b["name"]] = b["cpu_time"] * scale  # milliseconds
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--filter", default="")
    a = ap.parse_args()
    before, after = {}, {}
    for _ in range(a.rounds):
        for binary, into in ((a.before, before), (a.after, after)):
            for name, ms in run(binary, a.filter).items():
                into.setdefault(name, []).append(ms)
    print("%-44s %14s %14s %9s" % ("benchmark (CPU time)", "before", "after", "ratio"))
    for name in sorted(set(before) | set(after)):
        b = statistics.median(before[name]) if name in before else None
        f = statistics.median(after[name]) if name in after else None
        fmt = lambda v: "-" if v is None else ("%.4f ms" % v if v < 1 else "%.2f ms" % v)
        ratio = "%.1fx" % (b / f) if b and f else "-"
        print("%-44s %14s %14s %9s" % (name, fmt(b), fmt(f), ratio))
    return 0


if __name__ == "__main__":
    sys.exit(main())
