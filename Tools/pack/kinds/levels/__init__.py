"""levels/**/*.level, compiled into the catalogue, a file for each board, and the table of who plays which.

Docs/levels.md describes the format.
"""

import itertools
import re

from ... import protos, tables
from ...errors import ContentError, Where, claim
from . import level
from .board import WIDTH

KEY_FILE = "Content/levels/level_key.txt"
KEY_LENGTH = 28
# The A/B group that plays the fixtures. Every other group plays the campaign, which is group 0.
FIXTURE_GROUP = 99


def build(pack):
    campaign = _in_campaign_order(pack.sources("levels/campaign", "*.level"))
    fixtures = _named_once(pack.sources("levels/fixtures", "*.level"))
    if not campaign and not fixtures:
        return
    tiles = pack.result("elements")
    schema = protos.load(pack, "Classes", "bubble/data/proto/ProtoLevels.proto")
    key, where = _read_key(pack)

    catalogue = schema.LevelBriefInfo()
    groups = [["id-int32", "base-string", "additional-string"]]
    for group, stem, sources in ((0, "level", campaign), (FIXTURE_GROUP, "fixture", fixtures)):
        groups.append([group, f"{stem},1-{len(sources)}", ""])
        for number, source in enumerate(sources, 1):
            brief, board = level.read(source, tiles)
            _fill_brief(catalogue.LevelData[f"{stem}{number}"], {**brief, "source": source.name.stem})
            pack.write(f"bin/{stem}{number}.lvdat2", _scrambled(_board_message(schema, board), key), source.where)

    pack.write("bin/level.lvbi2", _scrambled(catalogue, key), where)
    pack.write("bin/levels_group.csv", tables.write(groups), where)
    pack.write("bin/level_key.txt", key + b"\n", where)


def _in_campaign_order(sources):
    """Sorts by the number that each name begins with. The game cannot play past a gap, so there may be none."""
    numbered, owners = {}, {}
    for source in sources:
        digits = re.match(r"\d+", source.name.name)
        if not digits:
            raise ContentError(source.where, "expected the file name to begin with the level's number")
        claim(owners, int(digits[0]), source.where, "level")
        numbered[int(digits[0])] = source
    for expected, number in enumerate(sorted(numbered), 1):
        if number != expected:
            raise ContentError(numbered[number].where, f"expected level {expected} next, not {number}")
    return [numbered[number] for number in sorted(numbered)]


def _named_once(fixtures):
    """A test asks for a fixture by its name alone, so two in different folders may not share one."""
    owners = {}
    for source in fixtures:
        claim(owners, source.name.stem, source.where, "fixture level")
    return fixtures


def _read_key(pack):
    path = pack.project_file(KEY_FILE)
    key = path.read_bytes().split(b"\n")[0]
    if len(key) != KEY_LENGTH:
        raise ContentError(Where(str(path)), f"expected a key of {KEY_LENGTH} bytes, not {len(key)}")
    return key, Where(str(path))


def _fill_brief(message, brief):
    for name, value in brief.items():
        setattr(message.CustomData[name], "valInt" if isinstance(value, int) else "valStr", value)


def _board_message(schema, board):
    message = schema.Level(width=WIDTH, height=board.height, staggerIndex=board.stagger)
    for (q, r), bubble in board.bubbles.items():
        message.bubbles.add(gridIndex=q << 16 | r & 0xFFFF, tid=[tile.id for tile in bubble.tiles])
    return message


def _scrambled(message, key):
    return bytes(a ^ b for a, b in zip(message.SerializeToString(deterministic=True), itertools.cycle(key)))
