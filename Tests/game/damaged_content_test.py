#!/usr/bin/env python3
"""Damages one file of the compiled content pack at a time and plays a short script on it.

Each file is damaged twice: overwritten with random bytes of the same length, and cut in half, a text file inside a
row (see `cut`). On each a new player
plays the first level to its end, goes home, plays the second and starts the third. The game must never end by a
signal or with a sanitizer's report. If it stops, it exits with status 1 and a line that names the file, as it does
when the script cannot go on because something is left out; if it goes on, and the undamaged game reads
the file during the same script, a log line names the file. Whether the script went on or could not, the game must
then still answer a player's tap (see `PROBE`), which a panel without a way out would swallow.

A scene is also damaged in ways that still parse: each class name of its string table gets its first letter changed,
so that the reader drops the nodes of that class, and, one at a time, each node with an outlet name is removed. A
short script then opens what the scene belongs to: home, settings, the rating prompt, the free gold panel, a level's
start, pause, win, out of moves and failure, the first levels, or, in the long form, the first level to hold it. The game must again end by no signal and no
sanitizer's report, and a stop must name the file.

A scene's named nodes are also given, one at a time, another class of its string table (see `class_damages`): a plain
`Node`, and a class of another family, so that a button reads as a label, a label as a sprite, a sprite as a button.
The same script opens the scene, and the game must again end by no signal and no sanitizer's report, and a stop must
name the file. After a run that went on, whole or as far as it could, the player must still get on (see
`find_way_on`): from wherever the script ended, back home by the buttons, and from home into a level. A panel that
takes every touch, or a home from which no level opens, fails.

The other readers' files are damaged in ways that still parse as well (see `value_damages`): their numbers set to
0, made negative or huge, set to the largest int or past it, to no number or an infinity, or given in a word; keys
renamed; a row removed or given twice; a level's bubbles made to
name an unknown element or colour, or moved off the board, and its size made 0, negative or huge; a scene's frames
renamed, so that its sprites and timelines name frames that are missing. The first script and the probe play on each;
a kind or tile file is played instead in the first level that holds its elements (see `kind_levels`), where the first
script's levels hold few kinds.
The game must again end by no signal and no sanitizer's report, and whether it stops or the script cannot go on, a
line must name the file: a value that the game cannot use is refused, clamped or named, never passed over in silence.

A patch of the hot update may also bring a damaged copy of a file (see `check_patches`): empty, cut, random, of
another kind, or nested deeper than any reader follows. Each launch must start and play the first script, from the
pack's own copy, and answer the probe. And each number of a scene is set in turn to no number, an infinity, a number
beyond any screen and its negative, a whole number of an integer property to the largest int and -1 (see
`number_damages`); the scene is opened as for the named nodes given other classes, and the player must again get on.

A patch may bring, too, another file's valid content under a file's name, which passes every check of a file's form
(see `check_siblings`). Two launches follow, and a third where the second stopped: the launch after one that stopped
plays the first level, on the pack's own copies after a line that sets the patch aside, no progress (the levels
passed, the gold) is lost, and a patch that stopped no launch is in force. A sound patch, too, is tried in launches killed at points of its trial (see
`KILLS`): the launch after one killed before it came through sets the patch aside, and after one killed later, or in
the background, the patch is in force.

Usage: damaged_content_test.py DRIVE CONTENT [--all] [--missing] [--scenes] [--values] [--kinds] [--patches]
                               [--numbers [--no-keyframes]] [--siblings] [--light] [--jobs N]
                               [--part files|values|kinds|patches|numbers|siblings] [--only NAME...]
                               [--damages NAME...]
                               [--game-seconds N]

By default a fixed sample of files runs, one or more of each kind of reader, and a sample of scenes and of the damage
that parses; --all damages every file of the pack, --missing removes each file as a third damage, --scenes damages
every scene in the ways that parse, --values damages every file of the pack in the other ways that parse, and --kinds
gives the named nodes of every scene that a script opens other classes. --part files runs only the sample's files and
scenes, --part values only its damage of values, --part kinds only its scenes' nodes given other classes, --part
patches its files replaced by a patch's damaged copies and --part numbers the numbers of its home screen's named nodes
and of the guide that level 3 waits on, and --part siblings the patches of a sibling's content over its sample, so that
ctest can run them side by side, each within its own time. --siblings gives every file of the pack that has another of
its suffix that one's content, chosen by the seed, with --only those named. --patches
replaces every file that the first script reads, and --numbers sets every number of every scene that it reads. --damages limits --values to the damages named, such as
"largest int" "past int" nan infinity. A game that has not ended after --game-seconds (120 unless
told) is taken for hung; a sanitized game runs several times slower, and its build gives more.

--light, the thread checker's form, runs a few of the sample's files, those that a play hands to threads of its own
(the settings that the SDK's workers read, the sheets and a picture that the loader decodes, the sound bank that
loads in the background), and of the scenes only the home screen, which the shortest script opens. The races that the
thread checker looks for are in the threads of a play, which a few plays show as well as many, and there each play is
several times slower than under the address checker; the damage of each reader is the address checker's and the
release build's business, which run the whole sample.
"""

import argparse
import collections
import concurrent.futures
import contextlib
import functools
import itertools
import json
import os
import queue
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path
from types import SimpleNamespace

PROJECT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(PROJECT))
from Tools.pack import protos  # noqa: E402

SEED = 28
SCHEMAS = SimpleNamespace(project_file=lambda path: PROJECT / path)
SCENE_SCHEMA = protos.load(SCHEMAS, "Libraries", "sandove/format/SandoveInfo.proto")
LEVEL_SCHEMA = protos.load(SCHEMAS, "Classes", "bubble/data/proto/ProtoLevels.proto")
HOT_UPDATE_SCHEMA = protos.load(SCHEMAS, "Libraries", "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateState.proto")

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

# The levels that the first script plays.
SCRIPT_LEVELS = 3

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

# The few of the sample whose damage reaches a thread of the play's own, for --light.
LIGHT_SAMPLE = ["app.txt", "bin/res.json", "bin/bubbles.png", "bin/res_sound/Main.bnk"]

# Files of the sample for the damage that parses, one or more of each kind of reader, with the damages that fit the
# address checker's limit: settings, the SDK's JSON, the sheets to load ahead, a sheet, a font, a string table, the
# tables of constants, groups, colours, skins and elements, element kinds, a level, the index of the levels and the
# groups' levels, the sound bank's table and a scene. --values runs every damage of every file.
VALUE_SAMPLE = {
    "app.txt": ["huge"],
    "data_sync_config.json": ["renamed"],
    "bin/res.json": ["renamed"],
    "bin/bubbles.plist": ["huge", "no picture"],
    "bin/body.fnt": ["huge"],
    "bin/VuzLocalization.plist": ["renamed"],
    "bin/game_config.csv": ["zero", "type", "largest int", "nan"],
    "bin/group_config.csv": ["zero"],
    "bin/color_config.csv": ["huge"],
    "bin/元素皮肤配置.csv": ["huge"],
    "bin/rt_element.csv": ["huge", "past int"],
    "bin/rt_element_1.json": ["huge"],
    "bin/rt_element_61.json": ["huge", "past int"],
    # Kinds that the first script holds none of, each played in a level that holds it: a story target without its
    # area, a row bomb without its wind-up, a walker's tile without its heading, and dyes of no colour.
    "bin/rt_element_30001.json": ["renamed"],
    "bin/rt_element_14.json": ["renamed"],
    "bin/rt_tile_5701.json": ["renamed"],
    "bin/rt_element_10.json": ["negative", "past int"],
    "bin/rt_element_32.json": ["zero", "nan"],
    "bin/level1.lvdat2": ["unknown element", "off board", "huge size"],
    "bin/level.lvbi2": ["zero", "type"],
    "bin/levels_group.csv": ["negative", "infinity"],
    "bin/res_sound/Main.txt": ["twice"],
    "bin/关卡内_结算界面_胜利.sandove": ["frames"],
}

# A player who has won the first level, and so starts at home.
PREPARE = "wait 4\nbot\nwait 6\npress btnPlay\nwait 6\n"

# By what each opens, in the order in which a scene is given to the first that reads it. Each but the last starts
# at home. A level runs out of moves when every shot goes to the left wall.
OUT_OF_MOVES = "tap 20 336\nwait 2\n" * 26
SCENE_SCRIPTS = {
    "home": "wait 4\nstate\n",
    "settings": "wait 4\npress btn_setting\nwait 2\nstate\npress btnClose\nwait 2\nstate\n",
    "rating": "wait 4\npress btn_setting\nwait 2\npress btn_rate\nwait 2\nstate\npress btnClose\nwait 2\nstate\n",
    "free gold": "wait 4\npress btn_free_gold\nwait 2\nstate\npress btn_close\nwait 2\nstate\n",
    "start": "wait 4\npress btn_play\nwait 2\nstate\npress btnPlay\nwait 4\nbot 2\nstate\n",
    "pause": "level 2\npress btn_pause\nwait 2\nstate\npress btn_close\nwait 2\nbot 2\nstate\n",
    "win": "level 2\nbot\nwait 6\nstate\npress btnPlay\nwait 6\nstate\n",
    "out of moves": f"level 2\n{OUT_OF_MOVES}state\npress btnClose\nwait 3\nstate\npress btnClose\nwait 4\nstate\n",
    "first levels": SCRIPT,
}
FRESH = {"first levels"}

# Scenes of the sample for the damage that parses: the home screen, the win popup, the launcher and the out-of-moves
# offer, whose nodes the game needs some of and can go without others.
SCENE_SAMPLE = ["bin/关卡外_主界面.sandove", "bin/关卡内_结算界面_胜利.sandove", "bin/关卡内_发射器.sandove",
                "bin/关卡内_复活界面.sandove"]
# Scenes of the sample whose named nodes are given other classes: the screens that a player passes through to get
# on, each with nodes that it needs and nodes that it can go without: home and the start popup, the launcher and the
# top bar of a level, the win popup, the out-of-moves offer and the failure.
KIND_SAMPLE = ["bin/关卡外_主界面.sandove", "bin/关卡外_开始界面_普通.sandove", "bin/关卡内_发射器.sandove",
               "bin/关卡内_顶部栏合集.sandove", "bin/关卡内_结算界面_胜利.sandove", "bin/关卡内_复活界面.sandove",
               "bin/关卡内_失败界面.sandove"]
# Scenes of the sample whose numbers are set to what no node can take, and whether only the geometry of their named
# nodes is: that of the home screen, and every number of the guide that level 3 waits on.
NUMBER_SAMPLE = {"bin/关卡外_主界面.sandove": True, "bin/通用_新手提示_高亮.sandove": False}
# For --light: the home screen, and the shortest script, which opens it.
LIGHT_SCENE_SAMPLE = ["bin/关卡外_主界面.sandove"]
LIGHT_SCENE_SCRIPTS = {"home": SCENE_SCRIPTS["home"]}

# Changed by --game-seconds.
TIMEOUT_SECONDS = 120

# After each script the game must still answer a player: a tap at the top right corner, where home has its settings
# button and a level its pause button, opens the panel, or logs what of it is left out. A panel that holds every touch
# for good swallows the tap, and nothing changes.
PROBE = "state\ntap 576 60\nwait 2\nstate\n"
# The buttons that the tap is for: a screen can go without them, and then the probe tells nothing.
PROBED_BUTTONS = {"btn_setting", "btn_pause", "btn_pause2"}
# The names of buttons that leave a popup. While one shows, the player has a way on, and the tap may rightly fall on
# the popup.
WAYS_OUT = {"btn_back", "btnClose", "btn_close", "onCloseClick", "btn_ok", "btn", "onButtonClick", "btnPlay"}

# After a scene's node is given another class, the player must still get on from wherever the script ended: back
# home by the buttons, and from home into a level (see `find_way_on`). The buttons that lead home from a level, best
# first: the way out of the failure and the out-of-moves offer, the pause panel's quit and the pause button that
# opens it, and the win's next level; then the other ways out of a popup.
TOWARD_HOME = ["btnClose", "btn_back", "btn_pause", "btn_pause2", "btnPlay", *sorted(WAYS_OUT)]
# The buttons that lead into a level from home: the start popup's play and home's play; then the ways out of a popup
# that covers home.
TOWARD_LEVEL = ["btnPlay", "btn_play", *sorted(WAYS_OUT)]
# Presses, bot plays and waits for loading that the probe may take before it counts the player as stuck.
WAY_ON_STEPS = 24
# Game seconds after a press, for the panel to open or leave, or the screen to change.
WAY_ON_WAIT = 3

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


def run(drive, content, data, script=SCRIPT, probe=False, cut=None, way_on=False):
    """Plays the script, or its lines before line `cut`, and then, with `probe`, the probe; with `way_on`, the game
    is then asked for a way on (see `find_way_on`), and `way_on` of the result holds what stood in its way."""
    lines = script.splitlines(keepends=True)
    played = lines[:cut - 1] if cut else lines
    command = [drive, "--data", data, "--content", content, "--no-draw", "--seed", "1"]
    if way_on:
        output, status, stuck = play_and_find_way_on(command, "".join(played))
        result = subprocess.CompletedProcess(command, status, "".join(line + "\n" for line in output))
    else:
        # One stream, so that the log lines fall between the states that they came between.
        result = subprocess.run(command, input="".join(played) + (PROBE if probe else ""), stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, errors="replace", timeout=TIMEOUT_SECONDS)
        stuck = None
    result.output = result.stdout.splitlines()
    result.stdout = "".join(line + "\n" for line in result.output if line.startswith("{"))
    result.stderr = "".join(line + "\n" for line in result.output if not line.startswith("{"))
    result.played_lines = len(played)
    result.probed = probe
    last = (result.stderr.strip().splitlines() or [""])[-1]
    stopped_at = re.match(r"line (\d+) \(", last)
    if way_on and result.returncode == 1 and stopped_at and int(stopped_at.group(1)) > len(played):
        # The game could not do what the way on asked of it, and that is the player's way on too.
        stuck = f"the way on could not go on: {last!r}"
    result.way_on = stuck
    return result


class Game:
    """A game that takes its commands as they are given, so that each can be chosen by the state before it. Its output
    is one stream, as `run` keeps it."""

    def __init__(self, command):
        self.deadline = time.monotonic() + TIMEOUT_SECONDS
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, errors="replace")
        self.output = []
        self._lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self._lines.put(line.rstrip("\n"))
        self._lines.put(None)

    def send(self, text):
        """Gives the game lines to run. A game that has ended takes none, and its output says why."""
        try:
            self.process.stdin.write(text)
            self.process.stdin.flush()
        except OSError:
            pass

    def next_state(self):
        """The next state that the game prints, or None when it ends first."""
        while True:
            try:
                line = self._lines.get(timeout=max(self.deadline - time.monotonic(), 0))
            except queue.Empty:
                raise subprocess.TimeoutExpired(self.process.args, TIMEOUT_SECONDS) from None
            if line is None:
                self._lines.put(None)
                return None
            self.output.append(line)
            if line.startswith("{"):
                try:
                    return json.loads(line)
                except ValueError:
                    continue

    def state(self, commands=""):
        """The state after `commands`, or None when the game ends first."""
        self.send(commands + "state\n")
        return self.next_state()

    def close(self):
        """Ends the input, as closing the window does; the game's status once it has ended."""
        try:
            self.process.stdin.close()
        except OSError:
            pass
        while self.next_state() is not None:
            pass
        return self.process.wait(timeout=max(self.deadline - time.monotonic(), 0.1))


def play_and_find_way_on(command, script):
    """Plays the script, then asks for a way on if the game is still there: the output, the status, and what stood in
    the player's way, or None."""
    game = Game(command)
    try:
        game.send(script)
        # The script's own states come first; a game that ends before its last has stopped.
        states = sum(1 for line in script.splitlines() if line.strip() == "state")
        ended = any(game.next_state() is None for _ in range(states))
        stuck = None if ended else find_way_on(game)
        return game.output, game.close(), stuck
    except BaseException:
        game.process.kill()
        game.process.wait()
        raise


def find_way_on(game):
    """What keeps a player from getting on from where the game is: back home by the buttons (or by playing the level
    out, where no button leads away), and from home into a level by its play buttons. None when the player got into a
    level from home, or when the game ended on the way, where its status and last line tell whether it stopped as it
    should. Each screen is known by its buttons: a press that changed nothing leaves the same, and the next is tried;
    once a screen has nothing left to try, the way goes back by known presses to one that has."""
    trail, home = [], False
    tried, leads = {}, {}  # by screen: what has been tried there, and where each press led
    state = game.state()
    for _ in range(WAY_ON_STEPS):
        if state is None:
            return None
        screen = state["screen"]
        home = home or screen == "home"
        if home and screen == "level":
            return None
        if screen == "loading":
            trail.append("wait")
            state = game.state(f"wait {WAY_ON_WAIT}\n")
            continue
        seen = way_on_screen(state, home)
        tried.setdefault(seen, set())
        left = way_on_left(seen, tried)
        choice = left[0] if left else way_back(seen, leads, lambda place: way_on_left(place, tried))
        if choice is None:
            return (f"the player is stuck {'at home' if home else 'on the way home'} after "
                    f"{' '.join(trail) or 'the script'}: {way_on_summary(state)}")
        tried[seen].add(choice)
        trail.append(choice)
        state = game.state(("bot\n" if choice == "bot" else f"press {choice}\n") + f"wait {WAY_ON_WAIT}\n")
        if state is not None:
            leads.setdefault(seen, {})[choice] = way_on_screen(state, home or state["screen"] == "home")
    return f"no way on within {WAY_ON_STEPS} steps: {' '.join(trail)}: {way_on_summary(state)}"


def way_on_screen(state, home):
    """What tells one screen of the way from another, and what may be tried there, best first."""
    buttons = state["buttons"]
    order = TOWARD_LEVEL if home else TOWARD_HOME
    choices = [button for button in order if button in buttons]
    # The bot plays a level out where no popup shows; over one, it could take no shot.
    if not home and state["screen"] == "level" and state["status"] == "playing" and not WAYS_OUT & set(buttons):
        choices.append("bot")
    return state["screen"], state["status"], home, tuple(sorted(buttons)), tuple(dict.fromkeys(choices))


def way_on_left(place, tried):
    """What is left to try on a screen, best first."""
    return [choice for choice in place[-1] if choice not in tried.get(place, ())]


def way_back(start, leads, left):
    """The first press of the shortest known way from `start` to a screen with something left to try, or None."""
    paths, queue_ = {start: None}, [start]
    for place in queue_:
        if place != start and left(place):
            while paths[place][0] != start:
                place = paths[place][0]
            return paths[place][1]
        for press, there in leads.get(place, {}).items():
            if there not in paths:
                paths[there] = (place, press)
                queue_.append(there)
    return None


def way_on_summary(state):
    return state and {key: state[key] for key in ("screen", "level", "status", "buttons")}


def player_data(start, folder):
    """A data folder in `folder`: a copy of `start`, or a new player's when it is None."""
    data = os.path.join(folder, "data")
    if start:
        shutil.copytree(start, data)
    else:
        os.mkdir(data)
    return data


def files_read(drive, content, script=SCRIPT, start=None):
    """The files of the pack that the undamaged game opens during the script, for a player whose data is `start`."""
    # A sanitized game checks for leaks at exit by tracing its own threads, which strace already does. The filter stops
    # the game only at the calls that are traced, not at every call of every thread.
    environment = dict(os.environ)
    environment["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    with tempfile.TemporaryDirectory() as folder, tempfile.NamedTemporaryFile() as trace:
        data = player_data(start, folder)
        subprocess.run(["strace", "-f", "--seccomp-bpf", "-qq", "-xx", "-s", "4096", "-e", "trace=openat", "-o",
                        trace.name, "--", drive, "--data", data, "--content", content, "--no-draw", "--seed", "1"],
                       input=script, capture_output=True, text=True, timeout=TIMEOUT_SECONDS, check=True, env=environment)
        opened = set()
        prefix = os.path.realpath(content) + "/"
        for line in open(trace.name, encoding="utf-8", errors="replace"):
            # With -xx every byte of a path is written as \xNN.
            found = re.search(r'openat\([^,]*, "((?:\\x[0-9a-f]{2})*)"', line)
            if found and "= -1" not in line:
                path = bytes.fromhex(found.group(1).replace("\\x", "")).decode("utf-8", "replace")
                # A link under /proc names what a process held, and may be gone with it.
                if path.startswith("/proc/"):
                    continue
                path = os.path.realpath(path)
                if path.startswith(prefix):
                    opened.add(path[len(prefix):])
        return opened


def script_stop(result, basename):
    """The line of the script at which the run stopped because the script could not go on, or None when the game
    stopped itself, with a last line that names the file, or did not stop."""
    if result.returncode != 1:
        return None
    last = (result.stderr.strip().splitlines() or [""])[-1]
    if basename in last:
        return None
    at = re.match(r"line (\d+) \(", last)
    return int(at.group(1)) if at else None


def verdict(name, result, read):
    """What is wrong with one damaged run, or None. `read` asks for a line that names the file when the game went on.
    A run that went on, its script whole or cut where it could not go on, must have answered the probe."""
    if result.returncode < 0:
        return f"ended by {signal.Signals(-result.returncode).name}: {result.stderr[-300:]!r}"
    for report in SANITIZER_REPORTS:
        if report in result.stderr:
            return f"a sanitizer found a fault: {result.stderr[result.stderr.index(report):][:300]!r}"
    basename = os.path.basename(name)
    named = [line for line in result.stderr.splitlines() if basename in line]
    if result.returncode not in (0, 1):
        return f"ended with status {result.returncode}, where a stop gives 1: {result.stderr[-300:]!r}"
    if result.probed and result.returncode == 0:
        states = [index for index, line in enumerate(result.output) if line.startswith("{")]
        before, after = (json.loads(result.output[index]) for index in states[-2:])
        answered = states[-1] - states[-2] > 1 or (before["buttons"], before["missing"]) != (after["buttons"],
                                                                                             after["missing"])
        judged = PROBED_BUTTONS & set(before["buttons"]) and not WAYS_OUT & set(before["buttons"])
        if after["screen"] not in ("home", "level") or (judged and not answered):
            return f"the game no longer answers a tap after the script: {after}"
    if getattr(result, "way_on", None):
        return result.way_on
    if result.returncode != 0:
        if not named:
            return f"stopped with status {result.returncode} and no line names the file: {result.stderr[-300:]!r}"
        return None
    if read and not named:
        return "went on, and no line names the file"
    return None


def check(name, damage, play, workers):
    """One damage of one file, in a copy of the pack that this worker owns, which it leaves undamaged again. `damage`
    is the damage's name, the bytes that it leaves (None for no file), and whether a line must name the file when the
    game goes on; `play` runs the game on a pack, with a scratch folder of its own."""
    kind, damaged, read = damage
    content = workers.get()
    source = os.path.join(content, name)
    with open(source, "rb") as file:
        original = file.read()
    try:
        if damaged is None:
            os.remove(source)
        else:
            with open(source, "wb") as file:
                file.write(damaged)
        with tempfile.TemporaryDirectory() as folder:
            try:
                result = play(content, folder)
                fault = verdict(name, result, read)
                how = ("ended by a signal" if result.returncode < 0 else
                       "stopped" if result.returncode else "went on")
                stop = script_stop(result, os.path.basename(name))
                if not fault and stop is not None and stop <= result.played_lines:
                    # The script could not go on, as something is left out: from there the game must still
                    # answer the probe.
                    with tempfile.TemporaryDirectory() as again:
                        result = play(content, again, cut=stop)
                        fault = verdict(name, result, False)
                if fault and fault == getattr(result, "way_on", None):
                    how = "stuck"
            except subprocess.TimeoutExpired:
                fault, how = f"did not end within {TIMEOUT_SECONDS} s", "hung"
        return name, [(kind, how, fault)]
    finally:
        with open(source, "wb") as file:
            file.write(original)
        workers.put(content)


def damage_checks(content, names, damages, play, workers):
    """A check for each damage of each file of `names`, given as they are made, so that the workers share the damages
    of one file as much as those of many: `damages(name)` gives, for the file's bytes in the pack `content`, each
    damage as `check` takes it, and `play(name)` how the file is played."""
    for name in names:
        with open(os.path.join(content, name), "rb") as file:
            original = file.read()
        for damage in damages(name)(original):
            yield functools.partial(check, name, damage, play(name), workers)


def string_offsets(data):
    """Where each entry of a scene's string table starts in its bytes, by index; None for an empty one."""
    def varint(at):
        value = shift = 0
        while True:
            byte = data[at]
            value |= (byte & 0x7F) << shift
            at += 1
            shift += 7
            if byte < 0x80:
                return value, at

    offsets, at = [], 0
    while at < len(data):
        key, at = varint(at)
        kind = key & 7
        if kind == 0:
            _, at = varint(at)
        elif kind == 1 or kind == 5:
            at += 8 if kind == 1 else 4
        else:
            length, at = varint(at)
            if key >> 3 == 2:
                offsets.append(at if length else None)
            at += length
    return offsets


# A number that stands alone: not a part of a name such as `level1` or `body.page.png`.
NUMBER = re.compile(r"(?<![\w.\-])-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?(?![\w.])")
# What each kind of text calls a key.
KEYS = {".json": re.compile(r'"([^"\\]+)"\s*:'), ".plist": re.compile(r"<key>([^<]+)</key>"),
        ".fnt": re.compile(r"(?<![^ \n])([A-Za-z]+)="), ".txt": re.compile(r"^[ \t]*([A-Za-z_][\w.]*)[ \t]*=", re.M)}
# Files read row by row, and how a row that is no data begins.
ROWS = {".csv": ("#",), ".txt": (";", "["), ".fnt": ("info ", "common ")}
# Numbers that are out of every range that the game uses, but still fit what its readers parse them into.
HUGE = "1000000000"
# Numbers at and past the edge of an int, and the floating-point values that are no number or no end, for each kind of
# text: JSON spells them only as words that its strict readers refuse, which is a damage of its own.
EXTREMES = {"largest int": lambda suffix, rng: "2147483647", "past int": lambda suffix, rng: "2147483648",
            "nan": lambda suffix, rng: "NaN" if suffix == ".json" else "nan",
            "infinity": lambda suffix, rng: ("" if rng.random() < 0.5 else "-") + (
                "Infinity" if suffix == ".json" else "inf")}
# A tile that no element has, and one in the range of the colours that none has.
UNKNOWN_ELEMENT, UNKNOWN_COLOUR = 987654, 199
LEVEL_KEY = "bin/level_key.txt"


def numbers(text, rng, value):
    """The text with about half of its numbers, and at least one, given by `value(number)`."""
    found = list(NUMBER.finditer(text))
    chosen = {match.start() for match in found if rng.random() < 0.5} or {found[0].start()} if found else set()
    return NUMBER.sub(lambda match: value(match.group()) if match.start() in chosen else match.group(), text)


def text_damages(suffix, text, rng):
    """Each damage of a text that still parses for its reader, as a name and the text that it leaves."""
    word = '"x"' if suffix == ".json" else "x"
    yield "zero", numbers(text, rng, lambda number: "0")
    yield "negative", numbers(text, rng, lambda number: number[1:] if number.startswith("-") else
                              "-" + (number if float(number) else "1"))
    yield "huge", numbers(text, rng, lambda number: HUGE)
    yield "type", numbers(text, rng, lambda number: word)
    for kind, value in EXTREMES.items():
        yield kind, numbers(text, rng, lambda number, value=value: value(suffix, rng))
    if suffix == ".csv":
        # The header names the columns.
        header, _, rest = text.partition("\n")
        yield "renamed", ",".join("~" + cell for cell in header.split(",")) + "\n" + rest
    elif suffix in KEYS:
        found = [match.start(1) for match in KEYS[suffix].finditer(text)]
        chosen = {start for start in found if rng.random() < 0.25} or set(found[:1])
        if chosen:
            yield "renamed", "".join(("~" if at in chosen else "") + letter for at, letter in enumerate(text))
    picture = re.search(r"<key>textureFileName</key>\s*<string>", text)
    if picture:
        yield "no picture", text[:picture.end()] + "~" + text[picture.end():]
    if suffix in ROWS:
        lines = text.splitlines(keepends=True)
        rows = [index for index, line in enumerate(lines) if index and line.strip() and not
                line.lstrip().startswith(ROWS[suffix])]
        if rows:
            row = rng.choice(rows)
            yield "no row", "".join(lines[:row] + lines[row + 1:])
            yield "twice", "".join(lines[:row + 1] + lines[row:])


def scrambled(data, key):
    """A level file's bytes read, or written, with the key that they are XORed with."""
    return bytes(a ^ b for a, b in zip(data, itertools.cycle(key)))


def level_damages(level, rng):
    """Each damage of a board that still parses, as a name and the board that it leaves."""
    def changed(change, some=True):
        board = type(level).FromString(level.SerializeToString())
        bubbles = [bubble for bubble in board.bubbles if rng.random() < 0.25] or board.bubbles[:1]
        for bubble in bubbles if some else [board]:
            change(bubble)
        return board

    def unknown_colour(bubble):
        if bubble.tid:
            bubble.tid[0] = UNKNOWN_COLOUR

    def off_board(bubble):
        # Past the right edge, or above the top row, which is row 0.
        q, r = bubble.gridIndex >> 16, bubble.gridIndex & 0xFFFF
        bubble.gridIndex = (q + level.width + 3) << 16 | r if rng.random() < 0.5 else q << 16 | 1

    yield "unknown element", changed(lambda bubble: bubble.tid.append(UNKNOWN_ELEMENT))
    yield "unknown colour", changed(unknown_colour)
    yield "off board", changed(off_board)
    yield "twice", changed(lambda board: board.bubbles.add().CopyFrom(rng.choice(board.bubbles)), some=False)
    for kind, value in ("zero", 0), ("negative", -3), ("huge", int(HUGE)):
        def resize(board, value=value):
            board.width = board.height = board.staggerIndex = value
        yield f"{kind} size", changed(resize, some=False)


def catalogue_damages(catalogue, rng):
    """Each damage of the index of the levels that still parses, in the briefs of the three levels that the script
    plays: their numbers, a key renamed, the second level left out."""
    def changed(change):
        index = type(catalogue).FromString(catalogue.SerializeToString())
        for name in sorted(index.LevelData):
            if name.startswith("level") and int(name[5:]) <= 3:
                change(index.LevelData, name)
        return index

    def values(value):
        def change(levels, name):
            for field in levels[name].CustomData.values():
                if field.WhichOneof("val") == "valInt":
                    value(field)
        return change

    def left_out(levels, name):
        if name == "level2":
            del levels[name]

    def renamed(levels, name):
        data = levels[name].CustomData
        key = sorted(data)[rng.randrange(len(data))]
        data["~" + key].CopyFrom(data[key])
        del data[key]

    yield "zero", changed(values(lambda field: setattr(field, "valInt", 0)))
    yield "negative", changed(values(lambda field: setattr(field, "valInt", -field.valInt or -1)))
    yield "huge", changed(values(lambda field: setattr(field, "valInt", int(HUGE))))
    yield "type", changed(values(lambda field: setattr(field, "valStr", "x")))
    yield "renamed", changed(renamed)
    yield "no row", changed(left_out)


def frame_damages(data):
    """A scene whose frames are all renamed, so that its sprites and the timelines that show them name frames that
    are missing."""
    strings = string_offsets(data)
    names = [at for at, text in zip(strings, SCENE_SCHEMA.VuzFile.FromString(data).stringCache)
             if at is not None and text.endswith(".png")]
    if names:
        damaged = bytearray(data)
        for at in names:
            damaged[at] = ord("~")
        yield "frames", bytes(damaged)


def value_damages(name, data, content, rng):
    """Each damage of a file that still parses for its reader, as a name and the bytes that it leaves; none for a
    file that no such damage fits."""
    suffix = os.path.splitext(name)[1]
    if suffix in (".lvdat2", ".lvbi2"):
        with open(os.path.join(content, LEVEL_KEY), "rb") as file:
            key = file.read().split(b"\n")[0]
        if suffix == ".lvdat2":
            damaged = level_damages(LEVEL_SCHEMA.Level.FromString(scrambled(data, key)), rng)
        else:
            damaged = catalogue_damages(LEVEL_SCHEMA.LevelBriefInfo.FromString(scrambled(data, key)), rng)
        yield from ((kind, scrambled(message.SerializeToString(deterministic=True), key)) for kind, message in damaged)
    elif suffix == ".sandove":
        yield from frame_damages(data)
    elif suffix in (".csv", ".json", ".plist", ".fnt", ".txt") and name != LEVEL_KEY:
        text = data.decode()
        yield from ((kind, damaged.encode()) for kind, damaged in text_damages(suffix, text, rng) if damaged != text)


def nodes(node, path=()):
    """Each node of a tree below `node`, with the indices of children that lead to it."""
    yield node, path
    for index, child in enumerate(node.children):
        yield from nodes(child, (*path, index))


def scene_damages(data, schema):
    """Each damage that still parses, as a name, the bytes that it leaves, and whether the log must name the file when
    the game goes on. The reader names a scene whose class it lacks, unless the node has a second class to fall back
    on; a removed node is only missed when the game asks for it."""
    scene = schema.VuzFile.FromString(data)
    strings = scene.stringCache
    offsets = string_offsets(data)
    for index in sorted({node.className for node, _ in nodes(scene.root)}):
        if offsets[index] is None:
            continue
        damaged = bytearray(data)
        letter = damaged[offsets[index]]
        # A letter changes case; anything else becomes one that no class name starts with.
        damaged[offsets[index]] = letter ^ 0x20 if chr(letter).isalpha() else ord("~")
        rescued = any(node.fallbackClassName for node, _ in nodes(scene.root) if node.className == index)
        yield f"class {strings[index]}", bytes(damaged), not rescued
    for node, path in nodes(scene.root):
        if not path or not strings[node.memberVariableName]:
            continue
        damaged = schema.VuzFile.FromString(data)
        parent = damaged.root
        for index in path[:-1]:
            parent = parent.children[index]
        del parent.children[path[-1]]
        yield f"without {strings[node.memberVariableName]}", damaged.SerializeToString(deterministic=True), False


# What each number of a scene is set to in turn (see `number_damages`): no number, an infinity, a number beyond any
# screen, and the number made negative (or -1 for 0). Whole numbers of the integer properties are set to the largest
# int and to -1.
FLOAT_DAMAGES = [("nan", float("nan")), ("infinity", float("inf")), ("huge", 1e30), ("negative", None)]
INT_DAMAGES = [("largest int", 2**31 - 1), ("negative", -1)]
# The property types whose whole number is a number (and not an index into the string table): integers, labelled
# integers and bytes.
INTEGER_TYPES = {6, 12, 20}


def float_fields(message, path=()):
    """The path of each float of a message and the messages in it: (field name, index or None) steps."""
    for field, value in message.ListFields():
        float_kind = field.type in (field.TYPE_FLOAT, field.TYPE_DOUBLE)
        repeated = field.label == field.LABEL_REPEATED
        if field.type == field.TYPE_MESSAGE:
            if field.message_type.GetOptions().map_entry:
                continue
            for index, item in (enumerate(value) if repeated else [(None, value)]):
                yield from float_fields(item, (*path, (field.name, index)))
        elif float_kind:
            for index in (range(len(value)) if repeated else [None]):
                yield (*path, (field.name, index))


def follow(message, path):
    """The message that holds the last step of the path, and that step."""
    for name, index in path[:-1]:
        message = getattr(message, name) if index is None else getattr(message, name)[index]
    return message, path[-1]


def set_number(message, path, number):
    holder, (name, index) = follow(message, path)
    if index is None:
        setattr(holder, name, number)
    else:
        getattr(holder, name)[index] = number


def get_number(message, path):
    holder, (name, index) = follow(message, path)
    return getattr(holder, name) if index is None else getattr(holder, name)[index]


def scene_numbers(scene, only_outlets=False):
    """Where each number of a scene's nodes lies: a label, and a function that finds the value that holds it in a copy
    of the scene, with the path of the number in that value. With `only_outlets`, the geometry of the named nodes
    only: positions, sizes, anchors and scales, as the short form takes them."""
    strings = scene.stringCache
    for node, path in nodes(scene.root):
        label = strings[node.memberVariableName] or strings[node.className]

        def node_of(copy, path=path):
            found = copy.root
            for index in path:
                found = found.children[index]
            return found

        for group in ("properties", "customProperties"):
            for number, prop in enumerate(getattr(node, group)):
                if only_outlets and (not strings[node.memberVariableName] or prop.type not in (0, 1, 2, 4)):
                    continue
                name = f"{label}.{strings[prop.name]}"
                get = (lambda copy, group=group, number=number, node_of=node_of:
                       getattr(node_of(copy), group)[number].value)
                for field in float_fields(prop.value):
                    yield name + "".join(f".{step}" + (f"[{at}]" if at is not None else "") for step, at in field), \
                        get, field, "float"
                if prop.type in INTEGER_TYPES and prop.value.WhichOneof("attri") == "intValue":
                    yield name, get, (("intValue", None),), "int"
        if only_outlets:
            continue
        for timeline in node.animatedProperties:
            for track_number, track in enumerate(timeline.properties):
                for key_number, key in enumerate(track.keyframes):
                    name = f"{label}.{strings[track.name]}@{key.time:g}"

                    def get(copy, node_of=node_of, timeline=timeline.sequenceId, track=track_number, key=key_number):
                        held = next(t for t in node_of(copy).animatedProperties if t.sequenceId == timeline)
                        return held.properties[track].keyframes[key].value

                    for field in float_fields(key.value):
                        yield name + "".join(f".{step}" for step, _ in field), get, field, "float"


# Changed by --damages and --no-keyframes for --numbers: the only damages to set, and whether keyframes are left alone.
NUMBER_LABELS = None
NUMBER_KEYFRAMES = True


def number_damages(data, schema, only_outlets=False):
    """Each number of a scene set in turn to what `FLOAT_DAMAGES` or `INT_DAMAGES` give, as `scene_damages` gives its
    damages: a value that no node can take may be refused, clamped or named, and need not be."""
    scene = schema.VuzFile.FromString(data)
    for name, get, field, kind in scene_numbers(scene, only_outlets):
        if not NUMBER_KEYFRAMES and "@" in name:
            continue
        old = get_number(get(scene), field)
        for label, number in FLOAT_DAMAGES if kind == "float" else INT_DAMAGES:
            if NUMBER_LABELS is not None and label not in NUMBER_LABELS:
                continue
            if number is None:
                number = -old if old else -1.0
            if number == old:
                continue
            damaged = schema.VuzFile.FromString(data)
            set_number(get(damaged), field, number)
            yield f"number {label} {name}", damaged.SerializeToString(deterministic=True), False


# The families of node classes, by what a screen asks of a node: that it takes a touch, shows a text or a frame.
# Any other class (a plain node, a sub-scene, a layer, an emitter) is of none of them.
FAMILIES = {
    "button": {"VUZNodeButton", "ControlButton", "EXControlButton", "QCoreBtn", "QCoreBtnScale", "MenuItemImage",
               "UICheckBox"},
    "label": {"LabelBMFont", "LabelTTF", "VuzLabel"},
    "sprite": {"Sprite", "SpriteI18n", "QWFrameActionSprite", "TiledPolygonSprite", "Scale9Sprite", "ProgressTimer"},
}
# The family that a node of each is given instead, and the next where the scene has no class of that one: a button
# becomes a label, a label a sprite, a sprite a button, and a node of no family a button.
OTHER_FAMILY = {"button": "label", "label": "sprite", "sprite": "button", None: "button"}


def family(name):
    return next((kind for kind, names in FAMILIES.items() if name in names), None)


def class_damages(data, schema):
    """Each named node given another class of its scene, as `scene_damages` gives them: a plain `Node`, and a class of
    another family. A scene whose string table lacks `Node` gets it, as one more entry; the other class is one that
    the scene's nodes already have. A node of the wrong kind is missed only when the game asks for it."""
    scene = schema.VuzFile.FromString(data)
    strings = list(scene.stringCache)
    # The scene's classes, those of the most nodes first.
    counts = collections.Counter(strings[index] for node, _ in nodes(scene.root)
                                 for index in (node.className, node.fallbackClassName) if strings[index])
    classes = sorted(counts, key=lambda name: (-counts[name], name))
    for node, path in nodes(scene.root):
        outlet, old = strings[node.memberVariableName], strings[node.className]
        if not path or not outlet:
            continue
        wanted, others = OTHER_FAMILY[family(old)], []
        for _ in FAMILIES:
            others += [name for name in classes if family(name) == wanted]
            wanted = OTHER_FAMILY[wanted]
        targets = ["Node"] + [name for name in others if family(name) != family(old)][:1]
        for target in targets:
            if target == old:
                continue
            damaged = schema.VuzFile.FromString(data)
            if target not in strings:
                damaged.stringCache.append(target)
            index = list(damaged.stringCache).index(target)
            changed = damaged.root
            for child in path:
                changed = changed.children[child]
            changed.className = index
            yield f"kind {outlet} {old} as {target}", damaged.SerializeToString(deterministic=True), False


def level_scripts(content):
    """A script for each level of the pack after the first, which plays it to its end: the scenes of elements."""
    levels = 0
    while os.path.exists(os.path.join(content, f"bin/level{levels + 1}.lvdat2")):
        levels += 1
    return {f"level {number}": level_script(number) for number in range(2, levels + 1)}


# The tables that name the kind files and the tile files, by the kinds and tiles that levels hold.
KIND_TABLE, TILE_TABLE = "bin/rt_element.csv", "bin/rt_tiled_to_element_osmian.csv"


def table_rows(content, name):
    """The rows of a csv table of the pack, by its header's column names without their types."""
    lines = [line for line in open(os.path.join(content, name), encoding="utf-8").read().splitlines()
             if line.strip() and not line.startswith("#")]
    header = [cell.split("-")[0] for cell in lines[0].split(",")]
    return [dict(zip(header, line.split(","))) for line in lines[1:]]


def kind_levels(content):
    """The first level that holds elements of each kind file and tile file, by the file's name in the pack. Such a file
    is read at launch, but only a level that makes its elements puts what it says to use, and the first levels hold
    few of the kinds."""
    kinds = {int(row["id"]): "bin/" + row["cfg"] for row in table_rows(content, KIND_TABLE)}
    tiles = {int(row["id"]): (int(row["elm_tid"]), "bin/" + row["cfg"]) for row in table_rows(content, TILE_TABLE)}
    with open(os.path.join(content, LEVEL_KEY), "rb") as file:
        key = file.read().split(b"\n")[0]
    levels, number = {}, 1
    while os.path.exists(path := os.path.join(content, f"bin/level{number}.lvdat2")):
        with open(path, "rb") as file:
            level = LEVEL_SCHEMA.Level.FromString(scrambled(file.read(), key))
        for tile in (tile for bubble in level.bubbles for tile in bubble.tid if tile in tiles):
            kind, name = tiles[tile]
            levels.setdefault(name, number)
            if kind in kinds:
                levels.setdefault(kinds[kind], number)
        number += 1
    return levels


def level_script(number):
    """Plays a level to its end, for a new player."""
    return f"level {number}\nbot\nwait 4\nstate\n"


def scene_owners(drive, content, names, start, scripts, jobs):
    """The script that opens each of the scenes, by the first that reads it; scenes that none reads are left out."""
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        reads = pool.map(lambda script: files_read(drive, content, scripts[script],
                                                   None if script in FRESH else start), scripts)
        owners = {}
        for script, read in zip(scripts, reads):
            for name in sorted(read & set(names)):
                owners.setdefault(name, script)
    return owners


def content_copies(scratch, content, jobs):
    """A copy of the pack for each worker, in a queue of those free."""
    workers = queue.Queue()
    for number in range(jobs):
        copy = os.path.join(scratch, f"content{number}")
        shutil.copytree(content, copy)
        workers.put(copy)
    return workers


# What each fault's line begins with, and what it is counted as.
FAULT_KINDS = [("ended by", "a signal"), ("a sanitizer", "a sanitizer's report"), ("ended with status", "a status"),
               ("stopped with status", "an unnamed stop"), ("went on, and no line", "unnamed"),
               ("the game no longer answers", "no answer"), ("did not end", "hung")]


def fault_kind(fault, how):
    if how == "stuck":
        return "a stuck screen"
    return next((kind for prefix, kind in FAULT_KINDS if fault.startswith(prefix)), "other")


def tally(jobs, tasks, label, kind=lambda damage: damage.split()[0]):
    """Runs the checks, each a function that gives a name and its outcomes, and prints a line for each fault. Gives
    the number of faults and the count of outcomes by the damage's kind, how the game ended, and what was wrong with
    it, None when nothing was. The checks are taken from `tasks` only as workers come free, so that the damaged bytes
    of the long forms are not all held at once."""
    faults = 0
    counts = {}

    def settle(jobs_done):
        nonlocal faults
        for job in jobs_done:
            name, outcomes = job.result()
            for damage, how, fault in outcomes:
                key = (kind(damage), how, fault and fault_kind(fault, how))
                counts[key] = counts.get(key, 0) + 1
                if fault:
                    faults += 1
                    print(f"{name} ({label(name, damage)}): {fault}", flush=True)

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        running = set()
        for task in tasks:
            if len(running) >= 2 * jobs:
                done, running = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
                settle(done)
            running.add(pool.submit(task))
        settle(concurrent.futures.as_completed(running))
    return faults, counts


def print_counts(counts):
    for (kind, how, fault), count in sorted(counts.items(), key=lambda item: (item[0][:2], item[0][2] or "")):
        print(f"  {kind}: {how}, {f'FAULT, {fault}' if fault else 'sound'}: {count}")


def check_scenes(drive, content, names, jobs, every_level=False, scene_scripts=SCENE_SCRIPTS, kinds=False,
                 numbers=None):
    """The damage that parses, over the scenes `names`, each opened by the first of `scene_scripts` that reads it: the
    number of faults, after a line for each. With `every_level`, each level is also played for the scenes that only a
    level opens. With `kinds`, the damage is the other classes of the named nodes, and with `numbers` (a function
    that tells, by a scene's name, whether only its named nodes' geometry is damaged) each number of the scene in
    turn (see `number_damages`); after each the player must still find a way on."""
    way_on = kinds or numbers is not None
    with tempfile.TemporaryDirectory() as scratch:
        start = os.path.join(scratch, "start")
        os.mkdir(start)
        prepared = run(drive, content, start, PREPARE)
        if prepared.returncode != 0:
            print(f"the undamaged game could not win the first level: {prepared.stderr[-300:]!r}")
            return 1
        scripts = {**scene_scripts, **(level_scripts(content) if every_level else {})}
        owners = scene_owners(drive, content, names, start, scripts, jobs)
        unopened = [name for name in names if name not in owners]
        if unopened and not every_level:
            print(f"no script opens these scenes of the sample any more: {unopened}")
            return 1

        def play(script):
            return lambda pack, folder, cut=None: run(drive, pack, player_data(None if script in FRESH else start,
                                                                               folder), scripts[script], not way_on,
                                                      cut, way_on=way_on)

        if way_on:
            # The way on must be there without damage, or it tells nothing with it.
            def undamaged(script):
                with tempfile.TemporaryDirectory() as folder:
                    return play(script)(content, folder).way_on

            with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
                lost = {script: stuck for script, stuck in
                        zip(sorted(set(owners.values())), pool.map(undamaged, sorted(set(owners.values())))) if stuck}
            for script, stuck in lost.items():
                print(f"the undamaged game has no way on after the script {script!r}: {stuck}")
            if lost:
                return len(lost)
        workers = content_copies(scratch, content, jobs)

        def damages(name):
            if numbers is not None:
                return lambda data: number_damages(data, SCENE_SCHEMA, numbers(name))
            return lambda data: (class_damages if kinds else scene_damages)(data, SCENE_SCHEMA)

        tasks = damage_checks(content, list(owners), damages, lambda name: play(owners[name]), workers)
        # Numbers are counted by what they were set to.
        kind = (lambda damage: damage.split()[1]) if numbers is not None else (lambda damage: damage.split()[0])
        faults, counts = tally(jobs, tasks, lambda name, damage: f"{damage}, {owners[name]}", kind)
    what = ("numbers set to what no node can take" if numbers is not None else
            "nodes given another class" if kinds else "damages that parse")
    print(f"{len(names)} scenes, {len(owners)} of them opened by a script, {sum(counts.values())} {what}:")
    print_counts(counts)
    return faults


def play_script(drive, script=SCRIPT):
    """Plays the first script, or another for a new player, and the probe on a pack, for a new player."""
    return lambda pack, folder, cut=None: run(drive, pack, player_data(None, folder), script, probe=True, cut=cut)


def check_values(drive, content, names, jobs, sample=None, only_damages=None):
    """The damage that parses, over the files `names` of the other readers, each played by the first script, or a
    kind or tile file by the first level that holds its elements: the number of faults, after a line for each.
    `sample` gives, by file, the only damages to play, and `only_damages` the only damages for every file."""
    holding = kind_levels(content)
    with tempfile.TemporaryDirectory() as scratch:
        workers = content_copies(scratch, content, jobs)

        def file_damages(name):
            rng = random.Random(f"{SEED} {name}")
            return lambda data: ((kind, damaged, False) for kind, damaged in value_damages(name, data, content, rng)
                                 if (sample is None or kind in sample[name]) and
                                 (only_damages is None or kind in only_damages))

        def script(name):
            return level_script(holding[name]) if holding.get(name, 1) > SCRIPT_LEVELS else SCRIPT

        tasks = damage_checks(content, names, file_damages, lambda name: play_script(drive, script(name)), workers)
        faults, counts = tally(jobs, tasks,
                               lambda name, kind: f"{kind}, level {holding[name]}" if name in holding else kind,
                               lambda kind: kind)
    played = sum(1 for name in names if holding.get(name, 1) > SCRIPT_LEVELS)
    print(f"{len(names)} files, {played} of them played in a level that holds their kind, "
          f"{sum(counts.values())} damages of their values that parse:")
    print_counts(counts)
    return faults


# The hot update is on where app.txt names a server; nothing answers at this address, so its check fails at once and
# the game plays with the patch that is installed.
PATCH_HOST = "http://127.0.0.1:9"
# The damages of a patch's copy of a file.
PATCH_DAMAGES = ["empty", "cut", "random", "another kind", "nested deep"]
# The kinds that are read as text; a copy of another kind is given the bytes of a picture, and a text copy of a table.
TEXT_KINDS = {".csv", ".txt", ".json", ".plist", ".fnt", ".vert", ".frag", ".atlas"}
OTHER_KIND = {True: "bin/bubbles.png", False: "bin/game_config.csv"}
# How deep a damage nests: far beyond what any reader follows.
NESTED_TEXT, NESTED_MESSAGES = 100_000, 10_000


def varint(number):
    out = bytearray()
    while True:
        out.append((number & 0x7F) | (0x80 if number > 0x7F else 0))
        number >>= 7
        if not number:
            return bytes(out)


def nested_messages(depth, outer_field, inner_field):
    """A message whose field `outer_field` holds a message nested `depth` deep through `inner_field`."""
    inner = b""
    tag = varint(inner_field << 3 | 2)
    for _ in range(depth):
        inner = tag + varint(len(inner)) + inner
    return varint(outer_field << 3 | 2) + varint(len(inner)) + inner


def nested_deep(name, content):
    """A file of the kind of `name` whose structure nests deeper than any reader follows."""
    suffix = os.path.splitext(name)[1]
    if suffix == ".plist":
        return b'<?xml version="1.0"?><plist version="1.0">' + b"<array>" * NESTED_TEXT
    if suffix in TEXT_KINDS:
        return b"[" * NESTED_TEXT
    if suffix == ".sandove":
        return nested_messages(NESTED_MESSAGES, 5, 101)  # the root, and each node's children
    data = nested_messages(NESTED_MESSAGES, 1, 1)
    if suffix in (".lvdat2", ".lvbi2"):
        with open(os.path.join(content, LEVEL_KEY), "rb") as file:
            data = scrambled(data, file.read().split(b"\n")[0])
    return data


def patch_damages(name, data, content, rng):
    """Each damage of a patch's copy of the file, as a name and the bytes that it leaves."""
    text = os.path.splitext(name)[1] in TEXT_KINDS
    with open(os.path.join(content, OTHER_KIND[text]), "rb") as file:
        other = file.read()
    yield "empty", b""
    yield "cut", cut(data)
    yield "random", bytes(rng.getrandbits(8) for _ in range(len(data)))
    yield "another kind", other
    yield "nested deep", nested_deep(name, content)


def install_patch(data, name, damaged):
    """Installs, in a new player's data folder, a patch of the hot update that replaces the file with those bytes: a
    copy under each name by which a search path may find it ("bin/res_sound/a", "res_sound/a" and "a")."""
    folder = os.path.join(data, "files", "tr_hot_update")
    parts = name.split("/")
    for first in range(len(parts)):
        path = os.path.join(folder, "p", *parts[first:])
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as file:
            file.write(damaged)
    state = HOT_UPDATE_SCHEMA.LocalState(
        stateVersion=1, patches=[HOT_UPDATE_SCHEMA.LocalPatchInfo(version=1, patchName="p", mainPath="p")])
    with open(os.path.join(folder, "tr_hot_update_local_state.bin"), "wb") as file:
        file.write(state.SerializeToString())


@contextlib.contextmanager
def new_player_patched(content, name, source):
    """A new player's data folder, for the time of the block, with a patch that gives the file the content of the
    pack's file `source`."""
    with open(os.path.join(content, source), "rb") as file:
        brought = file.read()
    with tempfile.TemporaryDirectory() as folder:
        data = player_data(None, folder)
        install_patch(data, name, brought)
        yield data


def check_patch(drive, content, name, kind, damaged):
    """One damage of a patch's copy of one file, played by the first script: the launch must start and play it,
    reading the pack's own copy, and then answer the probe."""
    with tempfile.TemporaryDirectory() as folder:
        data = player_data(None, folder)
        install_patch(data, name, damaged)
        try:
            result = run(drive, content, data, SCRIPT, probe=True)
            fault = verdict(name, result, False)
            how = "ended by a signal" if result.returncode < 0 else "stopped" if result.returncode else "went on"
            if not fault and result.returncode != 0:
                fault = f"did not start and play: {result.stderr.strip().splitlines()[-1:]!r}"
        except subprocess.TimeoutExpired:
            fault, how = f"did not end within {TIMEOUT_SECONDS} s", "hung"
    return name, [(kind, how, fault)]


def patch_checks(drive, content, names):
    """A launch for each damage of a patch's copy of each file of `names`, given as they are made."""
    for name in names:
        with open(os.path.join(content, name), "rb") as file:
            original = file.read()
        for kind, damaged in patch_damages(name, original, content, random.Random(f"{SEED} patch {name}")):
            yield functools.partial(check_patch, drive, content, name, kind, damaged)


def patch_pack(scratch, content):
    """A copy of the pack in `scratch` whose settings turn the hot update on."""
    pack = os.path.join(scratch, "content")
    shutil.copytree(content, pack)
    settings = os.path.join(pack, "app.txt")
    with open(settings, encoding="utf-8") as file:
        text = file.read()
    with open(settings, "w", encoding="utf-8") as file:
        file.write(re.sub(r"(?m)^(\[hot_update\]\n(?:[^\[].*\n)*?)host =.*$", rf"\1host = {PATCH_HOST}", text))
    return pack


def check_patches(drive, content, names, jobs):
    """Each file of `names` replaced, one at a time, by a damaged copy that a patch of the hot update brings: the
    number of faults, after a line for each."""
    with tempfile.TemporaryDirectory() as scratch:
        pack = patch_pack(scratch, content)
        faults, counts = tally(jobs, patch_checks(drive, pack, names), lambda name, kind: f"a patch's copy, {kind}",
                               lambda kind: kind)
    print(f"{len(names)} files, each replaced by a patch's damaged copy in {len(PATCH_DAMAGES)} ways, "
          f"{sum(counts.values())} launches:")
    print_counts(counts)
    return faults


# A patch may also bring, under one file's name, another file's valid content of the same kind, as a server that
# mixes two names up does (see `check_siblings`). No check of a file's form can tell, so the way back is the trial
# of the patch: the first launch plays the first script, and the second, in the same data folder, plays the first
# level; where it stops (a path that the first did not take), a third does. No launch may lose progress (the levels
# passed, the gold), the launch after one that stopped on a line naming the file must set the patch aside, the last
# must play the first level, and where no launch stopped, the patch must still be in force.
SECOND_LAUNCH = "wait 4\nstate\nlevel 1\nbot\nwait 4\nstate\n"
# What the second launch writes of a patch that the trial has set aside.
TRIAL_ASIDE = "stays aside until the server offers another version"
# The ways by which the trial sets a patch aside, by what its line says and as the counts name them.
ASIDE_ROUTES = [("the game stopped on its file", "set aside, as a stop named its file"),
                ("before it came through", "set aside, as a launch did not come through")]


def aside_route(log):
    """How the launch whose log this is holds the patch: in force, or set aside and why."""
    line = next((line for line in log.splitlines() if TRIAL_ASIDE in line), None)
    if line is None:
        return "in force"
    return next((label for words, label in ASIDE_ROUTES if words in line), "set aside")
# The sample, by the file and the sibling whose content its patch brings: those of each kind that stopped every launch
# or left the first level with no shot, and a kind file that only a later level reads.
SIBLING_SAMPLE = {
    "bin/rt_element_1.json": "bin/rt_tile_101.json",
    "bin/rt_element_61.json": "ad_worth.json",
    "bin/rt_element_14.json": "ad_worth_event.json",
    "bin/game_config.csv": "bin/group_config.csv",
    "bin/levels_group.csv": "bin/rt_tiled_to_element_osmian.csv",
    "bin/rt_element.csv": "bin/rt_settings.csv",
    "bin/rt_tiled_to_element_osmian.csv": "bin/元素皮肤配置.csv",
    "bin/rt_tile_101.json": "bin/rt_tile_3701.json",
    "bin/rt_tile_103.json": "bin/rt_tile_1000801.json",
    "bin/launcher_count.sandove": "bin/ef_elm_10038.sandove",
    "bin/关卡内_发射器.sandove": "bin/elm_38.sandove",
    "bin/关卡内_收集筒.sandove": "bin/elm_10033_2.sandove",
    "bin/关卡内_桌面.sandove": "bin/ac_freecoins_2.sandove",
    "bin/关卡内_顶部栏合集.sandove": "bin/elm_10004_7.sandove",
    "bin/关卡内_底部栏.sandove": "bin/关卡内_视频提示_重试.sandove",
    "bin/关卡外_主界面.sandove": "bin/关卡内_结算界面_胜利.sandove",
}

# Files drawn by the seed from the rest of the pack for the sample, each given the sibling that the whole form gives it.
SIBLINGS_DRAWN = 48


def siblings(content, every):
    """For each file of the pack that has a sibling, one of them, chosen by the seed: a file of the same suffix whose
    bytes differ."""
    groups = collections.defaultdict(list)
    for name in every:
        groups[os.path.splitext(name)[1]].append(name)
    chosen = {}
    for group in groups.values():
        contents = {name: open(os.path.join(content, name), "rb").read() for name in group}
        for name in group:
            others = [other for other in group if contents[other] != contents[name]]
            if others:
                chosen[name] = random.Random(f"{SEED} sibling {name}").choice(others)
    return chosen


def sibling_verdict(name, launches):
    """What is wrong with the launches after a patch brought a sibling's content under the name, or None."""
    # The furthest level that a launch reached, and the gold that the last state before showed: nothing is spent
    # between one launch's last state and the next one's first.
    reached, gold = 0, None
    for number, result in enumerate(launches, 1):
        fault = verdict(name, result, False) if result.returncode != 1 else None
        if fault:
            return f"launch {number} {fault}"
        states = [json.loads(line) for line in result.stdout.splitlines()]
        if states and states[0]["lastLevel"] < reached:
            return f"launch {number} lost progress: level {states[0]['lastLevel']}, where one before reached {reached}"
        if states and gold is not None and states[0]["gold"] < gold:
            return f"launch {number} lost gold: {states[0]['gold']}, where the one before ended with {gold}"
        reached = max([reached] + [state["lastLevel"] for state in states])
        gold = states[-1]["gold"] if states else gold
        last = (result.stderr.strip().splitlines() or [""])[-1]
        later = launches[number:number + 1]
        if result.returncode == 1 and os.path.basename(name) in last and later and TRIAL_ASIDE not in later[0].stderr:
            return f"launch {number} stopped on the file, and the next has no line that sets the patch aside: {last!r}"
    states = [json.loads(line) for line in launches[-1].stdout.splitlines()]
    played = states[-1] if len(states) == 2 else None
    if launches[-1].returncode != 0 or not played or played["level"] != 1 or played["status"] not in ("won", "lost"):
        return (f"the launch after the one that stopped did not play the first level: "
                f"{launches[-1].stderr.strip().splitlines()[-1:]!r}, {played}")
    if all(result.returncode == 0 for result in launches) and TRIAL_ASIDE in launches[-1].stderr:
        return "no launch stopped, and the patch was set aside"
    return None


def check_sibling(drive, content, name, sibling):
    """The launches after a patch brings the sibling's content under the name of the file: the first script, and the
    first level, once more when that launch stopped."""
    with new_player_patched(content, name, sibling) as data:
        try:
            launches = [run(drive, content, data, SCRIPT), run(drive, content, data, SECOND_LAUNCH)]
            if launches[-1].returncode != 0:
                launches.append(run(drive, content, data, SECOND_LAUNCH))
            fault = sibling_verdict(name, launches)
            stopped = [number for number, result in enumerate(launches, 1) if result.returncode]
            how = ("ended by a signal" if min(result.returncode for result in launches) < 0 else
                   f"{'launch ' + ' and '.join(map(str, stopped)) + ' stopped' if stopped else 'went on'}, "
                   f"{aside_route(launches[-1].stderr)}")
        except subprocess.TimeoutExpired:
            fault, how = f"did not end within {TIMEOUT_SECONDS} s", "hung"
    return name, [(f"from {sibling}", how, fault)]


def check_siblings(drive, content, pairs, jobs):
    """Each file of `pairs` given, in a patch, the content of the sibling that it maps to, two launches each: the
    number of faults, after a line for each."""
    with tempfile.TemporaryDirectory() as scratch:
        pack = patch_pack(scratch, content)
        tasks = [functools.partial(check_sibling, drive, pack, name, sibling) for name, sibling in pairs.items()]
        faults, counts = tally(jobs, tasks, lambda name, damage: f"a patch's copy {damage}",
                               lambda damage: "a sibling's content")
    print(f"{len(pairs)} files, each given a sibling's content in a patch, two launches each and a third where "
          f"the second stopped:")
    print_counts(counts)
    return faults


# A sound patch, in launches that are killed (SIGKILL) while they wait for a command, or asked to end (SIGTERM, SIGINT)
# there or in a wait that the commands after the state began, or stopped: the commands, the signal, the commands after,
# and whether the next launch sets the patch aside. A launch has come through once home or the first level has been
# played for 15 s of game time, which stands still in the background. Asked to end, the game closes as at the end of
# its input, as a window does, which fails no patch.
KILLS = [
    ("killed before the launch came through", "wait 2\n", signal.SIGKILL, "", True),
    ("killed in the first level, before the launch came through", "wait 2\nlevel 1\n", signal.SIGKILL, "", True),
    ("killed after the launch came through", "wait 20\n", signal.SIGKILL, "", False),
    ("killed in the background", "wait 2\nbackground\n", signal.SIGKILL, "", False),
    ("killed back from the background, before the launch came through", "wait 2\nbackground\nforeground\n",
     signal.SIGKILL, "", True),
    ("asked to end (SIGTERM) before the launch came through", "wait 2\n", signal.SIGTERM, "", False),
    ("asked to end (SIGINT) in the first level, before the launch came through", "wait 2\nlevel 1\n", signal.SIGINT,
     "", False),
    ("asked to end (SIGTERM) in a long wait, before the launch came through", "wait 2\n", signal.SIGTERM,
     "wait 100000\n", False),
    # No signal: the commands after the state stop the game, which then closes, going to the background first.
    ("stopped by a command that cannot be done, before the launch came through", "wait 2\n", None,
     "press nothing\n", True),
]
# The file that the sound patch brings, with the pack's own content.
KILLED_PATCH_FILE = "bin/game_config.csv"


def trial_of_patch(data):
    """The trial that the game keeps of the installed patch, or None. The game moves the hot update's folder into its
    storage space."""
    trials = HOT_UPDATE_SCHEMA.PatchTrials()
    for path in Path(data).rglob("tr_hot_update_trials.bin"):
        trials.ParseFromString(path.read_bytes())
    return next((trial for trial in trials.patches if trial.patchName == "p"), None)


def check_kill(drive, content, label, commands, sent, then, aside):
    """A launch with a sound patch on trial, given the signal after the commands, and the launch after it."""
    with new_player_patched(content, KILLED_PATCH_FILE, KILLED_PATCH_FILE) as data:
        try:
            game = Game([drive, "--data", data, "--content", content, "--no-draw", "--seed", "1"])
            closed = None
            try:
                killed = game.state(commands)
                game.send(then)
                if sent:
                    game.process.send_signal(sent)
                closed = game.process.wait(timeout=TIMEOUT_SECONDS)
            except subprocess.TimeoutExpired:
                pass
            finally:
                game.process.kill()
                game.process.wait()
            after = run(drive, content, data, SECOND_LAUNCH)
            trial = trial_of_patch(data)
            states = [json.loads(line) for line in after.stdout.splitlines()]
            played = states[-1] if len(states) == 2 else None
            set_aside = TRIAL_ASIDE in after.stderr
            fault = None
            if killed is None:
                fault = f"the launch ended before the kill: {game.output[-1:]!r}"
            elif sent != signal.SIGKILL and closed != (0 if sent else 1):
                fault = (f"the launch did not {'close in order' if sent else 'stop'} within {TIMEOUT_SECONDS} s: "
                         f"{'still running' if closed is None else f'status {closed}'}")
            elif after.returncode != 0 or not played or played["level"] != 1 or played["status"] not in ("won", "lost"):
                fault = f"the launch after the kill did not play the first level: {after.stderr.splitlines()[-1:]!r}"
            elif set_aside != aside or not trial or trial.setAside != aside:
                fault = (f"the launch after the kill {'kept' if aside else 'set aside'} the patch "
                         f"(its trial: {trial and trial.setAside})")
            how = aside_route(after.stderr)
        except subprocess.TimeoutExpired:
            fault, how = f"did not end within {TIMEOUT_SECONDS} s", "hung"
    return KILLED_PATCH_FILE, [(label, how, fault)]


def check_kills(drive, content, jobs):
    """A sound patch in launches killed at each point of `KILLS`: the number of faults, after a line for each."""
    with tempfile.TemporaryDirectory() as scratch:
        pack = patch_pack(scratch, content)
        tasks = [functools.partial(check_kill, drive, pack, *kill) for kill in KILLS]
        faults, counts = tally(jobs, tasks, lambda name, label: f"a sound patch, {label}", lambda label: label)
    print(f"A sound patch, in {len(KILLS)} launches killed, asked to end or stopped at points of the trial, and the "
          f"launch after each:")
    print_counts(counts)
    return faults


def main():
    global TIMEOUT_SECONDS, NUMBER_LABELS, NUMBER_KEYFRAMES
    parser = argparse.ArgumentParser()
    parser.add_argument("drive")
    parser.add_argument("content")
    parser.add_argument("--all", action="store_true", help="damage every file of the pack, not only the sample")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--only", nargs="*", help="damage only these files, named as in the pack")
    parser.add_argument("--game-seconds", type=int, default=TIMEOUT_SECONDS,
                        help="how long one game may take before it counts as hung")
    parser.add_argument("--missing", action="store_true", help="also remove each file")
    parser.add_argument("--scenes", action="store_true", help="damage every scene in the ways that parse")
    parser.add_argument("--values", action="store_true", help="damage every file in the other ways that parse")
    parser.add_argument("--kinds", action="store_true", help="give every scene's named nodes other classes")
    parser.add_argument("--numbers", action="store_true",
                        help="set every number of every scene that the first script reads to what no node can take")
    parser.add_argument("--patches", action="store_true",
                        help="replace every file that the script reads by a patch's damaged copy")
    parser.add_argument("--siblings", action="store_true",
                        help="give every file that has a sibling of its kind the sibling's content in a patch")
    parser.add_argument("--light", action="store_true", help="the thread checker's few files and one scene")
    parser.add_argument("--damages", nargs="*",
                        help="with --values or --numbers, only these damages of the values (for --numbers: nan, "
                             "infinity, huge, negative, \"largest int\")")
    parser.add_argument("--no-keyframes", action="store_true", help="with --numbers, leave the timelines alone")
    parser.add_argument("--part", choices=["files", "values", "kinds", "patches", "numbers", "siblings"],
                        help="of the sample, only the files and scenes, only the values, or only the named nodes "
                             "given other classes, so that each can run apart")
    options = parser.parse_args()
    TIMEOUT_SECONDS = options.game_seconds
    NUMBER_LABELS = set(options.damages) if options.numbers and options.damages else None
    NUMBER_KEYFRAMES = not options.no_keyframes
    if options.part in ("values", "kinds", "patches", "numbers", "siblings") and (options.all or options.only or
                                                                                 options.light):
        parser.error(f"--part {options.part} is a part of the sample, which --all, --only and --light leave without "
                     f"{options.part}")

    every = sorted(os.path.relpath(os.path.join(folder, file), options.content)
                   for folder, _, files in os.walk(options.content) for file in files)
    scenes = [name for name in options.only or every if name.endswith(".sandove")]
    sample = LIGHT_SAMPLE if options.light else SAMPLE
    names = options.only or (every if options.all else sample)
    unknown = [name for name in names if name not in every]
    if unknown:
        print(f"not in the pack: {unknown}")
        return 1
    if options.scenes:
        return 1 if check_scenes(options.drive, options.content, scenes, options.jobs, every_level=True) else 0

    if options.kinds:
        return 1 if check_scenes(options.drive, options.content, scenes, options.jobs, every_level=True,
                                 kinds=True) else 0
    if options.siblings:
        pairs = siblings(options.content, every)
        if options.only:
            pairs = {name: pairs[name] for name in options.only if name in pairs}
        faults = check_siblings(options.drive, options.content, pairs, options.jobs)
        if not options.only:
            faults += check_kills(options.drive, options.content, options.jobs)
        return 1 if faults else 0
    if options.part == "siblings":
        drawn = siblings(options.content, every)
        unknown = [name for pair in SIBLING_SAMPLE.items() for name in pair if name not in every]
        if unknown:
            print(f"these files of the siblings' sample are not in the pack any more: {unknown}")
            return 1
        others = sorted(set(drawn) - set(SIBLING_SAMPLE))
        pairs = {**SIBLING_SAMPLE, **{name: drawn[name] for name in
                                      random.Random(f"{SEED} siblings").sample(others, SIBLINGS_DRAWN)}}
        faults = check_siblings(options.drive, options.content, pairs, options.jobs)
        return 1 if faults + check_kills(options.drive, options.content, options.jobs) else 0
    if options.values:
        return 1 if check_values(options.drive, options.content, options.only or every, options.jobs,
                                 only_damages=options.damages) else 0
    read = files_read(options.drive, options.content)
    if options.patches:
        # The script opens folders too, such as the sound banks'.
        files = [name for name in options.only or sorted(read) if os.path.isfile(os.path.join(options.content, name))]
        return 1 if check_patches(options.drive, options.content, files, options.jobs) else 0
    if options.numbers:
        read_scenes = [name for name in options.only or sorted(read) if name.endswith(".sandove") and
                       os.path.isfile(os.path.join(options.content, name))]
        return 1 if check_scenes(options.drive, options.content, read_scenes, options.jobs,
                                 numbers=lambda name: False) else 0
    unread = [name for name in sample + ([] if options.light else list(VALUE_SAMPLE)) if name not in read]
    if not options.all and not options.only and unread:
        print(f"the script no longer reads these files of the sample: {unread}")
        return 1
    faults = 0
    if options.part == "kinds":
        return 1 if check_scenes(options.drive, options.content, KIND_SAMPLE, options.jobs, kinds=True) else 0
    if options.part == "patches":
        return 1 if check_patches(options.drive, options.content, sample, options.jobs) else 0
    if options.part == "numbers":
        return 1 if check_scenes(options.drive, options.content, list(NUMBER_SAMPLE), options.jobs,
                                 numbers=NUMBER_SAMPLE.get) else 0
    if options.part != "values":
        with tempfile.TemporaryDirectory() as scratch:
            workers = content_copies(scratch, options.content, options.jobs)

            def file_damages(name):
                rng = random.Random(f"{SEED} {name}")
                return lambda data: ((kind, damaged, name in read)
                                     for kind, damaged in damages(data, rng, options.missing))

            tasks = damage_checks(options.content, names, file_damages, lambda name: play_script(options.drive),
                                  workers)
            faults, counts = tally(options.jobs, tasks, lambda name, kind: kind)
        print(f"{len(names)} files, {len(read & set(names))} of them read by the script, "
              f"{3 if options.missing else 2} damages each:")
        print_counts(counts)
    if not options.all and not options.only:
        if options.part != "values":
            scenes, scripts = ((LIGHT_SCENE_SAMPLE, LIGHT_SCENE_SCRIPTS) if options.light
                               else (SCENE_SAMPLE, SCENE_SCRIPTS))
            faults += check_scenes(options.drive, options.content, scenes, options.jobs, scene_scripts=scripts)
        if not options.light and options.part != "files":
            faults += check_values(options.drive, options.content, list(VALUE_SAMPLE), options.jobs, VALUE_SAMPLE)
        if not options.light and not options.part:
            faults += check_scenes(options.drive, options.content, KIND_SAMPLE, options.jobs, kinds=True)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
