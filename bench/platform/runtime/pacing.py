#!/usr/bin/env python3
"""Frame pacing and energy of the windowed game, side by side with the bare SDL2 + OpenGL window
and with LÖVE, in alternating rounds under one X server, every program pinned to the same cores.

Figures: presented frames per second; frame interval median and p99; CPU time per second of
wall time, on the menu over its first 10 s and at rest (from 2 s to 12 s), and while the bot
plays a stage at level 100 at two window sizes; and for the game the CPU of a paced stage
against what its frames cost (the same stage unpaced: CPU per frame times the paced frame rate),
and the p99 of its frames' own time (input to swap, without the pacing wait), which tells a late
frame from a late wake-up. Cells are median (min-max) over the rounds. Run it under xvfb-run (scripts/pacing-bench.sh).
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

GAME = re.compile(
    r"presented (?P<fps>[0-9.]+) frames/s, interval median (?P<median>[0-9.]+) ms, "
    r"p99 (?P<p99>[0-9.]+) ms, frames skipped at rest (?P<skipped>\d+), cpu (?P<cpu>[0-9.]+) s per s"
)
BARE = re.compile(r"frames (?P<frames>\d+), frame time mean (?P<mean>[0-9.]+) ms, p99 (?P<p99>[0-9.]+) ms")
LOVE = re.compile(
    r"love: frames (?P<frames>\d+), seconds (?P<seconds>[0-9.]+), "
    r"interval median (?P<median>[0-9.]+) ms, p99 (?P<p99>[0-9.]+) ms"
)
WORK = re.compile(r"frame time mean (?P<mean>[0-9.]+) ms, p99 (?P<p99>[0-9.]+) ms")
PACING = re.compile(r"Frame pacing: (\d+) Hz")
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time of a process and all its threads so far."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def watch(command, env, seconds, samples):
    """Runs a command for `seconds` (SIGTERM then, unless it ended), reading its CPU time at the
    given moments after the start; answers its output and those CPU readings."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    started = time.monotonic()
    readings = {}
    for moment in sorted(samples):
        time.sleep(max(0.0, started + moment - time.monotonic()))
        if process.poll() is None:
            readings[moment] = cpu_seconds(process.pid)
    time.sleep(max(0.0, started + seconds - time.monotonic()))
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
    output, _ = process.communicate(timeout=120)
    return output.decode(errors="replace"), readings


def run(command, env):
    completed = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               timeout=600, check=False)
    return completed.stdout.decode(errors="replace")


def parse(pattern, output, what):
    match = pattern.search(output)
    if match is None:
        sys.exit(f"{what}: no figures in its output:\n{output[-2000:]}")
    return {key: float(value) for key, value in match.groupdict().items()}


class Table:
    def __init__(self):
        self.rows = []
        self.values = {}

    def put(self, figure, program, value):
        self.values.setdefault(figure, {}).setdefault(program, []).append(value)

    def cell(self, figure, program, digits):
        values = self.values.get(figure, {}).get(program)
        if not values:
            return "-"
        middle = statistics.median(values)
        return f"{middle:.{digits}f} ({min(values):.{digits}f}-{max(values):.{digits}f})"

    def median(self, figure, program="game"):
        return statistics.median(self.values[figure][program])

    def print(self, goals):
        header = ["figure", "game", "bare window", "LÖVE", "goal", "met"]
        lines = [header]
        for figure, digits in self.rows:
            goal, met = goals.get(figure, ("", None))
            lines.append([figure] + [self.cell(figure, p, digits) for p in ("game", "bare", "love")]
                         + [goal, "" if met is None else ("yes" if met(self) else "NO")])
        widths = [max(len(line[i]) for line in lines) for i in range(len(header))]
        for line in lines:
            print("  ".join(text.ljust(width) for text, width in zip(line, widths)).rstrip())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--love-dir", required=True)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--cpus", default="0-3", help="cores every program is pinned to")
    parser.add_argument("--sizes", default="540x960,1080x1920")
    parser.add_argument("--level", type=int, default=100)
    options = parser.parse_args()
    love = shutil.which("love")
    if love is None:
        sys.exit("LÖVE is not installed (Debian package love)")
    pin = ["taskset", "-c", options.cpus]
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    load_at_start = os.getloadavg()[0]
    scratch = tempfile.mkdtemp(prefix="pacing-")
    table = Table()
    refresh = []
    sizes = options.sizes.split(",")
    menu_rows = [("presented frames/s, menu", 1), ("CPU % of a core, menu first 10 s", 1),
                 ("CPU % of a core, menu at rest (2-12 s)", 1)]
    play_rows = []
    for size in sizes:
        play_rows += [(f"presented frames/s, level {options.level} at {size}", 1),
                      (f"interval median ms, level {options.level} at {size}", 2),
                      (f"interval p99 ms, level {options.level} at {size}", 2),
                      (f"frame's own time p99 ms, level {options.level} at {size}", 2),
                      (f"CPU % of a core, level {options.level} at {size}", 1),
                      (f"CPU paced / frames' own cost, level {options.level} at {size}", 2)]
    table.rows = menu_rows + play_rows
    try:
        for round_number in range(options.rounds):
            print(f"round {round_number + 1} of {options.rounds}", file=sys.stderr)
            data = os.path.join(scratch, f"menu-{round_number}")
            output, cpu = watch(pin + [options.game, "--data-dir", data, "--stats"], env, 12.0,
                                [2.0, 10.0, 12.0])
            refresh += [int(hz) for hz in PACING.findall(output)]
            table.put("presented frames/s, menu", "game", parse(GAME, output, "game")["fps"])
            table.put("CPU % of a core, menu first 10 s", "game", cpu[10.0] * 10.0)
            table.put("CPU % of a core, menu at rest (2-12 s)", "game", (cpu[12.0] - cpu[2.0]) * 10.0)

            output, cpu = watch(pin + [options.bare, "--seconds", "12.5", "--stats"], env, 14.0,
                                [2.0, 10.0, 12.0])
            table.put("presented frames/s, menu", "bare", parse(BARE, output, "bare")["frames"] / 12.5)
            table.put("CPU % of a core, menu first 10 s", "bare", cpu[10.0] * 10.0)
            table.put("CPU % of a core, menu at rest (2-12 s)", "bare", (cpu[12.0] - cpu[2.0]) * 10.0)

            output, cpu = watch(pin + [love, options.love_dir], dict(env, LOVE_SECONDS="12.5"),
                                14.0, [2.0, 10.0, 12.0])
            figures = parse(LOVE, output, "love")
            table.put("presented frames/s, menu", "love", figures["frames"] / figures["seconds"])
            table.put("CPU % of a core, menu first 10 s", "love", cpu[10.0] * 10.0)
            table.put("CPU % of a core, menu at rest (2-12 s)", "love", (cpu[12.0] - cpu[2.0]) * 10.0)

            for size in sizes:
                key = f"level {options.level} at {size}"
                stage = ["--window", size, "--autoplay", "swipe", "--level", str(options.level),
                         "--stage", "1", "--stats"]
                output = run(pin + [options.game, "--data-dir",
                                    os.path.join(scratch, f"paced-{round_number}-{size}")] + stage, env)
                paced = parse(GAME, output, "game paced")
                # Input to swap without the pacing wait: a frame that needs more than an interval
                # is late whatever the pacing does.
                table.put(f"frame's own time p99 ms, {key}", "game", parse(WORK, output, "game paced")["p99"])
                free = parse(GAME, run(pin + [options.game, "--data-dir",
                                              os.path.join(scratch, f"free-{round_number}-{size}"),
                                              "--no-vsync"] + stage, env), "game unpaced")
                table.put(f"presented frames/s, {key}", "game", paced["fps"])
                table.put(f"interval median ms, {key}", "game", paced["median"])
                table.put(f"interval p99 ms, {key}", "game", paced["p99"])
                table.put(f"CPU % of a core, {key}", "game", paced["cpu"] * 100.0)
                own_cost = paced["fps"] * free["cpu"] / free["fps"]
                table.put(f"CPU paced / frames' own cost, {key}", "game", paced["cpu"] / own_cost)

                output, cpu = watch(pin + [options.bare, "--window", size, "--seconds", "10",
                                           "--stats"], env, 12.0, [1.0, 9.0])
                bare = parse(BARE, output, "bare")
                table.put(f"presented frames/s, {key}", "bare", bare["frames"] / 10.0)
                table.put(f"interval median ms, {key}", "bare", bare["mean"])
                table.put(f"interval p99 ms, {key}", "bare", bare["p99"])
                table.put(f"CPU % of a core, {key}", "bare", (cpu[9.0] - cpu[1.0]) * 12.5)

                output, cpu = watch(pin + [love, options.love_dir],
                                    dict(env, LOVE_SECONDS="10", LOVE_WINDOW=size), 12.0, [1.0, 9.0])
                figures = parse(LOVE, output, "love")
                table.put(f"presented frames/s, {key}", "love", figures["frames"] / figures["seconds"])
                table.put(f"interval median ms, {key}", "love", figures["median"])
                table.put(f"interval p99 ms, {key}", "love", figures["p99"])
                table.put(f"CPU % of a core, {key}", "love", (cpu[9.0] - cpu[1.0]) * 12.5)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    hz = statistics.median(refresh) if refresh else 60
    interval = 1000.0 / hz
    goals = {
        "presented frames/s, menu": (f"<= {hz * 1.02:.1f}",
                                     lambda t: t.median("presented frames/s, menu") <= hz * 1.02),
        "CPU % of a core, menu first 10 s": ("<= 35", lambda t: t.median(
            "CPU % of a core, menu first 10 s") <= 35.0),
        "CPU % of a core, menu at rest (2-12 s)": ("<= 5", lambda t: t.median(
            "CPU % of a core, menu at rest (2-12 s)") <= 5.0),
    }
    for size in sizes:
        key = f"level {options.level} at {size}"
        goals[f"presented frames/s, {key}"] = (
            f"<= {hz * 1.02:.1f}", lambda t, k=key: t.median(f"presented frames/s, {k}") <= hz * 1.02)
        goals[f"interval p99 ms, {key}"] = (
            f"<= {interval + 2.0:.2f}", lambda t, k=key: t.median(f"interval p99 ms, {k}") <= interval + 2.0)
        goals[f"CPU paced / frames' own cost, {key}"] = (
            "<= 1.5", lambda t, k=key: t.median(f"CPU paced / frames' own cost, {k}") <= 1.5)
    print(f"refresh rate {hz} Hz (the game's log); cores {options.cpus}; "
          f"LP_NUM_THREADS {os.environ.get('LP_NUM_THREADS', 'unset')}; {options.rounds} rounds; "
          f"load average {load_at_start:.1f} at the start, {os.getloadavg()[0]:.1f} at the end")
    table.print(goals)


if __name__ == "__main__":
    main()
