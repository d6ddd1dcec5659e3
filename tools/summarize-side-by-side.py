#!/usr/bin/env python3
"""Prints the side-by-side tables from several runs of the side-by-side benchmark: one per material
(the benchmarks are named "<material>/<plug-in>"), then the range of each peer's cost relative to
Pulvex's over the materials, which is what a claim may quote.

Usage: pulvex_side_by_side_bench --benchmark_format=json > run1.json   (three runs or more)
       tools/summarize-side-by-side.py run1.json run2.json run3.json

Each run's median for every contender (its repetitions are interleaved within the run), and the
median of those over the runs. "Net" is the cost less that of the pass-through plug-in of the same
format (the hosting's own cost), where the run measured it. Each plug-in's cost is also given as a
ratio to the cheapest peer's, hosted and net, and the last lines state Pulvex's lead over it.
"""
import json
import statistics
import sys

OURS = "Pulvex (VST3)"


def run_medians(path):
    with open(path) as f:
        report = json.load(f)
    return {entry["run_name"]: entry["ns_per_frame"] for entry in report["benchmarks"]
            if entry.get("aggregate_name") == "median"}


def format_of(label):
    return "VST3" if "(VST3" in label else "LV2"


def split(name):
    material, _, label = name.partition("/")
    return (material, label) if label else ("", material)


def main(paths):
    all_runs = [run_medians(path) for path in paths]
    materials = sorted({split(name)[0] for run in all_runs for name in run})
    relative = {}
    for material in materials:
        runs = [{split(name)[1]: cost for name, cost in run.items() if split(name)[0] == material} for run in all_runs]
        if material:
            print(f"## {material}")
            print()
        for peer, ratio in table(runs).items():
            relative.setdefault(peer, []).append((ratio, material))
    if len(materials) > 1 and relative:
        print()
        print("Each peer's hosted cost as a multiple of Pulvex's, over the materials:")
        print()
        for peer, ratios in sorted(relative.items(), key=lambda item: min(item[1])[0]):
            low, high = min(ratios), max(ratios)
            print(f"- {peer}: {low[0]:.2f}x ({low[1]}) to {high[0]:.2f}x ({high[1]})")


# Prints one material's table; returns each peer's hosted cost as a multiple of Pulvex's.
def table(runs):
    labels = [label for label in runs[0] if all(label in run for run in runs)]
    hosted = {label: statistics.median(run[label] for run in runs) for label in labels}
    floors = {format_of(label): cost for label, cost in hosted.items() if label.startswith("Pass-through")}
    plugins = [label for label in labels if not label.startswith("Pass-through")]
    net = {label: hosted[label] - floors[format_of(label)] for label in plugins if format_of(label) in floors}
    peers = [label for label in plugins if label != OURS]

    best_hosted = min(peers, key=hosted.get) if peers else None
    best_net = min((p for p in peers if p in net), key=net.get, default=None)

    print(f"Medians of {len(runs)} runs, ns per stereo frame:")
    print()
    print("| plug-in | hosted | net of its format's hosting | hosted / best peer's | net / best peer's |")
    print("|---|---|---|---|---|")
    for label in sorted(plugins, key=hosted.get):
        net_text = f"{net[label]:.2f}" if label in net else "–"
        ratio_hosted = f"{hosted[label] / hosted[best_hosted]:.2f}" if best_hosted else "–"
        ratio_net = f"{net[label] / net[best_net]:.2f}" if best_net and label in net else "–"
        print(f"| {label} | {hosted[label]:.2f} | {net_text} | {ratio_hosted} | {ratio_net} |")
    for label in sorted(label for label in labels if label.startswith("Pass-through")):
        print(f"| {label} | {hosted[label]:.2f} | | | |")

    if OURS in hosted and best_hosted:
        print()
        print(f"Lead over the cheapest peer, hosted: {hosted[best_hosted] / hosted[OURS]:.2f}x ({best_hosted})")
        if OURS in net and best_net:
            print(f"Lead over the cheapest peer, net: {net[best_net] / net[OURS]:.2f}x ({best_net})")
    missing = sorted({label for run in runs for label in run} - set(labels))
    if missing:
        print(f"Not in every run, left out: {', '.join(missing)}")
    print()
    return {peer: hosted[peer] / hosted[OURS] for peer in peers} if OURS in hosted else {}


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
