"""One level file: a YAML header, a line "---", and the grid."""

from ... import documents, templates
from ...errors import ContentError, look_up
from .board import COVERED, EMPTY, Board

MODES = {"rescue": 1, "clear": 3}
DIFFICULTIES = {"normal": 0, "hard": 1, "super_hard": 2}
STANDARD_LEGEND = {
    "b": "blue",
    "r": "red",
    "y": "yellow",
    "g": "green",
    "p": "pink",
    "v": "purple",
    "o": "orange",
    "c": "light_blue",
    "?": "random",
}
NORMAL_KIND = 1
STORY_TARGET_KIND = 30001
COLOR = "颜色"
RANDOM_COLOR = "rand_color"
# The scores of the three stars for each bubble, where the header gives none.
STAR_POINTS = (10, 20, 30)


def read(source, tiles):
    """The level's brief, by the names that the game reads, and its `Board`."""
    header, rows = _split(source)
    header.allow(("mode", "moves", "difficulty", "stars", "shots", "pool", "second_colors", "charge", "legend"))
    legend = _legend(header.map("legend"), tiles)
    board = Board(rows, legend)

    header.need("moves")
    brief = {
        "步数": _number(header, "moves", 1, 999),
        "关卡类型": _mode(header, board),
        "关卡难度": look_up(DIFFICULTIES, header.get("difficulty", "normal"), header.at("difficulty"), "difficulty"),
        "射击数组": _brief_list(_colors(header, "shots", legend)),
        "随机颜色数组": _brief_list(_pool(header, legend, board)),
    }
    brief.update({f"阶段{star}分数": score for star, score in enumerate(_stars(header, board), 1)})
    if "second_colors" in header:
        brief["第二颜色数量"] = _number(header, "second_colors", 0, 100)
    if "charge" in header:
        charge = _colors(header, "charge", legend)
        if len(charge) != 2:
            raise ContentError(header.at("charge"), "expected two colours")
        brief["充能颜色"] = _brief_list(charge)
    return brief, board


def _split(source):
    text = templates.verbatim(source)
    lines = [line.rstrip() for line in text.text.split("\n")]
    divider = lines.index("---") if "---" in lines else len(lines)
    rows = [(line, where) for line, where in list(zip(lines, text.origins))[divider + 1 :] if line]
    if not rows:
        raise ContentError(source.where, "expected a line '---', and the grid below it")
    return documents.load(templates.Text("\n".join(lines[:divider]), text.origins)), rows


def _legend(entries, tiles):
    """The stack of tiles of each symbol."""
    legend = {symbol: [tiles[name]] for symbol, name in STANDARD_LEGEND.items() if name in tiles}
    for symbol, names in entries.items():
        where = entries.at(symbol)
        if len(str(symbol)) != 1 or symbol in (EMPTY, COVERED):
            raise ContentError(where, f"expected one character, other than '{EMPTY}' and '{COVERED}', as the symbol")
        names = names if isinstance(names, list) and names else [names]
        legend[str(symbol)] = [look_up(tiles, name, where, "tile") for name in names]
    return legend


def _number(header, key, least, most):
    if type(header[key]) is not int or not least <= header[key] <= most:
        raise ContentError(header.at(key), f"expected a whole number from {least} to {most} for '{key}'")
    return header[key]


def _mode(header, board):
    """A level without a target would be won before the first shot."""
    mode = look_up(MODES, header.get("mode", "clear"), header.at("mode"), "mode")
    if mode == MODES["rescue"] and not any(tile.kind == STORY_TARGET_KIND for tile in board.tiles()):
        raise ContentError(header.at("mode"), "the grid holds nothing to rescue")
    if mode == MODES["clear"] and not any(t.attributes.get(COLOR) or RANDOM_COLOR in t.params for t in board.tiles()):
        raise ContentError(header.at("mode"), "the grid holds no coloured bubble to clear")
    return mode


def _stars(header, board):
    scores = header.get("stars", [points * len(board.bubbles) for points in STAR_POINTS])
    if not isinstance(scores, list) or list(map(type, scores)) != [int] * 3 or scores != sorted(scores):
        raise ContentError(header.at("stars"), "expected three rising scores")
    return scores


def _is_plain_color(tile):
    return tile.kind == NORMAL_KIND and RANDOM_COLOR not in tile.params and bool(tile.attributes.get(COLOR))


def _colors(header, key, legend):
    colors = []
    for symbol in str(header.get(key, "")).split():
        tile, *covers = look_up(legend, symbol, header.at(key), "symbol")
        if covers or not _is_plain_color(tile):
            raise ContentError(header.at(key), f"expected a plain colour, not '{symbol}'")
        colors.append(tile)
    return colors


def _pool(header, legend, board):
    on_board = {tile.id: tile for tile in board.tiles() if _is_plain_color(tile)}
    pool = _colors(header, "pool", legend) or [on_board[tile_id] for tile_id in sorted(on_board)]
    if not pool:
        raise ContentError(header.where, "expected 'pool', as the grid has no plain colour")
    return pool


def _brief_list(tiles):
    """The game adds one to each number of a brief's list."""
    return ",".join(str(tile.id - 1) for tile in tiles)
