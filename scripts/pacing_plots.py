#!/usr/bin/python3
"""Draws the pacing of bot runs from their reports (market --report) and checks the targets.

usage: pacing_plots.py OUT.png REPORT.json [REPORT.json ...]

Four panels share the time axis: money earned per minute (the income rate), money held, money
earned in total, and every purchase and upgrade at its price. Each report is one line; tutorial
stages shade the first panel and idle stretches are marked on it. The figures of each run and
whether they meet the market's targets are printed as a table.
"""

import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

# What a first session should feel like: (figure, label, "<=" or ">=", limit, unit). A figure
# with " s" is the moment something happens, so a run shorter than its limit cannot miss it.
TARGETS = [
    ("firstPurchase", "first purchase", "<=", 15, " s"),
    ("firstMoney", "first money", "<=", 45, " s"),
    ("tutorialDone", "tutorial done", "<=", 480, " s"),
    ("longestGap", "longest gap", "<=", 60, " s"),
    ("incomeGrowth", "income x (min 20 / min 3)", ">=", 5, ""),
    ("allStandsBought", "all stands", "<=", 1800, " s"),
    ("wholeMarket", "whole market", "<=", 5400, " s"),
    ("longestIdle", "longest idle", "<=", 60, " s"),
]


def judge(value, op, limit, unit, seconds):
    """"ok", "missed", or "open" for a moment not reached in a run shorter than the limit."""
    if value is None:
        return "open" if unit == " s" and seconds < limit else "missed"
    return "ok" if (value <= limit if op == "<=" else value >= limit) else "missed"


STAGE_COLOURS = {0: "#fde2e2", 1: "#fdf0d5", 2: "#e2f0cb", 3: "#d5e8fd", 4: "#eadcf8"}


def per_minute(windows):
    """Money earned per minute, over a sliding minute, at each window's end."""
    times, rates = [], []
    span = 60.0
    for w in windows:
        earned = sum(x["earned"] for x in windows if w["end"] - span < x["end"] <= w["end"])
        times.append(w["end"] / 60.0)
        rates.append(earned * span / min(span, w["end"]))
    return times, rates


def shade_tutorial(axis, report):
    stages = report["tutorial"]
    for i, entry in enumerate(stages):
        if entry["stage"] == -1:
            continue
        end = stages[i + 1]["t"] if i + 1 < len(stages) else report["seconds"]
        axis.axvspan(entry["t"] / 60.0, end / 60.0, color=STAGE_COLOURS.get(entry["stage"], "#eee"),
                     alpha=0.5, lw=0)


def draw(out, reports):
    fig, axes = plt.subplots(4, 1, figsize=(11, 13), sharex=True)
    income, held, total, bought = axes
    shade_tutorial(income, reports[0][1])
    for name, report in reports:
        windows = report["windows"]
        minutes = [w["end"] / 60.0 for w in windows]
        times, rates = per_minute(windows)
        line, = income.plot(times, rates, lw=1.5, label=name)
        for stretch in report["idle"]:
            income.axvspan(stretch["start"] / 60.0, (stretch["start"] + stretch["seconds"]) / 60.0,
                           ymin=0, ymax=0.04, color=line.get_color())
        held.plot(minutes, [w["money"] for w in windows], lw=1.2, color=line.get_color())
        running, sums = 0, []
        for w in windows:
            running += w["earned"]
            sums.append(running)
        total.plot(minutes, sums, lw=1.5, color=line.get_color())
        events = report["events"]
        bought.scatter([e["t"] / 60.0 for e in events], [max(e["price"], 1) for e in events],
                       s=14, color=line.get_color(),
                       marker="o")
    income.set_title("Money earned per minute (shading: tutorial stages, marks: idle)")
    income.legend(loc="upper left", fontsize=8)
    held.set_title("Money held")
    total.set_title("Money earned in total")
    bought.set_title("Purchases and upgrades at their price")
    bought.set_yscale("log")
    bought.set_xlabel("minutes of play")
    for axis in axes:
        axis.grid(True, alpha=0.3)
    fig.tight_layout()
    fig.savefig(out, dpi=90)


def show(value, verdict):
    if value is None:
        return "not yet" if verdict == "open" else "never"
    return f"{value:.1f}" if isinstance(value, float) else str(value)


def table(reports):
    names = [name for name, _ in reports]
    width = max(12, *(len(n) for n in names))
    print(f"{'figure':28}" + "".join(f"{n:>{width}}" for n in names) + "   target")
    failed = 0
    for key, label, op, limit, unit in TARGETS:
        cells, verdicts = [], set()
        for _, report in reports:
            value = report["figures"].get(key)
            verdict = judge(value, op, limit, unit, report["seconds"])
            verdicts.add(verdict)
            cells.append(show(value, verdict))
        if "missed" in verdicts:
            summary = "MISSED"
        elif "open" in verdicts:
            summary = "beyond the run"
        else:
            summary = "ok"
        failed += summary == "MISSED"
        print(f"{label:28}" + "".join(f"{c:>{width}}" for c in cells) +
              f"   {op} {limit}{unit} {summary}")
    return failed


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    reports = []
    for path in argv[2:]:
        with open(path, encoding="utf-8") as f:
            report = json.load(f)
        reports.append((f"seed {report['seed']}", report))
    draw(argv[1], reports)
    missed = table(reports)
    print(f"plots: {argv[1]}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
