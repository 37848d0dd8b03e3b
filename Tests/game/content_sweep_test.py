#!/usr/bin/env python3
"""Sets every number and key of the game's tables, kind files and tile files, one at a time, to what play cannot take,
and plays what reads it.

A number is each one that a cell or a value holds, on its own or in a list ("0,-26,-32", "1x10,2x10"). Each is set in
turn to the largest int, one past it, -1, 1e300, -1e300, 1e400, NaN and a word (see `EXTREMES`); each key is removed
in turn: a column of a table, a row of a table, a key of a kind or tile file. The game is then played from home, as a player
who won the first level: home, then the level that the file is for (the first level that holds the kind or the tile
it sets up, else the first level), its start and the bot's play to its end (see `script`).

A run is sound when the game stops with status 1 and a line that names the file, or when it plays as a level can be
played. It fails (see `verdict`) where the game hangs, ends by a signal or with another status, stops without a line
that names the file, lays the level out with fewer bubbles than the undamaged game does, or wins at once: after no
the first shot where the undamaged game is still played after it, a board that the damage let fall as a whole. A
level lost before or at its first shot, where the undamaged one is not, is a loss at once.

Usage: content_sweep_test.py DRIVE CONTENT [--short] [--jobs N] [--only NAME...] [--values NAME...]
                             [--game-seconds N] [--limit N]

The whole form sweeps every table (bin/*.csv), kind file (bin/rt_element_*.json) and tile file (bin/rt_tile_*.json)
of the pack. --short sweeps only the constants, the plain bubble's kind file and its table rows, and the blue tile's
row (see `SHORT`), the form that ./test runs. --only sweeps the files named, --values only the damages named
(such as "largest int" nan removed). --limit stops after that many runs, for a first look.
"""

import argparse
import concurrent.futures
import csv
import io
import json
import math
import os
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import damaged_content_test as damaged  # noqa: E402

# What each number is set to, by name: the edges of an int, a negative, the floating-point ends and one past a double's,
# no number and a word.
EXTREMES = {"largest int": "2147483647", "past int": "2147483648", "negative": "-1", "huge": "1e300",
            "huge negative": "-1e300", "past double": "1e400", "nan": "NaN", "word": "x"}
# A number that stands alone or in a list, and not in a name such as `level1` or `rt_element_1.json`: one of a
# backdrop cycle's "1x10" counts.
NUMBER = re.compile(r"(?:(?<![\w.])|(?<=\dx))-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?(?=$|[^\w.]|x\d)")

# The form that ./test runs: the constants, whose every number each level reads, and the plain bubble's kind, the
# most common of the board, with its row of the kinds' table and the blue tile's row.
SHORT = {"bin/game_config.csv": None, "bin/rt_element_1.json": None, "bin/rt_element.csv": {"1"},
         "bin/rt_tiled_to_element_osmian.csv": {"101"}}

# How many damages between two lines that say how far the sweep is.
PROGRESS = 500
# The order in which the whole form sweeps: the tables that every level reads and those that set up the kinds and
# tiles first, then the kind and tile files, then the other tables, so that a sweep cut short has covered the most.
FIRST = ["bin/game_config.csv", "bin/rt_element.csv", "bin/rt_tiled_to_element_osmian.csv", "bin/rt_element_",
         "bin/rt_tile_", "bin/"]

# Seconds of wall clock for one game, past which it counts as hung.
TIMEOUT_SECONDS = 60


def script(level):
    """From home, into the level, its start, the bot's first shot and its play to the end."""
    return f"wait 2\nstate\nlevel {level}\nstate\nbot 1\nstate\nbot\nstate\n"


def rows_of(text):
    """The lines of a table, and for each data row its id and its cells, None for a line that is no data."""
    lines = text.splitlines(keepends=True)
    parsed = []
    for index, line in enumerate(lines):
        body = line.rstrip("\r\n")
        if index == 0 or not body.strip() or body.startswith("#"):
            parsed.append(None)
        else:
            parsed.append(next(csv.reader([body])))
    return lines, parsed


def written(cells, ending):
    buffer = io.StringIO()
    csv.writer(buffer, lineterminator="").writerow(cells)
    return buffer.getvalue() + ending


def table_damages(text, rows=None):
    """Each damage of a table: its name, where it is, and the text that it leaves. `rows`, when given, limits the
    damage to the rows of those ids; then no column is removed."""
    lines, parsed = rows_of(text)
    header = next(csv.reader([lines[0].rstrip("\r\n")]))
    names = [cell.split("-")[0] for cell in header]
    for index, cells in enumerate(parsed):
        if cells is None or (rows is not None and cells[0] not in rows):
            continue
        ending = lines[index][len(lines[index].rstrip("\r\n")):]
        for column, cell in enumerate(cells):
            for found in NUMBER.finditer(cell):
                for kind, value in EXTREMES.items():
                    changed = cells[:column] + [cell[:found.start()] + value + cell[found.end():]] + cells[column + 1:]
                    where = f"row {cells[0]} {names[column] if column < len(names) else column}"
                    yield kind, where, "".join(lines[:index] + [written(changed, ending)] + lines[index + 1:])
        yield "removed", f"row {cells[0]}", "".join(lines[:index] + lines[index + 1:])
    if rows is not None:
        return
    for column, name in enumerate(names):
        if column == 0:
            continue
        kept = []
        for index, cells in enumerate(parsed):
            line = lines[index]
            ending = line[len(line.rstrip("\r\n")):]
            if index == 0:
                kept.append(written(header[:column] + header[column + 1:], ending))
            elif cells is None:
                kept.append(line)
            else:
                kept.append(written(cells[:column] + cells[column + 1:], ending))
        yield "removed", f"column {name}", "".join(kept)


def json_sites(value, path=()):
    """Each number of a JSON value, as the path to the value holding it and the place in a text (None for a number
    value), and each key, as its path."""
    if isinstance(value, dict):
        for key, item in value.items():
            yield "key", (*path, key), None
            yield from json_sites(item, (*path, key))
    elif isinstance(value, list):
        for index, item in enumerate(value):
            yield from json_sites(item, (*path, index))
    elif isinstance(value, bool):
        return
    elif isinstance(value, (int, float)):
        yield "number", path, None
    elif isinstance(value, str):
        for found in NUMBER.finditer(value):
            yield "number", path, (found.start(), found.end())


def json_damages(text):
    """Each damage of a kind or tile file: its name, where it is, and the text that it leaves."""
    original = json.loads(text)
    for site, path, span in json_sites(original):
        where = "/".join(str(step) for step in path)
        if site == "key":
            damaged_ = json.loads(text)
            holder = damaged_
            for step in path[:-1]:
                holder = holder[step]
            del holder[path[-1]]
            yield "removed", where, json.dumps(damaged_, ensure_ascii=False)
            continue
        for kind, value in EXTREMES.items():
            damaged_ = json.loads(text)
            holder = damaged_
            for step in path[:-1]:
                holder = holder[step]
            old = holder[path[-1]]
            if span is None:
                holder[path[-1]] = value if kind == "word" else float(value) if "e" in value or kind == "nan" \
                    else int(value)
            else:
                holder[path[-1]] = old[:span[0]] + value + old[span[1]:]
            yield kind, where, json.dumps(damaged_, ensure_ascii=False)


def file_damages(name, text, rows=None):
    return table_damages(text, rows) if name.endswith(".csv") else json_damages(text)


def levels_of(content):
    """The level that each file is played in, and for the kinds' and tiles' tables, the level of each row's id."""
    holding = damaged.kind_levels(content)
    kinds = {row["id"]: "bin/" + row["cfg"] for row in damaged.table_rows(content, damaged.KIND_TABLE)}
    tiles = {row["id"]: "bin/" + row["cfg"] for row in damaged.table_rows(content, damaged.TILE_TABLE)}
    by_row = {damaged.KIND_TABLE: {row: holding.get(file, 1) for row, file in kinds.items()},
              damaged.TILE_TABLE: {row: holding.get(file, 1) for row, file in tiles.items()}}
    return holding, by_row


def level_of(name, where, holding, by_row):
    if name in by_row and where.startswith("row "):
        return by_row[name].get(where.split()[1], 1)
    return holding.get(name, 1)


def play(drive, content, start, level):
    """The states and output of one game for a player whose data is a copy of `start`."""
    with tempfile.TemporaryDirectory() as folder:
        data = damaged.player_data(start, folder)
        command = [drive, "--data", data, "--content", content, "--no-draw", "--seed", "1"]
        result = subprocess.run(command, input=script(level), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                text=True, errors="replace", timeout=TIMEOUT_SECONDS)
    lines = result.stdout.splitlines()
    states = []
    for line in lines:
        if line.startswith("{"):
            try:
                states.append(json.loads(line))
            except ValueError:
                pass
    return result.returncode, states, [line for line in lines if not line.startswith("{")]


def verdict(name, outcome, baseline):
    """What is wrong with one damaged game, or None."""
    status, states, log = outcome
    basename = os.path.basename(name)
    if status < 0:
        return f"ended by signal {-status}: {log[-1:]!r}"
    if status not in (0, 1):
        return f"ended with status {status}: {log[-1:]!r}"
    if status == 1:
        return None if any(basename in line for line in log) else f"stopped without naming the file: {log[-1:]!r}"
    if len(states) < 4:
        return f"went on but gave {len(states)} of its 4 states"
    home, opened, first, ended = states
    _, base_opened, base_first, _ = baseline
    if home["screen"] not in ("home", "loading"):
        return f"home did not open: {home['screen']}"
    if opened["screen"] != "level":
        return f"the level did not open: {opened['screen']}"
    if opened["bubbles"] < base_opened["bubbles"]:
        return f"laid out {opened['bubbles']} bubbles of the {base_opened['bubbles']} that the level has"
    # Moves that elements add or take make the count of moves no count of shots: the state after one shot tells.
    if first["status"] == "won" and base_first["status"] != "won":
        return f"won at the first shot, where the undamaged level is still played, with {base_first['bubbles']} bubbles"
    if "lost" in (opened["status"], first["status"]) and base_first["status"] != "lost":
        return f"lost {'before' if opened['status'] == 'lost' else 'at'} the first shot"
    return None


def sweep(drive, content, names, jobs, only_values=None, rows_by_file=None, limit=None):
    """Every damage of every file named; the number of faults, after a line for each, and counts."""
    holding, by_row = levels_of(content)
    with tempfile.TemporaryDirectory() as scratch:
        start = os.path.join(scratch, "start")
        os.mkdir(start)
        prepared = damaged.run(drive, content, start, damaged.PREPARE)
        if prepared.returncode != 0:
            print(f"the undamaged game could not win the first level: {prepared.stderr[-300:]!r}")
            return 1
        tasks = []
        for name in names:
            with open(os.path.join(content, name), encoding="utf-8") as file:
                text = file.read()
            rows = (rows_by_file or {}).get(name)
            for kind, where, damaged_text in file_damages(name, text, rows):
                if only_values and kind not in only_values:
                    continue
                tasks.append((name, kind, where, damaged_text, level_of(name, where, holding, by_row)))
        if limit:
            tasks = tasks[:limit]
        levels = sorted({task[4] for task in tasks})
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            baselines = dict(zip(levels, pool.map(lambda level: play(drive, content, start, level), levels)))
        for level, (status, states, log) in baselines.items():
            if status != 0 or len(states) < 4 or states[3]["status"] != "won":
                print(f"the undamaged game does not win level {level}: {log[-1:]!r}")
                return 1
        workers = queue.Queue()
        for number in range(jobs):
            copy = os.path.join(scratch, f"content{number}")
            shutil.copytree(content, copy)
            workers.put(copy)

        def check(task):
            name, kind, where, damaged_text, level = task
            copy = workers.get()
            path = os.path.join(copy, name)
            try:
                with open(path, "rb") as file:
                    original = file.read()
                with open(path, "w", encoding="utf-8") as file:
                    file.write(damaged_text)
                try:
                    outcome = play(drive, copy, start, level)
                    fault = verdict(name, outcome, baselines[level][1])
                    how = "stopped" if outcome[0] == 1 else "went on"
                except subprocess.TimeoutExpired:
                    fault, how = f"did not end within {TIMEOUT_SECONDS} s", "hung"
                with open(path, "wb") as file:
                    file.write(original)
                return task, how, fault
            finally:
                workers.put(copy)

        began = time.monotonic()
        faults, counts = 0, {}
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            for done, ((name, kind, where, _, level), how, fault) in enumerate(pool.map(check, tasks), 1):
                if done % PROGRESS == 0:
                    print(f"{done} of {len(tasks)} damages in {math.ceil(time.monotonic() - began)} s, up to {name}",
                          flush=True)
                key = (name, how, fault is not None)
                counts[key] = counts.get(key, 0) + 1
                if fault:
                    faults += 1
                    print(f"{name} ({where}: {kind}, level {level}): {fault}", flush=True)
    print(f"{len(names)} files, {len(tasks)} damages in {math.ceil(time.monotonic() - began)} s "
          f"on {jobs} workers, {faults} faults:")
    for (name, how, faulty), count in sorted(counts.items()):
        print(f"  {name}: {how}, {'FAULT' if faulty else 'sound'}: {count}")
    return faults


def main():
    global TIMEOUT_SECONDS
    parser = argparse.ArgumentParser()
    parser.add_argument("drive")
    parser.add_argument("content")
    parser.add_argument("--short", action="store_true", help="only the form that ./test runs")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--only", nargs="*", help="sweep only these files, named as in the pack")
    parser.add_argument("--values", nargs="*", help=f"only these damages: {', '.join(EXTREMES)} or removed")
    parser.add_argument("--game-seconds", type=int, default=TIMEOUT_SECONDS)
    parser.add_argument("--limit", type=int)
    options = parser.parse_args()
    TIMEOUT_SECONDS = options.game_seconds
    every = sorted(os.path.relpath(path, options.content) for pattern in
                   ("bin/*.csv", "bin/rt_element_*.json", "bin/rt_tile_*.json")
                   for path in Path(options.content).glob(pattern))
    every.sort(key=lambda name: next(place for place, prefix in enumerate(FIRST) if name.startswith(prefix)))
    names = list(SHORT) if options.short else options.only or every
    unknown = [name for name in names if name not in every]
    if unknown:
        print(f"not in the pack, or neither a table, a kind nor a tile file: {unknown}")
        return 1
    faults = sweep(options.drive, options.content, names, options.jobs, options.values,
                   SHORT if options.short else None, options.limit)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
