#!/usr/bin/env python3
"""Damages one file of the compiled content pack at a time and plays a short script on it.

Each file is damaged twice: overwritten with random bytes of the same length, and cut in half, a text file inside a
row (see `cut`). On each a new player
plays the first level to its end, goes home, plays the second and starts the third. The game must never end by a
signal or with a sanitizer's report. If it stops, or the script cannot go on because something is left out, it exits
non-zero with a line that names the file; if it goes on, and the undamaged game reads the file during the same script,
a log line names the file.

Usage: damaged_content_test.py DRIVE CONTENT [--all] [--missing] [--jobs N] [--only NAME...]

By default a fixed sample of files runs, one or more of each kind of reader; --all damages every file of the pack, and
--missing removes each file as a third damage.
"""

import argparse
import concurrent.futures
import os
import queue
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile

SEED = 28

# A new player starts in the first level; home comes after it is won.
SCRIPT = """wait 4
bot
wait 6
state
press btnPlay
wait 4
state
level 2
bot
wait 6
state
level 3
bot 2
state
"""

# One or more of each kind of reader that the pack feeds.
SAMPLE = [
    "app.txt",                          # settings
    "data_sync_config.json",            # the SDK's JSON
    "bin/res.json",                     # the list of sheets to load ahead
    "bin/bubbles.plist",                # a sheet ...
    "bin/bubbles.png",                  # ... and its picture
    "bin/单图_发射线_0_基础.webp",       # a picture read only for its size off screen
    "bin/body.fnt",                     # a font
    "bin/VuzLocalization.plist",        # a string table
    "bin/game_config.csv",              # the constants, which the game cannot do without
    "bin/level1.lvdat2",                # a level
    "bin/level_key.txt",                # the key that every level is read with
    "bin/level.lvbi2",                  # the index of the levels
    "bin/rt_element_1.json",            # an element kind
    "bin/pop_bubble_anim_1.vuzanim",    # a baked animation
    "bin/res_sound/Main.bnk",           # a sound bank ...
    "bin/res_sound/Main.txt",           # ... and its table
    "bin/aim_line.vert",                # a shader, never compiled off screen
    "bin/关卡外_主界面.sandove",         # the home screen, which the game cannot do without
    "bin/关卡内_结算界面_胜利.sandove",  # the win popup, which the game can do without
]

TIMEOUT_SECONDS = 120

# What the address and undefined-behaviour sanitizers print, in a sanitized build.
SANITIZER_REPORTS = ["ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"]


def cut(data):
    """The first half of a file. A text file is cut one byte into the first row past its middle that begins, after
    blanks, with a letter or a digit: cut between whole lines, or inside a comment, a name or a value, it would be a
    shorter file that is whole, which no reader can tell from one written so."""
    half = len(data) // 2
    try:
        data.decode("utf-8")
    except UnicodeDecodeError:
        return data[:half]
    row = re.compile(rb"\n[ \t]*[0-9A-Za-z]").search(data, max(half - 1, 0))
    return data[:row.end()] if row else data[:half]


def damages(data, rng, missing):
    """Each kind of damage with the bytes that it leaves, None for no file."""
    yield "random", bytes(rng.getrandbits(8) for _ in range(len(data)))
    yield "half", cut(data)
    if missing:
        yield "missing", None


def run(drive, content, data):
    return subprocess.run([drive, "--data", data, "--content", content, "--no-draw", "--seed", "1"], input=SCRIPT,
                          capture_output=True, text=True, errors="replace", timeout=TIMEOUT_SECONDS)


def files_read(drive, content):
    """The files of the pack that the undamaged game opens during the script."""
    # A sanitized game checks for leaks at exit by tracing its own threads, which strace already does.
    environment = dict(os.environ)
    environment["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    with tempfile.TemporaryDirectory() as data, tempfile.NamedTemporaryFile() as trace:
        subprocess.run(["strace", "-f", "-qq", "-xx", "-s", "4096", "-e", "trace=openat", "-o", trace.name, "--",
                        drive, "--data", data, "--content", content, "--no-draw", "--seed", "1"], input=SCRIPT,
                       capture_output=True, text=True, timeout=TIMEOUT_SECONDS, check=True, env=environment)
        opened = set()
        prefix = os.path.realpath(content) + "/"
        for line in open(trace.name, encoding="utf-8", errors="replace"):
            # With -xx every byte of a path is written as \xNN.
            found = re.search(r'openat\([^,]*, "((?:\\x[0-9a-f]{2})*)"', line)
            if found and "= -1" not in line:
                path = os.path.realpath(bytes.fromhex(found.group(1).replace("\\x", "")).decode("utf-8", "replace"))
                if path.startswith(prefix):
                    opened.add(path[len(prefix):])
        return opened


def verdict(name, result, read):
    """What is wrong with one damaged run, or None."""
    if result.returncode < 0:
        return f"ended by {signal.Signals(-result.returncode).name}"
    for report in SANITIZER_REPORTS:
        if report in result.stderr:
            return f"a sanitizer found a fault: {result.stderr[result.stderr.index(report):][:300]!r}"
    basename = os.path.basename(name)
    named = [line for line in result.stderr.splitlines() if basename in line]
    if result.returncode != 0:
        if not named:
            return f"stopped with status {result.returncode} and no line names the file: {result.stderr[-300:]!r}"
        return None
    if read and not named:
        return "went on, and no line names the file"
    return None


def check(drive, name, read, missing, workers):
    """Both damages of one file, in a copy of the pack that this worker owns."""
    content = workers.get()
    try:
        source = os.path.join(content, name)
        with open(source, "rb") as file:
            original = file.read()
        rng = random.Random(f"{SEED} {name}")
        outcomes = []
        for kind, damaged in damages(original, rng, missing):
            if damaged is None:
                os.remove(source)
            else:
                with open(source, "wb") as file:
                    file.write(damaged)
            with tempfile.TemporaryDirectory() as data:
                try:
                    result = run(drive, content, data)
                    fault = verdict(name, result, read)
                    how = ("ended by a signal" if result.returncode < 0 else
                           "stopped" if result.returncode else "went on")
                except subprocess.TimeoutExpired:
                    fault, how = f"did not end within {TIMEOUT_SECONDS} s", "hung"
            outcomes.append((kind, how, fault))
        with open(source, "wb") as file:
            file.write(original)
        return name, outcomes
    finally:
        workers.put(content)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("drive")
    parser.add_argument("content")
    parser.add_argument("--all", action="store_true", help="damage every file of the pack, not only the sample")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--only", nargs="*", help="damage only these files, named as in the pack")
    parser.add_argument("--missing", action="store_true", help="also remove each file")
    options = parser.parse_args()

    every = sorted(os.path.relpath(os.path.join(folder, file), options.content)
                   for folder, _, files in os.walk(options.content) for file in files)
    names = options.only or (every if options.all else SAMPLE)
    unknown = [name for name in names if name not in every]
    if unknown:
        print(f"not in the pack: {unknown}")
        return 1
    read = files_read(options.drive, options.content)
    unread = [name for name in SAMPLE if name not in read]
    if not options.all and not options.only and unread:
        print(f"the script no longer reads these files of the sample: {unread}")
        return 1

    workers = queue.Queue()
    with tempfile.TemporaryDirectory() as scratch:
        for number in range(options.jobs):
            copy = os.path.join(scratch, f"content{number}")
            shutil.copytree(options.content, copy)
            workers.put(copy)
        faults = 0
        counts = {}
        with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
            jobs = [pool.submit(check, options.drive, name, name in read, options.missing, workers) for name in names]
            for job in concurrent.futures.as_completed(jobs):
                name, outcomes = job.result()
                for kind, how, fault in outcomes:
                    counts[(kind, how, fault is None)] = counts.get((kind, how, fault is None), 0) + 1
                    if fault:
                        faults += 1
                        print(f"{name} ({kind}): {fault}", flush=True)
    print(f"{len(names)} files, {len(read & set(names))} of them read by the script, "
          f"{3 if options.missing else 2} damages each:")
    for (kind, how, sound), count in sorted(counts.items()):
        print(f"  {kind}: {how}, {'sound' if sound else 'FAULT'}: {count}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
