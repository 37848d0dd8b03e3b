#!/usr/bin/env python3
"""Taps the game at random points of the screen, with short waits, trips to the background and state queries.

The game runs in chunks, each a launch of the driver on the same data folder, so that progress carries over. Every
launch must end with status 0 and print nothing from a sanitizer; every state must parse and miss no asset.
Drawing is on for the first DRAWN touches and off for the rest.

Usage: random_touches.py DRIVE TOUCHES [--drawn N] [--chunk N] [--seed N] [--data DIR] [--state-every N]
                         [--background-every N]
"""

import argparse
import json
import random
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 640, 1136
SANITIZER_MARKS = ("Sanitizer", "runtime error:")


def chunk_script(rng, first, count, state_every, background_every):
    """Touches first+1 .. first+count, counted over the whole run; and how many states it asks for."""
    lines = ["wait 3"]
    for touch in range(first + 1, first + count + 1):
        lines.append(f"tap {rng.uniform(0, WIDTH):.1f} {rng.uniform(0, HEIGHT):.1f}")
        if rng.random() < 0.3:
            lines.append(f"wait {rng.uniform(0, 0.4):.3f}")
        if touch % background_every == 0:
            lines += ["background", f"wait {rng.uniform(0, 3):.2f}", "foreground"]
        if touch % state_every == 0:
            lines.append("state")
    lines.append("state")
    asked = (first + count) // state_every - first // state_every + 1
    return "\n".join(lines) + "\n", asked


def run_chunk(drive, data, seed, drawn, script):
    command = [drive, "--data", data, "--seed", str(seed)]
    if not drawn:
        command.append("--no-draw")
    return subprocess.run(command, input=script, capture_output=True, text=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("drive")
    parser.add_argument("touches", type=int)
    parser.add_argument("--drawn", type=int, default=0, help="touches made with drawing on, from the start")
    parser.add_argument("--chunk", type=int, default=10000, help="touches per launch")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--data", help="the data folder; a temporary one by default")
    parser.add_argument("--state-every", type=int, default=1000)
    parser.add_argument("--background-every", type=int, default=2000)
    arguments = parser.parse_args()

    rng = random.Random(arguments.seed)
    with tempfile.TemporaryDirectory() as temporary:
        data = arguments.data or temporary
        done, launches, last_level, levels, screens = 0, 0, 0, set(), set()
        while done < arguments.touches:
            drawn = done < arguments.drawn
            limit = arguments.drawn if drawn else arguments.touches
            count = min(arguments.chunk, limit - done)
            script, expected = chunk_script(rng, done, count, arguments.state_every, arguments.background_every)
            launches += 1
            started = time.monotonic()
            result = run_chunk(arguments.drive, data, arguments.seed * 1000 + launches, drawn, script)
            where = f"launch {launches} (touches {done + 1} to {done + count}, {'drawn' if drawn else 'not drawn'})"
            reports = [line for line in result.stderr.splitlines() if any(m in line for m in SANITIZER_MARKS)]
            if result.returncode != 0 or reports:
                print(f"{where}: status {result.returncode}")
                print(result.stdout[-2000:], result.stderr[-6000:])
                return 1
            states = [line for line in result.stdout.splitlines() if line.startswith("{")]
            if len(states) != expected:
                print(f"{where}: {len(states)} states printed, {expected} asked for")
                print(result.stdout[-2000:])
                return 1
            for line in states:
                state = json.loads(line)
                if state["missing"]:
                    print(f"{where}: missing assets {state['missing']}")
                    return 1
                last_level = max(last_level, state.get("lastLevel") or 0)
                if state.get("level"):
                    levels.add(state["level"])
                screens.add(state.get("screen"))
            done += count
            print(f"{done} touches in {launches} launches ({time.monotonic() - started:.0f} s for the last); "
                  f"passed up to level {last_level}; levels seen {sorted(levels)}; screens {sorted(screens)}",
                  flush=True)
        print(f"{done} touches, {done // arguments.background_every} trips to the background, {launches} launches: "
              f"no sanitizer report, every state whole; passed up to level {last_level}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
