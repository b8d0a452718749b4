#!/usr/bin/env python3
"""Runs the windowed game and the bare SDL2 + OpenGL window side by side, in alternating pairs,
and prints one table: figure, game, bare, ratio, goal, met.

Each cell is min / median / max over the pairs; the ratio is taken pair by pair, so a machine
whose speed drifts during the run still compares like with like. Run it under one X server
(scripts/bench.sh starts Xvfb) with SDL_AUDIODRIVER set.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FIGURES = re.compile(
    r"first frame (?P<first>[0-9.]+) ms after start"
    r"(?:; frames \d+, frame time mean (?P<mean>[0-9.]+) ms, p99 (?P<p99>[0-9.]+) ms"
    r"(?:, draw calls (?P<draws>[0-9.]+) per frame, triangles (?P<triangles>[0-9.]+) per frame)?)?"
    r"; quit requested (?:[0-9.]+ ms after start, )?at (?P<quit>[0-9.]+) ms"
)

MIB = 1024 * 1024


def run(command, env):
    """One whole process: its --stats figures, its peak RSS and when it was reaped."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    exited_ms = time.monotonic() * 1000.0
    process.returncode = os.waitstatus_to_exitcode(status)
    output = process.stdout.read().decode(errors="replace")
    process.stdout.close()
    match = FIGURES.search(output)
    if process.returncode != 0 or match is None:
        sys.exit(f"{' '.join(command)} failed (status {process.returncode}): {output.strip()}")
    figures = {key: float(value) for key, value in match.groupdict().items() if value is not None}
    figures["quit"] = exited_ms - figures["quit"]
    figures["rss"] = usage.ru_maxrss * 1024 / MIB
    return figures


def spread(values):
    return min(values), statistics.median(values), max(values)


def cell(values, digits):
    low, middle, high = spread(values)
    return f"{middle:.{digits}f} ({low:.{digits}f}-{high:.{digits}f})"


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, game, bare, goal, met, digits=1):
        ratios = [g / b for g, b in zip(game, bare) if b > 0] if bare else []
        self.rows.append(
            (
                figure,
                cell(game, digits),
                cell(bare, digits) if bare else "-",
                cell(ratios, 2) if ratios else "-",
                goal,
                "yes" if met else "NO",
            )
        )

    def print(self):
        header = ("figure", "game", "bare", "ratio", "goal", "met")
        widths = [max(len(row[i]) for row in self.rows + [header]) for i in range(6)]
        for row in [header] + self.rows:
            print("  ".join(text.ljust(width) for text, width in zip(row, widths)).rstrip())


def pairs(game, bare, count, env, before_pair=None):
    """count alternating pairs: the game first in even pairs, the bare window first in odd.
    game and bare are commands, or functions of the pair's index that give one."""
    results = {"game": [], "bare": []}
    for index in range(count):
        if before_pair is not None:
            before_pair(index)
        order = [("game", game), ("bare", bare)]
        for name, command in order if index % 2 == 0 else reversed(order):
            results[name].append(run(command(index) if callable(command) else command, env))
    return results["game"], results["bare"]


def column(results, key):
    return [figures[key] for figures in results]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--pairs", type=int, default=5)
    parser.add_argument("--frames", type=int, default=600)
    parser.add_argument("--levels", default="1,12,100,200")
    parser.add_argument("--size", default="1080x1920")
    parser.add_argument("--load", type=int, default=0, help="busy processes beside the runs")
    options = parser.parse_args()

    hogs = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(options.load)]

    scratch = tempfile.mkdtemp(prefix="pandash-bench-")
    table = Table()
    try:
        base = dict(os.environ)
        base.pop("MESA_SHADER_CACHE_DISABLE", None)

        # Cold: the very first launch on a device, no driver cache and no data folder yet.
        cold_env = dict(base, MESA_SHADER_CACHE_DISABLE="true")
        cold_game, cold_bare = pairs(
            lambda index: [options.game, "--data-dir", os.path.join(scratch, f"cold-{index}"),
                           "--frames", "1", "--stats"],
            [options.bare, "--frames", "1", "--stats"],
            options.pairs,
            cold_env,
        )

        # Warm: every launch after the first, with the driver's cache and the data folder kept.
        warm_env = dict(base, MESA_SHADER_CACHE_DIR=os.path.join(scratch, "mesa-cache"))
        warm_data = os.path.join(scratch, "warm")
        warm_game_command = [options.game, "--data-dir", warm_data, "--frames", "1", "--stats"]
        warm_bare_command = [options.bare, "--frames", "1", "--stats"]
        run(warm_game_command, warm_env)
        run(warm_bare_command, warm_env)
        warm_game, warm_bare = pairs(warm_game_command, warm_bare_command, options.pairs, warm_env)

        warm_ratio = statistics.median(
            g / b for g, b in zip(column(warm_game, "first"), column(warm_bare, "first"))
        )
        cold_ratio = statistics.median(
            g / b for g, b in zip(column(cold_game, "first"), column(cold_bare, "first"))
        )
        table.add(
            "start warm, ms",
            column(warm_game, "first"),
            column(warm_bare, "first"),
            "<= 1.25x",
            warm_ratio <= 1.25,
        )
        table.add(
            "start cold, ms",
            column(cold_game, "first"),
            column(cold_bare, "first"),
            "<= 1.75x, <= 400 ms",
            cold_ratio <= 1.75 and statistics.median(column(cold_game, "first")) <= 400.0,
        )
        quit_game = column(warm_game, "quit") + column(cold_game, "quit")
        quit_bare = column(warm_bare, "quit") + column(cold_bare, "quit")
        table.add(
            "quit, ms",
            quit_game,
            quit_bare,
            "<= 20 ms",
            statistics.median(quit_game) <= 20.0,
        )

        peak_game, peak_bare = [], []
        for level in [int(text) for text in options.levels.split(",")]:
            data = os.path.join(scratch, f"level-{level}")
            os.makedirs(data, exist_ok=True)
            with open(os.path.join(data, "prefs.json"), "w", encoding="utf-8") as prefs:
                json.dump({"Level": level, "Stage": 1}, prefs)
            frame_args = ["--window", options.size, "--no-vsync", "--frames", str(options.frames)]
            frame_args += ["--stats"]
            game, bare = pairs(
                [options.game, "--data-dir", data, "--scene", "level"] + frame_args,
                [options.bare] + frame_args,
                options.pairs,
                warm_env,
            )
            p99 = column(game, "p99")
            # A busy machine is allowed one 60 Hz frame; a quiet one a 120 Hz frame.
            frame_goal = 16.7 if options.load else 8.3
            table.add(
                f"level {level} frame p99 at {options.size}, ms",
                p99,
                column(bare, "p99"),
                f"<= {frame_goal} ms",
                statistics.median(p99) <= frame_goal,
                2,
            )
            triangles = column(game, "triangles")
            draws = column(game, "draws")
            table.add(f"level {level} triangles per frame", triangles, [], "<= 30000",
                      statistics.median(triangles) <= 30000, 0)
            table.add(f"level {level} draw calls per frame", draws, [], "<= 20",
                      statistics.median(draws) <= 20)
            peak_game += column(game, "rss")
            peak_bare += column(bare, "rss")

        extra = [g - b for g, b in zip(peak_game, peak_bare)]
        table.add("peak RSS, MiB", peak_game, peak_bare, "<= bare + 30 MiB",
                  statistics.median(extra) <= 30.0)

        stripped = os.path.join(scratch, "game.stripped")
        subprocess.run(["strip", "-o", stripped, options.game], check=True)
        binary = os.path.getsize(stripped) / MIB
        assets = 0
        for folder, _, files in os.walk(options.assets):
            assets += sum(os.path.getsize(os.path.join(folder, name)) for name in files)
        size = binary + assets / MIB
        table.add(f"size: stripped binary {binary:.2f} + assets {assets / MIB:.2f}, MiB", [size],
                  [], "<= 2.0 MiB", size <= 2.0, 2)
    finally:
        for hog in hogs:
            hog.kill()
            hog.wait()
        shutil.rmtree(scratch, ignore_errors=True)

    if options.load:
        print(f"with {options.load} busy processes beside the runs")
    table.print()


if __name__ == "__main__":
    main()
