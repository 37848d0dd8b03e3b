#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments of play, and starts it again each time.

Every start must succeed, and keep at least the progress that the game showed before the kill, since a level's
win is saved before it is shown. Usage: kill_test.py DRIVE KILLS [SEED]
"""

import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time

# How many times slower the checkers make the game, which the build gives: the restart's wait grows by it.
SLOWDOWN = int(os.environ.get("BUBBLE_CHECKER_SLOWDOWN", "1"))


def play_script(first_level):
    lines = ["wait 4"]
    for level in range(first_level, first_level + 40):
        # The win is kept once its panel has come up; its button then leads home.
        lines += [f"level {level}", "bot", "wait 6", "state", "press btnPlay", "wait 5", "state"]
    return "\n".join(lines) + "\n"


def states(text):
    for line in text.splitlines():
        if line.startswith("{"):
            yield json.loads(line)


def main():
    drive, kills = sys.argv[1], int(sys.argv[2])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    with tempfile.TemporaryDirectory() as data:
        shown = 0  # the highest level that the game showed as passed
        for round_number in range(1, kills + 1):
            game = subprocess.Popen([drive, "--data", data, "--no-draw", "--seed", str(round_number)],
                                    stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                    text=True)
            output = []
            reader = threading.Thread(target=lambda: output.extend(game.stdout))
            reader.start()
            game.stdin.write(play_script(shown + 1))
            game.stdin.flush()
            time.sleep(rng.uniform(0.05, 6.0))
            game.send_signal(signal.SIGKILL)
            game.wait()
            reader.join()
            for state in states("".join(output)):
                if state.get("lastLevel") is not None:
                    shown = max(shown, state["lastLevel"])

            check = subprocess.run([drive, "--data", data, "--no-draw"], input="wait 4\nstate\n",
                                   capture_output=True, text=True, timeout=120 * SLOWDOWN)
            found = list(states(check.stdout))
            if check.returncode != 0 or not found:
                print(f"round {round_number}: the game did not start again (status {check.returncode})")
                print(check.stdout[-2000:], check.stderr[-2000:])
                return 1
            kept = found[-1].get("lastLevel") or 0
            if kept < shown:
                print(f"round {round_number}: level {shown} was shown as passed, but the restart knows only {kept}")
                print(check.stderr[-2000:])
                return 1
            for line in check.stderr.splitlines():
                if "damaged" in line:
                    print(f"round {round_number}: {line}")
            shown = max(shown, kept)
            if round_number % 50 == 0:
                print(f"{round_number} kills so far, all restarted; level {shown}", flush=True)
        print(f"{kills} kills, the game started again after each; progress reached level {shown}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
