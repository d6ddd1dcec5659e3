#!/usr/bin/env python3
"""Prints a Markdown table from the audio-path benchmark's JSON output.

Usage: pulvex_bench --benchmark_format=json --benchmark_repetitions=5 > out.json
       tools/summarize-benchmark.py out.json

For every case: nanoseconds per sample frame and the real-time factor of the shaper alone and of the
whole processBlock (medians over the repetitions), and the ratio of the two costs; then the
small-block comparison, which times the two in alternating batches.
"""
import json
import sys


def median_entries(report):
    """The median aggregates, as (benchmark, case, entry)."""
    for entry in report["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            name, _, case = entry["run_name"].partition("/")
            yield name, case, entry


def medians(report):
    """Maps (benchmark, case) to its median counters, for the benchmarks timed per frame."""
    return {(name, case): (entry["ns_per_frame"], entry["realtime_x"])
            for name, case, entry in median_entries(report) if "ns_per_frame" in entry}


def print_small_blocks(report):
    rows = [(case, entry) for name, case, entry in median_entries(report) if name == "smallBlockOverhead"]
    if not rows:
        return
    print()
    print("| small blocks, alternating batches | shaper ns/frame | processBlock ns/frame | processBlock / shaper |")
    print("|---|---|---|---|")
    for case, entry in rows:
        print(f"| {case} | {entry['shaper_ns_per_frame']:.2f} | {entry['processBlock_ns_per_frame']:.2f} | "
              f"{entry['processBlock_over_shaper']:.2f} |")


def main(path):
    with open(path) as f:
        report = json.load(f)
    table = medians(report)
    cases = sorted({case for _, case in table}, key=lambda c: [int(p.split(":")[1]) for p in c.split("/")])
    print("| rate | block | channels | settings | signal | shaper ns/frame | shaper × real time "
          "| processBlock ns/frame | processBlock × real time | processBlock / shaper |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for case in cases:
        args = dict(p.split(":") for p in case.split("/"))
        shaper = table.get(("shaperAlone", case))
        whole = table.get(("wholeProcessBlock", case))
        if not shaper or not whole:
            continue
        print(f"| {args['rate']} | {args['block']} | {args['ch']} | "
              f"{'extreme' if args['extreme'] == '1' else 'neutral'} | "
              f"{'denormal decay' if args['denormal'] == '1' else 'drums'} | "
              f"{shaper[0]:.2f} | {shaper[1]:.0f} | {whole[0]:.2f} | {whole[1]:.0f} | {whole[0] / shaper[0]:.2f} |")
    print_small_blocks(report)


if __name__ == "__main__":
    main(sys.argv[1])
