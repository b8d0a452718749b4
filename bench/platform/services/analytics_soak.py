#!/usr/bin/env python3
"""Kills the collector and the game over and over while real game sessions (the bot's soaks)
send their events beside a load run, then checks that every event the games wrote to their
queues is in the store exactly once, counted by ids. Prints the counts; exit 1 when one is off.

Run through scripts/analytics-soak.sh, which builds the game and the collector first.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Collector:
    def __init__(self, binary, folder, port):
        self.binary, self.folder, self.port = binary, folder, port
        self.process = None
        self.starts = 0

    def start(self):
        self.starts += 1
        log = open(os.path.join(self.folder, f"collector-{self.starts}.log"), "w")
        self.process = subprocess.Popen(
            [self.binary, "--dir", os.path.join(self.folder, "store"), "--port", str(self.port),
             "--install-rate", "1000000", "--address-rate", "1000000000"],
            stderr=log)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            with open(log.name) as text:
                if "listening on" in text.read():
                    return
            if self.process.poll() is not None:
                sys.exit(f"the collector ended at its start; see {log.name}")
            time.sleep(0.02)
        sys.exit("the collector did not start listening")

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()

    def stop(self):
        self.process.terminate()
        self.process.wait()

    def key(self):
        with open(os.path.join(self.folder, "store", "build-keys")) as keys:
            return keys.read().split()[0]


def queued_events(data):
    """The id and session of every whole line in the game's queue files."""
    ids = []
    for name in ("analytics.jsonl.1", "analytics.jsonl"):
        path = os.path.join(data, name)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as lines:
            for line in lines:
                if not line.endswith("\n"):
                    continue
                try:
                    event = json.loads(line)
                    ids.append((event["id"], event["session"]))
                except (ValueError, KeyError):
                    pass
    return ids


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--collector", required=True)
    parser.add_argument("--load", required=True, help="the collector-load program")
    parser.add_argument("--assets", required=True)
    parser.add_argument("--installs", type=int, default=4, help="games playing at once")
    parser.add_argument("--kills", type=int, default=20, help="kills of each: collector, game")
    parser.add_argument("--load-rate", type=int, default=2000, help="load run events/s")
    parser.add_argument("--seed", type=int, default=1)
    options = parser.parse_args()
    chance = random.Random(options.seed)

    scratch = tempfile.mkdtemp(prefix="analytics-soak-")
    port = free_port()
    collector = Collector(options.collector, scratch, port)
    games = {}
    load = None
    try:
        # Small, frequent batches, so that kills land while batches are in the air.
        assets = os.path.join(scratch, "assets")
        shutil.copytree(options.assets, assets)
        menu = os.path.join(assets, "scenes", "menu.json")
        with open(menu) as scene:
            text = scene.read()
        text, count = re.subn(r'"batchEvents": 50,\s*"sendEverySeconds": 20',
                              '"batchEvents": 5, "sendEverySeconds": 0.5', text)
        if count != 1:
            sys.exit("the menu scene's AnalyticsSettings are not where the soak expects them")
        with open(menu, "w") as scene:
            scene.write(text)

        collector.start()
        url = f"http://127.0.0.1:{port}/v1/events"
        key = collector.key()
        load = subprocess.Popen(
            [options.load, "--port", str(port), "--key-file",
             os.path.join(scratch, "store", "build-keys"), "--rate", str(options.load_rate),
             "--seconds", "100000", "--connections", "4", "--installs", "500", "--gzip"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        datas = [os.path.join(scratch, f"install-{i}") for i in range(options.installs)]
        runs = [0] * options.installs
        output = open(os.path.join(scratch, "games.log"), "w")

        def start_game(index):
            runs[index] += 1
            seed = options.seed * 1000 + index * 100 + runs[index]
            games[index] = subprocess.Popen(
                [options.game, "--headless", "--data-dir", datas[index], "--assets", assets,
                 "--analytics-url", url, "--analytics-key", key, "--soak", "12",
                 "--seed", str(seed)],
                stdout=output, stderr=output)

        for index in range(options.installs):
            start_game(index)
        kills = ["collector"] * options.kills + ["game"] * options.kills
        chance.shuffle(kills)
        game_kills = 0
        for victim in kills:
            deadline = time.monotonic() + chance.uniform(0.8, 2.5)
            while time.monotonic() < deadline:
                for index, game in games.items():
                    if game.poll() is not None:
                        start_game(index)
                time.sleep(0.05)
            if victim == "collector":
                collector.kill()
                time.sleep(chance.uniform(0.2, 1.5))
                collector.start()
            else:
                index = chance.randrange(options.installs)
                games[index].send_signal(signal.SIGKILL)
                games[index].wait()
                game_kills += 1
                start_game(index)
        for game in games.values():
            game.wait()
        load.terminate()
        load.wait()
        load = None
        # One more short start of each install sends what the last runs left queued.
        for index in range(options.installs):
            subprocess.run([options.game, "--headless", "--data-dir", datas[index], "--assets",
                            assets, "--analytics-url", url, "--analytics-key", key, "--frames",
                            "30"], stdout=output, stderr=output, check=True)
        collector.stop()

        store = sqlite3.connect(f"file:{os.path.join(scratch, 'store', 'events.sqlite')}?mode=ro",
                                uri=True)
        rows = store.execute("SELECT COUNT(*) FROM events").fetchone()[0]
        events = []
        for data in datas:
            events += queued_events(data)
        written = [event_id for event_id, _ in events]
        unique = set(written)
        stored = 0
        for chunk in range(0, len(written), 500):
            ids = written[chunk:chunk + 500]
            marks = ",".join("?" * len(ids))
            stored += store.execute(
                f"SELECT COUNT(*) FROM events WHERE id IN ({marks})", ids).fetchone()[0]
        repeated = store.execute(
            "SELECT COUNT(*) FROM (SELECT id FROM events GROUP BY id HAVING COUNT(*) > 1)"
        ).fetchone()[0]
        sessions = len({session for _, session in events})
        print(f"collector kills: {options.kills}, game kills: {game_kills}, "
              f"game runs: {sum(runs)}, their sessions: {sessions}")
        print(f"events written to the games' queues: {len(written)} ({len(unique)} ids)")
        print(f"of those in the store: {stored}, missing: {len(unique) - stored}, "
              f"stored more than once: {repeated}")
        print(f"store rows in all (with the load run's): {rows}")
        good = len(unique) == len(written) and stored == len(unique) and repeated == 0
        print("every queued event is stored exactly once" if good else "EVENTS ARE OFF")
        return 0 if good else 1
    finally:
        if load is not None:
            load.kill()
        for game in games.values():
            if game.poll() is None:
                game.kill()
        if collector.process is not None and collector.process.poll() is None:
            collector.kill()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
