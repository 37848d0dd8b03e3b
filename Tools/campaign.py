#!/usr/bin/python3
"""Plays campaign levels with the game's bot, and with a player who does not aim, and prints how each one goes, so
that levels and move counts can be retuned.

    Tools/campaign.py                      every level, 10 seeds, with build/bin/bubble-drive and build/content
    Tools/campaign.py 6-20 31 --seeds 20   some levels, more seeds
    Tools/campaign.py --players bot        the bot's table only
    Tools/campaign.py --build build-dev    another build folder
    Tools/campaign.py --sheet boards.png   the opening boards side by side, instead of playing

Each play is a process of its own on an empty data folder: open the level, play until it is won or out of moves, and
read the state. No extra moves are bought. The bot aims as well as the game lets it. The random player taps uniformly
random points of the board area, one every 2.5 seconds of game time, from a generator seeded with the play's seed, and
goes through tutorials as the bot does: it shows how much a level asks of the aim. Each player has a table, with the
share of plays won in each stretch of the campaign under it. A play that ends the driver with an error, or takes longer
than --timeout seconds, is a hang. --seeds-file writes the bot's first winning seed of each level, for the test that
plays every level once.

--counts adds the move count that the campaign's rule (Docs/levels.md) gives each level from these plays. It means
something only when every play is won, so set the levels' moves to plenty (say 60) and rebuild the content first.
"""

import argparse
import concurrent.futures
import json
import math
import os
import pathlib
import random
import re
import statistics
import subprocess
import sys
import tempfile
import threading

ROOT = pathlib.Path(__file__).resolve().parent.parent
LEVEL_FILE = re.compile(r"^(\d+)_.*\.level$")
# The board area of the driver's 640 x 1136 screen, in screenshot pixels: below the top bar and the wide touch area of its
# pause button, above the launcher and the swap area.
BOARD_AREA = (0, 130, 640, 840)
TAP_INTERVAL = 2.5
TUTORIAL_BUTTON = "action_btn"
# Seconds to let the last shot land and the board settle, and taps before a play counts as stuck.
SETTLE_SECONDS = 8
MAX_TAPS = 600
# The stretches of the campaign whose shares of won plays the tables end with.
STRETCHES = ((1, 5), (6, 10), (11, 100), (51, 75), (1, 100))
HEADER_KEY = re.compile(r"^(\w+):\s*(.*)$")


def campaign_levels():
    """Level number to its source file."""
    levels = {}
    for path in (ROOT / "Content/levels/campaign").iterdir():
        if match := LEVEL_FILE.match(path.name):
            levels[int(match.group(1))] = path
    return dict(sorted(levels.items()))


def header(path):
    values = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.strip() == "---":
            break
        if match := HEADER_KEY.match(line):
            values[match.group(1)] = match.group(2).strip()
    return values


def parse_selection(words, known):
    if not words:
        return list(known)
    chosen = []
    for word in words:
        first, _, last = word.partition("-")
        chosen += [n for n in range(int(first), int(last or first) + 1) if n in known]
    return sorted(set(chosen))


def drive_command(build, seed, data, draw=False):
    command = [str(build / "bin/bubble-drive"), "--seed", str(seed), "--data", data, "--content", str(build / "content")]
    if not draw:
        command.append("--no-draw")
    return command, dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")


def drive(build, script, seed, timeout, draw=False):
    """The states that the script printed, or None when the driver failed or ran out of time."""
    with tempfile.TemporaryDirectory(prefix="bubble-campaign-") as data:
        command, environment = drive_command(build, seed, data, draw)
        try:
            done = subprocess.run(command, input=script, capture_output=True, text=True, timeout=timeout,
                                  env=environment)
        except subprocess.TimeoutExpired:
            return None, "timed out"
        if done.returncode != 0:
            return None, (done.stderr.strip().splitlines() or ["status %d" % done.returncode])[-1]
        return [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")], ""


def play(build, level, seed, timeout):
    states, error = drive(build, f"level {level}\nstate\nbot\nstate\n", seed, timeout)
    if states is None or len(states) < 2:
        return {"level": level, "seed": seed, "outcome": "hang", "error": error}
    start, end = states[0], states[-1]
    won = end["status"] == "won"
    return {"level": level, "seed": seed, "outcome": "won" if won else "lost", "moves": start["moves"],
            "spare": end["moves"] if won else None, "left": end["bubbles"], "missing": end["missing"]}


class Session:
    """A driver that is given one command at a time, so that what comes next can depend on the state."""

    def __init__(self, build, seed, data, timeout):
        command, environment = drive_command(build, seed, data)
        self._process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         stderr=subprocess.PIPE, text=True, env=environment)
        self._timer = threading.Timer(timeout, self._process.kill)
        self._timer.start()

    def send(self, line):
        self._process.stdin.write(line + "\n")
        self._process.stdin.flush()

    def state(self):
        self.send("state")
        while line := self._process.stdout.readline():
            if line.startswith("{"):
                return json.loads(line)
        raise RuntimeError(self._failure())

    def _failure(self):
        self._process.wait()
        if not self._timer.is_alive():
            return "timed out"
        return (self._process.stderr.read().strip().splitlines() or ["status %d" % self._process.returncode])[-1]

    def close(self):
        try:
            self._process.stdin.close()
        except BrokenPipeError:
            pass
        self._process.wait()
        self._timer.cancel()


def play_random(build, level, seed, timeout):
    """Taps random points of the board area at a person's pace until the level is won or its moves are spent."""
    chooser = random.Random(seed)
    left, top, right, bottom = BOARD_AREA
    with tempfile.TemporaryDirectory(prefix="bubble-campaign-") as data:
        session = Session(build, seed, data, timeout)
        try:
            session.send(f"level {level}")
            start = state = session.state()
            taps = 0
            while state["status"] == "playing" and state["moves"] > 0:
                if TUTORIAL_BUTTON in state["buttons"]:
                    session.send(f"press {TUTORIAL_BUTTON}")
                else:
                    taps += 1
                    if taps > MAX_TAPS:
                        raise RuntimeError(f"no end after {MAX_TAPS} taps")
                    session.send(f"tap {chooser.uniform(left, right):.0f} {chooser.uniform(top, bottom):.0f}")
                session.send(f"wait {TAP_INTERVAL}")
                state = session.state()
            if state["status"] == "playing":
                session.send(f"wait {SETTLE_SECONDS}")
                state = session.state()
        except (RuntimeError, BrokenPipeError, OSError) as error:
            session.close()
            return {"level": level, "seed": seed, "outcome": "hang", "error": str(error)}
        session.close()
    won = state["status"] == "won"
    return {"level": level, "seed": seed, "outcome": "won" if won else "lost", "moves": start["moves"],
            "spare": state["moves"] if won else None, "left": state["bubbles"], "missing": state["missing"]}


PLAYERS = {"bot": play, "random": play_random}


# For each difficulty: which play sets the count (the share of plays that needed no more shots), the margin for
# people, at least that many moves, and the fewest moves in all.
RULE = {"normal": (1.0, 0.6, 6, 0), "hard": (0.8, 0.3, 4, 10), "super_hard": (0.7, 0.25, 3, 10)}


def rule_count(difficulty, plays):
    """The moves that the rule gives a level from plays with plenty of moves, or None when the play that sets it was
    lost: a lost play counts as needing more shots than any won one."""
    if not plays:
        return None
    # A bonus can give back more moves than a play took, so a play took at least one shot.
    shots = sorted(max(1, p["moves"] - p["spare"]) if p["outcome"] == "won" else math.inf for p in plays)
    share, margin, least_margin, least = RULE.get(difficulty, RULE["normal"])
    chosen = shots[math.ceil(share * len(shots)) - 1]
    if chosen == math.inf:
        return None
    return max(least, chosen + max(least_margin, math.ceil(margin * chosen)))


def report(level, path, plays, counts=False):
    wins = [p for p in plays if p["outcome"] == "won"]
    hangs = [p for p in plays if p["outcome"] == "hang"]
    spare = sorted(p["spare"] for p in wins)
    values = header(path)
    spare_text = f"{spare[0]:>3} {statistics.median(spare):>5.1f} {spare[-1]:>3}" if spare else "  -     -   -"
    marks = []
    if hangs:
        marks.append("HANG seed %d: %s" % (hangs[0]["seed"], hangs[0]["error"]))
    if any(p.get("missing") for p in plays):
        marks.append("missing " + ",".join(sorted({m for p in plays for m in p.get("missing") or []})))
    if counts:
        count = rule_count(values.get("difficulty", "normal"), plays)
        marks.insert(0, f"count {count}" if count else "count -")
    return (f"{level:>4} {path.stem[4:][:22]:<22} {values.get('mode', 'clear'):<6} "
            f"{values.get('difficulty', 'normal'):<10} {values.get('moves', '?'):>5} "
            f"{len(wins):>3}/{len(plays):<3} {spare_text}  {' '.join(marks)}")


def shares(results):
    """A line for each stretch of the campaign that was played: the share of its plays that were won."""
    lines = []
    for first, last in STRETCHES:
        plays = [p for level, plays in results.items() if first <= level <= last for p in plays]
        if plays:
            wins = sum(p["outcome"] == "won" for p in plays)
            lines.append(f"     levels {first}-{last}: {wins}/{len(plays)} won, {100 * wins / len(plays):.0f}%")
    return lines


def contact_sheet(build, levels, output, timeout, columns):
    from PIL import Image, ImageDraw

    shots = pathlib.Path(tempfile.mkdtemp(prefix="bubble-boards-"))

    def shoot(level):
        file = shots / f"{level:03}.png"
        drive(build, f"level {level}\nwait 1.5\nshot {file}\n", 1, timeout, draw=True)
        return level, file

    with concurrent.futures.ThreadPoolExecutor(3) as pool:
        files = [(level, file) for level, file in pool.map(shoot, levels) if file.exists()]
    if not files:
        sys.exit("no board could be drawn")
    width, height = 214, 380
    rows = (len(files) + columns - 1) // columns
    sheet = Image.new("RGB", (columns * width, rows * (height + 20)), "white")
    draw = ImageDraw.Draw(sheet)
    for index, (level, file) in enumerate(files):
        x, y = index % columns * width, index // columns * (height + 20)
        sheet.paste(Image.open(file).convert("RGB").resize((width - 4, height)), (x + 2, y + 20))
        draw.text((x + 6, y + 4), str(level), fill="black")
    sheet.save(output)
    print(f"{output}: {len(files)} boards")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("levels", nargs="*", help="level numbers or ranges such as 6-20; all by default")
    parser.add_argument("--seeds", type=int, default=10, help="plays of each level, on seeds 1 to N")
    parser.add_argument("--build", type=pathlib.Path, default=ROOT / "build", help="the build folder")
    parser.add_argument("--players", default="bot,random",
                        help="whose tables to print, of " + ", ".join(PLAYERS) + ", separated by commas")
    parser.add_argument("--jobs", type=int, default=3, help="plays at once")
    parser.add_argument("--timeout", type=float, default=300, help="seconds before a play counts as a hang")
    parser.add_argument("--seeds-file", type=pathlib.Path, help="write each level's first winning seed here")
    parser.add_argument("--counts", action="store_true",
                        help="print the move count that the rule gives each level; play with plenty of moves")
    parser.add_argument("--sheet", type=pathlib.Path, help="draw the opening boards into this PNG instead")
    parser.add_argument("--columns", type=int, default=10, help="boards in a row of the sheet")
    options = parser.parse_args()

    known = campaign_levels()
    levels = parse_selection(options.levels, known)
    build = options.build.resolve()
    if not (build / "bin/bubble-drive").exists():
        sys.exit(f"{build}/bin/bubble-drive is missing: build the targets bubble-drive and content")
    if options.sheet:
        contact_sheet(build, levels, options.sheet, options.timeout, options.columns)
        return

    players = options.players.split(",")
    if unknown := [player for player in players if player not in PLAYERS]:
        sys.exit(f"unknown player {unknown[0]}: choose from {', '.join(PLAYERS)}")
    failed = False
    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        futures = {player: {level: [pool.submit(PLAYERS[player], build, level, seed, options.timeout)
                                    for seed in range(1, options.seeds + 1)] for level in levels}
                   for player in players}
        results = {}
        for index, player in enumerate(players):
            print(("\n" if index else "") + f"{player}:")
            print(f"{'lvl':>4} {'name':<22} {'mode':<6} {'difficulty':<10} {'moves':>5} {'won':>7} "
                  f"{'spare moves: min median max'}")
            results[player] = {}
            for level in levels:
                plays = results[player][level] = [future.result() for future in futures[player][level]]
                print(report(level, known[level], plays, options.counts and player == "bot"), flush=True)
                failed |= any(p["outcome"] == "hang" for p in plays)
            for line in shares(results[player]):
                print(line)

    results = results.get("bot", {})
    if options.seeds_file:
        lines = []
        if options.seeds_file.exists():
            lines = [line for line in options.seeds_file.read_text().splitlines()
                     if line and not line.startswith("#") and int(line.split()[0]) not in results]
        for level, plays in results.items():
            winner = next((p for p in plays if p["outcome"] == "won"), None)
            if winner:
                lines.append(f"{level} {winner['seed']}")
        lines.sort(key=lambda line: int(line.split()[0]))
        options.seeds_file.write_text("# level, and a seed on which the bot wins it with no extra moves\n" +
                                      "\n".join(lines) + "\n")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
