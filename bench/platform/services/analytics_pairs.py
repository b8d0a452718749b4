#!/usr/bin/env python3
"""The level-100 frame figures with the analytics delivery off and on, in alternating pairs: the
windowed game at 1080x1920 without vsync, off with no collector named, on with a collector on
loopback and a backlog of queued events (a player back online after a long time offline) that
the delivery sends in full batches while the level runs. Prints frame p99 and peak RSS for
both, pair by pair differences, and what the collector stored.

Run through scripts/analytics-bench.sh, which builds first and starts Xvfb.
"""

import argparse
import json
import os
import secrets
import shutil
import sqlite3
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "runtime"))
from bench_pairs import run, spread  # noqa: E402
from analytics_soak import Collector, free_port  # noqa: E402


def backlog_line(install, session, seq):
    return json.dumps({
        "v": 1, "id": secrets.token_hex(16), "install": install, "session": session,
        "sessionNumber": 1, "seq": seq, "clientTime": int(time.time() * 1000), "time": 1.0,
        "build": "0.1", "platform": "linux", "inputMode": "swipe", "type": "design",
        "name": "Ads:Banner:shown",
    }, separators=(",", ":"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--collector", required=True)
    parser.add_argument("--pairs", type=int, default=8)
    parser.add_argument("--frames", type=int, default=600)
    parser.add_argument("--level", type=int, default=100)
    parser.add_argument("--backlog", type=int, default=3000, help="events queued before a run")
    parser.add_argument("--size", default="1080x1920")
    options = parser.parse_args()

    scratch = tempfile.mkdtemp(prefix="analytics-pairs-")
    collector = Collector(options.collector, scratch, free_port())
    env = dict(os.environ, MESA_SHADER_CACHE_DISABLE="false")
    try:
        collector.start()
        url = f"http://127.0.0.1:{collector.port}/v1/events"
        frame_args = ["--scene", "level", "--window", options.size, "--no-vsync", "--frames",
                      str(options.frames), "--stats"]
        results = {"off": [], "on": []}
        for index in range(options.pairs):
            for name in (("off", "on") if index % 2 == 0 else ("on", "off")):
                data = os.path.join(scratch, f"{name}-{index}")
                os.makedirs(data)
                with open(os.path.join(data, "prefs.json"), "w") as prefs:
                    json.dump({"Level": options.level, "Stage": 1}, prefs)
                command = [options.game, "--data-dir", data] + frame_args
                if name == "on":
                    install, session = secrets.token_hex(16), secrets.token_hex(16)
                    with open(os.path.join(data, "analytics.jsonl"), "w") as queue:
                        for seq in range(options.backlog):
                            queue.write(backlog_line(install, session, seq) + "\n")
                    command += ["--analytics-url", url, "--analytics-key", collector.key()]
                results[name].append(run(command, env))
        collector.stop()
        store = sqlite3.connect(f"file:{os.path.join(scratch, 'store', 'events.sqlite')}?mode=ro",
                                uri=True)
        stored = store.execute("SELECT COUNT(*) FROM events").fetchone()[0]
    finally:
        if collector.process is not None and collector.process.poll() is None:
            collector.kill()
        shutil.rmtree(scratch, ignore_errors=True)

    def show(figure, key, digits):
        off = [r[key] for r in results["off"]]
        on = [r[key] for r in results["on"]]
        differences = [b - a for a, b in zip(off, on)]
        cells = []
        for values in (off, on, differences):
            low, middle, high = spread(values)
            cells.append(f"{middle:.{digits}f} ({low:.{digits}f} to {high:.{digits}f})")
        print(f"{figure:<34} off {cells[0]:<24} on {cells[1]:<24} on - off {cells[2]}")

    print(f"level {options.level}, {options.frames} frames at {options.size}, no vsync, "
          f"{options.pairs} pairs; median (min to max)")
    show("frame p99, ms", "p99", 2)
    show("frame mean, ms", "mean", 2)
    show("peak RSS, MiB", "rss", 1)
    print(f"events stored by the collector: {stored} "
          f"(of {options.backlog * options.pairs} queued before the runs, plus the runs' own)")
    medians = {name: statistics.median(r["p99"] for r in runs) for name, runs in results.items()}
    print(f"frame p99 medians: on - off = {medians['on'] - medians['off']:.2f} ms")


if __name__ == "__main__":
    main()
